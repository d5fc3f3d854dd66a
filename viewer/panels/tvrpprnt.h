// The panel TVRPPRNT: the printer device or file, lines per page, the form
// feed option, their buttons and the box shown while printing.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPPRNT_PRTBRDR = 1,
  TVRPPRNT_PRTDEVCE,
  TVRPPRNT_PRTLPP,
  TVRPPRNT_PRTFFEED,
  TVRPPRNT_F_4,
  TVRPPRNT_F_2,
  TVRPPRNT_F_3,
  TVRPPRNT_F_1,
  TVRPPRNT_F_5,
  TVRPPRNT_PRTPRINT,
  TVRPPRNT_PRTCANCL,
  TVRPPRNT_PRTZAPTK,
  TVRPPRNT_PRTWAIT,
};
inline constexpr uint16_t TVRPPRNT_FIELDS = 13;

extern PANELDEF<TVRPPRNT_FIELDS> pTVRPPRNT;
