// Making a handle record and linking it to its parent.
#include <atomic>
#include <cstring>

#include "kwsinternal.h"

namespace {
// Set until the process has made its primary handle: the primary handle
// owns the screen, the keyboard and the configuration, and is made once.
std::atomic<bool> gNoPrimaryYet{true};
}  // namespace

void KwsResetPrimaryForTests() { gNoPrimaryYet.store(true); }

int16_t KWPMKKWP(HKWP* phKWP, HKWP hParent) {
  KWS_ASSERT(phKWP != nullptr);
  if (hParent && hParent->pkwpsChild) return START_ERR_HASCHILD;
  // A handle of the wrong kind is refused before anything is allocated, so
  // that a refused call leaves no half-made record behind.
  bool fPrimary = gNoPrimaryYet.load();
  if (fPrimary && hParent) return START_ERR_PARENT;
  if (!fPrimary && !hParent) return START_ERR_NOPARENT;
  KWPS* h = static_cast<KWPS*>(KWPACA(1, sizeof(KWPS)));
  if (!h) return START_ERR_NOMEM;
  *phKWP = h;
  if (fPrimary) {
    h->fbStart = FBSTART_PRIMARY;
    h->cCfgMax = KWP_CFG_ENTRIES;
    gNoPrimaryYet.store(false);
  } else {
    h->xMaxPhys = hParent->xMaxPhys;
    h->yMaxPhys = hParent->yMaxPhys;
    h->pkwpsParent = hParent;
    hParent->pkwpsChild = h;
  }
  h->usLevelMax = 1;
  h->fsPaint = PAINT_MASK_ALL;
  std::memcpy(h->achTermName, "IBMPC     ", sizeof h->achTermName);
  h->fbOptions |= FBOPT_MADE;
  return START_OK;
}
