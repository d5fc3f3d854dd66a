// Running a prepared list window: entry (display, position, mouse and
// cursor state), the key loop with its table of function codes, the
// callback, and the exit that gives back what the entry changed.
#include <cstdio>

#include "slwrun.h"

namespace SLW_NS {

namespace {

bool ProgramFKeys(const Run& r) { return (r.h->fsListKeys & LISTKEYS_PROGRAMFKEYS) != 0; }
bool ExtraKeys(const Run& r) { return (r.h->fsListKeys & LISTKEYS_EXTRA) != 0; }

// Hundredths between two clock readings; the clock starts again at midnight.
uint32_t Elapsed(uint32_t from, uint32_t to) {
  return (to + KWP_CLOCK_DAY - from % KWP_CLOCK_DAY) % KWP_CLOCK_DAY;
}

int16_t Display(Run& r) {
  SLW* p = r.p;
  FI* fi = p->pfi;
  fi->usOption = uint16_t(((fi->fs & FS_BOX) ? 1 : 0) | FOVER);
  r.h->fsPaint = uint16_t(r.h->fsPaint & ~PAINT_FIELD);
  const uint16_t rc = KWPAFID(r.h, fi);
  r.h->fsPaint = r.fsPaint;
  if (rc != 0) {
    ReportDisplayFailure(rc);
    return SLWERR_DISPLAY;
  }
  return 0;
}

void Enter(Run& r) {
  SLW* p = r.p;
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
  const uint16_t key = KWPLTOU(r.h, code);
  for (int d = p->cFixedLines; d < p->cLinesPresent; ++d) {
    if (p->piHotKey[d] != key || IsSeparator(p, d)) continue;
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
  if (r.hold && Elapsed(r.tHold, r.tEvent) < uint32_t(p->lMouseRepeat)) {
    r.redraw = false;
    return;
  }
  r.hold = true;
  r.tHold = r.tEvent;
  Mouse(r, TSKEY_MOUSE_HOLD);
}

void F2(Run& r) {
  if (!Has(r.p, SLWM_F2ALL)) {
    HotKey(r, TSKEY_F2);
    return;
  }
  if (r.allMarked) {
    UnmarkAll(r);
  } else {
    MarkAll(r);
  }
  r.allMarked = !r.allMarked;
  r.redraw = false;
}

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
    default: break;
  }
  if (code == 0x2000 && Has(p, SLWM_MARKING)) {
    ToggleMark(r, p->iCurLine);
    r.redraw = false;
  } else if (code == 0x5C00 && Has(p, SLWM_BSLASHUNDO)) {
    UndoMarks(r);
    r.End(0);
  } else {
    HotKey(r, code);
  }
}

bool IsMouse(uint16_t code) { return code >= TSKEY_MOUSE_HOLD && code <= TSKEY_MOUSE_UP; }

uint16_t NextCode(Run& r) {
  KWPS* h = r.h;
  r.pushed = false;
  if (r.presetEnter) {
    r.presetEnter = false;
    return TSKEY_ENTER;
  }
  if (h->keyPushed != 0) {
    const uint16_t code = h->keyPushed;
    h->keyPushed = 0;
    r.pushed = true;
    if (h->pinp != nullptr) r.tEvent = h->pinp->ulTimeMouse;
    return code;
  }
  const uint16_t code = KWPAGETF(h);
  if (IsMouse(code) && h->pinp != nullptr) r.tEvent = h->pinp->ulTimeMouse;
  return code;
}

// One pass of the loop; false once the window has ended.
bool Step(Run& r) {
  SLW* p = r.p;
  EmptyRows(p);
  if (r.redraw) Redraw(r.h, p);
  r.redraw = true;
  if (Has(p, SLWM_DRAWONLY)) {
    r.End(0);
    return false;
  }
  if (p->cLinesPresent > 0 && IsSeparator(p, p->iCurLine)) {
    if (!SkipSeparators(r)) {
      r.End(0);
      return false;
    }
    EmptyRows(p);
    Redraw(r.h, p);
  }
  if (Has(p, SLWM_TEXTCURSOR)) {
    KWPACURS(r.h, int16_t(p->pfi->x + p->iItem - p->iLeftCol), int16_t(p->pfi->y + p->iCurRow));
    KWPACVIS(r.h);
  }
  const uint16_t code = NextCode(r);
  p->iLastKey = code;
  if (Has(p, SLWM_CALLEACH) && p->pfnCallback != nullptr) {
    const uint16_t bits = Callback(r);
    if (bits & SLWCB_END) {
      r.End(0);
      return false;
    }
    if (bits & SLWCB_CANCEL) {
      Cancel(r);
      return false;
    }
    if (bits & SLWCB_NOREDRAW) {
      r.redraw = false;
      return true;
    }
  }
  HelpOff(r.h);
  if (code != TSKEY_MOUSE_LEFT && code != TSKEY_MOUSE_UP) r.leftPress = false;
  if (code != TSKEY_MOUSE_HOLD) r.hold = false;
  if (code != TSKEY_MOUSE_HOLD && code != TSKEY_MOUSE_DRAG && code != TSKEY_MOUSE_LEFT) {
    r.dragBar = 0;
  }
  Keys(r, code);
  return !r.ended;
}

void Exit(Run& r) {
  KWPS* h = r.h;
  SLW* p = r.p;
  if (Has(p, SLWM_REMOVE)) KWPAFIUF(h, p->pfi);
  p->pfcb->bLevel = uint8_t(p->pfi->usLevel);
  h->fsPaint = r.fsPaint;
  if (h->pinp != nullptr) h->pinp->fsMouse = r.fsMouse;
  h->fbCursorMode = r.fbCursorMode;
  if (r.fbCursorMode & 0x01) {
    KWPACURC(h, int16_t(p->pfi->x), int16_t(p->pfi->y + p->iCurRow));
  }
  h->keyPushed = 0;
}

}  // namespace

