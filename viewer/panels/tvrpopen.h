// The panel TVRPOPEN: the list of the digests of the current directory.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPOPEN_OPNBRDR = 1,
  TVRPOPEN_OPNLIST,
  TVRPOPEN_OPNOPEN,
  TVRPOPEN_OPNCNCL,
  TVRPOPEN_OPNZAPTK,
};
inline constexpr uint16_t TVRPOPEN_FIELDS = 5;

extern PANELDEF<TVRPOPEN_FIELDS> pTVRPOPEN;
