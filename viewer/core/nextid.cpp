// The next/previous walks over the entry table: the text screen's N and P,
// the F key's next found heading, and the follow-ups of other commands.
#include "digest.h"

namespace {

// Whether entry i ends or answers the walk: -1 keeps walking, 0 fails the
// walk, 1 answers it.
int Consider(const HDINFI& e, uint8_t bKind, uint16_t fsOptions, uint32_t flMask,
             uint8_t bStartLevel) {
  if (e.bKind != bKind || (e.flHead & HF_HIDDEN)) return -1;
  if ((fsOptions & FH_SAMELEVEL) && e.bLevel != bStartLevel) return 0;
  if (flMask == 0 || (e.flHead & flMask) == flMask) return 1;
  return -1;
}

// A start entry the walk may begin from: inside the table, and not hidden
// when the caller asks for that.
bool StartAllowed(const HDINF* p, uint16_t iHeading, uint16_t fsOptions) {
  if (!p || iHeading >= p->uscEntries) return false;
  return !((fsOptions & FH_FAILHIDDEN) && (p->phdinfi[iHeading].flHead & HF_HIDDEN));
}

}  // namespace

int32_t FindNextHeading(const HDINF* p, uint16_t iHeading, uint8_t bKind, uint16_t fsOptions,
                        uint32_t flMask) {
  if (!StartAllowed(p, iHeading, fsOptions)) return -1;
  const uint8_t bLevel = p->phdinfi[iHeading].bLevel;
  for (uint32_t i = uint32_t(iHeading) + 1; i < p->uscEntries; ++i) {
    int r = Consider(p->phdinfi[i], bKind, fsOptions, flMask, bLevel);
    if (r == 0) return -1;
    if (r == 1) return int32_t(i);
  }
  return -1;
}

int32_t FindPrevHeading(const HDINF* p, uint16_t iHeading, uint8_t bKind, uint16_t fsOptions,
                        uint32_t flMask) {
  if (!StartAllowed(p, iHeading, fsOptions)) return -1;
  const uint8_t bLevel = p->phdinfi[iHeading].bLevel;
  for (int32_t i = int32_t(iHeading) - 1; i >= 0; --i) {
    int r = Consider(p->phdinfi[i], bKind, fsOptions, flMask, bLevel);
    if (r == 0) return -1;
    if (r == 1) return i;
  }
  return -1;
}
