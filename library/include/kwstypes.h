// (section of kwscreen.h) Field types: what a field accepts. Three tables
// of routines in the handle, indexed by the field's type number (bType) or
// its variant (bSubType), are asked by field input at fixed points: the
// character check for each typed character (papfnType1), the key routine
// for each key (papfnType2) and the exit routine whenever the cursor is to
// leave the field (papfnType3). An application may put its own routine into
// a free slot (11 to 19) or replace a built-in one.
//
// Built-in types (bType):
//   0 free text (numeric fields: the numeric characters)   6 "<" and ">" typed as "," and "."
//   1 the characters of extension slot 1 (else letters)     7 text that wraps words
//   2 password (shown as "*", completeness checked)         8 a choice cycled with blank, + and -
//   3 picture (slot 3: 9 digit, A upper, a lower, X any)     9 a date stepped with + and - at the cursor
//   4 digits                                                10 a date whose day + and - step
//   5 yes/no (slot 2 items, else ".Yes.No.")
// Built-in variants (bSubType): 0 trimming and number checks, 2 the line must
// be one of the slot 2 items, 10..16 dates (10 and 14 in the country's order,
// 11 day-month-year, 12 month-day-year, 13 year-month-day, 15 day-month,
// 16 month-day).
//
// Answers of a character check: bit 0x10 the routine wrote on the screen;
// then TYPE_STORE store chIn (shown as chOut), TYPE_REFUSE beep, TYPE_DROP
// drop silently, any other value move on as if stored. Of a key routine
// (keyLast holds the whole function code): TYPE_REFUSE beep, TYPE_DROP key
// used up, other values let field input act. Of an exit routine: 0 leave,
// 1 leave (the line was reformatted), 2 stay, 3 stay (reformatted).
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;
typedef struct FI FI;

KWS_CONST(uint16_t, TYPE_STORE, 0);
KWS_CONST(uint16_t, TYPE_REFUSE, 1);
KWS_CONST(uint16_t, TYPE_DROP, 2);
KWS_CONST(uint16_t, TYPE_REDRAWN, 0x10);

KWS_CONST(uint16_t, EXIT_LEAVE, 0);
KWS_CONST(uint16_t, EXIT_REFORMAT, 1);
KWS_CONST(uint16_t, EXIT_STAY, 2);
KWS_CONST(uint16_t, EXIT_STAY_REFORMAT, 3);

// Slots of the hook table (papfnDisplayHook).
KWS_CONST(int, HOOK_BEFORE_DISPLAY, 0);
KWS_CONST(int, HOOK_READ, 1);     // nonzero: the hook read the field itself
KWS_CONST(int, HOOK_HELP, 2);     // extended help
KWS_CONST(int, HOOK_PROMPT, 3);   // F4: 0 when the field now holds an accepted value
KWS_CONST(int, HOOK_AFTER_DISPLAY, 4);

// The built-in routines, for an application that puts one back or builds on
// one. Character checks:
KWSAPI uint16_t KWPTCGEN(KWPS* hKWP, FI* pfi);     // general (types 0, 9, 10)
KWSAPI uint16_t KWPTCSET(KWPS* hKWP, FI* pfi);     // character set (1)
KWSAPI uint16_t KWPTCPWD(KWPS* hKWP, FI* pfi);     // password (2)
KWSAPI uint16_t KWPTCPIC(KWPS* hKWP, FI* pfi);     // picture (3)
KWSAPI uint16_t KWPTCDIG(KWPS* hKWP, FI* pfi);     // digits (4)
KWSAPI uint16_t KWPTCYN(KWPS* hKWP, FI* pfi);      // yes/no (5)
KWSAPI uint16_t KWPTCPNT(KWPS* hKWP, FI* pfi);     // comma and point (6)
KWSAPI uint16_t KWPTCWRAP(KWPS* hKWP, FI* pfi);    // word wrap (7)
KWSAPI uint16_t KWPTCCHO(KWPS* hKWP, FI* pfi);     // choice (8)
// Key routines:
KWSAPI uint16_t KWPTKGEN(KWPS* hKWP, FI* pfi);     // general (0, 1, 2, 4, 6)
KWSAPI uint16_t KWPTKPIC(KWPS* hKWP, FI* pfi);     // picture (3)
KWSAPI uint16_t KWPTKYN(KWPS* hKWP, FI* pfi);      // yes/no (5)
KWSAPI uint16_t KWPTKWRAP(KWPS* hKWP, FI* pfi);    // word wrap (7)
KWSAPI uint16_t KWPTKCHO(KWPS* hKWP, FI* pfi);     // choice (8)
KWSAPI uint16_t KWPTKDATE(KWPS* hKWP, FI* pfi);    // date, the part under the cursor (9)
KWSAPI uint16_t KWPTKDAY(KWPS* hKWP, FI* pfi);     // date, always the day (10)
// Exit routines:
KWSAPI uint16_t KWPTXGEN(KWPS* hKWP, FI* pfi);     // general: trimming, numbers (variant 0)
KWSAPI uint16_t KWPTXLIST(KWPS* hKWP, FI* pfi);    // one of the listed values (2)
KWSAPI uint16_t KWPTXDATE(KWPS* hKWP, FI* pfi);    // a valid date (10 to 16)
// What every free slot holds: answers 1.
KWSAPI uint16_t KWPTNONE(KWPS* hKWP, FI* pfi);
// The locate routine: for a left press (keyLast 251) the field-map value
// under the mouse, else 0.
KWSAPI uint16_t KWPTLOC(KWPS* hKWP, FI* pfi);
// Days of a month (1..12; 0 and 13 answer 31), February 29 in years divisible by 4.
KWSAPI uint16_t KWPMDAYS(uint16_t usMonth, uint16_t usYear);
