// The search dialog over the panel TVRPSRCH: its string and case option,
// the wait box while the digest is searched, and the message box when
// nothing is found.
#include "tvrsrchdlg.h"

#include <cstring>

#include "tvr.h"
#include "tvrdlg.h"
#include "tvrpsrch.h"
#include "tvrstate.h"

namespace {

constexpr int COLOR_DIALOG_BOXES = 11;
// The handle's paint mask bit that paints a field at once.
constexpr uint16_t PAINT_AT_ONCE = 0x10;
// The panel read's movement: wrap both ways, nearest field for the mouse.
constexpr uint16_t SEARCH_READ_LIST = 0x0702;

FCB* SchField(uint16_t iField) { return pTVRPSRCH.apfcb[iField - 1]; }

FKA fkaSearch;
FKA fkaNothing;

FKA* SearchKeys() {
  fkaSearch = FKA{};
  fkaSearch.pfcbArea = SchField(TVRPSRCH_SCHZAPTK);
  fkaSearch.apfcbKey[0] = SchField(TVRPSRCH_SCHOK);
  fkaSearch.apfcbKey[1] = SchField(TVRPSRCH_SCHCNCL);
  fkaSearch.akeyCode[0] = TSKEY_PADENTER;  // completes the panel read
  fkaSearch.akeyCode[1] = TSKEY_ESC;
  fkaSearch.fsActive = 0x0003;
  return &fkaSearch;
}

FKA* NothingKeys() {
  fkaNothing = FKA{};
  fkaNothing.pfcbArea = SchField(TVRPSRCH_SCHNMZAP);
  fkaNothing.apfcbKey[0] = SchField(TVRPSRCH_SCHNMCAN);
  fkaNothing.akeyCode[0] = TSKEY_ESC;
  fkaNothing.fsActive = 0x0001;
  return &fkaNothing;
}

bool HasMouse() { return hKWP->pinp != nullptr && hKWP->pinp->fsMouse != 0; }

// Shows a field at once, whatever the panel's level window.
void ShowNow(FCB* pfcb, uint16_t usOption) {
  const uint16_t fsPaint = hKWP->fsPaint;
  hKWP->fsPaint |= PAINT_AT_ONCE;
  KWS_ASSERT(!KWPAFD(hKWP, pfcb, usOption), "! pafd (pfcb, DEFAULT)");
  hKWP->fsPaint = fsPaint;
}

// The message box over the dialog, shown again after a resize while it
// waits for its key.
void DrawNothingFound() {
  KWS_ASSERT(!KWPAFD(hKWP, SchField(TVRPSRCH_SCHNOMCH), FOVER), "! pafd (&fSCHNOMCH, FOVER)");
  KWS_ASSERT(!KWPAFD(hKWP, SchField(TVRPSRCH_SCHNOFND), FOVER), "! pafd (&fSCHNOFND, FOVER)");
}

void RunSearch(HDINF* p) {
  ShowNow(SchField(TVRPSRCH_SCHWAIT), DEFAULT);
  ShowNow(SchField(TVRPSRCH_SCHINPRG), DEFAULT);
  const int32_t lHits = SearchDigest(fIn, p, &reader.lGotoHeading);
  KWPAFUF(hKWP, SchField(TVRPSRCH_SCHINPRG), DEFAULT);
  KWPAFUF(hKWP, SchField(TVRPSRCH_SCHWAIT), DEFAULT);
  if (lHits > 0) return;
  FCB* pfcbBox = SchField(TVRPSRCH_SCHNOMCH);
  pfcbBox->bAttr = ColorGet(COLOR_DIALOG_BOXES);
  ShowNow(pfcbBox, FOVER);
  ShowNow(SchField(TVRPSRCH_SCHNOFND), FOVER);
  FKA* pfka = HasMouse() ? NothingKeys() : nullptr;
  if (pfka) FkaPush(hKWP, pfka);
  DlgAttachDrawing(DrawNothingFound);
  DlgWaitMessage(hKWP);
  DlgAttachDrawing(nullptr);
  if (pfka) FkaPop(hKWP, pfka);
  KWPAFUF(hKWP, SchField(TVRPSRCH_SCHNOFND), DEFAULT);
  KWPAFUF(hKWP, pfcbBox, DEFAULT);
}

}  // namespace

void SearchDialog(HDINF* p) {
  FCB* pfcbString = SchField(TVRPSRCH_SCHSTRNG);
  FCB* pfcbCase = SchField(TVRPSRCH_SCHCASE);
  // The box, the texts and the two inputs; the buttons, the wait box and
  // the message box are shown on their own.
  hKWP->usLevelMin = 0;
  hKWP->usLevelMax = pfcbString->bLevel & 0x7F;
  FKA* pfka = SearchKeys();
  DlgOpen(hKWP, pTVRPSRCH.Pcb(), SchField(TVRPSRCH_SCHBRDR), pfka);
  SchField(TVRPSRCH_SCHWAIT)->bAttr = ColorGet(COLOR_DIALOG_BOXES);
  SchField(TVRPSRCH_SCHNOMCH)->bAttr = ColorGet(COLOR_DIALOG_BOXES);
  const char szCase[2] = {SearchIsCaseSensitive() ? 'Y' : 'N', '\0'};
  KWS_ASSERT(!pafps(pfcbString, SearchString()), "! pafps (&fSCHSTRNG, szSearch)");
  KWS_ASSERT(!pafps(pfcbCase, szCase), "! pafps (&fSCHCASE, szCaseSensitive)");
  KWS_ASSERT(!papd(pTVRPSRCH.Pcb(), FNOVER, LDOIN), "! papd((P_PCB)&pTVRPSRCH,FNOVER,LDOIN)");
  const uint16_t rc = KWPAPR(hKWP, pTVRPSRCH.Pcb(), 0, SEARCH_READ_LIST);
  // F12 leaves the dialog as Esc does, without the fields' checks.
  if (rc != TSKEY_ESC && rc != TSKEY_F12) {
    char szString[CB_SEARCH];
    char szCaseRead[2];
    DlgGetString(hKWP, pfcbString, szString, sizeof szString);
    DlgGetString(hKWP, pfcbCase, szCaseRead, sizeof szCaseRead);
    // An empty string is no search: the earlier one, its string included
    // (the texts mark their hits by it), stays in force.
    if (szString[0] != '\0') {
      SearchSetState(szString, szCaseRead);
      if (p != nullptr) RunSearch(p);
    }
  }
  DlgClose(hKWP, pfka, SchField(TVRPSRCH_SCHBRDR));
}
