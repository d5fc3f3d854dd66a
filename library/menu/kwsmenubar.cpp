// The bar: drawing it with its mnemonics and highlight, which item a press
// or a key names, and taking the menus off the screen.
#include "kwsmenuimpl.h"

// The help services belong to the library's help layer; they are bound
// weakly so that the menus also work in a library built without it.
extern "C" uint16_t KWPHLPON(KWPS* hKWP, FI* pfi, uint16_t fsHelp) __attribute__((weak));
extern "C" uint16_t KWPHLPOF(KWPS* hKWP, uint16_t fsHelp) __attribute__((weak));

namespace kwsmenu {

namespace {

constexpr uint16_t kHelpBox = 0x02;
constexpr uint16_t kHelpAll = 0x03;  // the help line and the help box
// Shift, Ctrl and Alt in the input record's shift state.
constexpr uint16_t kShiftKeys = 0x000F;

bool IsTyped(uint16_t code) { return code >= 0x100 && (code & 0xFF) == 0; }

// Writes n characters of the bar text from column x in attribute iAttr.
void WriteBarText(KWPS* h, const KWPHM* phm, const FCB* pfcbBar, int x, int n, uint16_t iAttr) {
  KWPAHTYP(h, iAttr);
  KWPASBAD(h, int16_t(pfcbBar->x + phm->xOff + x), int16_t(pfcbBar->y + phm->yOff));
  KWPANOUT(h, pfcbBar->pchText + x, int16_t(n));
}

}  // namespace

uint16_t UpperKey(KWPS* h, uint16_t code) { return IsTyped(code) ? KWPLTOU(h, code) : code; }

uint16_t MnemonicItem(KWPS* h, const KWPHM* phm, uint16_t code) {
  if (code == 0) return 0;
  const uint16_t key = UpperKey(h, code);
  for (unsigned k = 0; k < phm->cItems && k < KWPHM_ITEMS; ++k) {
    if (phm->akeyMnemonic[k] != 0 && phm->akeyMnemonic[k] == key) return uint16_t(k + 1);
  }
  return 0;
}

uint16_t BarHit(KWPS* h, const KWPHM* phm) {
  const KWPINPUT* pinp = h->pinp;
  const FCB* pfcbBar = Bar(phm);
  if (pinp == nullptr || pfcbBar == nullptr || (phm->fbMenu & HM_BAR) == 0) return 0;
  if (pinp->fsShift & kShiftKeys) return 0;
  if (pinp->yMouse != pfcbBar->y + phm->yOff) return 0;
  const int x = pinp->xMouse - (pfcbBar->x + phm->xOff);
  for (unsigned k = 0; k < phm->cItems && k < KWPHM_ITEMS; ++k) {
    if (x >= phm->axStart[k] && x < phm->axStart[k] + phm->acxItem[k]) return uint16_t(k + 1);
  }
  return 0;
}

void RemoveFrom(KWPS* h, KWPHM* phm, unsigned from) {
  for (int L = KWPHM_LEVELS - 1; L >= int(from); --L) {
    if (phm->abShown[L] == 0) continue;
    if (FCB* pfcb = Field(phm, phm->abShown[L]); pfcb != nullptr) KWPAFUF(h, pfcb, DEFAULT);
    phm->abShown[L] = 0;
  }
}

void HelpOff(KWPS* h) {
  if (KWPHLPOF != nullptr) KWPHLPOF(h, kHelpAll);
}

void HelpOnBar(KWPS* h, KWPHM* phm) {
  FCB* pfcbBar = Bar(phm);
  if (KWPHLPON == nullptr || pfcbBar == nullptr) return;
  FI fi{};
  KWPANIMP(h, &fi, pfcbBar);
  KWPHLPON(h, &fi, kHelpBox);
}

}  // namespace kwsmenu

using namespace kwsmenu;

KWSAPI uint16_t KWPHMTB(KWPS* h, KWPHM* phm, int16_t iItem) {
  KWS_ASSERT(phm != nullptr);
  FCB* pfcbBar = Bar(phm);
  if ((phm->fbMenu & HM_BAR) == 0 || pfcbBar == nullptr) return 0;
  const uint16_t fsPaint = h->fsPaint;
  h->fsPaint = 0;
  const unsigned item = iItem < 0 ? pfcbBar->bAttrAlt : unsigned(iItem);
  // The bar is drawn where the menu stands, whether or not it runs.
  const uint16_t xOrigin = h->xOrigin, yOrigin = h->yOrigin;
  h->xOrigin = uint16_t(phm->xOff);
  h->yOrigin = uint16_t(phm->yOff);
  pfcbBar->bAttrAlt = 0;
  KWPAFD(h, pfcbBar, FOVER);
  h->xOrigin = xOrigin;
  h->yOrigin = yOrigin;
  if (pfcbBar->fs & FS_MENUKEYS) {
    for (unsigned k = 0; k < phm->cItems && k < KWPHM_ITEMS; ++k) {
      if (phm->akeyMnemonic[k] != 0) WriteBarText(h, phm, pfcbBar, phm->axMnemonic[k], 1, phm->iAttrKey);
    }
  }
  if (item > 0 && item <= phm->cItems) {
    WriteBarText(h, phm, pfcbBar, phm->axStart[item - 1], phm->acxItem[item - 1], phm->iAttrSel);
    pfcbBar->bAttrAlt = uint8_t(item);
  }
  h->fsPaint = fsPaint;
  KWPAPAINT(h, PAINT_TEXT);
  KWPACURC(h, 0, 0);
  phm->abShown[0] = 1;
  phm->abChoice[0] = uint8_t(item <= phm->cItems ? item : 0);
  return uint16_t(item & 0xFF);
}

KWSAPI uint16_t KWPHMCHECK(KWPS* h, KWPHM* phm, uint16_t usFunc) {
  KWS_ASSERT(phm != nullptr);
  const uint16_t item = usFunc == TSKEY_MOUSE_LEFT ? BarHit(h, phm) : MnemonicItem(h, phm, usFunc);
  if (item != 0 || usFunc == TSKEY_MOUSE_LEFT) phm->iFound = item;
  return item;
}

KWSAPI uint16_t KWPHMCLEAR(KWPS* h, KWPHM* phm) {
  KWS_ASSERT(phm != nullptr);
  RemoveFrom(h, phm, 0);
  return 0;
}

// The application has laid its panels out again for a new screen size; a
// pull-down running stays under its bar item and is shown again over them,
// with the bar and its selected item.
void KwsMenuFollowSize(KWPS* h) {
  KWPHM* phm = h->phmCur;
  if (phm == nullptr || phm->pslwOpen == nullptr || InCallback(phm)) return;
  KWPHMTB(h, phm, -1);
  KWPSLWREFIT(h, phm->pslwOpen);
}
