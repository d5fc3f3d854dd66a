// The panel TVRPCLR: the seventeen colour numbers beside their labels, the
// note, the buttons and the function-key line; rows 2 to 13 stay free for the
// palette.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPCLR_CLRBRDR = 1,
  TVRPCLR_CLRV1,
  TVRPCLR_CLRV2,
  TVRPCLR_CLRV3,
  TVRPCLR_CLRV4,
  TVRPCLR_CLRV5,
  TVRPCLR_CLRV6,
  TVRPCLR_CLRV7,
  TVRPCLR_CLRV8,
  TVRPCLR_CLRV9,
  TVRPCLR_CLRV10,
  TVRPCLR_CLRV11,
  TVRPCLR_CLRV12,
  TVRPCLR_CLRV13,
  TVRPCLR_CLRV14,
  TVRPCLR_CLRV15,
  TVRPCLR_CLRV16,
  TVRPCLR_CLRV17,
  TVRPCLR_F_1,
  TVRPCLR_F_2,
  TVRPCLR_F_3,
  TVRPCLR_F_4,
  TVRPCLR_F_5,
  TVRPCLR_F_6,
  TVRPCLR_F_7,
  TVRPCLR_F_8,
  TVRPCLR_F_9,
  TVRPCLR_F_10,
  TVRPCLR_F_11,
  TVRPCLR_F_12,
  TVRPCLR_F_13,
  TVRPCLR_F_14,
  TVRPCLR_F_15,
  TVRPCLR_F_16,
  TVRPCLR_F_17,
  TVRPCLR_F_18,
  TVRPCLR_CLROK,
  TVRPCLR_CLRCNCL,
  TVRPCLR_CLRZAPTK,
};
inline constexpr uint16_t TVRPCLR_FIELDS = 39;

extern PANELDEF<TVRPCLR_FIELDS> pTVRPCLR;
