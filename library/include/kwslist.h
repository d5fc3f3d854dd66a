// (section of kwscreen.h) The list window: a scrolling list of text lines
// inside one field of a displayed panel, with a current line (or plain
// scrolling), sideways scrolling, marks, hot keys, items and the mouse.
//
// The caller owns the record SLW: it clears it, fills the fields it sets,
// prepares it with KWPSLWINIT, runs it with KWPSLW as often as it likes and
// releases it with KWPSLWFREE, which frees the working copy and the per-line
// tables the set-up made (everything with KWPACA / KWPFREE).
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;  // the handle record (kwshandle.h)
typedef struct FCB FCB;   // field control block (kwsblocks.h)
typedef struct FI FI;    // working copy of a field (kwsblocks.h)
typedef struct SLW SLW;

// The list's callback: answers a set of SLWCB_* bits.
typedef uint16_t (*PFNSLWCALLBACK)(KWPS* hKWP, SLW* pslw);
// An item edit function (item mode): the 1-based current line and a working
// copy made for the item's cell; answers SLWIE_* (bit 0x80 asks for a redraw).
typedef uint16_t (*PFNSLWITEMEDIT)(uint16_t usLine, FI* pfi);
// Called after every item edit with the 1-based current line; a negative
// answer ends the list window with that value.
typedef int16_t (*PFNSLWITEMDONE)(uint16_t usLine);

// The list window record. Fields in the order and widths the engine has
// always used; see the comments for who sets what.
typedef struct SLW SLW;
struct SLW {
  FCB* pfcb;                    // caller: the list field of a displayed panel
  char** ppszLines;             // caller: NUL-terminated lines; null: the field's occurrences
  int16_t cLines;               // caller (set-up when ppszLines is null): lines offered
  uint32_t lModeFlags;          // caller, normalised by set-up: SLWM_*
  int16_t cFixedLines;          // caller: lines 0..cFixedLines-1 never scroll
  int16_t cFixedCols;           // caller: the first cFixedCols characters never scroll sideways
  char szMark[8];               // caller: at most 7 characters
  char szUnmark[8];             // caller; set-up pads it with blanks to the length of szMark
  uint8_t bCursorAttr;          // caller: cursor bar
  int8_t bCursorMarkedAttr;     // caller: cursor bar on a marked line (SLWM_MARKCOLOUR)
  uint16_t iFixedAttr;          // caller: fixed lines and columns
  uint16_t iEmptyAttr;          // caller: scroll bars
  uint16_t iHotKeyAttr;         // caller: hot keys, the current item, emphasised lines
  uint8_t bSeparatorAttr;       // caller: separator lines
  int8_t bMarkedAttr;           // caller: marked lines (SLWM_MARKCOLOUR)
  int16_t iItem;                // engine, caller: current item (item mode), -1 after set-up
  int16_t cItems;               // caller: items per line (item mode)
  int16_t* piItemCol;           // caller: cItems start columns
  int16_t* piItemWidth;         // caller: cItems widths; 255 runs to the end of the line
  int32_t lMouseRepeat;         // caller: least hundredths between two handled holds
  PFNSLWITEMEDIT* papfnItemEdit;  // caller: cItems edit functions (null entries allowed)
  PFNSLWITEMDONE pfnItemDone;   // caller, or null
  PFNSLWCALLBACK pfnCallback;   // caller, or null
  FI* pfi;                      // set-up: working copy of pfcb, owned by the record
  int16_t cLinesPresent;        // set-up: lines actually present
  uint8_t* pbLineLen;           // set-up: per line its length, at most 255
  uint8_t* pbLineFlags;         // set-up, engine: per line SLWL_*
  uint16_t* piHotKey;           // set-up: per line (SLWM_HOTKEYS or SLWM_TEXTCURSOR only)
  uint8_t* pbHotKeyPos;         // set-up: per line, 255 without hot key (same condition)
  int16_t cchWidest;            // set-up, engine: longest line
  int16_t cchMark;              // set-up: length of szMark
  int16_t iLeftCol;             // engine: first character shown after the fixed columns
  int16_t iCurLine;             // engine, caller: current line (scroll only: the top line)
  int16_t iMaxLine;             // engine: highest value iCurLine may take
  int16_t iCurRow;              // engine: row of the current line in the field
  int16_t cEmptyAbove;          // engine: empty rows above the first scrolling line
  int16_t cEmptyBelow;          // engine: empty rows below the last line
  uint16_t fHorzBar;            // set-up: 1 with a horizontal scroll bar
  uint16_t fVertBar;            // set-up: 1 with a vertical scroll bar
  int16_t aiArrowCol[4];        // set-up: up, down, left, right arrow columns; -1 when absent
  int16_t aiArrowRow[4];        // set-up: their rows
  int16_t iVThumbBefore, iVThumbSize, iVThumbAfter;  // engine: vertical bar
  int16_t iVClickPos;           // engine: vertical track cell last clicked
  int16_t iHThumbBefore, iHThumbSize, iHThumbAfter;  // engine: horizontal bar
  int16_t iHClickPos;           // engine: horizontal track cell last clicked
  uint16_t iLastKey;            // engine: function code of the last key or mouse event handled
};

