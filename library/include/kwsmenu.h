// (section of kwscreen.h) The menu bar and its pull-down menus.
//
// One panel of the application, the menu panel, becomes a one-line bar with
// pull-downs. Its field 1 is the bar (or, for a menu without a bar, the top
// pull-down); the other fields are pull-downs whose buffer lines are the
// choices. Field extension slot 9 (FEXT_SUBMENUS) of the bar names one
// pull-down per bar item, of a pull-down one target per line, as a
// delimited string ("/FILEM/EDITM/ HELPM/"): a name beginning with a blank
// has no target, a lower-case first letter names an input field. KWPHMINIT
// turns each string, in place and once, into a table:
//   byte 0 0xFF, byte 1 the item count n, then per item its input flag and
//   its 1-based field number (0: no target), then 0xFF
// so the string must be at least 2n + 3 characters long. The item code of
// an item is those two bytes as one value, input flag high.
//
// The bar text: items are runs of characters that are neither blanks nor
// the bar's chFill (at most KWPHM_ITEMS); an underscore belongs to its item
// and becomes a blank, so " _File_ " is an item six cells wide whose
// highlight has a blank either side of the word. With field flag 0x0001 on
// the bar, an item's mnemonic is its first upper-case letter.
//
// The application owns the record KWPHM: it clears it, fills ppcb, the
// callbacks, the attributes, iKeepLevel and the fbMenu options, and calls
// KWPHMINIT and KWPHMTB (no item) to show the bar; its key preprocessor asks
// KWPHMCHECK about each function code and calls KWPHMTEST with -1 when that
// names an item. KWPHMINIT and the conversions change the panel's data in
// place: a bar text that is set up again must be copied afresh.
//
// While the bar or a pull-down runs the handle is in menu mode: mouse
// reporting MOUSE_REPORT_ALL, field origin (xOff, yOff), the cursor kept
// hidden, phmCur pointing at the record. Every way out of the services,
// and every call of a callback, gives back the state from before.
//
// In a pull-down: Enter, a hot key or a press on a line chooses it; a drag
// across the lines moves the cursor bar and a release on the line it
// reached chooses it; a press or drag on another bar item opens that item's
// pull-down; a press anywhere outside the menus closes them all; Esc closes
// the pull-down (under the bar it ends the menu); Left and Right move to the
// neighbouring bar item's pull-down. A line whose target is an input field
// is edited in place: the field's text becomes the line from the field's
// column on, the field stands on the line's row, and it is read with Esc
// putting the old text back (then pfnEdit); the pull-down runs on, or with
// FS_MENUEDITEND on the pull-down an edit not cancelled ends the menu.
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;  // the handle record (kwshandle.h)
typedef struct PCB PCB;   // panel control block (kwsblocks.h)
typedef struct SLW SLW;   // list window record (kwslist.h)

KWS_CONST(int, KWPHM_ITEMS, 16);   // bar items at most
KWS_CONST(int, KWPHM_LEVELS, 4);   // the bar and three pull-down levels

// Field flags (FCB::fs) the menu service reads.
KWS_CONST(uint16_t, FS_MENUKEYS, 0x0001);     // bar: mnemonics; pull-down: hot keys
KWS_CONST(uint16_t, FS_MENUEDITEND, 0x0004);  // pull-down: an edited field ends the menu
KWS_CONST(uint16_t, FS_MENUCHECK, 0x0010);    // pull-down: lines are checked, not chosen
KWS_CONST(uint16_t, FS_MENUNOPOS, 0x2000);    // pull-down: its cursor line is forgotten

// fbMenu.
KWS_CONST(uint8_t, HM_BAR, 0x10);         // service: the panel has a one-line bar
KWS_CONST(uint8_t, HM_REMEMBER, 0x20);    // KWPHMTEST reopens the last choice path
KWS_CONST(uint8_t, HM_WRAP, 0x40);        // pull-downs wrap from the last line to the first
KWS_CONST(uint8_t, HM_SEPARATORS, 0x80);  // lines of one repeated character are separators
// fbState (service). The low three bits keep the error bits KWPHMINIT found
// when it converted the panel, so that later calls report them again.
KWS_CONST(uint8_t, HMS_ERRORS, 0x07);
KWS_CONST(uint8_t, HMS_EDITED, 0x10);     // an input field of a pull-down was edited
KWS_CONST(uint8_t, HMS_TABLES, 0x20);     // sub-menu lists converted
KWS_CONST(uint8_t, HMS_PARSED, 0x40);     // bar text parsed

