// Opening and closing the reader's dialogs, and waiting for a message to be
// dismissed.
#include "tvrdlg.h"

#include <algorithm>
#include <vector>

#include "tvrcolor.h"
#include "tvrslw.h"
#include "tavroassert.h"

namespace {

// The attribute that highlights the field being edited in a dialog.
constexpr uint16_t DLG_ATTR_FOCUS = 3;
// The handle's bit that keeps the terminal's cursor hidden.
constexpr uint8_t CURSOR_KEEP_HIDDEN = 0x01;

// What an open dialog must undo when it closes: its panel, the level byte
// of each of its fields as the dialog found it (a field that holds a save
// slot now and did not then took it for this dialog), and whether its
// function-key area it put on the stack, if any.
struct DlgFrame {
  PCB* ppcb;
  std::vector<uint8_t> abLevelAtOpen;
  FKA* pfkaPushed;
  uint16_t xOriginAtOpen;
  uint16_t yOriginAtOpen;
  std::vector<SLW*> apslw;  // list windows shown in the dialog
  uint16_t usLevelMin;      // the level window the dialog was shown in
  uint16_t usLevelMax;
  void (*pfnDraw)();        // what it draws of its own, or null
};

// The screen the dialogs' panels are laid out for.
constexpr int DLG_SCREEN_COLS = 80;
constexpr int DLG_SCREEN_ROWS = 25;

// A dialog keeps its size in a larger window: the screen its panel is laid
// out for is moved to the middle of the window, and the dialog with it.
// At 80 x 25 and 80 x 24 it stays where it is.
void CentreDialogs(HKWP hKWP) {
  const int cols = hKWP->xMaxPhys + 1;
  const int rows = hKWP->yMaxPhys + 1;
  hKWP->xOrigin = uint16_t(cols > DLG_SCREEN_COLS ? (cols - DLG_SCREEN_COLS) / 2 : 0);
  hKWP->yOrigin = uint16_t(rows > DLG_SCREEN_ROWS ? (rows - DLG_SCREEN_ROWS) / 2 : 0);
}

std::vector<DlgFrame> aDlgFrames;  // its size is the dialog depth

bool HasMouse(HKWP hKWP) { return hKWP->pinp != nullptr && hKWP->pinp->fsMouse != 0; }

std::vector<uint8_t> FieldLevels(const PCB* ppcb) {
  std::vector<uint8_t> ab;
  for (uint16_t i = 0; i < ppcb->cFields && ppcb->apfcb[i] != nullptr; ++i) {
    ab.push_back(ppcb->apfcb[i]->bLevel);
  }
  return ab;
}

bool HoldsSlot(HKWP hKWP, const FCB* pfcb) {
  if ((pfcb->bLevel & 0x80) == 0) return false;
  const uint16_t s = pfcb->bLevel & 0x7F;
  return hKWP->psave != nullptr && s < hKWP->cSave && hKWP->psave[s].bLevel != 0;
}

// Fields above the base level save the screen under them when the dialog
// shows them, and taking the box away puts back only the box's own slot:
// without this every dialog would keep a slot per field, and after a few
// dialogs the slots would run out. The slots are let go, not put back; the
// box's area already holds the screen as it was.
void ReleaseDialogSlots(HKWP hKWP, const DlgFrame& frame) {
  const PCB* ppcb = frame.ppcb;
  for (uint16_t i = 0; i < ppcb->cFields && ppcb->apfcb[i] != nullptr; ++i) {
    FCB* pfcb = ppcb->apfcb[i];
    const bool fHeldAtOpen = i < frame.abLevelAtOpen.size() && frame.abLevelAtOpen[i] == pfcb->bLevel;
    if (HoldsSlot(hKWP, pfcb) && !fHeldAtOpen) KWPAFLF(hKWP, pfcb, DEFAULT);
  }
}

}  // namespace

uint16_t DlgOpen(HKWP hKWP, PCB* ppcb, FCB* pfcbBox, FKA* pfka) {
  KWS_ASSERT(hKWP != nullptr, "pkwps");
  KWS_ASSERT(ppcb != nullptr, "ppcb");
  hKWP->fbCursorMode &= uint8_t(~CURSOR_KEEP_HIDDEN);
  aDlgFrames.push_back({ppcb, FieldLevels(ppcb), nullptr, hKWP->xOrigin, hKWP->yOrigin, {},
                        hKWP->usLevelMin, hKWP->usLevelMax, nullptr});
  CentreDialogs(hKWP);
  ColorApplyPanel(ppcb, pfcbBox);
  KWS_ASSERT(!papd(ppcb, DEFAULT, LDONOIN), "! papd(ppcb,DEFAULT,LDONOIN)");
  KWS_ASSERT(!papp(ppcb, DEFAULT, DEFAULT), "! papp(ppcb,DEFAULT,DEFAULT)");
  hKWP->usFmapBase = 1;
  hKWP->iAttrFocus = DLG_ATTR_FOCUS;
  if (pfka != nullptr && HasMouse(hKWP)) {
    FkaPush(hKWP, pfka);
    aDlgFrames.back().pfkaPushed = pfka;
  }
  return 0;
}

