// The ground field reading stands on: editable columns of a line, drawing
// the field while it is read, the cursor and its shape, sideways scrolling
// and the leave check.
#include <algorithm>

#include "kwsreadimpl.h"

namespace kwsread {

uint16_t LineCapacity(const FI* p) {
  return (p->fs & FS_NONUL) ? p->cbLine : uint16_t(p->cbLine - 1);
}

char* BufferLine(const FI* p, int yBuf) { return p->pchText + yBuf * p->cbLine; }

char* CursorLine(const FI* p) { return BufferLine(p, p->yCur + p->yOrg); }

bool Editable(const Read& r, int col) {
  if (col < r.p->xFirst || col >= r.p->xEnd) return false;
  return !r.fMasked || KWPAMASK(r.p, int16_t(col)) != 0;
}

int NextEditable(const Read& r, int col) {
  for (int c = std::max<int>(col, r.p->xFirst); c < r.p->xEnd; ++c) {
    if (Editable(r, c)) return c;
  }
  return r.p->xEnd;
}

int PrevEditable(const Read& r, int col) {
  for (int c = std::min<int>(col, r.p->xEnd) - 1; c >= r.p->xFirst; --c) {
    if (Editable(r, c)) return c;
  }
  return -1;
}

// Masked fields always overwrite, whatever the handle's mode.
bool InsertMode(const Read& r) { return r.h->fInsert != 0 && !r.fMasked; }

bool EmptyChar(const FI* p, char ch) { return ch == ' ' || ch == char(p->chFill); }

uint16_t FieldAttr(const FI* p) { return p->iAttrAlt ? p->iAttrAlt : p->iAttr; }

void DrawLines(Read& r, uint16_t yFrom, uint16_t yTo) {
  FI L = *r.p;
  if ((L.fs & FS_INPUT) && (L.fs & FS_SHOW) == 0) L.usOption |= FO_FILL;
  L.iAttrLine = 0;
  KwsFieldDrawLines(r.h, &L, yFrom, yTo);
}

void DrawCursorLine(Read& r) { DrawLines(r, r.p->yCur, uint16_t(r.p->yCur + 1)); }

void ShowAtCursor(Read& r, char ch) {
  const FI* p = r.p;
  KWPAHTYP(r.h, FieldAttr(p));
  KWPASBAD(r.h, int16_t(p->x + std::min<int>(p->xCur, p->cx - 1)), int16_t(p->y + p->yCur));
  KWPACOUT(r.h, uint8_t(ch));
}

void PlaceCursor(Read& r) {
  const FI* p = r.p;
  KWPASBAD(r.h, int16_t(p->x + std::min<int>(p->xCur, p->cx - 1)), int16_t(p->y + p->yCur));
}

void SetLook(Read& r) {
  KWPAHTYP(r.h, FieldAttr(r.p));
  PlaceCursor(r);
}

void MoveTo(Read& r, int col) {
  FI* p = r.p;
  if (p->usOption & RO_HSCROLL) {
    int xOrg = p->xOrg;
    if (col < xOrg) xOrg = col;
    // The column just past the editable range may stand one past the
    // field's last cell; any other column is kept in view.
    const int last = col < p->xEnd ? p->cx - 1 : p->cx;
    if (col - xOrg > last) xOrg = col - last;
    xOrg = std::max(0, xOrg);
    if (xOrg != p->xOrg) {
      p->xOrg = uint16_t(xOrg);
      DrawCursorLine(r);
    }
  }
  p->xCur = uint16_t(std::max(0, col - p->xOrg));
}

void ScrollHome(Read& r) {
  if (r.p->xOrg == 0) return;
  const int col = Position(r.p);
  r.p->xOrg = 0;
  r.p->xCur = uint16_t(col);
  DrawCursorLine(r);
}

bool LeaveCheck(Read& r) {
  FI* p = r.p;
  uint16_t ans = EXIT_LEAVE;
  const bool fComplete = (p->fs & FS_MANDATORY) || (p->usOption & RO_COMPLETE);
  if (fComplete && KWPAFICM(r.h, p) != 0) {
    ans = EXIT_STAY;
  } else {
    ans = KwsTypeExit(r.h, p);
  }
  if (ans & TYPE_REDRAWN) SetLook(r);
  ans &= 0x0F;
  if (ans == EXIT_REFORMAT || ans == EXIT_STAY_REFORMAT) {
    DrawCursorLine(r);
    ScrollHome(r);
    MoveTo(r, p->xFirst);
  }
  if (ans == EXIT_STAY || ans == EXIT_STAY_REFORMAT) {
    KWPAFUNC(r.h, FUNC_BEEP);
    return false;
  }
  return true;
}

}  // namespace kwsread
