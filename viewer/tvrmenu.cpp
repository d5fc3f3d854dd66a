// The menu bar in use: installing one of the three bars on the menu panel
// (its text, its pull-downs' columns and colours), drawing it, and running
// it from the key preprocessor.
#include "tvrmenu.h"

#include <algorithm>
#include <cstring>

#include "digest.h"
#include "tvr.h"
#include "tvrdtext.h"
#include "tvrpmain.h"
#include "tvrpmenu.h"
#include "tvrstate.h"

namespace {

// Colour slots of the menus.
constexpr int COLOR_MENU = 3;
constexpr int COLOR_MENU_SELECTED = 4;
constexpr int COLOR_MENU_MNEMONIC = 5;
// The level the menu service gives its fields.
constexpr uint8_t MENU_LEVEL = 127;

// What each bar takes from the menu panel: its definition, its text, and
// the marker fields whose columns place the shared pull-downs under it.
struct BarDef {
  uint16_t iField;
  const char* pszText;  // the bar's text; its underscores are consumed in place
  uint16_t iOptionsPos, iTreePos, iHelpPos;  // 0: the bar has no such pull-down
};
constexpr BarDef kBars[] = {
    {TVRPMENU_TOPBARC, " _File_  _Locate_  _Options_  _Tree_  _Help_", TVRPMENU_ABCPOS3,
     TVRPMENU_ABCPOS4, TVRPMENU_ABCPOS5},
    {TVRPMENU_TOPBART, " _File_  _Navigate_  _Options_  _Help_", TVRPMENU_ABTPOS3, 0,
     TVRPMENU_ABTPOS4},
    {TVRPMENU_TOPBARC2, " _File_  _Options_  _Help_", TVRPMENU_ABC2POS2, 0, TVRPMENU_ABC2POS3},
};
constexpr uint16_t kPullDowns[] = {TVRPMENU_FILESM,   TVRPMENU_TREEM,   TVRPMENU_LOCATESM,
                                   TVRPMENU_OPTIONSM, TVRPMENU_HELPM,   TVRPMENU_NAVGATEM,
                                   TVRPMENU_FILES2M,  TVRPMENU_FILES3M};

FCB* MenuField(uint16_t iField) { return tvrpmenu.apfcb[iField - 1]; }

// The bar's definition over TOPBAR, which keeps its place, level, name and
// buffer; the text is copied afresh, since setting the bar up turns its
// underscores into blanks.
void CopyBar(const BarDef& def) {
  FCB* pfcbBar = MenuField(TVRPMENU_TOPBAR);
  const FCB* pfcbDef = MenuField(def.iField);
  FCB fcb = *pfcbDef;
  fcb.x = pfcbBar->x;
  fcb.y = pfcbBar->y;
  fcb.bLevel = pfcbBar->bLevel;
  fcb.pchText = pfcbBar->pchText;
  std::memcpy(fcb.achName, pfcbBar->achName, sizeof fcb.achName);
  *pfcbBar = fcb;
  const size_t cch = size_t(fcb.cbLine) - 1;
  std::memset(fcb.pchText, ' ', cch);
  std::memcpy(fcb.pchText, def.pszText, std::min(cch, std::strlen(def.pszText)));
  fcb.pchText[cch] = '\0';
}

void PlaceUnder(uint16_t iPullDown, uint16_t iMarker) {
  if (iMarker != 0) MenuField(iPullDown)->x = MenuField(iMarker)->x;
}

void ColourMenus() {
  MenuField(TVRPMENU_TOPBAR)->bAttr = ColorGet(COLOR_MENU);
  for (uint16_t f : kPullDowns) MenuField(f)->bAttr = ColorGet(COLOR_MENU);
}

void ShowSoundLine() {
  FCB* pfcb = MenuField(TVRPMENU_OPTIONSM);
  char* pch = pfcb->pchText + pfcb->cbLine;  // the second line
  const char* psz = reader.fSound == 1 ? SOUND_OFF_LINE : SOUND_ON_LINE;
  std::memset(pch, ' ', size_t(pfcb->cbLine) - 1);
  std::memcpy(pch, psz, std::min<size_t>(pfcb->cbLine - 1, std::strlen(psz)));
}

// The bar letters answer Alt and the letter, as typed letters go to the
// list the menu opens over.
void AltMnemonics(KWPHM& hm) {
  for (uint16_t k = 0; k < hm.cItems; ++k) {
    const uint8_t ch = uint8_t(hm.akeyMnemonic[k] >> 8);
    if (ch >= 'A' && ch <= 'Z') hm.akeyMnemonic[k] = uint16_t(TSKEY_ALT_A + (ch - 'A'));
    if (ch >= 'a' && ch <= 'z') hm.akeyMnemonic[k] = uint16_t(TSKEY_ALT_A + (ch - 'a'));
  }
}

// A run before this one in the same process (the tests start the reader
// again and again) may have left fields marked as saved on a handle that
// is gone.
void ForgetSavedLevels() {
  for (uint16_t f = 0; f < tvrpmenu.cFields; ++f) {
    if (tvrpmenu.apfcb[f]->bLevel & 0x80) tvrpmenu.apfcb[f]->bLevel = MENU_LEVEL;
  }
}

void InstallBar(uint16_t bar) {
  KWPHM& hm = reader.hm;
  if (hm.ppcb != nullptr) {
    hm.iKeepLevel = 0;
    KWPHMCLEAR(hKWP, &hm);
  } else {
    ForgetSavedLevels();
  }
  hm = KWPHM{};
  hm.ppcb = tvrpmenu.Pcb();
  hm.iAttrSel = ColorGet(COLOR_MENU_SELECTED);
  hm.iAttrKey = ColorGet(COLOR_MENU_MNEMONIC);
  hm.iKeepLevel = 1;
  hm.pfnChoice = MenuChoice;
  // The menu panel is laid out for the main panel's frame at (1, 1).
  const FCB* pfcbBorder = pTVRPMAIN.apfcb[TVRPMAIN_BORDER - 1];
  hm.xOff = int16_t(pfcbBorder->x - 1);
  hm.yOff = int16_t(pfcbBorder->y - 1);

  const BarDef& def = kBars[bar - 1];
  CopyBar(def);
  PlaceUnder(TVRPMENU_OPTIONSM, def.iOptionsPos);
  PlaceUnder(TVRPMENU_TREEM, def.iTreePos);
  PlaceUnder(TVRPMENU_HELPM, def.iHelpPos);
  ColourMenus();
  ShowSoundLine();
  KWS_ASSERT(!KWPHMINIT(hKWP, &hm));
  AltMnemonics(hm);
  KWPHMTB(hKWP, &hm, 0);
}

}  // namespace

