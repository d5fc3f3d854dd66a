// Looking up configuration entries, and the small configuration services.
#include <cstdlib>
#include <cstring>

#include "kwpconfigimpl.h"

namespace {

// The entry of a section and code in file order, the second one for a
// negative section; null when there is none.
const uint8_t* FindEntry(const KWPS* h, int16_t iSection, uint16_t usCode) {
  if (!h->papbCfg) return nullptr;
  int want = iSection < 0 ? 2 : 1;
  int section = iSection < 0 ? -int(iSection) : iSection;
  for (unsigned i = 0; i < h->cCfgMax && h->papbCfg[i]; ++i) {
    const uint8_t* pb = h->papbCfg[i];
    if (pb[CFGE_SECTION] == section && pb[CFGE_CODE] == usCode && --want == 0) return pb;
  }
  return nullptr;
}

}  // namespace

uint16_t KWPGETCNF(KWPS* hKWP, int16_t iSection, uint16_t usCode, uint16_t cbMax, uint8_t* pb) {
  const uint8_t* pbEntry = FindEntry(hKWP, iSection, usCode);
  if (!pbEntry) return 0;
  uint16_t cb = std::min<uint16_t>(pbEntry[CFGE_LENGTH], cbMax);
  if (cb) std::memcpy(pb, pbEntry + CFGE_VALUE, cb);
  return cb;
}

const uint8_t* KWPGETCNFP(KWPS* hKWP, int16_t iSection, uint16_t usCode) {
  static const uint8_t kEmpty = 0;
  // The caller may keep the pointer: the entries must never be freed now.
  if (hKWP->papbCfg) hKWP->fbOptions |= FBOPT_CFGBYPTR;
  const uint8_t* pbEntry = FindEntry(hKWP, iSection, usCode);
  return pbEntry ? pbEntry + CFGE_LENGTH : &kEmpty;
}

uint16_t KWPNAME(KWPS* hKWP) {
  std::memcpy(hKWP->achTermName, "IBMPC     ", sizeof hKWP->achTermName);
  return 0;
}

uint16_t KWPATDSP(KWPS*, uint16_t usValue) { return usValue != 0 ? 1 : 0; }
