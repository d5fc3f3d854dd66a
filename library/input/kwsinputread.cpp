// Reading key codes: the reader sleeps on the input-event semaphore until a
// device thread posts an event (or, while hold reports are wanted and a
// button is down, at most KWS_HOLD_WAIT_MS, so that the button repeats), and
// runs the poll step.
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
// sleeps until a device posts, so that an idle program stays asleep even
// while a list window wants hold reports.
void WaitForEvent(KWPINPUT* pinp) {
  KwsSem& sem = KwsLayer().semEvent;
  while (!pinp->fEventReady) {
    if ((pinp->fsMouse & MOUSE_REPORT_HOLD) && pinp->fbButtons != 0) {
      sem.Wait(KWS_HOLD_WAIT_MS);
    } else {
      sem.Wait();
    }
    sem.Set();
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
  if (h->pinp == nullptr) return 0;
  return KwsPollStep(h->pinp);
}

uint16_t KWPACINP(KWPS* h) {
  KWPINPUT* pinp = h->pinp;
  KWS_ASSERT(pinp != nullptr);
  KwsInputLayer& l = KwsLayer();
  BringScreenUpToDate(h);
  SetEventMask(pinp);
  WaitForEvent(pinp);
  pinp->fEventReady = 0;
  pinp->fsShift = uint16_t(l.fsKbdState | (l.fScrollLock ? KBD_SCROLLLOCK : 0));
  if (pinp->usMouse == 0) return pinp->usKey;
  TranslateMouse(h, pinp);
  return uint16_t(pinp->usMouse << 8);
}
