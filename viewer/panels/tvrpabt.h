// The panel TVRPABT: the program's name and description.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPABT_ABTBODY = 1,
  TVRPABT_F_9,
  TVRPABT_ABCANCEL,
  TVRPABT_ABTOKZAP,
};
inline constexpr uint16_t TVRPABT_FIELDS = 4;

extern PANELDEF<TVRPABT_FIELDS> pTVRPABT;
