// Taking a pop-up field away: the screen saved under it when it was
// displayed is put back (UF) or merely let go (LF), and the field gets the
// level recorded in its save slot back.
#include "kwsinternal.h"

namespace {

bool IsSaved(const FI* pfi) { return (pfi->usLevel & 0x80) != 0; }
uint16_t SlotOf(const FI* pfi) { return uint16_t(pfi->usLevel & 0x7F); }

bool SlotInUse(const KWPS* h, uint16_t s) {
  return h->psave != nullptr && s < h->cSave && h->psave[s].bLevel != 0;
}

}  // namespace

KWSAPI uint16_t KWPAFIUF(KWPS* h, FI* pfi) {
  if (!IsSaved(pfi)) return SAVE_NOSLOT;
  const uint16_t s = SlotOf(pfi);
  if (!SlotInUse(h, s)) return SAVE_NOMEMORY;
  KwsRestoreArea(h, s);
  pfi->usLevel = KwsFreeSlot(h, s);
  return 0;
}

KWSAPI uint16_t KWPAFILF(KWPS* h, FI* pfi) {
  if (!IsSaved(pfi)) return SAVE_NOSLOT;
  pfi->usLevel = KwsFreeSlot(h, SlotOf(pfi));
  return 0;
}
