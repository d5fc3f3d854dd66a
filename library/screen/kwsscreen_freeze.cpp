// The frozen copy: the viewport's own cells kept aside while the virtual
// screen takes in what the child windows show over it, so that children can
// close without the picture changing; unfreezing puts the cells back.
#include <algorithm>

#include "kwsinternal.h"
#include "kwsscreen_impl.h"

using namespace kwsscreen;

namespace {

// Where the copy was taken from, kept in four cells just before the rows
// that pcellFrozen points at, so that the cells go back to the same place
// even if the viewport moved or changed size in between.
struct FrozenPlace {
  int xOrg, yOrg, w, hgt;
};
inline constexpr int kPlaceCells = 4;

// The part of the frozen area inside the virtual screen, as offsets from its
// top-left corner.
struct Span {
  int i0, i1;  // rows
  int j0, j1;  // columns
};

Span VisibleSpan(const KWPS* h, const FrozenPlace& p) {
  return {std::max(0, -p.yOrg), std::min(p.hgt - 1, h->yMaxVirt - p.yOrg),
          std::max(0, -p.xOrg), std::min(p.w - 1, h->xMaxVirt - p.xOrg)};
}

uint16_t* BlockOf(uint16_t* pFrozen) { return pFrozen - kPlaceCells; }

void StorePlace(uint16_t* pFrozen, const FrozenPlace& p) {
  uint16_t* pHead = BlockOf(pFrozen);
  pHead[0] = uint16_t(p.xOrg);
  pHead[1] = uint16_t(p.yOrg);
  pHead[2] = uint16_t(p.w);
  pHead[3] = uint16_t(p.hgt);
}

FrozenPlace LoadPlace(uint16_t* pFrozen) {
  const uint16_t* pHead = BlockOf(pFrozen);
  return {int16_t(pHead[0]), int16_t(pHead[1]), pHead[2], pHead[3]};
}

}  // namespace

namespace kwsscreen {

void FrozenRelease(KWPS* h) {
  if (h->pcellFrozen != nullptr) KWPFREE(BlockOf(h->pcellFrozen));
  h->pcellFrozen = nullptr;
}

}  // namespace kwsscreen

KWSAPI uint16_t KWPFREEZE(KWPS* h) {
  if (h->pcellFrozen != nullptr || h->pcell == nullptr) return 1;
  const FrozenPlace p{h->xViewOrg, h->yViewOrg, h->xMaxView + 1, h->yMaxView + 1};
  if (p.w <= 0 || p.hgt <= 0) return 1;
  const size_t cells = size_t(p.w) * size_t(p.hgt) + kPlaceCells;
  auto* pBlock = static_cast<uint16_t*>(KWPACA(cells, sizeof(uint16_t)));
  if (pBlock == nullptr) return 1;
  h->pcellFrozen = pBlock + kPlaceCells;
  StorePlace(h->pcellFrozen, p);

  RecomputeOffsets(h);
  const Span v = VisibleSpan(h, p);
  const int n = v.j1 - v.j0 + 1;
  for (int i = v.i0; i <= v.i1 && n > 0; ++i) {
    uint16_t* pRow = CellAt(h, p.xOrg + v.j0, p.yOrg + i);
    std::copy_n(pRow, n, h->pcellFrozen + i * p.w + v.j0);
    MergeChildren(h, pRow, n, h->yViewPos + i, h->xViewPos + v.j0);
  }
  return 0;
}

KWSAPI uint16_t KWPUNFREEZE(KWPS* h) {
  if (h->pcellFrozen == nullptr) return 1;
  if (h->pcell != nullptr) {
    const FrozenPlace p = LoadPlace(h->pcellFrozen);
    const Span v = VisibleSpan(h, p);
    const int n = v.j1 - v.j0 + 1;
    for (int i = v.i0; i <= v.i1 && n > 0; ++i) {
      std::copy_n(h->pcellFrozen + i * p.w + v.j0, n, CellAt(h, p.xOrg + v.j0, p.yOrg + i));
    }
  }
  FrozenRelease(h);
  return 0;
}