void SetMenuBar(uint16_t bar) {
  KWS_ASSERT(bar >= SAB_CONTENTS && bar <= SAB_CONTENTSNOFILE);
  reader.usMenuBar = bar;
  // Clearing the record now would pull it from under the running menu.
  if (reader.fInMenu == 1) {
    reader.usMenuBarPending = bar;
    return;
  }
  if (hKWP != nullptr) InstallBar(bar);
}

uint16_t MenuBar() { return reader.usMenuBar; }

void RedrawMenuBar() {
  if (hKWP == nullptr || reader.hm.ppcb == nullptr) return;
  // A menu running (or its choice's dialog over it) keeps its bar item
  // selected.
  KWPHMTB(hKWP, &reader.hm, reader.fInMenu ? -1 : 0);
}

int MenuKey(HKWP h, uint16_t* pusFunc) {
  KWPHM& hm = reader.hm;
  if (hm.ppcb == nullptr || KWPHMCHECK(h, &hm, *pusFunc) == 0) return -1;
  reader.fInMenu = 1;
  KWPHMTEST(h, &hm, -1);
  reader.fInMenu = 0;
  if (reader.usMenuBarPending != 0) {
    const uint16_t bar = reader.usMenuBarPending;
    reader.usMenuBarPending = 0;
    InstallBar(bar);
  }
  if (reader.iTextAction != ACT_NONE) {
    *pusFunc = TSKEY_ESC;
    return 0;
  }
  // The contents loop rebuilds the contents and clears the flag; it is kept
  // for the loop, which otherwise rebuilds only with a digest open (an open
  // that failed has closed the digest shown before).
  if (reader.fRefreshContents) {
    *pusFunc = TSKEY_ESC;
    return 0;
  }
  if (reader.lKeywordHeading != -1) {
    reader.lSelectedHeading = reader.lKeywordHeading;
    reader.lKeywordHeading = -1;
    *pusFunc = TSKEY_ENTER;
    return 0;
  }
  return 1;
}

void SoundSwitch() {
  reader.fSound = reader.fSound == 1 ? 0 : 1;
  ShowSoundLine();
}
