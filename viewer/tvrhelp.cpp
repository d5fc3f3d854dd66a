// The quick-help dialog: the reference card in a scroll-only list window
// over the help panel.
#include "tvrhelp.h"

#include <algorithm>
#include <cstring>

#include "digest.h"
#include "tvr.h"
#include "tvrdlg.h"
#include "tvrphelp.h"
#include "tvrslw.h"

namespace {

// Shows the reference card and returns once its list has ended. HelpDialog opens the dialog with
// its single key, points a local list record at the card's lines and runs it attached to that
// dialog. The list is freed and detached before DlgClose, which gets the same key area as DlgOpen.
constexpr uint16_t HELP_LEVEL_MIN = 0;
constexpr uint16_t HELP_LEVEL_MAX = 100;
constexpr int COLOR_TEXT = 8;

FCB* HelpField(uint16_t iField) { return pTVRPHELP.apfcb[iField - 1]; }

FKA fkaHelp;

// Rebuilt at each opening in file-level storage, because the pointer is still needed at DlgClose;
// bit 0 of fsActive switches on key 0.
FKA* HelpKeys() {
  fkaHelp = FKA{};
  fkaHelp.pfcbArea = HelpField(TVRPHELP_HLPZAPTK);
  fkaHelp.apfcbKey[0] = HelpField(TVRPHELP_HLPCNCL);
  fkaHelp.akeyCode[0] = TSKEY_ESC;
  fkaHelp.fsActive = 0x0001;
  return &fkaHelp;
}

// The list window takes lines it may not change as char*: it only reads them.
char** HelpLines() {
  // Static, since the list still uses this array after the function has returned.
  static char* apsz[HELP_LINES];
  for (int i = 0; i < HELP_LINES; ++i) apsz[i] = const_cast<char*>(apszHelpLines[i]);
  return apsz;
}

int16_t WidestHelpLine() {
  size_t cch = 0;
  for (const char* psz : apszHelpLines) cch = std::max(cch, std::strlen(psz));
  return int16_t(cch);
}

}  // namespace

uint16_t HelpDialog() {
  hKWP->usLevelMin = HELP_LEVEL_MIN;
  hKWP->usLevelMax = HELP_LEVEL_MAX;
  FKA* pfka = HelpKeys();
  DlgOpen(hKWP, pTVRPHELP.Pcb(), HelpField(TVRPHELP_HLPBRDR), pfka);
  FCB* pfcbList = HelpField(TVRPHELP_HLPLIST);
  pfcbList->bAttr = ColorGet(COLOR_TEXT);
  SLW slwHelp{};
  slwHelp.pfcb = pfcbList;
  slwHelp.ppszLines = HelpLines();
  slwHelp.cLines = HELP_LINES;
  slwHelp.bCursorAttr = 3;
  slwHelp.iEmptyAttr = 1;
  slwHelp.lModeFlags = SLWM_DISPLAY | SLWM_REMOVE;
  // A bar is added only when the card outgrows the field: 218 lines in 20 rows would need the
  // vertical one.
  if (HELP_LINES > pfcbList->nl) slwHelp.lModeFlags |= SLWM_VERTBAR;
  if (WidestHelpLine() > pfcbList->sl) slwHelp.lModeFlags |= SLWM_HORZBAR;
  KWS_ASSERT(!KWPslwinit(hKWP, &slwHelp), "! KWPslwinit(hKWP,&slwHelp)");
  DlgAttachList(&slwHelp);
  KWS_ASSERT(KWPslw(hKWP, &slwHelp) >= 0, "(KWPslw(hKWP,&slwHelp)) >= 0");
  KWPslwfree(hKWP, &slwHelp);
  DlgDetachList(&slwHelp);
  DlgClose(hKWP, pfka, HelpField(TVRPHELP_HLPBRDR));
  return 0;
}