// The handle's cursor state is the caller's while the callback runs (it may
// read a field); the list's cursor is turned off again afterwards.
uint16_t Callback(Run& r) {
  SLW* p = r.p;
  if (p->pfnCallback == nullptr) return 0;
  const uint8_t mode = r.h->fbCursorMode;
  r.h->fbCursorMode = r.fbCursorMode;
  const uint16_t bits = p->pfnCallback(r.h, p);
  r.h->fbCursorMode = mode;
  if (!Has(p, SLWM_TEXTCURSOR)) KWPACURC(r.h, int16_t(p->pfi->x), int16_t(p->pfi->y + p->iCurRow));
  return bits;
}

void Unhandled(Run& r) {
  if (r.p->pfnCallback == nullptr) {
    Warn(r.h);
    r.redraw = false;
    return;
  }
  const uint16_t bits = Callback(r);
  if (bits & (SLWCB_END | SLWCB_CANCEL)) {
    if ((bits & SLWCB_CANCEL) && Has(r.p, SLWM_ESCUNDO)) UndoMarks(r);
    r.End(0);
  } else if (bits & SLWCB_NOREDRAW) {
    r.redraw = false;
  }
}

void Cancel(Run& r) {
  if (Has(r.p, SLWM_ESCUNDO)) UndoMarks(r);
  r.End(0);
}

int16_t Run1(KWPS* h, SLW* p) {
  KWS_ASSERT(p->pfi != nullptr && p->pfcb != nullptr);
  Run r{h, p};
  h->keyPushed = 0;
  r.fsPaint = h->fsPaint;
  if (Has(p, SLWM_DISPLAY)) {
    const int16_t rc = Display(r);
    if (rc != 0) return rc;
  }
  Reposition(r);
  if (Has(p, SLWM_ITEMS)) ItemIntoView(r);
  r.redraw = true;
  if (h->pinp != nullptr) {
    r.fsMouse = h->pinp->fsMouse;
    if (r.fsMouse != 0) h->pinp->fsMouse = MOUSE_REPORT_ALL;
  }
  r.fbCursorMode = h->fbCursorMode;
  if (!Has(p, SLWM_TEXTCURSOR)) KWPACURC(h, int16_t(p->pfi->x), int16_t(p->pfi->y));
  if (Has(p, SLWM_POPUP)) p->lModeFlags &= ~SLWM_CURSORBAR;
  r.presetEnter = Has(p, SLWM_ACTNOW);
  while (Step(r)) {}
  Exit(r);
  return r.result;
}

}  // namespace SLW_NS

SLW_API int16_t SLW_ENTRY_RUN(KWPS* hKWP, SLW* pslw) { return SLW_NS::Run1(hKWP, pslw); }