// Indexes of aiArrowCol / aiArrowRow.
KWS_CONST(int, SLWA_UP, 0);
KWS_CONST(int, SLWA_DOWN, 1);
KWS_CONST(int, SLWA_LEFT, 2);
KWS_CONST(int, SLWA_RIGHT, 3);

// Mode flags (lModeFlags). Set-up normalises them; bits 20 and 29 to 31
// mean nothing and are ignored.
KWS_CONST(uint32_t, SLWM_DISPLAY, 1u << 0);      // display the field before the first drawing
KWS_CONST(uint32_t, SLWM_REMOVE, 1u << 1);       // take the field away when KWPSLW returns
KWS_CONST(uint32_t, SLWM_LEFTRIGHTEND, 1u << 2); // Left / Right end with 254 / 255
KWS_CONST(uint32_t, SLWM_KEEPPOS, 1u << 3);      // keep iCurLine / iCurRow on entry
KWS_CONST(uint32_t, SLWM_CURSORBAR, 1u << 4);    // show the cursor bar
KWS_CONST(uint32_t, SLWM_CENTRED, 1u << 5);      // the current line stays in the middle row
KWS_CONST(uint32_t, SLWM_VERTBAR, 1u << 6);      // vertical scroll bar (dropped without room)
KWS_CONST(uint32_t, SLWM_HORZBAR, 1u << 7);      // horizontal bar (dropped without room)
KWS_CONST(uint32_t, SLWM_CURSOR, 1u << 8);       // cursor mode: Enter chooses the line
KWS_CONST(uint32_t, SLWM_MARKING, 1u << 9);      // marking mode: Enter / space mark lines
KWS_CONST(uint32_t, SLWM_HOTKEYS, 1u << 10);     // a line's first capital letter chooses it
KWS_CONST(uint32_t, SLWM_POPUP, 1u << 11);       // pop-up: choose by releasing the button
KWS_CONST(uint32_t, SLWM_ITEMS, 1u << 12);       // item mode (cItems items per line)
KWS_CONST(uint32_t, SLWM_ITEMSTAR, 1u << 13);    // item mode: asterisk in fixed line 0
KWS_CONST(uint32_t, SLWM_ESCUNDO, 1u << 14);     // Esc / right button undo this call's marks
KWS_CONST(uint32_t, SLWM_BSLASHUNDO, 1u << 15);  // backslash undoes the marks and ends with 0
KWS_CONST(uint32_t, SLWM_F2ALL, 1u << 16);       // F2 marks all, again unmarks all
KWS_CONST(uint32_t, SLWM_CALLEACH, 1u << 17);    // call the callback before each key
KWS_CONST(uint32_t, SLWM_DRAWONLY, 1u << 18);    // draw and return at once
KWS_CONST(uint32_t, SLWM_TEXTCURSOR, 1u << 19);  // the terminal cursor at the item column
KWS_CONST(uint32_t, SLWM_SINGLEMARK, 1u << 21);  // marking a line unmarks all others
KWS_CONST(uint32_t, SLWM_ITEMFIXED, 1u << 22);   // item mode: current item in the fixed lines
KWS_CONST(uint32_t, SLWM_ITEMLINE, 1u << 23);    // item mode: current item in the current row
KWS_CONST(uint32_t, SLWM_MARKCOLOUR, 1u << 24);  // marks shown by colour as well
KWS_CONST(uint32_t, SLWM_WRAP, 1u << 25);        // Up on the first goes to the last and back
KWS_CONST(uint32_t, SLWM_SEPARATORS, 1u << 26);  // one-character lines are separators
KWS_CONST(uint32_t, SLWM_ACTNOW, 1u << 27);      // the first key handled is Enter
KWS_CONST(uint32_t, SLWM_ITEMKPP, 1u << 28);     // own key preprocessor during item edits

