// The panel TVRPSRCH: the search string, the case option, their buttons, the
// wait box and the "Nothing found" message box.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPSRCH_SCHBRDR = 1,
  TVRPSRCH_SCHSTRNG,
  TVRPSRCH_SCHCASE,
  TVRPSRCH_F_15,
  TVRPSRCH_F_16,
  TVRPSRCH_F_1,
  TVRPSRCH_F_2,
  TVRPSRCH_SCHOK,
  TVRPSRCH_SCHCNCL,
  TVRPSRCH_SCHZAPTK,
  TVRPSRCH_SCHWAIT,
  TVRPSRCH_SCHINPRG,
  TVRPSRCH_SCHNOMCH,
  TVRPSRCH_SCHNOFND,
  TVRPSRCH_SCHNMCAN,
  TVRPSRCH_SCHNMZAP,
};
inline constexpr uint16_t TVRPSRCH_FIELDS = 16;

extern PANELDEF<TVRPSRCH_FIELDS> pTVRPSRCH;
