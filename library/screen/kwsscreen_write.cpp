// Cells and writes: the screen write at the core of all output, the write
// services built on it, the current attribute and the dirty ranges.
#include <algorithm>
#include <bit>
#include <cstring>

#include "kwsinternal.h"
#include "kwsscreen_impl.h"

// Cell sources are read as bytes (character, then attribute), which is the
// memory layout of a 16-bit cell only on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

namespace kwsscreen {

uint8_t AttrByte(const KWPS* h, unsigned iAttr) {
  if (h->ptd == nullptr || h->ptd->pbAttrMap == nullptr) return 0x07;
  if (iAttr >= KWP_ATTRMAP_SIZE) iAttr = 0;
  return h->ptd->pbAttrMap[iAttr];
}

uint8_t NormalAttr(const KWPS* h) { return AttrByte(h, 0); }

uint16_t BlankCell(const KWPS* h) { return MakeCell(' ', NormalAttr(h)); }

void MarkRowDirty(KWPS* h, int y, int x, int n) {
  if (n <= 0 || y < 0 || y > h->yMaxVirt) return;
  h->yDirtyFirst = int16_t(std::min<int>(h->yDirtyFirst, y));
  h->yDirtyLast = int16_t(std::max<int>(h->yDirtyLast, y));
  h->pxDirtyFirst[y] = int16_t(std::min<int>(h->pxDirtyFirst[y], x));
  h->pxDirtyLast[y] = int16_t(std::max<int>(h->pxDirtyLast[y], x + n - 1));
}

void MarkAllDirty(KWPS* h) {
  if (h->pcell == nullptr) return;
  for (int y = 0; y <= h->yMaxVirt; ++y) {
    h->pxDirtyFirst[y] = 0;
    h->pxDirtyLast[y] = h->xMaxVirt;
  }
  h->yDirtyFirst = 0;
  h->yDirtyLast = h->yMaxVirt;
}

void MarkRowClean(KWPS* h, int y) {
  h->pxDirtyFirst[y] = DIRTY_NONE_FIRST;
  h->pxDirtyLast[y] = DIRTY_NONE_LAST;
}

// Mode m > 0 writes characters in the current attribute, m < 0 copies cells
// (character byte, attribute byte), m = 0 only marks the cells dirty. When
// the requested count n matches the source length (|m| characters, |m| / 2
// cells) the source is a run; otherwise its first character or cell is
// repeated n times. The write never leaves the cursor's row.
uint16_t ScreenWrite(KWPS* h, const void* src, int m, int n) {
  if (n <= 0) return m < 0 ? 1 : 0;
  if (h->pcell == nullptr || !InVirtual(h, h->xCur, h->yCur)) return 0;
  const int requested = n;
  n = std::min(n, h->xMaxVirt - h->xCur + 1);
  const int x = h->xCur;
  const int y = h->yCur;

  if (h->usFmapBase != 0 && m != 0 && h->pfmap != nullptr) {
    const uint16_t value = uint16_t(h->iFieldCur + h->usFmapBase - 1);
    std::fill_n(h->pfmap + y * RowCells(h) + x, n, value);
  }

  uint16_t* pc = CellAt(h, x, y);
  const auto* pb = static_cast<const uint8_t*>(src);
  if (m > 0) {
    const uint8_t attr = AttrByte(h, h->iAttrCur);
    if (requested == m) {
      for (int i = 0; i < n; ++i) pc[i] = MakeCell(pb[i], attr);
    } else {
      std::fill_n(pc, n, MakeCell(pb[0], attr));
    }
  } else if (m < 0) {
    if (requested * 2 == -m) {
      for (int i = 0; i < n; ++i) pc[i] = MakeCell(pb[2 * i], pb[2 * i + 1]);
    } else {
      std::fill_n(pc, n, MakeCell(pb[0], pb[1]));
    }
  }

  MarkRowDirty(h, y, x, n);
  if (m != 0) h->xCur = int16_t(std::min(x + n, int(h->xMaxVirt)));
  return 0;
}

}  // namespace kwsscreen

using namespace kwsscreen;

void KwsMarkDirty(KWPS* h, int x, int y, int n) {
  if (h->pcell == nullptr || y < 0 || y > h->yMaxVirt) return;
  const int first = std::max(x, 0);
  const int last = std::min(x + n - 1, int(h->xMaxVirt));
  MarkRowDirty(h, y, first, last - first + 1);
}

KWSAPI uint16_t KWPACOUT(KWPS* h, uint16_t ch) {
  const uint8_t b = uint8_t(ch);
  return ScreenWrite(h, &b, 1, 1);
}

KWSAPI uint16_t KWPASOUT(KWPS* h, const char* psz) {
  const int n = int(std::min<size_t>(std::strlen(psz), KWS_MAX_ROW_CELLS));
  ScreenWrite(h, psz, n, n);
  KWPAPAINT(h, PAINT_TEXT);
  return 0;
}

KWSAPI uint16_t KWPANOUT(KWPS* h, const char* pch, int16_t count) {
  return ScreenWrite(h, pch, count, count);
}

KWSAPI uint16_t KWPAMOUT(KWPS* h, uint16_t ch, int16_t count) {
  const uint8_t b = uint8_t(ch);
  return ScreenWrite(h, &b, 1, count);
}

// The map holds cAttr meaningful entries but is allocated in full, so an
// index that passes the size test without its bit 7 is still bounded by the
// allocation.
KWSAPI uint16_t KWPAHTYP(KWPS* h, uint16_t iAttr) {
  const unsigned tested = (h->fbTerm & FBTERM_ATTR7BIT) ? (iAttr & 0x7Fu) : iAttr;
  const bool inMap = tested < h->cAttr && iAttr < KWP_ATTRMAP_SIZE;
  h->iAttrCur = inMap ? iAttr : 0;
  return 0;
}

KWSAPI uint16_t KWPAGFLN(KWPS* h, int16_t x, int16_t y) {
  if (h->pfmap == nullptr || !InVirtual(h, x, y)) return 0;
  return h->pfmap[y * RowCells(h) + x];
}

KWSAPI uint16_t KWPAVSLN(KWPS* h, char* pch, int16_t y) {
  const int n = RowCells(h);
  if (h->pcell != nullptr && y >= 0 && y <= h->yMaxVirt) {
    const uint16_t* pc = CellAt(h, 0, y);
    for (int i = 0; i < n; ++i) pch[i] = char(pc[i] & 0xFF);
  } else {
    std::memset(pch, '-', size_t(n));
  }
  pch[n] = '\0';
  return 0;
}
