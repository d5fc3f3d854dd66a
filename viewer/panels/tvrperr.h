// The panel TVRPERR: the message lines of an error.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPERR_ERRBODY = 1,
  TVRPERR_ERRMSG,
  TVRPERR_ERCANCEL,
  TVRPERR_ERTOKZAP,
};
inline constexpr uint16_t TVRPERR_FIELDS = 4;

extern PANELDEF<TVRPERR_FIELDS> pTVRPERR;
