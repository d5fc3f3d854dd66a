// Running a prepared list window: entry (display, position, mouse and
// cursor state), the key loop, the callback, and the exit that gives back
// what the entry changed.
#include "slwrun.h"

namespace SLW_NS {

namespace {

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
  // Separators cannot be current; a list without a current line (its
  // iCurLine is the top line) scrolls over them like over any other line.
  if (Moving(p) && p->cLinesPresent > 0 && IsSeparator(p, p->iCurLine)) {
    if (!SkipSeparators(r)) {
      // No line can be current: the bar goes from the separator it stood on.
      p->lModeFlags &= ~SLWM_CURSORBAR;
      Redraw(r.h, p);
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

// The callback may read a field, so the terminal's cursor may be shown
// while it runs; the list's cursor is turned off again afterwards.
uint16_t Callback(Run& r) {
  SLW* p = r.p;
  if (p->pfnCallback == nullptr) return 0;
  const uint8_t mode = r.h->fbCursorMode;
  r.h->fbCursorMode = uint8_t(mode & ~0x01);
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
    if (r.fsMouse != 0) h->pinp->fsMouse = MOUSE_REPORT_ALL | MOUSE_REPORT_WHEEL;
  }
  // Reading a key places the terminal's cursor unless the handle keeps it
  // hidden; a list shows its cursor bar instead (or, in text cursor mode,
  // the cursor itself).
  r.fbCursorMode = h->fbCursorMode;
  if (!Has(p, SLWM_TEXTCURSOR)) {
    h->fbCursorMode = uint8_t(h->fbCursorMode | 0x01);
    KWPACURC(h, int16_t(p->pfi->x), int16_t(p->pfi->y));
  }
  if (Has(p, SLWM_POPUP)) p->lModeFlags &= ~SLWM_CURSORBAR;
  r.presetEnter = Has(p, SLWM_ACTNOW);
  while (Step(r)) {}
  Exit(r);
  return r.result;
}

}  // namespace SLW_NS

SLW_API int16_t SLW_ENTRY_RUN(KWPS* hKWP, SLW* pslw) { return SLW_NS::Run1(hKWP, pslw); }
