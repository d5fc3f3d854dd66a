// The registry of line special item groups: the reader's list window asks
// it, for every line it draws, which groups belong to the list.
#include "tvrlinsp.h"

#include "lnspig.h"
#include "memalloc.h"
#include "tavroassert.h"

namespace {

struct GroupPair {
  SLW* pslw;
  uint8_t** paplnspig;
};

GroupPair pairContents{};
GroupPair pairText{};

}  // namespace

void RegisterLineGroups(SLW* pslw, int iKind, uint8_t** paplnspig) {
  KWS_ASSERT(iKind == RPLSIG_CONTENTS || iKind == RPLSIG_TEXT);
  GroupPair& pair = iKind == RPLSIG_CONTENTS ? pairContents : pairText;
  pair.pslw = pslw;
  pair.paplnspig = paplnspig;
}

uint8_t** LineGroupsOf(SLW* pslw) {
  if (pslw == nullptr) return nullptr;
  if (pslw == pairContents.pslw) return pairContents.paplnspig;
  if (pslw == pairText.pslw) return pairText.paplnspig;
  return nullptr;
}

void FreeLineGroups(uint8_t** paplnspig, int cLines) {
  for (int i = 0; i < cLines; ++i) {
    if (paplnspig[i] != nullptr) MemFree(paplnspig[i]);
    paplnspig[i] = nullptr;
  }
}

int16_t FindItemLine(uint8_t* const* paplnspig, int16_t cLines, int16_t iStart, uint32_t flMask) {
  for (int l = iStart < 0 ? 0 : iStart + 1; l < cLines; ++l) {
    const uint8_t* g = paplnspig[l];
    if (g == nullptr) continue;
    for (int k = 0; k < lnspig::Count(g); ++k) {
      if (lnspig::Kind(lnspig::Item(g, k)) & flMask) return int16_t(l);
    }
  }
  return -1;
}
