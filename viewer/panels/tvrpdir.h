// The panel TVRPDIR: the directory of the digests to list.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPDIR_DIRBRDR = 1,
  TVRPDIR_F_1,
  TVRPDIR_DIRNAME,
  TVRPDIR_DIROK,
  TVRPDIR_DIRCNCL,
  TVRPDIR_DIRZAPTK,
};
inline constexpr uint16_t TVRPDIR_FIELDS = 6;

extern PANELDEF<TVRPDIR_FIELDS> pTVRPDIR;