// Line flags (pbLineFlags).
KWS_CONST(uint8_t, SLWL_STARTMARKED, 0x01);  // began with szMark at set-up
KWS_CONST(uint8_t, SLWL_MARKED, 0x02);
KWS_CONST(uint8_t, SLWL_SEPARATOR, 0x04);    // can never be current
KWS_CONST(uint8_t, SLWL_EMPHASIS, 0x20);     // drawn in iHotKeyAttr (either bit;
KWS_CONST(uint8_t, SLWL_EMPHASIS2, 0x40);    //   set only by the caller)

// Answer bits of the callback.
KWS_CONST(uint16_t, SLWCB_NOREDRAW, 0x01);   // before a key: skip it, no redraw
KWS_CONST(uint16_t, SLWCB_END, 0x02);        // end the window with 0
KWS_CONST(uint16_t, SLWCB_CANCEL, 0x04);     // cancel, as Esc
KWS_CONST(uint16_t, SLWCB_REDRAW, 0x08);
KWS_CONST(uint16_t, SLWCB_REDRAWROW, 0x10);  // redraw the current line's row

// Answers of an item edit function: the low 7 bits say what comes next.
KWS_CONST(uint16_t, SLWIE_REDRAW, 0x80);
KWS_CONST(uint16_t, SLWIE_UP, 6);      // up one line, edit the same item there
KWS_CONST(uint16_t, SLWIE_DOWN, 7);    // down one line, edit again
KWS_CONST(uint16_t, SLWIE_AGAIN, 127); // edit the same item again

// Results of the set-up.
KWS_CONST(int16_t, SLWERR_FIELD, -1);   // the field cannot serve as a list
KWS_CONST(int16_t, SLWERR_MEMORY, -2);  // out of memory
KWS_CONST(int16_t, SLWERR_MARK, -3);    // szMark longer than 7 characters
// Result of KWPSLW when the list field could not be displayed.
KWS_CONST(int16_t, SLWERR_DISPLAY, -2);
// Results of KWPSLW for Left and Right with SLWM_LEFTRIGHTEND.
KWS_CONST(int16_t, SLW_LEFT, 254);
KWS_CONST(int16_t, SLW_RIGHT, 255);

// The field flag (FCB::fs) that lets only the current line be chosen: a
// mouse press or a hot key on another line first only moves the cursor
// there.
KWS_CONST(uint16_t, FS_CURRENTONLY, 0x1000);

// The handle's list window key options (KWPS::fsListKeys); both off by
// default.
// F1, F3, Shift+F3, F7, F8 and F12 are left to the program (the callback).
KWS_CONST(uint16_t, LISTKEYS_PROGRAMFKEYS, 0x0001);
// Shift+F7 and Shift+F8 move between items, Ctrl+Left and Ctrl+Right act
// as Home and End.
KWS_CONST(uint16_t, LISTKEYS_EXTRA, 0x0002);

// The library's instance. Set-up answers 0 or SLWERR_*; KWPSLW answers the
// 1-based chosen line, 0, 254 / 255, a negative item-done result, or -2;
// release answers 0 and leaves the record's tables null.
KWSAPI int16_t KWPSLWINIT(KWPS* hKWP, SLW* pslw);
KWSAPI int16_t KWPSLW(KWPS* hKWP, SLW* pslw);
KWSAPI int16_t KWPSLWFREE(KWPS* hKWP, SLW* pslw);
// Lays a prepared window out again after its field moved or changed size
// (the application's resize routine, KWPSETRESIZE, moved or sized the
// block): the working copy takes the block's place and size again, with
// the handle's origin, the scroll bars go to their new places, the current
// line stays and stays in view (a window without one keeps its top line
// where the lines allow), a window shown over the screen (one that holds a
// save slot) is shown again over what lies under it now, and the lines are
// drawn. It may be called while the window runs. 0, SLWERR_FIELD for a
// record not prepared, SLWERR_DISPLAY when the field could not be shown.
KWSAPI int16_t KWPSLWREFIT(KWPS* hKWP, SLW* pslw);
