// Reading key codes. Holding the reading turn, the reader reads the devices
// itself and takes the key it reads; otherwise it sleeps on the input-event
// semaphore until a device thread posts an event or gives the turn back.
// Either wait lasts, while hold reports are wanted and a button is down, at
// most KWS_HOLD_WAIT_MS, so that the button repeats; then the poll step runs.
#include "kwsinputimpl.h"

namespace {

// Drags and holds need movement reports from the mouse; presses alone do
// not, and a terminal then sends less.
void SetEventMask(const KWPINPUT* pinp) {
  KwsInputLayer& l = KwsLayer();
  if (!l.fMouse || l.fSuspended) return;
  const uint16_t wanted =
      (pinp->fsMouse & (MOUSE_REPORT_DRAG | MOUSE_REPORT_HOLD)) ? EVENTMASK_MOVES : EVENTMASK_PRESSES;
  if (wanted == l.fsEventMask) return;
  l.fsEventMask = wanted;
  Platform().MouseMode(true, wanted == EVENTMASK_MOVES);
}

// Hold reports come only while a button is down: with none down the reader
// sleeps until an event comes, so that an idle program stays asleep even
// while a list window wants hold reports.
int WaitLimit(const KWPINPUT* pinp) {
  return (pinp->fsMouse & MOUSE_REPORT_HOLD) && pinp->fbButtons != 0 ? KWS_HOLD_WAIT_MS : -1;
}

// A key read with the turn is the event; a click read goes the way of every
// click, through the mouse thread, and is waited for below.
bool ReadWithTurn(KWPINPUT* pinp, int waitMs) {
  KBDKEYINFO k;
  const bool got = KwsReadDevices(&k, waitMs);
  KwsTurnLeave();
  if (got) KwsPollKey(pinp, k);
  return got;
}

void BringScreenUpToDate(KWPS* h);

// A new size of the display is taken here, on the program's thread,
// between two waits: a resize ends the wait with no event. The paint that
// follows a new size may itself carry out the next one (the terminal
// driver services a resize in its paint, which ends no wait): it is taken
// before the wait as well.
void WaitForEvent(KWPS* h, KWPINPUT* pinp) {
  KwsInputLayer& l = KwsLayer();
  KwsSem& sem = l.semEvent;
  while (!pinp->fEventReady) {
    while (KwsFollowDisplaySize(h)) BringScreenUpToDate(h);
    const int limit = WaitLimit(pinp);
    // A click on its way to the mouse thread's post comes before anything
    // read after it; so does an event a thread has posted.
    const bool fOnItsWay = l.cMouseInFlight > 0;
    if (!fOnItsWay && !KwsPosted()) {
      if (KwsTurnEnter(true)) {
        if (ReadWithTurn(pinp, limit)) break;
        if (l.cMouseInFlight > 0) continue;
      } else {
        // The keyboard thread reads: it posts, or gives the turn back.
        if (limit < 0) {
          sem.Wait();
        } else {
          sem.Wait(limit);
        }
        sem.Set();
        KwsTurnLeave();
      }
    } else if (!KwsPosted()) {
      // No hold report may come before the click: it is the newer event.
      sem.Wait(KWS_DEVICE_WAIT_MS);
      sem.Set();
      if (!KwsPosted()) continue;
    }
    if (KwsPollStep(pinp)) break;
  }
}

// The screen cell of the event as a cell of the handle's virtual screen;
// -1, -1 outside the viewport.
void TranslateMouse(const KWPS* h, KWPINPUT* pinp) {
  const int x = h->xViewOrg + pinp->xMouseScreen - h->xViewPos;
  const int y = h->yViewOrg + pinp->yMouseScreen - h->yViewPos;
  const bool inside = x >= h->xViewOrg && x <= h->xViewOrg + h->xMaxView && y >= h->yViewOrg &&
                      y <= h->yViewOrg + h->yMaxView;
  pinp->xMouse = int16_t(inside ? x : -1);
  pinp->yMouse = int16_t(inside ? y : -1);
}

bool CursorInView(const KWPS* h) {
  return h->xCur >= h->xViewOrg && h->xCur <= h->xViewOrg + h->xMaxView &&
         h->yCur >= h->yViewOrg && h->yCur <= h->yViewOrg + h->yMaxView;
}

// Paints what is waiting and places the cursor. While Scroll Lock is on the
// user moves the viewport with the arrow keys, and a cursor left outside it
// is hidden rather than scrolled back into view, which would undo the move.
void BringScreenUpToDate(KWPS* h) {
  if (!(h->pinp->fsShift & KBD_SCROLLLOCK) || CursorInView(h)) {
    KWPASETC(h);
    return;
  }
  KWPAPAINT(h, PAINT_CURSOR);
  KWPACURC(h, h->xCur, h->yCur);
}

}  // namespace

uint16_t KWPACSTA(KWPS* h) {
  KWPINPUT* pinp = h->pinp;
  if (pinp == nullptr) return 0;
  if (pinp->fEventReady) return 1;
  if (KwsLayer().cMouseInFlight == 0 && !KwsPosted() && KwsTurnEnter(false) &&
      ReadWithTurn(pinp, 0)) {
    return 1;
  }
  return KwsPollStep(pinp);
}

uint16_t KWPACINP(KWPS* h) {
  KWPINPUT* pinp = h->pinp;
  KWS_ASSERT(pinp != nullptr);
  KwsInputLayer& l = KwsLayer();
  // The mouse mode first, so that the first picture takes it along.
  SetEventMask(pinp);
  BringScreenUpToDate(h);
  WaitForEvent(h, pinp);
  pinp->fEventReady = 0;
  pinp->fsShift = uint16_t(l.fsKbdState | (l.fScrollLock ? KBD_SCROLLLOCK : 0));
  if (pinp->usMouse == 0) return pinp->usKey;
  TranslateMouse(h, pinp);
  return uint16_t(pinp->usMouse << 8);
}
