// The poll step: takes the event a device thread posted, turns a key record
// into a key code and a mouse event into a mouse code through the mouse
// state machine (press, drag, hold, release), and synthesises the hold
// reports of a button kept down, which no device reports by itself.
#include "kwsinputimpl.h"

namespace {

// Shift state bits that are toggled states (Scroll, Num and Caps Lock, Insert)
// rather than keys held down.
constexpr uint16_t kLockStates = 0x00F0;

// Movement with a button down and a press of it both mean the button is down.
uint8_t ButtonsDown(uint16_t fs) {
  uint8_t b = 0;
  if (fs & 0x06) b |= MOUSE_BUTTON1;
  if (fs & 0x18) b |= MOUSE_BUTTON2;
  if (fs & 0x60) b |= MOUSE_BUTTON3;
  return b;
}

void StoreCell(KWPINPUT* pinp, int16_t x, int16_t y, uint32_t now) {
  pinp->xMouseScreen = x;
  pinp->yMouseScreen = y;
  pinp->ulTimeMouse = now;
}

uint16_t Press(KWPINPUT* pinp, const MOUEVENTINFO& ev, uint8_t b, int16_t x, int16_t y,
               uint32_t now) {
  pinp->fbButtons = b;
  StoreCell(pinp, x, y, now);
  // Only a press proper counts: a button first seen moving gives no code.
  if ((ev.fs & 0x04) && (pinp->fsMouse & MOUSE_REPORT_LEFT)) return TSKEY_MOUSE_LEFT;
  if ((ev.fs & 0x10) && (pinp->fsMouse & MOUSE_REPORT_RIGHT)) return TSKEY_MOUSE_RIGHT;
  return 0;
}

uint16_t Release(KWPINPUT* pinp, int16_t x, int16_t y, uint32_t now) {
  pinp->fbButtons = 0;
  pinp->fbHold = 0;
  if (!(pinp->fsMouse & MOUSE_REPORT_UP)) return 0;
  StoreCell(pinp, x, y, now);
  return TSKEY_MOUSE_UP;
}

// The same buttons still down: a report in the press cell is a hold, one in
// another cell a drag.
uint16_t Held(KWPINPUT* pinp, int16_t x, int16_t y, uint32_t now) {
  if (x == pinp->xMouseScreen && y == pinp->yMouseScreen) {
    if (!(pinp->fsMouse & MOUSE_REPORT_HOLD)) return 0;
    pinp->fbHold = MOUSE_HOLD_DELIVERED;
    pinp->ulTimeMouse = now;
    return TSKEY_MOUSE_HOLD;
  }
  pinp->fbHold |= MOUSE_HOLD_MOVED;
  if (!(pinp->fsMouse & MOUSE_REPORT_DRAG)) return 0;
  StoreCell(pinp, x, y, now);
  pinp->fbHold &= uint8_t(~MOUSE_HOLD_DELIVERED);
  return TSKEY_MOUSE_DRAG;
}

// A wheel notch is no button: it leaves the buttons and the hold as they
// are and tells only where the pointer is.
uint16_t Wheel(KWPINPUT* pinp, const MOUEVENTINFO& ev, int16_t x, int16_t y, uint32_t now) {
  if (!(pinp->fsMouse & MOUSE_REPORT_WHEEL)) return 0;
  if (pinp->fbButtons == 0) StoreCell(pinp, x, y, now);
  return (ev.fs & MOU_WHEEL_UP) ? TSKEY_WHEEL_UP : TSKEY_WHEEL_DOWN;
}

uint16_t EventStep(KWPINPUT* pinp, const MOUEVENTINFO& ev, uint32_t now) {
  const uint8_t b = ButtonsDown(ev.fs);
  const int16_t x = int16_t(ev.col / (pinp->usColUnits ? pinp->usColUnits : 1));
  const int16_t y = int16_t(ev.row / (pinp->usRowUnits ? pinp->usRowUnits : 1));
  if (ev.fs & (MOU_WHEEL_UP | MOU_WHEEL_DOWN)) return Wheel(pinp, ev, x, y, now);
  if (pinp->fbButtons == 0) return b == 0 ? 0 : Press(pinp, ev, b, x, y, now);
  if (b == pinp->fbButtons) return Held(pinp, x, y, now);
  // One of two buttons released, or another added: nothing until the last
  // one goes up.
  if (b != 0) return 0;
  return Release(pinp, x, y, now);
}

// No event: a button kept down in its cell repeats as a hold, the first
// time a quarter of a second after the press, then at every poll.
uint16_t QuietStep(KWPINPUT* pinp, uint32_t now) {
  if (!(pinp->fsMouse & MOUSE_REPORT_HOLD) || pinp->fbButtons == 0 ||
      (pinp->fbHold & MOUSE_HOLD_MOVED)) {
    return 0;
  }
  if (!(pinp->fbHold & MOUSE_HOLD_DELIVERED) &&
      KwsClockDiff(now, pinp->ulTimeMouse) < KWS_HOLD_FIRST) {
    return 0;
  }
  pinp->fbHold |= MOUSE_HOLD_DELIVERED;
  pinp->ulTimeMouse = now;
  return TSKEY_MOUSE_HOLD;
}

}  // namespace

