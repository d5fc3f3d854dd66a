// The screen services of KWPAFUNC (take over and give back the display,
// clear, clear to end of line, one column back, beep) and the normal
// attribute with the border colour.
#include "kwsinternal.h"
#include "kwsscreen_impl.h"
#include "platform.h"

using namespace kwsscreen;

namespace {

// The display's cursor shape when the library took it over. The platform
// cannot be asked for it, so it is the normal shape of the terminal
// description, which is what the display is given back.
struct CursorShape {
  int start = 0;
  int end = 0;
  bool known = false;
};
CursorShape g_shapeTakenOver;

bool PaintsOn(const KWPS* h, uint16_t fsEvent) { return (h->fsPaint & fsEvent) != 0; }

void RememberCursorShape(const KWPS* h) {
  const uint8_t* ab = h->ptd != nullptr ? h->ptd->abCursor : nullptr;
  g_shapeTakenOver = {ab ? ab[0] : 0, ab ? ab[1] : 0, ab != nullptr};
}

void TakeOver(KWPS* h) {
  RememberCursorShape(h);
  if (!PaintsOn(h, PAINT_CLEAR)) return;
  // Neither the border colour nor the background intensity can be set on
  // this platform; bright backgrounds are what the terminal shows anyway.
  KWPACHCL(h, NormalAttr(h), h->ptd != nullptr ? h->ptd->bBorder : 0);
  KwsStartClear(h);
}

void GiveBack(KWPS* h) {
  if (!PaintsOn(h, PAINT_CLEAR)) return;
  KWPACHCL(h, 0x07, 0);
  ClearScreen(h);
  SetPosition(h, 0, 0);
  if (g_shapeTakenOver.known) {
    Platform().SetCursorType(g_shapeTakenOver.start, g_shapeTakenOver.end,
                             KWP_CURSOR_CELL_HEIGHT, false);
  }
  Platform().Flush();
}

// Blanks from the cursor to the end of its row in attribute 0, then column
// 0 of the row.
void ClearToEndOfLine(KWPS* h) {
  h->iAttrCur = 0;
  const uint8_t blank = ' ';
  ScreenWrite(h, &blank, 1, h->xMaxVirt - h->xCur + 1);
  const bool painted = PaintEvent(h, PAINT_TEXT);
  h->xCur = 0;
  if (PaintsOn(h, PAINT_TEXT)) PlaceCursor(h);
  if (painted) Platform().Flush();
}

void ColumnBack(KWPS* h) {
  if (h->xCur <= 0) return;
  --h->xCur;
  KWPASETC(h);
}

void Beep(KWPS* h) {
  const KWPTD* ptd = h->ptd;
  if ((h->fbOptions & FBOPT_SILENT) || ptd == nullptr || ptd->bBeepDiv == 0) return;
  Platform().Beep(43000u / ptd->bBeepDiv, ptd->bBeepTime * 10u);
}

}  // namespace

namespace kwsscreen {

// Recording on with base 1 and field 0 makes the whole field map 0; it stays
// on, so the first list pass after a clear records its fields.
void BlankVirtualScreen(KWPS* h) {
  h->usFmapBase = 1;
  h->iFieldCur = 0;
  const uint16_t blank = BlankCell(h);
  for (int y = 0; y <= h->yMaxVirt; ++y) {
    h->xCur = 0;
    h->yCur = int16_t(y);
    ScreenWrite(h, &blank, -2, RowCells(h));
  }
}

void ClearScreen(KWPS* h) {
  if (h->pcell == nullptr) return;
  BlankVirtualScreen(h);
  PaintEvent(h, PAINT_CLEAR);
  SetPosition(h, 0, 0);
  if (PaintsOn(h, PAINT_CLEAR)) PlaceCursor(h);
}

}  // namespace kwsscreen

void KwsStartClear(KWPS* h) {
  if (h->pcell == nullptr) return;
  BlankVirtualScreen(h);
  PaintEvent(h, PAINT_CLEAR);
  SetPosition(h, 0, 0);
  HideCursor(h);
}

KWSAPI uint16_t KWPAFUNC(KWPS* h, uint16_t service) {
  switch (service) {
    case FUNC_TAKEOVER: TakeOver(h); break;
    case FUNC_GIVEBACK: GiveBack(h); break;
    case FUNC_CLEAR:
      ClearScreen(h);
      if (PaintsOn(h, PAINT_CLEAR)) Platform().Flush();
      break;
    case FUNC_CLEAREOL: ClearToEndOfLine(h); break;
    case FUNC_BACKSPACE: ColumnBack(h); break;
    case FUNC_BEEP: Beep(h); break;
    default: break;
  }
  return 0;
}

// The border (overscan) colour cannot be set on this platform; the value is
// kept for whoever asks.
KWSAPI uint16_t KWPACHCL(KWPS* h, uint16_t bAttr, uint16_t bBorder) {
  if (h->ptd == nullptr) return 0;
  if (h->ptd->pbAttrMap != nullptr) h->ptd->pbAttrMap[0] = uint8_t(bAttr);
  h->ptd->bBorder = bBorder;
  return 0;
}
