// Declarations shared between the library's own files and not exported.
// Each family keeps its block; add to it without reordering the others.
#pragma once

#include <cstdint>
#include <string>

#include "kwscreen.h"
#include "tavroassert.h"

// ---- Start and finish of a handle (kwphandle*.cpp) ----------------------
// The start steps of KWPSTART whose work belongs to other families. Each
// answers 0 or nonzero for failure (KWPSTART turns that into its start code);
// its counterpart releases what it made and may be called on a handle whose
// step never ran or failed half-way.

// Field-type tables, character classes and country records.
uint16_t KwsFieldTypesInit(KWPS* h);
void KwsFieldTypesTerm(KWPS* h);
// Numeric stubs in the nine slots; saved numeric tables sized to 0.
uint16_t KwsNumericStubsInit(KWPS* h);
void KwsNumericTablesTerm(KWPS* h);
// Help and message buffers and their three field control blocks.
uint16_t KwsHelpInit(KWPS* h);
void KwsHelpTerm(KWPS* h);
// Keyboard and mouse (the input layer's start and end).
uint16_t KwsInputInit(KWPS* h);
void KwsInputTerm(KWPS* h);
// The function code of the next key, as KWPAGETF gives it. Pasted text is
// only for a reader that takes it (fTakesPaste: a field read, which types it
// through the field's checks); any other reader drops a paste whole, with
// one beep, when it comes to its first key, so that a paste typed ahead of
// a field read still reaches the field.
uint16_t KwsGetFunction(KWPS* h, bool fTakesPaste);
// Drops the rest of the paste whose keys are being read (a field took all
// of it that it takes).
void KwsPasteDrop();

// The process-wide flag of KWPMKKWP, for tests only: a new test process
// could open a primary handle again; tests of one process use this to run
// several primary handles in a row.
void KwsResetPrimaryForTests();

// ---- Utilities (kwputil*.cpp) -------------------------------------------
// What the C library's locale says, as KWPLOCAL reads it (texts in the
// locale's own character set; -1 for a number it leaves unspecified).
struct KwsLocaleFacts {
  std::string decimal, thousands, currency;
  int fracDigits = -1, csPrecedes = -1, sepBySpace = -1;
  std::string dateFmt, timeFmt;  // strftime formats
  bool fUtf8 = false;            // the texts are UTF-8
};
// For tests: KWPACA grants n more allocations and then answers null as when
// memory is exhausted; a negative n lifts the limit.
void KwsFailAllocationsAfter(long n);
// Turns locale facts into a country record (code page 437 values, defaults
// where the facts give none); fValid = 1.
void KwsCountryFill(const KwsLocaleFacts& f, KWPCTRY* pctry);

// ---- Configuration (kwpconfig*.cpp) --------------------------------------
// The built-in attribute maps.
extern const uint8_t kKwsColourMap[KWP_ATTR_COLOUR];
extern const uint8_t kKwsMonoMap[16];

// ---- Screen layer (kwsscreen*.cpp) ---------------------------------------
// Makes the screen buffers of a handle (cCells, the cell buffer, the field
// map when usFmapBase asks for one, both dirty arrays, all clean); nothing
// when pcell exists already. 0, or 1 when out of memory (start code -1).
// KWPSTART calls it as its last step before taking over the screen.
uint16_t KwsScreenBuffersMake(KWPS* h);
// The physical screen the driver reported when KWPAOSINIT took the display
// (0 x 0 before).
void KwsDisplaySize(int* pRows, int* pCols);
// The clear of a handle being started: the virtual screen blank, the field
// map 0, the cursor at (0, 0) and hidden, and nothing sent to the display.
// The blank picture goes out with the program's first paint, so that the
// terminal shows the first picture in one piece, without a blank frame
// before it.
void KwsStartClear(KWPS* h);