uint16_t KwsKeyCode(const KBDKEYINFO& k) {
  const bool extended =
      k.chChar == 0x00 || k.chChar == 0xE0 || (k.chChar == 0x0D && k.chScan == 0xE0);
  return extended ? uint16_t(k.chScan << 8 | k.chChar) : k.chChar;
}

uint16_t KwsMouseStep(KWPINPUT* pinp, const MOUEVENTINFO* pev, uint32_t now) {
  if (pev != nullptr && pev->time != 0) return EventStep(pinp, *pev, now);
  return QuietStep(pinp, now);
}

namespace {

// Every poll starts from no event; with no button down the pointer is
// nowhere.
void BeginPoll(KWPINPUT* pinp) {
  if (pinp->fbButtons == 0) {
    pinp->fbHold = 0;
    pinp->xMouse = pinp->yMouse = pinp->xMouseScreen = pinp->yMouseScreen = -1;
  }
  pinp->usKey = 0;
  pinp->usMouse = 0;
  pinp->fPasted = 0;
}

void KeyReady(KWPINPUT* pinp, const KBDKEYINFO& k) {
  KwsLayer().fsKbdState = k.fsState;
  pinp->usKey = KwsKeyCode(k);
  pinp->fPasted = (k.fbStatus & KBD_STATUS_PASTED) ? 1 : 0;
  KwsLayer().fPasteStart = (k.fbStatus & KBD_STATUS_PASTE_START) != 0;
  pinp->fEventReady = 1;
}

}  // namespace

bool KwsPosted() {
  const KwsInputLayer& l = KwsLayer();
  return l.fKeyReady || l.fMouseReady;
}

void KwsPollKey(KWPINPUT* pinp, const KBDKEYINFO& k) {
  BeginPoll(pinp);
  KeyReady(pinp, k);
}

uint16_t KwsPollStep(KWPINPUT* pinp) {
  KwsInputLayer& l = KwsLayer();
  if (pinp->fEventReady) return 1;
  BeginPoll(pinp);
  if (l.fKeyReady) {
    const KBDKEYINFO k = l.kbd;
    l.fKeyReady = false;
    l.lockHandoff.Clear();
    KeyReady(pinp, k);
    return 1;
  }
  MOUEVENTINFO ev{};
  if (l.fMouseReady) {
    ev = l.mou;
    l.fMouseReady = false;
    --l.cMouseInFlight;
    l.lockHandoff.Clear();
    // That Shift, Ctrl or Alt went with the last key says nothing about a
    // click that came without them (the menu bar ignores clicks with one
    // held); the lock states last.
    if (ev.fs & MOU_NO_MODIFIERS) l.fsKbdState &= kLockStates;
  }
  if (pinp->fsMouse == 0) return 0;
  const uint16_t code = KwsMouseStep(pinp, &ev, KWPATIME());
  if (code == 0) return 0;
  pinp->usMouse = code;
  pinp->fEventReady = 1;
  return 1;
}
