// Helpers shared by the screen layer's own files (kwsscreen_*.cpp). The
// services other library files use are declared in kwsinternal.h.
#pragma once

#include <cstdint>

#include "kwscreen.h"

namespace kwsscreen {

// Write modes of the screen write: characters (positive), cells (negative),
// or nothing but the dirty ranges (0).
inline constexpr int kModeMark = 0;

// Scan lines of a character cell: the cursor shapes are given as first and
// last scan line of 14.
inline constexpr int KWP_CURSOR_CELL_HEIGHT = 14;

inline int RowCells(const KWPS* h) { return h->xMaxVirt + 1; }
inline bool InVirtual(const KWPS* h, int x, int y) {
  return x >= 0 && y >= 0 && x <= h->xMaxVirt && y <= h->yMaxVirt;
}
inline uint16_t* CellAt(KWPS* h, int x, int y) { return h->pcell + y * RowCells(h) + x; }
inline uint16_t MakeCell(uint8_t ch, uint8_t attr) { return uint16_t(ch | (attr << 8)); }

// The attribute byte of an attribute index; an index past the map gives
// entry 0, so a scroll bar's alternate index (bit 7 added) stays in bounds.
uint8_t AttrByte(const KWPS* h, unsigned iAttr);
// The normal attribute (map entry 0).
uint8_t NormalAttr(const KWPS* h);
// The blank cell in the normal attribute.
uint16_t BlankCell(const KWPS* h);

// The core of all output: covers n cells at the cursor of the current row
// with src in mode m (see ScreenWrite in kwsscreen_write.cpp).
uint16_t ScreenWrite(KWPS* h, const void* src, int m, int n);
// Widens the dirty range of row y to take in columns x to x + n - 1.
void MarkRowDirty(KWPS* h, int y, int x, int n);
void MarkAllDirty(KWPS* h);
void MarkRowClean(KWPS* h, int y);

void RecomputeOffsets(KWPS* h);
KWPS* RootOf(KWPS* h);

// Paints the dirty cells of the viewport for an event, without flushing; the
// public services flush once at their end. True when the mask let it paint.
bool PaintEvent(KWPS* h, uint16_t fsEvent);
// Replaces the part of a run of n cells shown at physical (row, col) that
// lies under child windows shown over h with the children's cells.
void MergeChildren(KWPS* h, uint16_t* pRun, int n, int row, int col);
// Hides the display's cursor (the root handle records it).
void HideCursor(KWPS* h);
// Moves the viewport so that the cursor lies inside it, painting when it
// moved (without flushing). True when it moved.
bool CursorIntoView(KWPS* h);
// Places the cursor: paint event 0x0001, cursor into view, shape and
// position on the display (without flushing).
void PlaceCursor(KWPS* h);
// Sets the write position, clipped to the virtual screen as unsigned values.
void SetPosition(KWPS* h, int16_t x, int16_t y);
// Blank cells in attribute 0 over the whole virtual screen, the field map
// recording from 0 (the first step of a clear).
void BlankVirtualScreen(KWPS* h);
// Clears the virtual screen (KWPAFUNC service 3).
void ClearScreen(KWPS* h);
// Releases the frozen copy, if any.
void FrozenRelease(KWPS* h);

}  // namespace kwsscreen
