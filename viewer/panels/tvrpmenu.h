// The panel TVRPMENU: the menu bar in use, the bars of the contents screen,
// the text screen and the screen without a digest, the pull-downs, and the
// columns of the shared pull-downs under each bar.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPMENU_TOPBAR = 1,
  TVRPMENU_TOPBARC,
  TVRPMENU_TOPBART,
  TVRPMENU_TOPBARC2,
  TVRPMENU_FILESM,
  TVRPMENU_TREEM,
  TVRPMENU_LOCATESM,
  TVRPMENU_OPTIONSM,
  TVRPMENU_HELPM,
  TVRPMENU_NAVGATEM,
  TVRPMENU_FILES2M,
  TVRPMENU_FILES3M,
  TVRPMENU_ABCPOS3,
  TVRPMENU_ABCPOS4,
  TVRPMENU_ABCPOS5,
  TVRPMENU_ABTPOS3,
  TVRPMENU_ABTPOS4,
  TVRPMENU_ABC2POS2,
  TVRPMENU_ABC2POS3,
};
inline constexpr uint16_t TVRPMENU_FIELDS = 19;

extern PANELDEF<TVRPMENU_FIELDS> tvrpmenu;