// Save slots and dirty marking that field display (kwsfield*.cpp) draws on.
// For the screen-layer engineer: please define these among the screen
// layer's files (the save, put back and free steps of the save slots).
// Saves the w x h cells at (x, y) (and their field-map values when a field
// map exists) into the first free slot, recording bLevel; *piSlot gets the
// slot number. 0, SAVE_NOSLOT when no slot is free (or none exist),
// SAVE_NOMEMORY when out of memory.
uint16_t KwsSaveArea(KWPS* h, uint8_t bLevel, int x, int y, int w, int hgt, uint16_t* piSlot);
// Puts slot s back on the screen (field-map values, then the cells without
// recording), paint event PAINT_RESTORE. 0, or SAVE_NOMEMORY when the slot
// is free or s is not below cSave.
uint16_t KwsRestoreArea(KWPS* h, uint16_t s);
// Frees slot s (both copies, level byte 0, cSaveUsed down) and returns the
// level it recorded with bit 7 cleared; a free slot or an s not below cSave
// changes nothing and returns 0.
uint8_t KwsFreeSlot(KWPS* h, uint16_t s);
// Slots taken before the screen took a new size hold a picture that no
// longer lies where it was: KwsSaveSlotsStale marks every slot in use so,
// KwsSlotStale tells it, and KwsRetakeArea saves the w x h cells now at
// (x, y) into stale slot s, keeping its level (0, or SAVE_NOMEMORY when s
// is not stale or memory ran out). A field displayed again over the new
// picture takes its slot again, so that taking it away puts back the new
// picture rather than the old one.
void KwsSaveSlotsStale(KWPS* h);
bool KwsSlotStale(const KWPS* h, uint16_t s);
uint16_t KwsRetakeArea(KWPS* h, uint16_t s, int x, int y, int w, int hgt);
// Gives a handle's virtual screen, field map and dirty arrays a new highest
// column and row, keeping the cells both sizes share (the rest blank, the
// field map 0 there) and marking everything dirty. 0, or 1 when out of
// memory (the buffers are then as they were).
uint16_t KwsScreenBuffersResize(KWPS* h, int xMax, int yMax);
// On the program's thread, in its wait for input: when the display took a
// new size, the primary handle takes it (physical screen, and the virtual
// screen and viewport that followed it), the save slots are marked stale,
// the application's resize routine (KWPSETRESIZE) lays its panels out
// again, a pull-down menu running is laid out again over them, and the
// whole screen is painted. True when that happened.
bool KwsFollowDisplaySize(KWPS* h);
// What waits for a key while the screen takes a new size and must follow
// it once the application has laid its panels out again (a field read in
// progress moves with the handle's origin and shows its line and cursor
// again). Pushed around the wait, popped after it; called oldest first.
struct KwsSizeFollower {
  void (*pfnFollow)(KwsSizeFollower* pf);
  KwsSizeFollower* pNext;
};
void KwsSizeFollowerPush(KwsSizeFollower* pf);
void KwsSizeFollowerPop(KwsSizeFollower* pf);
// The menu running over h, if any, displayed again after a resize
// (kwsmenu*.cpp).
void KwsMenuFollowSize(KWPS* h);
// Widens the dirty ranges to take in n cells from (x, y) of one row,
// clipped to the virtual screen; no cell changes.
void KwsMarkDirty(KWPS* h, int x, int y, int n);
// Releases the screen buffers KwsScreenBuffersMake made (and a frozen copy
// still held); safe on a handle whose buffers were never made. KWPATERM
// calls it.
void KwsScreenBuffersRelease(KWPS* h);
// Releases every save slot's copies and the slot array (cSave and
// cSaveUsed 0); safe when there are none. KWPFINISH calls it.
void KwsSaveSlotsRelease(KWPS* h);

