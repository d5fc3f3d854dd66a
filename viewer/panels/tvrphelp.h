// The panel TVRPHELP: the quick-help list.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPHELP_HLPBRDR = 1,
  TVRPHELP_HLPLIST,
  TVRPHELP_HLPCNCL,
  TVRPHELP_HLPZAPTK,
};
inline constexpr uint16_t TVRPHELP_FIELDS = 4;

extern PANELDEF<TVRPHELP_FIELDS> pTVRPHELP;
