// The Set Colors dialog: the palette of attribute numbers drawn above the
// seventeen colour slots, each slot edited as a number.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "digest.h"
#include "prefs.h"
#include "tvr.h"
#include "tvrcolor.h"
#include "tvrdlg.h"
#include "tvrerror.h"
#include "tvrpclr.h"

namespace {

inline constexpr int PALETTE_COLORS = 212;
inline constexpr int PALETTE_ROWS = 12;
inline constexpr int PALETTE_COLUMN_STEP = 4;
// The palette's first number relative to the dialog's box.
inline constexpr int PALETTE_DX = 2;
inline constexpr int PALETTE_DY = 0;
inline constexpr uint16_t PANEL_READ_OPTIONS = 0x0700;
inline constexpr uint16_t READ_CANCEL = 2;
inline constexpr uint16_t READ_ABANDON = 27;

FCB* ColorField(uint16_t iField) { return pTVRPCLR.apfcb[iField - 1]; }
FCB* SlotField(int iSlot) { return ColorField(uint16_t(TVRPCLR_CLRV1 + iSlot)); }

FKA fkaColor;

FKA* ColorKeys() {
  fkaColor = FKA{};
  fkaColor.pfcbArea = ColorField(TVRPCLR_CLRZAPTK);
  fkaColor.apfcbKey[0] = ColorField(TVRPCLR_CLROK);
  fkaColor.akeyCode[0] = TSKEY_ENTER;
  fkaColor.apfcbKey[1] = ColorField(TVRPCLR_CLRCNCL);
  fkaColor.akeyCode[1] = TSKEY_ESC;
  fkaColor.fsActive = 0x0003;
  return &fkaColor;
}

void PutSlots() {
  for (int i = 0; i < NUMCOLORS; ++i) {
    KWS_ASSERT(KWPnfpl(hKWP, SlotField(i), 0, ColorGet(i), 0) == TSERR_NF_OK,
               "! KWPnfpl (hKWP, apfcbColorFields [iField], 0, lValue, 0)");
  }
}

// A field whose number cannot be read keeps its slot as it was.
void TakeSlots() {
  for (int i = 0; i < NUMCOLORS; ++i) {
    int32_t l = ColorGet(i);
    if (KWPnfgl(hKWP, SlotField(i), 0, &l, 0, 0) == TSERR_NF_OK) ColorSet(i, l);
  }
}

void WritePreferences() {
  const int err = PrefWrite();
  if (err == 0) return;
  char szMessage[200];
  std::snprintf(szMessage, sizeof szMessage,
                "Tavro is unable to save the colors in %s: %s. The colors stay as chosen until "
                "the program ends.",
                TVR_INI_FILENAME, std::strerror(err));
  ErrorPanel(szMessage);
}

}  // namespace

void DrawPalette(int16_t x, int16_t y) {
  const uint16_t fsPaint = hKWP->fsPaint;
  hKWP->fsPaint &= uint16_t(~PAINT_TEXT);
  for (int j = 0; j < PALETTE_COLORS; ++j) {
    char sz[4];
    std::snprintf(sz, sizeof sz, "%3.3d", j);
    KWPASBAD(hKWP, int16_t(x + PALETTE_COLUMN_STEP * (j / PALETTE_ROWS)), int16_t(y + j % PALETTE_ROWS));
    KWPAHTYP(hKWP, uint16_t(j));
    KWPASOUT(hKWP, sz);
  }
  hKWP->fsPaint = fsPaint;
  KWPAPAINT(hKWP, PAINT_TEXT);
}

namespace {

// The palette stands in the box, which the handle's origin moves to the
// middle of a larger window.
void DrawDialogPalette() {
  const FCB* pfcbBox = ColorField(TVRPCLR_CLRBRDR);
  DrawPalette(int16_t(pfcbBox->x + hKWP->xOrigin + PALETTE_DX),
              int16_t(pfcbBox->y + hKWP->yOrigin + PALETTE_DY));
}

}  // namespace

void ColorDialog() {
  hKWP->usLevelMin = 0;
  hKWP->usLevelMax = 100;
  FCB* pfcbBox = ColorField(TVRPCLR_CLRBRDR);
  FKA* pfka = ColorKeys();
  DlgOpen(hKWP, pTVRPCLR.Pcb(), pfcbBox, pfka);
  PutSlots();
  KWS_ASSERT(!papd(pTVRPCLR.Pcb(), FNOVER, LDOIN), "! papd((P_PCB)&pTVRPCLR,FNOVER,LDOIN)");
  DrawDialogPalette();
  DlgAttachDrawing(DrawDialogPalette);
  const uint16_t rc = KWPAPR(hKWP, pTVRPCLR.Pcb(), 0, PANEL_READ_OPTIONS);
  const bool fOk = rc != READ_CANCEL && rc != READ_ABANDON;
  if (fOk) TakeSlots();
  DlgClose(hKWP, pfka, pfcbBox);
  if (fOk) WritePreferences();
}
