// The numeric stubs: what the nine numeric slots of a handle hold until a
// program installs the number support it wants, so that a program links
// only that support.
#include "kwsinternal.h"

uint16_t KWPNFIGLS(KWPS*, FI*, int32_t*, uint16_t, uint16_t) { return TSERR_NF_NOTINST; }
uint16_t KWPNFIPLS(KWPS*, FI*, int32_t, uint16_t) { return TSERR_NF_NOTINST; }
uint16_t KWPNFGLS(KWPS*, FCB*, uint16_t, int32_t*, uint16_t, uint16_t) { return TSERR_NF_NOTINST; }
uint16_t KWPNFPLS(KWPS*, FCB*, uint16_t, int32_t, uint16_t) { return TSERR_NF_NOTINST; }
uint16_t KWPNFIGDS(KWPS*, FI*, double*) { return TSERR_NF_NOTINST; }
uint16_t KWPNFIPDS(KWPS*, FI*, double) { return TSERR_NF_NOTINST; }
uint16_t KWPNFGDS(KWPS*, FCB*, uint16_t, double*) { return TSERR_NF_NOTINST; }
uint16_t KWPNFPDS(KWPS*, FCB*, uint16_t, double) { return TSERR_NF_NOTINST; }

namespace {
uint16_t NumericCheckStub(KWPS*, FI*, uint16_t) { return TSERR_NF_NOTINST; }
}  // namespace

uint16_t KwsNumericStubsInit(KWPS* h) {
  h->pfnNfigl = KWPNFIGLS;
  h->pfnNfipl = KWPNFIPLS;
  h->pfnNfgl = KWPNFGLS;
  h->pfnNfpl = KWPNFPLS;
  h->pfnNfigd = KWPNFIGDS;
  h->pfnNfipd = KWPNFIPDS;
  h->pfnNfgd = KWPNFGDS;
  h->pfnNfpd = KWPNFPDS;
  h->pfnNfcheck = NumericCheckStub;
  KwsNumericTablesTerm(h);
  return 0;
}

void KwsNumericTablesTerm(KWPS* h) {
  KWPFREE(h->plSaved);
  KWPFREE(h->pdSaved);
  h->plSaved = nullptr;
  h->pdSaved = nullptr;
  h->cSavedLong = 0;
  h->cSavedDouble = 0;
}