// ---- Field display (kwsfield*.cpp) ---------------------------------------
// The operation a list pass runs on each working copy.
using PFNKWPFI = uint16_t (*)(KWPS* hKWP, FI* pfi);
// A list pass of the field families over papfcb: fsMode is the family's
// list mode, fsList the caller's flags, count 0 for no limit (cFields for a
// panel). Returns the last result, 0 when no field was handled.
uint16_t KwsListPass(KWPS* h, FCB** papfcb, PFNKWPFI pfn, uint16_t usOption, uint16_t fsMode,
                     uint16_t fsList, uint16_t count);
// Draws lines yFrom to yTo - 1 of a field's visible part (no box), line
// pfi->yLine in pfi->iAttrLine when that is nonzero, fill characters where
// the field shows no text or the buffer has none, "*" for the characters of
// a type-2 field. Leaves the field's attribute current.
void KwsFieldDrawLines(KWPS* h, const FI* pfi, uint16_t yFrom, uint16_t yTo);
// A field's type number as the type tables index it: its low 4 bits when
// the handle asks for that (FBOPT_TYPELOW4), else the whole number.
inline uint16_t KwsFieldType(const KWPS* h, const FI* pfi) {
  return (h->fbOptions & FBOPT_TYPELOW4) ? uint16_t(pfi->usType & 0x0F) : pfi->usType;
}
// The input mask of a field (extension slot 7) when it counts: present and
// the field is not numeric or right-aligned. Null otherwise.
const char* KwsFieldMask(const FI* pfi);
// Stores a string in the current line of a working copy (line yCur + yOrg,
// from its first byte): right-aligned and blank-filled with FS_RIGHT,
// otherwise fill characters after it; the line's NUL is not touched. 1 when
// it does not fit (nothing changed), else 0. The string put of field values
// (KWPAFIPS) can rest on it.
uint16_t KwsPutLineString(FI* pfi, const char* psz);
// Today's date as the initial put writes it: order digit '1' day-month-year
// with "-", '2' month-day-year with "-", '3' year-month-day with ".", any
// other the country's order and separator (month-day-year with "-" without
// a valid country record); two digits each, 8 characters and a NUL.
void KwsFormatDate(char achOut[9], char chOrder, const KWPCTRY* pctry, uint16_t year,
                   uint16_t month, uint16_t day);

// ---- Field lists (kwsfieldpass.cpp) ---------------------------------------
// The fields of a null-terminated list, at most cMax of them (0: no limit).
uint16_t KwsListCount(FCB* const* papfcb, uint16_t cMax);
// Whether a list operation with list flags fsList takes field i (1-based)
// of its list: the skip set, the field's kind, its level.
bool KwsListWants(const KWPS* h, const FCB* pfcb, uint16_t i, uint16_t fsList);

// ---- Field reading (fieldread/) --------------------------------------------
// Reads a working copy as KWPAFIR does; cList and fsList describe the list
// the copy belongs to when a panel read runs it (0, 0 for one field).
uint16_t KwsFieldRead(KWPS* h, FI* pfi, uint16_t cList, uint16_t fsList);
// The 1-based index of the field of the list (cList fields) under the
// mouse that a read with list flags fsList takes, 0 when none: the field
// map's answer when its field does lie there, else the first such field.
uint16_t KwsFieldUnderMouse(KWPS* h, FCB* const* papfcb, uint16_t cList, uint16_t fsList);

// ---- Field types (fieldtype/) ----------------------------------------------
// Puts the built-in routines into the tables KwsFieldTypesInit made.
void KwsFieldTypesFill(KWPS* h);
// The routine a table gives for a working copy, with the character check's
// own first steps (upper case, a character 0 refused); the routine's answer.
uint16_t KwsTypeCharCheck(KWPS* h, FI* pfi);
uint16_t KwsTypeKey(KWPS* h, FI* pfi);
uint16_t KwsTypeExit(KWPS* h, FI* pfi);
// The locate routine's answer, 0 when there is none.
uint16_t KwsTypeLocate(KWPS* h, FI* pfi);
// A hook of the hook table when it is installed and iHookMax allows it.
PFNKWPTYPE KwsHook(const KWPS* h, int iSlot);