uint16_t DlgClose(HKWP hKWP, FKA* pfka, FCB* pfcbUnshow) {
  KWS_ASSERT(hKWP != nullptr, "pkwps");
  KWS_ASSERT(!aDlgFrames.empty(), "usDialogDepth > 0");
  const DlgFrame frame = std::move(aDlgFrames.back());
  aDlgFrames.pop_back();
  if (aDlgFrames.empty()) hKWP->fbCursorMode |= CURSOR_KEEP_HIDDEN;
  // Pop what this dialog pushed, and only that: the mouse may have been
  // switched off in between, and the stack must stay balanced.
  if (frame.pfkaPushed != nullptr) FkaPop(hKWP, pfka != nullptr ? pfka : frame.pfkaPushed);
  if (pfcbUnshow != nullptr) {
    KWS_ASSERT(!KWPafuf(hKWP, pfcbUnshow, DEFAULT), "! KWPafuf (pkwps, pfcbUnshow, DEFAULT)");
  }
  ReleaseDialogSlots(hKWP, frame);
  hKWP->xOrigin = frame.xOriginAtOpen;
  hKWP->yOrigin = frame.yOriginAtOpen;
  return 0;
}

bool DlgIsOpen() { return !aDlgFrames.empty(); }

void DlgAttachList(SLW* pslw) {
  KWS_ASSERT(!aDlgFrames.empty(), "usDialogDepth > 0");
  std::vector<SLW*>& apslw = aDlgFrames.back().apslw;
  if (std::find(apslw.begin(), apslw.end(), pslw) == apslw.end()) apslw.push_back(pslw);
}

void DlgAttachDrawing(void (*pfnDraw)()) {
  KWS_ASSERT(!aDlgFrames.empty(), "usDialogDepth > 0");
  aDlgFrames.back().pfnDraw = pfnDraw;
}

void DlgDetachList(SLW* pslw) {
  for (DlgFrame& frame : aDlgFrames) std::erase(frame.apslw, pslw);
}

void DlgBaseOrigin(HKWP hKWP, uint16_t* px, uint16_t* py) {
  *px = aDlgFrames.empty() ? hKWP->xOrigin : aDlgFrames.front().xOriginAtOpen;
  *py = aDlgFrames.empty() ? hKWP->yOrigin : aDlgFrames.front().yOriginAtOpen;
}

void DlgFollowSize(HKWP hKWP) {
  const uint16_t usLevelMin = hKWP->usLevelMin;
  const uint16_t usLevelMax = hKWP->usLevelMax;
  for (DlgFrame& frame : aDlgFrames) {
    CentreDialogs(hKWP);
    hKWP->usLevelMin = frame.usLevelMin;
    hKWP->usLevelMax = frame.usLevelMax;
    // Displayed again, each field above the base level takes the screen
    // now under it into its save slot.
    KWS_ASSERT(!papd(frame.ppcb, DEFAULT, LDONOIN), "! papd(ppcb,DEFAULT,LDONOIN)");
    KWS_ASSERT(!papd(frame.ppcb, FNOVER, LDOIN), "! papd(ppcb,FNOVER,LDOIN)");
    if (frame.pfnDraw != nullptr) frame.pfnDraw();
    for (SLW* pslw : frame.apslw) {
      if (pslw->pfi != nullptr) KWPslwrefit(hKWP, pslw);
    }
  }
  hKWP->usLevelMin = usLevelMin;
  hKWP->usLevelMax = usLevelMax;
  // The area on top of the stack is the one in use: a message shown over
  // the innermost dialog may have put its own above the dialog's.
  if (!aDlgFrames.empty() && aDlgFrames.back().pfkaPushed != nullptr && hKWP->pfkaCur != nullptr)
    KWPFKA(hKWP, hKWP->pfkaCur);
}

bool DlgIsDismissKey(uint16_t usFunc) {
  switch (usFunc) {
    case TSKEY_ENTER:
    case TSKEY_ESC:
    case TSKEY_F3:
    case TSKEY_PADENTER:
    case TSKEY_MOUSE_RIGHT:
      return true;
    default:
      return false;
  }
}

uint16_t DlgWaitKey(HKWP hKWP) {
  for (;;) {
    const uint16_t usFunc = KWPAGETF(hKWP);
    if (DlgIsDismissKey(usFunc)) return usFunc;
  }
}

uint16_t DlgWaitMessage(HKWP hKWP) {
  // Each key read places the cursor again, and an open dialog lets it be
  // seen: the hidden bit keeps it off while the message waits.
  KWPACURC(hKWP, 0, 0);
  const uint8_t fbHidden = hKWP->fbCursorMode & CURSOR_KEEP_HIDDEN;
  hKWP->fbCursorMode |= CURSOR_KEEP_HIDDEN;
  const uint16_t usFunc = DlgWaitKey(hKWP);
  hKWP->fbCursorMode = uint8_t((hKWP->fbCursorMode & ~CURSOR_KEEP_HIDDEN) | fbHidden);
  return usFunc;
}
