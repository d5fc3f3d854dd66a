#include "tvrlayout.h"

#include <algorithm>

#include "tavroassert.h"
#include "tvrdlg.h"
#include "tvrdtext.h"
#include "tvrloop.h"
#include "tvrmenu.h"
#include "tvrpmain.h"
#include "tvrslw.h"

namespace {

// The screen the panel's definition is drawn for.
constexpr int kBaseCols = 80;
constexpr int kBaseRows = 25;
constexpr int kLeastRows = 24;
constexpr int kMostCells = 255;
// Fields up to every level, as the reader's handle normally runs.
constexpr uint16_t kLevelAll = 999;

FCB* MainField(uint16_t iField) { return pTVRPMAIN.apfcb[iField - 1]; }

void Place(uint16_t iField, int x, int y) {
  FCB* pfcb = MainField(iField);
  pfcb->x = uint8_t(x);
  pfcb->y = uint8_t(y);
}

void Size(uint16_t iField, int width, int height) {
  FCB* pfcb = MainField(iField);
  pfcb->sl = uint8_t(width);
  pfcb->nl = uint8_t(height);
}

// A list's scroll bars as its lines need them in the field's new size.
void FitBars(SLW* pslw) {
  const FCB* pfcb = pslw->pfcb;
  pslw->lModeFlags &= ~(SLWM_HORZBAR | SLWM_VERTBAR);
  if (pslw->cchWidest > pfcb->sl) pslw->lModeFlags |= SLWM_HORZBAR;
  if (pslw->cLines > pfcb->nl) pslw->lModeFlags |= SLWM_VERTBAR;
}

void RefitList(HKWP hKWP, SLW* pslw) {
  if (pslw->pfi == nullptr) return;
  FitBars(pslw);
  KWPslwrefit(hKWP, pslw);
}

// A field shown over the screen carries its save slot in its level byte;
// the slot keeps the level.
uint16_t LevelOf(HKWP hKWP, const FCB* pfcb) {
  const uint16_t s = pfcb->bLevel & 0x7F;
  if ((pfcb->bLevel & 0x80) && hKWP->psave != nullptr && s < hKWP->cSave)
    return hKWP->psave[s].bLevel & 0x7F;
  return pfcb->bLevel;
}

}  // namespace

void ShowMainPanel(HKWP hKWP) {
  LayoutMainPanel(hKWP->xMaxPhys + 1, hKWP->yMaxPhys + 1);
  // The frame, the title and the list fields; the status line and the
  // buttons are shown as the screen in use wants them.
  hKWP->usLevelMax = LevelOf(hKWP, MainField(TVRPMAIN_MAICONT));
  KWS_ASSERT(!KWPAPD(hKWP, pTVRPMAIN.Pcb(), DEFAULT, LDOBOTH));
  hKWP->usLevelMax = kLevelAll;
}

void ReaderFollowSize(HKWP hKWP) {
  const uint16_t usLevelMin = hKWP->usLevelMin;
  const uint16_t usLevelMax = hKWP->usLevelMax;
  uint16_t xBase = 0, yBase = 0;
  DlgBaseOrigin(hKWP, &xBase, &yBase);
  hKWP->xOrigin = xBase;
  hKWP->yOrigin = yBase;
  hKWP->usLevelMin = 0;
  ShowMainPanel(hKWP);
  // The text screen's buttons stand where the status line was taken away.
  if (!TextNavigationShown()) KWPAFD(hKWP, MainField(TVRPMAIN_STATLINE), DEFAULT);
  RedrawMenuBar();
  // The contents list lies under the text, whose window takes it into its
  // save slot when it is shown again.
  RefitList(hKWP, &slwContents);
  RefitList(hKWP, &slwBody);
  if (!DlgIsOpen() && hKWP->pfkaCur != nullptr && FkaCount() > 0) KWPFKA(hKWP, hKWP->pfkaCur);
  hKWP->usLevelMin = usLevelMin;
  hKWP->usLevelMax = usLevelMax;
  DlgFollowSize(hKWP);
}

void LayoutMainPanel(int cols, int rows) {
  cols = std::clamp(cols, kBaseCols, kMostCells);
  rows = std::clamp(rows, kLeastRows, kMostCells);
  // The frame's box lies round its field: the field is the inside.
  Size(TVRPMAIN_BORDER, cols - 2, rows - 2);
  // The title keeps its width (its buffer's) and stands in the middle of
  // the title line; the frame's inside, in the same colour, fills the rest.
  Place(TVRPMAIN_TITLE1, 1 + (cols - kBaseCols) / 2, 2);
  // Rows 1 and 2 are the menu bar and the title, the last row inside the
  // frame the status and navigation line.
  const int listRows = rows - (kBaseRows - 20);
  Size(TVRPMAIN_MAICONT, cols - 4, listRows);
  Size(TVRPMAIN_MAIBODY, cols - 2, listRows);
  const int lastRow = rows - 2;
  for (uint16_t iField : {TVRPMAIN_NAVRETRC, TVRPMAIN_NAVPREV, TVRPMAIN_NAVNEXT, TVRPMAIN_NAVZAPTK,
                          TVRPMAIN_STATLINE})
    Place(iField, MainField(iField)->x, lastRow);
  // The contents button keeps its place at the frame's right edge; the
  // buttons' blank background reaches it, so that taking them away clears
  // the whole line.
  Place(TVRPMAIN_NAVCONT, cols - (kBaseCols - 56), lastRow);
  Size(TVRPMAIN_NAVZAPTK, cols - (kBaseCols - 75), 1);
}
