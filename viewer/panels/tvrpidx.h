// The panel TVRPIDX: the list of the keywords of the digest.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPIDX_IDXBRDR = 1,
  TVRPIDX_IDXLIST,
  TVRPIDX_IDXCNCL,
  TVRPIDX_IDXZAPTK,
};
inline constexpr uint16_t TVRPIDX_FIELDS = 4;

extern PANELDEF<TVRPIDX_FIELDS> pTVRPIDX;