// Error bits of KWPHMINIT.
KWS_CONST(uint16_t, HMERR_NOFIELD, 0x01);  // a sub-menu name names no field
KWS_CONST(uint16_t, HMERR_SHORT, 0x02);    // a field of the menu panel is a short block
KWS_CONST(uint16_t, HMERR_LIST, 0x04);     // a sub-menu string too short, or an empty item

// Answers of the choice and edit callbacks.
KWS_CONST(uint16_t, HMCB_DONE, 1);  // the choice is done: the menu ends with 1
KWS_CONST(uint16_t, HMCB_STAY, 2);  // stay in the current pull-down or at the bar

// Called each time a pull-down has been set up, before it runs.
typedef void (*PFNHMOPEN)(void);
// Called with the item code of the chosen bar item or pull-down line (0 when
// the choice leads nowhere) once abChoice is up to date, and with -1 when a
// pull-down closes. It may display panels and read keys.
typedef uint16_t (*PFNHMCHOICE)(int16_t iItemCode);
// Called after an input field of a pull-down was edited, with the field
// input's result and the item code: 1 edits the field again, 2 stays in the
// pull-down.
typedef uint16_t (*PFNHMEDIT)(uint16_t usResult, uint16_t usItemCode);

// The menu bar record. "service" fields are the library's own.
typedef struct KWPHM KWPHM;
struct KWPHM {
  PCB* ppcb;                      // the menu panel
  uint8_t abChoice[KWPHM_LEVELS]; // service: level 0 the bar item, 1..3 the line chosen (1-based)
  uint8_t abShown[KWPHM_LEVELS];  // service: field number shown at each level (1 the bar)
  uint16_t iLevel;                // service: current pull-down level, 0 at the bar
  uint8_t fbMenu;                 // HM_*
  uint8_t fbState;                // service: HMS_*
  PFNHMOPEN pfnOpen;              // or null
  PFNHMCHOICE pfnChoice;          // or null
  PFNHMEDIT pfnEdit;              // or null
  uint16_t iAttrSel;              // highlighted bar item and the pull-downs' cursor bar
  uint16_t iAttrKey;              // mnemonics on the bar and hot keys in pull-downs
  // Pull-downs at this level or deeper leave the screen when they close;
  // 1 also keeps the bar on the screen after KWPHMTEST (without highlight),
  // other values take the bar away too.
  uint16_t iKeepLevel;
  uint16_t cItems;                        // service: bar items
  uint16_t iClicked;                      // service: bar item clicked while a pull-down was open
  int16_t axStart[KWPHM_ITEMS];           // service: each item's column within the bar text
  int16_t acxItem[KWPHM_ITEMS];           // service: each item's width
  uint16_t akeyMnemonic[KWPHM_ITEMS];     // service: mnemonic as a typed-character code, 0 none
  int16_t axMnemonic[KWPHM_ITEMS];        // service: the mnemonic's column within the bar text
  int16_t xOff, yOff;                     // added to the field positions while the menu runs
  SLW* pslwOpen;                          // service: list window of the pull-down running
  uint16_t iFound;                        // service: item found by KWPHMCHECK, or to reopen
  uint16_t fsMouseSave;                   // service: the state before the menu started:
  uint16_t xOriginSave, yOriginSave;      //   reporting mask, field origin,
  uint16_t fsCursorSave;                  //   fbCursor | fbCursorMode << 8
};

// Prepares the record: the sub-menu tables (once), the bar's items (once),
// the levels. 0, or HMERR_* bits.
KWSAPI uint16_t KWPHMINIT(KWPS* hKWP, KWPHM* phm);
// Draws the bar with item iItem highlighted (0 none, negative the bar's
// current item) and returns that item; nothing for a menu without a bar.
KWSAPI uint16_t KWPHMTB(KWPS* hKWP, KWPHM* phm, int16_t iItem);
// The 1-based bar item the function code selects (a left press on it, or
// its mnemonic), or 0.
KWSAPI uint16_t KWPHMCHECK(KWPS* hKWP, KWPHM* phm, uint16_t usFunc);
// Runs the bar. iFunc -1 enters at the item KWPHMCHECK found (or the current
// one), 0 reads the first key, any other value is the first key. 1 a choice
// was made, 0 the user left the bar, -1 not a bar menu or KWPHMINIT failed.
KWSAPI int16_t KWPHMTEST(KWPS* hKWP, KWPHM* phm, int16_t iFunc);
// Runs a menu panel without a bar (field 1 is the top pull-down): 1 a
// choice was made, 0 cancelled, -1 the panel has a bar or KWPHMINIT failed.
KWSAPI int16_t KWPHMENU(KWPS* hKWP, KWPHM* phm);
// Takes every pull-down and the bar off the screen. 0.
KWSAPI uint16_t KWPHMCLEAR(KWPS* hKWP, KWPHM* phm);
