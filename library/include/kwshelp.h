// (section of kwscreen.h) Help and messages: the message line on row yMsg
// of the handle (KWPAMSGE) with an answer typed at its end (KWPAANSW), and
// field help: a field's help line (extension slot 0) shown on the message
// row, or its help box (slot 6: "/column/row/line/line/", column and row 0
// to place it beside the field) framed over the screen (KWPHLPON), taken
// away again with the screen put back (KWPHLPOF).
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;
typedef struct FI FI;

// Help flags.
KWS_CONST(uint16_t, HELP_LINE, 0x01);
KWS_CONST(uint16_t, HELP_BOX, 0x02);

// Shows the message (after the handle's prefix and ": ") on the message
// line; null shows the last message again. A message too wide for the
// screen is cut to its part from its first "[" when it has one. 0.
KWSAPI uint16_t KWPAMSGE(KWPS* hKWP, const char* pszMessage);
// Lets the user edit the last strlen(pszAnswer) characters of the message
// line (write the message with the default answer at its end) and copies
// them back into pszAnswer. The ending code of the read, or 0 when the
// answer is longer than the message.
KWSAPI uint16_t KWPAANSW(KWPS* hKWP, char* pszAnswer, uint16_t fs);
// Shows the field's help line (HELP_LINE) or else its help box (HELP_BOX),
// or calls the extended-help hook; 1 when something was shown or called.
KWSAPI uint16_t KWPHLPON(KWPS* hKWP, FI* pfi, uint16_t fsHelp);
// Takes away the help named by the flags; 1 when something was removed.
KWSAPI uint16_t KWPHLPOF(KWPS* hKWP, uint16_t fsHelp);
