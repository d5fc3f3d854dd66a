// Painting: dirty cells inside the viewport go to the display through the
// platform's routine table, with the cells of child windows shown over the
// handle merged into each run; marking a child's area dirty; clearing the
// physical screen.
#include <algorithm>
#include <array>

#include "kwsinternal.h"
#include "kwsscreen_impl.h"
#include "platform.h"

namespace kwsscreen {

void RecomputeOffsets(KWPS* h) {
  h->dxView = int16_t(h->xViewOrg - h->xViewPos);
  h->dyView = int16_t(h->yViewOrg - h->yViewPos);
}

KWPS* RootOf(KWPS* h) {
  while (h->pkwpsParent != nullptr) h = h->pkwpsParent;
  return h;
}

void HideCursor(KWPS* h) {
  KWPS* root = RootOf(h);
  const uint8_t* ab = root->ptd != nullptr ? root->ptd->abCursor : nullptr;
  Platform().SetCursorType(ab ? ab[0] : 0, ab ? ab[1] : 0, KWP_CURSOR_CELL_HEIGHT, true);
  root->fbCursor = uint8_t(root->fbCursor | 0x01);
}

namespace {

bool ChildCoversRow(const KWPS* c, int row) {
  return (c->fsPaint & PAINT_OVERPARENT) && c->pcell != nullptr && row >= c->yViewPos &&
         row <= c->yViewPos + c->yMaxView;
}

bool AnyChildCoversRow(const KWPS* h, int row) {
  for (const KWPS* c = h->pkwpsChild; c != nullptr; c = c->pkwpsChild) {
    if (ChildCoversRow(c, row)) return true;
  }
  return false;
}

// Takes the cells of one child over the part of the run its viewport covers;
// cells that would lie outside the child's virtual screen stay as they are.
void MergeOneChild(KWPS* c, uint16_t* pRun, int n, int row, int col) {
  RecomputeOffsets(c);
  const int first = std::max(col, int(c->xViewPos));
  const int last = std::min(col + n - 1, c->xViewPos + c->xMaxView);
  const int vy = row + c->dyView;
  for (int p = first; p <= last; ++p) {
    const int vx = p + c->dxView;
    if (InVirtual(c, vx, vy)) pRun[p - col] = *CellAt(c, vx, vy);
  }
}

// Writes one run of cells, shown at a physical position, to the display.
// Parts outside the physical screen are left out. The cursor is hidden
// before the first run of a paint so that it does not wander over the text.
void WriteRun(KWPS* h, const uint16_t* pCells, int n, int row, int col, bool* pfHidden) {
  if (row < 0 || row > h->yMaxPhys) return;
  if (col < 0) {
    pCells -= col;
    n += col;
    col = 0;
  }
  n = std::min(n, h->xMaxPhys - col + 1);
  if (n <= 0) return;
  std::array<uint16_t, KWS_MAX_ROW_CELLS> buf;
  if (AnyChildCoversRow(h, row)) {
    std::copy_n(pCells, n, buf.begin());
    MergeChildren(h, buf.data(), n, row, col);
    pCells = buf.data();
  }
  if (!*pfHidden) HideCursor(h);
  *pfHidden = true;
  Platform().WriteCells(row, col, pCells, n);
}

// The display lost its picture (a resize, a resume): every handle writes all
// its cells again at its next paint.
void TakeDisplayRepaint(KWPS* h) {
  const KwsPlatform& p = Platform();
  if (p.TakeRepaint == nullptr || !p.TakeRepaint()) return;
  for (KWPS* k = RootOf(h); k != nullptr; k = k->pkwpsChild) MarkAllDirty(k);
}

void PaintDirtyRows(KWPS* h) {
  RecomputeOffsets(h);
  const int first = std::max<int>(h->yDirtyFirst, 0);
  const int last = std::min<int>(h->yDirtyLast, h->yMaxVirt);
  const int xLeft = h->xViewOrg;
  const int xRight = h->xViewOrg + h->xMaxView;
  bool fHidden = false;
  for (int r = first; r <= last; ++r) {
    if (r < h->yViewOrg) continue;
    if (r > h->yViewOrg + h->yMaxView) break;
    const int f = std::max<int>(h->pxDirtyFirst[r], xLeft);
    const int l = std::min<int>(h->pxDirtyLast[r], xRight);
    h->pxDirtyFirst[r] = int16_t(f);
    h->pxDirtyLast[r] = int16_t(l);
    if (f <= l) WriteRun(h, CellAt(h, f, r), l - f + 1, r - h->dyView, f - h->dxView, &fHidden);
  }
  // Rows outside the viewport are dropped too: they reach the display only
  // after everything is marked dirty again (a viewport move).
  for (int r = first; r <= last; ++r) MarkRowClean(h, r);
  h->yDirtyFirst = DIRTY_NONE_FIRST;
  h->yDirtyLast = DIRTY_NONE_LAST;
}

}  // namespace

void MergeChildren(KWPS* h, uint16_t* pRun, int n, int row, int col) {
  for (KWPS* c = h->pkwpsChild; c != nullptr; c = c->pkwpsChild) {
    if (ChildCoversRow(c, row)) MergeOneChild(c, pRun, n, row, col);
  }
}

bool PaintEvent(KWPS* h, uint16_t fsEvent) {
  if (h->pcell == nullptr) return false;
  if (h->pkwpsParent == nullptr) TakeDisplayRepaint(h);
  if (fsEvent & (PAINT_ALLDIRTY | PAINT_NOW)) MarkAllDirty(h);
  if ((fsEvent & h->fsPaint) == 0 && (fsEvent & PAINT_NOW) == 0) return false;
  // A forced paint is also the user's "redraw the screen": the display must
  // take every cell again even where it believes it shows them already.
  if ((fsEvent & PAINT_NOW) && Platform().Refresh != nullptr) Platform().Refresh();
  PaintDirtyRows(h);
  return true;
}

}  // namespace kwsscreen

