// The reader's stack of function-key areas.
#include "tsfkey.h"

#include "tavroassert.h"
#include "tvrdlg.h"

namespace {

FKA* apfkaStack[MAX_FKAS];
int iFka = -1;

}  // namespace

void FkaPush(HKWP hKWP, FKA* pfka) {
  KWS_ASSERT(pfka != nullptr, "pfka");
  KWS_ASSERT(iFka + 1 < MAX_FKAS, "iFka + 1 < MAX_FKAS");
  apfkaStack[++iFka] = pfka;
  KWPFKA(hKWP, pfka);
}

void FkaPop(HKWP hKWP, FKA* pfka) {
  KWS_ASSERT(iFka >= 0, "iFka >= 0");
  // Popping an area that is not the one shown would take down another
  // caller's preprocessor.
  KWS_ASSERT(pfka == nullptr || pfka == apfkaStack[iFka], "pfka == apfkaStack [iFka]");
  KWPFKAOFF(hKWP, apfkaStack[iFka]);
  apfkaStack[iFka--] = nullptr;
  if (iFka >= 0) KWPFKA(hKWP, apfkaStack[iFka]);
}

int FkaCount() { return iFka + 1; }
