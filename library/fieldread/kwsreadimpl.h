// What the files of field reading share: the state of one field read
// beside its working copy, the editable positions of a line, drawing and
// the cursor, the leave check, and the steps of the line editor.
#pragma once

#include <cstdint>

#include "kwsinternal.h"

namespace kwsread {

// One field read in progress. The working copy p carries the cursor, the
// scroll offsets and the six work words; the rest lives here.
struct Read {
  KWPS* h = nullptr;
  FI* p = nullptr;
  uint16_t type = 0;      // the type number as the tables index it
  bool fMasked = false;   // only the mask's "^" columns are editable
  bool fList = false;     // read as one field of a list: a press elsewhere moves the read
  uint16_t cList = 0;     // fields of that list the read takes
  uint16_t fsList = 0;    // and its list flags
  bool fChanged = false;  // a character was typed or retyped during the read
  bool fEnd = false;      // end the read after this line (a press outside a single field)
  bool fPasted = false;   // the key being acted on came in a paste
};

// Characters a buffer line holds: cbLine - 1, or cbLine with FS_NONUL.
uint16_t LineCapacity(const FI* p);
// Buffer line yBuf, and the line of the cursor (yCur + yOrg).
char* BufferLine(const FI* p, int yBuf);
char* CursorLine(const FI* p);
inline int Position(const FI* p) { return int(p->xCur) + int(p->xOrg); }
inline int16_t SignedLine(const FI* p) { return int16_t(p->yCur); }

// Editable columns of a buffer line, as absolute columns.
bool Editable(const Read& r, int col);
// The first editable column at or after col (xEnd when none), and the last
// one before col (-1 when none).
int NextEditable(const Read& r, int col);
int PrevEditable(const Read& r, int col);
bool InsertMode(const Read& r);
bool EmptyChar(const FI* p, char ch);  // a blank or the fill character

// The attribute the field is drawn in while it is read.
uint16_t FieldAttr(const FI* p);
// Draws visible lines yFrom to yTo - 1 with the read's own look (fill
// characters only for hidden input, stars for passwords).
void DrawLines(Read& r, uint16_t yFrom, uint16_t yTo);
void DrawCursorLine(Read& r);
// Writes one character at the cursor's cell in the field's attribute.
void ShowAtCursor(Read& r, char ch);
// The field's attribute current and the cursor at its cell.
void SetLook(Read& r);
void PlaceCursor(Read& r);

// Moves the cursor to absolute column col of its line, scrolling the line
// sideways (redrawn) when the field scrolls horizontally.
void MoveTo(Read& r, int col);
// Scrolls the cursor's line back to column 0 (redrawn when it moved).
void ScrollHome(Read& r);

// The field's exit rule: completeness, then the variant's exit routine.
// True when the field may be left; otherwise the beep has sounded.
bool LeaveCheck(Read& r);

// The pre-dispatch of a key: help keys, Ins, mouse codes, the type's key
// routine. Answers with bit 0x10 and 0 (go on), 1 (beep, next key) or
// 2 (next key).
uint16_t PreDispatch(Read& r, uint16_t code);
// A typed character (chIn): checked, stored, the cursor moved on. True when
// the field is full and is to be left as for Enter. fRetype: Right taking
// the character under the cursor again. *pfCounted tells whether it counts
// as a change.
bool PutTyped(Read& r, bool fRetype, bool* pfCounted);
// Backspace, Del, clearing to the end, inserting and deleting lines.
void Backspace(Read& r);
void DeleteAtCursor(Read& r);
bool ClearToEnd(Read& r);  // true when the cursor was in the editable range
// Word movement: true when the line is to be left.
bool WordLeft(Read& r);
bool WordRight(Read& r);
// The line editor on the cursor's line; true when it counted a change.
bool EditLine(Read& r);

// Whether the key just read came in a paste.
inline bool KeyWasPasted(const KWPS* h) { return h->pinp != nullptr && h->pinp->fPasted != 0; }

// The field of the list nearest to field iFrom in the direction of the key
// that ended its read, on the virtual screen; 0 when there is none.
int KwsNearestField(KWPS* h, FCB* const* papfcb, uint16_t count, uint16_t fsList, int iFrom,
                    uint16_t key);

}  // namespace kwsread
