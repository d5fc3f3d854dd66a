// The About panel, shown over the screen until it is dismissed.
#include "tvrabout.h"

#include "tvr.h"
#include "tvrdlg.h"
#include "tvrpabt.h"

namespace {

constexpr uint16_t ABOUT_LEVEL_MIN = 0;
constexpr uint16_t ABOUT_LEVEL_MAX = 100;

FCB* AboutField(uint16_t iField) { return pTVRPABT.apfcb[iField - 1]; }

// Static storage, because the function-key stack keeps this record's address until DlgClose pops
// it.
FKA fkaAbout;

FKA* AboutKeys() {
  fkaAbout = FKA{};
  fkaAbout.pfcbArea = AboutField(TVRPABT_ABTOKZAP);
  fkaAbout.apfcbKey[0] = AboutField(TVRPABT_ABCANCEL);
  fkaAbout.akeyCode[0] = TSKEY_ESC;
  fkaAbout.fsActive = 0x0001;
  return &fkaAbout;
}

}  // namespace

uint16_t AboutDialog() {
  // Set before DlgOpen, which copies the level window into the dialog's frame; DlgFollowSize
  // displays the panel within that copy after a resize.
  hKWP->usLevelMin = ABOUT_LEVEL_MIN;
  hKWP->usLevelMax = ABOUT_LEVEL_MAX;
  FKA* pfka = AboutKeys();
  DlgOpen(hKWP, pTVRPABT.Pcb(), AboutField(TVRPABT_ABTBODY), pfka);
  // DlgOpen displays the panel with LDONOIN, so this second pass brings in the input fields.
  KWS_ASSERT(!papd(pTVRPABT.Pcb(), FNOVER, LDOIN), "! papd((P_PCB)&pTVRPABT,FNOVER,LDOIN)");
  DlgWaitMessage(hKWP);
  DlgClose(hKWP, pfka, AboutField(TVRPABT_ABTBODY));
  return 0;
}
