// The screen buffers of a handle: the virtual screen, the field map and the
// two dirty arrays, made at the end of the handle's start and released by
// the terminal release.
#include <algorithm>

#include "kwsinternal.h"
#include "kwsscreen_impl.h"

using namespace kwsscreen;

namespace {

// A row holds at most 256 cells and the cell count is kept in 16 bits, so a
// configured virtual screen larger than that is cut to fit.
void FitVirtualSize(KWPS* h) {
  h->xMaxVirt = int16_t(std::clamp<int>(h->xMaxVirt, 0, KWS_MAX_ROW_CELLS - 1));
  const int maxRows = 0xFFFF / (h->xMaxVirt + 1);
  h->yMaxVirt = int16_t(std::clamp<int>(h->yMaxVirt, 0, maxRows - 1));
}

template <typename T>
T* Allocate(size_t count) {
  return static_cast<T*>(KWPACA(count, sizeof(T)));
}

// The four arrays of one screen size, made and freed together.
struct Arrays {
  uint16_t* pcell = nullptr;
  uint16_t* pfmap = nullptr;
  int16_t* pxFirst = nullptr;
  int16_t* pxLast = nullptr;
};

void FreeArrays(const Arrays& a) {
  KWPFREE(a.pcell);
  KWPFREE(a.pfmap);
  KWPFREE(a.pxFirst);
  KWPFREE(a.pxLast);
}

// All four (the field map only when wanted), or none.
bool MakeArrays(size_t cells, int rows, bool fFmap, Arrays* pa) {
  Arrays a;
  a.pcell = Allocate<uint16_t>(cells);
  if (fFmap) a.pfmap = Allocate<uint16_t>(cells);
  a.pxFirst = Allocate<int16_t>(size_t(rows));
  a.pxLast = Allocate<int16_t>(size_t(rows));
  if (a.pcell == nullptr || (fFmap && a.pfmap == nullptr) || a.pxFirst == nullptr ||
      a.pxLast == nullptr) {
    FreeArrays(a);
    return false;
  }
  *pa = a;
  return true;
}

void TakeArrays(KWPS* h, const Arrays& a) {
  h->pcell = a.pcell;
  h->pfmap = a.pfmap;
  h->pxDirtyFirst = a.pxFirst;
  h->pxDirtyLast = a.pxLast;
}

Arrays ArraysOf(const KWPS* h) { return {h->pcell, h->pfmap, h->pxDirtyFirst, h->pxDirtyLast}; }

}  // namespace

uint16_t KwsScreenBuffersMake(KWPS* h) {
  if (h->pcell != nullptr) return 0;
  FitVirtualSize(h);
  const int rows = h->yMaxVirt + 1;
  const size_t cells = size_t(RowCells(h)) * size_t(rows);
  h->cCells = uint16_t(cells);
  Arrays a;
  if (!MakeArrays(cells, rows, h->usFmapBase != 0, &a)) {
    KwsScreenBuffersRelease(h);
    return 1;
  }
  TakeArrays(h, a);
  std::fill_n(h->pcell, cells, BlankCell(h));
  for (int y = 0; y < rows; ++y) MarkRowClean(h, y);
  h->yDirtyFirst = DIRTY_NONE_FIRST;
  h->yDirtyLast = DIRTY_NONE_LAST;
  return 0;
}

void KwsScreenBuffersRelease(KWPS* h) {
  FreeArrays(ArraysOf(h));
  TakeArrays(h, Arrays{});
  FrozenRelease(h);
  h->cCells = 0;
  h->yDirtyFirst = DIRTY_NONE_FIRST;
  h->yDirtyLast = DIRTY_NONE_LAST;
}

namespace {

// Copies the part of a w0 x h0 array that a w1 x h1 one shares with it.
template <typename T>
void CopyShared(const T* pFrom, int w0, int h0, T* pTo, int w1, int h1) {
  for (int y = 0; y < std::min(h0, h1); ++y)
    std::copy_n(pFrom + y * w0, std::min(w0, w1), pTo + y * w1);
}

}  // namespace

uint16_t KwsScreenBuffersResize(KWPS* h, int xMax, int yMax) {
  if (h->pcell == nullptr) return 1;
  const int w0 = RowCells(h);
  const int h0 = h->yMaxVirt + 1;
  const int w1 = xMax + 1;
  const int h1 = yMax + 1;
  const size_t cells = size_t(w1) * size_t(h1);
  Arrays a;
  if (!MakeArrays(cells, h1, h->pfmap != nullptr, &a)) return 1;
  std::fill_n(a.pcell, cells, BlankCell(h));
  CopyShared(h->pcell, w0, h0, a.pcell, w1, h1);
  if (a.pfmap != nullptr) CopyShared(h->pfmap, w0, h0, a.pfmap, w1, h1);
  FreeArrays(ArraysOf(h));
  TakeArrays(h, a);
  h->xMaxVirt = int16_t(xMax);
  h->yMaxVirt = int16_t(yMax);
  h->cCells = uint16_t(cells);
  MarkAllDirty(h);
  return 0;
}
