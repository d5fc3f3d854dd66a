// The write position and the display's cursor: its position, its shape (a
// property of the whole display, so kept on the root handle) and keeping it
// inside the viewport.
#include <algorithm>

#include "kwsinternal.h"
#include "kwsscreen_impl.h"
#include "platform.h"

namespace kwsscreen {

// Positions are compared as unsigned 16-bit values, so a negative value
// stands for the last column or row.
void SetPosition(KWPS* h, int16_t x, int16_t y) {
  h->xCur = int16_t(std::min<unsigned>(uint16_t(x), uint16_t(h->xMaxVirt)));
  h->yCur = int16_t(std::min<unsigned>(uint16_t(y), uint16_t(h->yMaxVirt)));
}

bool CursorIntoView(KWPS* h) {
  const int16_t xOrg = h->xViewOrg;
  const int16_t yOrg = h->yViewOrg;
  if (h->xCur < h->xViewOrg) h->xViewOrg = h->xCur;
  if (h->yCur < h->yViewOrg) h->yViewOrg = h->yCur;
  if (h->xCur > h->xViewOrg + h->xMaxView) h->xViewOrg = int16_t(h->xCur - h->xMaxView);
  if (h->yCur > h->yViewOrg + h->yMaxView) h->yViewOrg = int16_t(h->yCur - h->yMaxView);
  if (h->xViewOrg == xOrg && h->yViewOrg == yOrg) return false;
  PaintEvent(h, PAINT_SCROLL | PAINT_ALLDIRTY);
  return true;
}

namespace {

void ShowCursorShape(KWPS* h) {
  KWPS* root = RootOf(h);
  const uint8_t* ab = root->ptd != nullptr ? root->ptd->abCursor : nullptr;
  const bool insert = h->fInsert != 0;
  const int i = insert ? 4 : 0;
  Platform().SetCursorType(ab ? ab[i] : 0, ab ? ab[i + 1] : 0, KWP_CURSOR_CELL_HEIGHT, false);
  root->fbCursor = uint8_t((root->fbCursor & ~0x11) | (insert ? 0x10 : 0));
}

}  // namespace

// A viewport moved to take in the cursor is painted with the cursor event
// too: under a mask that paints only on cursor placement, the scroll event
// alone would leave the old picture with the cursor placed on the new one.
void PlaceCursor(KWPS* h) {
  PaintEvent(h, PAINT_CURSOR);
  if (CursorIntoView(h)) PaintEvent(h, PAINT_CURSOR);
  RecomputeOffsets(h);
  if (h->fbCursorMode & 0x01) {
    HideCursor(h);
  } else {
    ShowCursorShape(h);
  }
  const int row = h->yCur - h->dyView;
  const int col = h->xCur - h->dxView;
  if (row >= 0 && row <= h->yMaxPhys && col >= 0 && col <= h->xMaxPhys) {
    Platform().SetCursorPos(row, col);
  }
}

}  // namespace kwsscreen

using namespace kwsscreen;

KWSAPI uint16_t KWPASBAD(KWPS* h, int16_t x, int16_t y) {
  SetPosition(h, x, y);
  return uint16_t(h->yCur);
}

KWSAPI uint16_t KWPACURS(KWPS* h, int16_t x, int16_t y) {
  SetPosition(h, x, y);
  return KWPASETC(h);
}

// A cursor hidden already is not hidden again on the display: the flush
// would send whatever the picture holds unpainted (before the first
// picture, a blank screen).
KWSAPI uint16_t KWPACURC(KWPS* h, int16_t, int16_t) {
  if (RootOf(h)->fbCursor & 0x01) return 0;
  HideCursor(h);
  Platform().Flush();
  return 0;
}

KWSAPI uint16_t KWPASETC(KWPS* h) {
  PlaceCursor(h);
  Platform().Flush();
  return 0;
}

KWSAPI uint16_t KWPACVIS(KWPS* h) {
  if (CursorIntoView(h)) Platform().Flush();
  return 0;
}
