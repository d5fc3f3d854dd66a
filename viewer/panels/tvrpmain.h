// The main panel TVRPMAIN: the screen frame titled "[ TAVRO ]", the title
// line, the contents and text list fields, the navigation buttons and
// function-key line of the text screen, and the status line.
#pragma once

#include "kwscreen.h"

// Field numbers (1-based, in field order) for the X scope.
enum : uint16_t {
  TVRPMAIN_BORDER = 1,
  TVRPMAIN_TITLE1,
  TVRPMAIN_MAICONT,
  TVRPMAIN_MAIBODY,
  TVRPMAIN_NAVRETRC,
  TVRPMAIN_NAVPREV,
  TVRPMAIN_NAVNEXT,
  TVRPMAIN_NAVCONT,
  TVRPMAIN_NAVZAPTK,
  TVRPMAIN_STATLINE,
};
inline constexpr uint16_t TVRPMAIN_FIELDS = 10;

extern PANELDEF<TVRPMAIN_FIELDS> pTVRPMAIN;
