// Colours of the reader's panels: dialogs take theirs from the colour slots
// each time they open, so a change in the colour dialog shows at the next
// dialog.
#include "tvrcolor.h"

#include "digest.h"

namespace {

// The slot of a field by its kind, or -1 when the field keeps its colour.
int SlotOfField(const FCB* pfcb) {
  if (pfcb->pchText != nullptr && pfcb->pchText[0] == '[') return COLOR_PUSHBUTTONS;
  if (pfcb->fs & FS_BOX) return COLOR_BORDERS;
  if (pfcb->fs & FS_INPUT) return COLOR_INPUT_FIELDS;
  if (pfcb->fs & FS_SHOW) return COLOR_PROMPTS;
  return -1;
}

}  // namespace

void ColorApplyPanel(PCB* ppcb, FCB* pfcbBox) {
  for (uint16_t i = 0; i < ppcb->cFields && ppcb->apfcb[i] != nullptr; ++i) {
    FCB* pfcb = ppcb->apfcb[i];
    const int iSlot = SlotOfField(pfcb);
    if (iSlot >= 0) pfcb->bAttr = ColorGet(iSlot);
  }
  if (pfcbBox != nullptr) pfcbBox->bAttr = ColorGet(COLOR_DIALOG_BOXES);
}
