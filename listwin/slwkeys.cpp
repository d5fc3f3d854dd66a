// The function codes a running list window handles: choosing, cancelling,
// movement, items, marks, hot keys, help and the mouse, with the handle's
// two key options.
#include "slwrun.h"

namespace SLW_NS {

namespace {

// With this handle option set, F1, F3, Shift+F3, F7, F8 and F12 go to Unhandled instead of acting
// on the list; F2 is not covered by it.
bool ProgramFKeys(const Run& r) { return (r.h->fsListKeys & LISTKEYS_PROGRAMFKEYS) != 0; }
bool ExtraKeys(const Run& r) { return (r.h->fsListKeys & LISTKEYS_EXTRA) != 0; }

// Hundredths between two clock readings; the clock starts again at midnight.
uint32_t Elapsed(uint32_t from, uint32_t to) {
  // Adding a day before subtracting keeps the unsigned result from wrapping below zero. From 10
  // before midnight to 5 after it gives (5 + day - (day - 10)) % day = 15.
  return (to + KWP_CLOCK_DAY - from % KWP_CLOCK_DAY) % KWP_CLOCK_DAY;
}

void Enter(Run& r) {
  SLW* p = r.p;
  // A cursor without a bar has no chosen line to report, so the run ends with 0; on a separator
  // the key is ignored.
  if (Has(p, SLWM_CURSOR) && !Has(p, SLWM_CURSORBAR)) {
    if (IsSeparator(p, p->iCurLine)) {
      r.redraw = false;
    } else {
      r.End(0);
    }
    return;
  }
  Choose(r, false);
}

void NextItem(Run& r, int dir) {
  SLW* p = r.p;
  if (!Has(p, SLWM_ITEMS)) {
    r.redraw = false;
    return;
  }
  // Stepping past the first or last item leaves the item as it is, without wrapping or a warning.
  const int k = p->iItem + dir;
  if (k >= 0 && k < p->cItems) {
    p->iItem = int16_t(k);
    ItemIntoView(r);
  }
}

void HotKey(Run& r, uint16_t code) {
  SLW* p = r.p;
  if (!Has(p, SLWM_HOTKEYS) || code < 256 || p->piHotKey == nullptr) {
    Unhandled(r);
    return;
  }
  // The code is converted by KWPLTOU before comparing, so piHotKey must hold keys in that
  // converted form. The first matching line wins; a later line with the same key is not reached.
  const uint16_t key = KWPLTOU(r.h, code);
  for (int d = p->cFixedLines; d < p->cLinesPresent; ++d) {
    if (p->piHotKey[d] != key || IsSeparator(p, d)) continue;
    // Must be read before MoveTo, which makes the two equal. With FS_CURRENTONLY, a hot key for
    // another line just moves there and is passed on as unhandled; pressed again, it chooses the
    // line.
    const bool wasCurrent = d == p->iCurLine;
    MoveTo(r, d);
    if (Has(p, SLWM_MARKING)) {
      ToggleMark(r, d);
    } else if (wasCurrent || !(p->pfi->fs & FS_CURRENTONLY)) {
      Choose(r, false);
    } else {
      Unhandled(r);
    }
    return;
  }
  Unhandled(r);
}

void Hold(Run& r) {
  const SLW* p = r.p;
  // With lMouseRepeat 20 and the last accepted hold at 1000, an event at 1015 is dropped and one
  // at 1020 is taken and restarts the interval. Zero or less turns the limit off, and the test for
  // it also keeps the cast from making a negative value huge.
  const bool soon = p->lMouseRepeat > 0 && Elapsed(r.tHold, r.tEvent) < uint32_t(p->lMouseRepeat);
  if (r.hold && soon) {
    r.redraw = false;
    return;
  }
  r.hold = true;
  r.tHold = r.tEvent;
  Mouse(r, TSKEY_MOUSE_HOLD);
}

// Lines a notch of the wheel scrolls, as in other terminal programs.
constexpr int kWheelLines = 3;

// The wheel scrolls the list the pointer is over; over anything else it
// does nothing.
void Wheel(Run& r, int lines) {
  const KWPINPUT* inp = r.h->pinp;
  const FI* fi = r.p->pfi;
  // The right and bottom edges are exclusive: x 10 with cx 5 covers columns 10 to 14.
  const bool over = inp != nullptr && inp->xMouse >= int(fi->x) && inp->xMouse < int(fi->x) + int(fi->cx) &&
                    inp->yMouse >= int(fi->y) && inp->yMouse < int(fi->y) + int(fi->cy);
  if (!over) {
    r.redraw = false;
    return;
  }
  Scroll(r, lines);
}

void F2(Run& r) {
  if (!Has(r.p, SLWM_F2ALL)) {
    HotKey(r, TSKEY_F2);
    return;
  }
  // The flag records what F2 did last, not the state of the lines; marks changed one by one do not
  // alter it.
  if (r.allMarked) {
    UnmarkAll(r);
  } else {
    MarkAll(r);
  }
  // MarkAll and UnmarkAll redraw the mark of each line they change, so no full redraw is needed.
  r.allMarked = !r.allMarked;
  r.redraw = false;
}

}  // namespace

void Keys(Run& r, uint16_t code) {
  SLW* p = r.p;
  const bool fkeysToProgram = ProgramFKeys(r);
  switch (code) {
    case TSKEY_F3:
    case TSKEY_SHIFT_F3:
      if (fkeysToProgram) return Unhandled(r);
      return Enter(r);
    case TSKEY_ENTER: return Enter(r);
    case TSKEY_F12:
      if (fkeysToProgram) return Unhandled(r);
      return Cancel(r);
    case TSKEY_ESC:
    case TSKEY_MOUSE_RIGHT: return Cancel(r);
    case TSKEY_LEFT:
      if (Has(p, SLWM_LEFTRIGHTEND)) return r.End(SLW_LEFT);
      ScrollLeft(r, true);
      return;
    case TSKEY_RIGHT:
      if (Has(p, SLWM_LEFTRIGHTEND)) return r.End(SLW_RIGHT);
      ScrollRight(r, true);
      return;
    case TSKEY_UP:
      // Wrapping happens only from the first line after the fixed ones; elsewhere, or without
      // SLWM_WRAP, LineUp moves or warns at the limit.
      if (Has(p, SLWM_WRAP) && p->iCurLine == p->cFixedLines) return Last(r);
      LineUp(r, true);
      return;
    case TSKEY_DOWN:
      if (Has(p, SLWM_WRAP) && p->iCurLine == p->iMaxLine) return First(r);
      LineDown(r, true);
      return;
    case TSKEY_F8:
      if (fkeysToProgram) return Unhandled(r);
      return PageDown(r);
    case TSKEY_PGDN: return PageDown(r);
    case TSKEY_F7:
      if (fkeysToProgram) return Unhandled(r);
      return PageUp(r);
    case TSKEY_PGUP: return PageUp(r);
    case TSKEY_HOME: return First(r);
    case TSKEY_END: return Last(r);
    case TSKEY_CTRL_LEFT:
      if (!ExtraKeys(r)) return Unhandled(r);
      return First(r);
    case TSKEY_CTRL_RIGHT:
      if (!ExtraKeys(r)) return Unhandled(r);
      return Last(r);
    case TSKEY_F1:
      if (fkeysToProgram) return Unhandled(r);
      [[fallthrough]];
    // Help by this code works even when the function keys belong to the program, because the check
    // above applies to F1 alone.
    case 14:
      HelpOn(r.h, p);
      r.redraw = false;
      return;
    case TSKEY_SHIFT_F8:
      if (!ExtraKeys(r)) return Unhandled(r);
      [[fallthrough]];
    case TSKEY_TAB: return NextItem(r, +1);
    case TSKEY_SHIFT_F7:
      if (!ExtraKeys(r)) return Unhandled(r);
      [[fallthrough]];
    case TSKEY_BACKTAB: return NextItem(r, -1);
    case TSKEY_F2: return F2(r);
    case TSKEY_MOUSE_HOLD: return Hold(r);
    case TSKEY_MOUSE_DRAG:
    case TSKEY_MOUSE_LEFT: return Mouse(r, code);
    case TSKEY_MOUSE_UP: return MouseUp(r);
    case TSKEY_WHEEL_UP: return Wheel(r, -kWheelLines);
    case TSKEY_WHEEL_DOWN: return Wheel(r, +kWheelLines);
    default: break;
  }
  // Tested before the hot keys, so in these modes a line with either code as its hot key cannot be
  // reached by it.
  if (code == 0x2000 && Has(p, SLWM_MARKING)) {
    ToggleMark(r, p->iCurLine);
    r.redraw = false;
  } else if (code == 0x5C00 && Has(p, SLWM_BSLASHUNDO)) {
    // The marks are put back before the run ends, so the caller finds the flags and mark strings
    // as they were at the start.
    UndoMarks(r);
    r.End(0);
  } else {
    HotKey(r, code);
  }
}

}  // namespace SLW_NS