using namespace kwsscreen;

KWSAPI uint16_t KWPAPAINT(KWPS* h, uint16_t fsEvent) {
  if (PaintEvent(h, fsEvent)) Platform().Flush();
  return 0;
}

KWSAPI uint16_t KWPMARKD(KWPS* h, KWPS* hChild) {
  if (h->pcell == nullptr || hChild == nullptr) return 0;
  RecomputeOffsets(h);
  const int x0 = std::max(hChild->xViewPos + h->dxView, 0);
  const int y0 = std::max(hChild->yViewPos + h->dyView, 0);
  const int x1 = std::min(hChild->xViewPos + h->dxView + hChild->xMaxView, int(h->xMaxVirt));
  const int y1 = std::min(hChild->yViewPos + h->dyView + hChild->yMaxView, int(h->yMaxVirt));
  const int16_t xSave = h->xCur;
  const int16_t ySave = h->yCur;
  for (int y = y0; y <= y1 && x0 <= x1; ++y) {
    h->xCur = int16_t(x0);
    h->yCur = int16_t(y);
    ScreenWrite(h, nullptr, kModeMark, x1 - x0 + 1);
  }
  h->xCur = xSave;
  h->yCur = ySave;
  return 0;
}

KWSAPI uint16_t KWPCPHYS(KWPS* h) {
  std::array<uint16_t, KWS_MAX_ROW_CELLS> row;
  const int n = std::min(h->xMaxPhys + 1, KWS_MAX_ROW_CELLS);
  std::fill_n(row.begin(), n, BlankCell(h));
  for (int y = 0; y <= h->yMaxPhys; ++y) Platform().WriteCells(y, 0, row.data(), n);
  Platform().Flush();
  return uint16_t(h->yMaxPhys + 1);
}
