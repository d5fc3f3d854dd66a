// Changing the text of a line while it is read: a typed character put into
// it, Backspace and Del in both modes, clearing to the end, and moving by
// words.
#include <cstring>

#include "kwsreadimpl.h"

namespace kwsread {

namespace {

// Shifts the editable range from col one place right (the last character
// is lost) or left (a fill character enters at the end).
void OpenGap(FI* p, char* line, int col) {
  // The caller must keep col inside the editable range, and the column itself holds its old
  // character until overwritten. With xEnd 10 and col 7, columns 7 and 8 move to 8 and 9.
  std::memmove(line + col + 1, line + col, size_t(p->xEnd - 1 - col));
}

void CloseGap(FI* p, char* line, int col) {
  std::memmove(line + col, line + col + 1, size_t(p->xEnd - 1 - col));
  line[p->xEnd - 1] = char(p->chFill);
}

// Columns the mask does not open keep their characters, so a mask's fixed text survives the
// clearing.
void ClearLineFrom(Read& r, int col) {
  char* line = CursorLine(r.p);
  for (int c = col; c < r.p->xEnd; ++c) {
    if (Editable(r, c)) line[c] = char(r.p->chFill);
  }
}

// A column closed by the mask divides words just as a blank does.
bool Separator(const Read& r, const char* line, int col) {
  return !Editable(r, col) || EmptyChar(r.p, line[col]);
}

// The column just after the last character of a line that is not fill.
int TextEnd(const Read& r, const char* line) {
  // Only the fill character counts as empty here: where the fill is not a blank, a typed trailing
  // blank still belongs to the text.
  for (int c = r.p->xEnd - 1; c >= r.p->xFirst; --c) {
    if (Editable(r, c) && line[c] != char(r.p->chFill)) return NextEditable(r, c + 1);
  }
  return r.p->xFirst;
}

}  // namespace

bool PutTyped(Read& r, bool fRetype, bool* pfCounted) {
  FI* p = r.p;
  // Set before the check, because the type's routine may replace chOut alone, as the password
  // check does with its star.
  p->chOut = p->chIn;
  *pfCounted = false;
  uint16_t ans = TYPE_STORE;
  // A retyped character is already in the text, so it is checked again only under RO_COMPLETE.
  if (!fRetype || (p->usOption & RO_COMPLETE)) {
    ans = KwsTypeCharCheck(r.h, p);
    if (ans & TYPE_REDRAWN) SetLook(r);
    const uint16_t low = ans & 0x0F;
    if (low == TYPE_REFUSE) {
      KWPAFUNC(r.h, FUNC_BEEP);
      return false;
    }
    if (low == TYPE_DROP) {
      *pfCounted = (ans & TYPE_REDRAWN) != 0;  // the routine changed the text itself
      return false;
    }
    ans = low;
  }
  const bool fInsert = InsertMode(r) && !fRetype;
  // Read after the check, since the word-wrap routine may have moved xCur behind the word it
  // brought down.
  int col = Position(p);
  // Overwriting from the first column starts a new entry and clears the old one. A refused
  // character has returned by now and leaves the old text alone.
  if (!fRetype && !fInsert && (p->fs & FS_CLEAREOL) && col == p->xFirst && p->xOrg == 0) {
    ClearLineFrom(r, col);
    DrawCursorLine(r);
  }
  const bool fInRange = col >= p->xFirst && col < p->xEnd;
  if (fInRange) {
    char* line = CursorLine(p);
    if (ans == TYPE_STORE) {
      if (fInsert) {
        // Under RO_NOPUSH an insertion must not push a character off the end, so the last column
        // has to be empty first.
        if ((p->usOption & RO_NOPUSH) && !EmptyChar(p, line[p->xEnd - 1])) {
          KWPAFUNC(r.h, FUNC_BEEP);
          return false;
        }
        OpenGap(p, line, col);
      }
      line[col] = char(p->chIn);
      if (p->fs & FS_SHOW) {
        if (fInsert) {
          DrawCursorLine(r);
        } else {
          ShowAtCursor(r, char(p->chOut));
        }
      }
    }
    *pfCounted = true;
    MoveTo(r, NextEditable(r, col + 1));
  }
  col = Position(p);
  if (col < p->xEnd) return false;
  if ((p->fs & FS_STAY) == 0) return true;
  // The cursor goes back onto the last editable column instead of resting past it. Otherwise the
  // beep sounds only for a character that found no room, not for the one that filled the field.
  if (p->usOption & RO_LASTENDS) {
    MoveTo(r, PrevEditable(r, p->xEnd));
  } else if (!fInRange) {
    KWPAFUNC(r.h, FUNC_BEEP);
  }
  return false;
}

void Backspace(Read& r) {
  FI* p = r.p;
  char* line = CursorLine(p);
  int col = Position(p);
  // With RO_LASTENDS the cursor may stand on the last character itself, so it is treated as past
  // the end: with xEnd 10 and the cursor on 9, column 9 is erased, not 8.
  if ((p->usOption & RO_LASTENDS) && col == PrevEditable(r, p->xEnd) &&
      line[col] != char(p->chFill)) {
    MoveTo(r, p->xEnd);
    col = p->xEnd;
  }
  // Scrolls one column back to show the character to be erased; xOrg 5 and xCur 0 become 4 and 1,
  // still position 5.
  if (p->xCur == 0 && p->xOrg > 0 && (p->usOption & RO_HSCROLL)) {
    --p->xOrg;
    ++p->xCur;
    DrawCursorLine(r);
  }
  const int prev = PrevEditable(r, col);
  if (prev < 0) return;
  // Inside the text overwriting leaves a blank; at its end it leaves fill, so the text gets
  // shorter.
  const bool fOnText = col < p->xEnd && Editable(r, col) && line[col] != char(p->chFill);
  const char chLeft = fOnText ? ' ' : char(p->chFill);
  MoveTo(r, prev);
  if (InsertMode(r)) {
    CloseGap(p, line, prev);
    DrawCursorLine(r);
  } else {
    line[prev] = chLeft;
    ShowAtCursor(r, (p->fs & FS_SHOW) ? chLeft : char(p->chFill));
  }
}

void DeleteAtCursor(Read& r) {
  FI* p = r.p;
  const int col = Position(p);
  // Past the end, CloseGap's length would turn negative and become a huge size_t.
  if (col < p->xFirst || col >= p->xEnd) return;
  CloseGap(p, CursorLine(p), col);
  DrawCursorLine(r);
}

bool ClearToEnd(Read& r) {
  const int col = Position(r.p);
  ClearLineFrom(r, col);
  if (col < r.p->xFirst || col >= r.p->xEnd) return false;
  DrawCursorLine(r);
  return true;
}

bool WordLeft(Read& r) {
  FI* p = r.p;
  const char* line = CursorLine(p);
  const int col = Position(p);
  int c = col;
  while (c > p->xFirst && Separator(r, line, c - 1)) --c;
  while (c > p->xFirst && !Separator(r, line, c - 1)) --c;
  if (c < col && Editable(r, c)) {
    MoveTo(r, c);
    return false;
  }
  if (p->yCur + p->yOrg == 0) return false;
  // To the end of the previous line, which the read scrolls into view.
  const int end = TextEnd(r, BufferLine(p, p->yCur + p->yOrg - 1));
  p->yCur = uint16_t(p->yCur - 1);
  MoveTo(r, std::min<int>(end, p->xEnd - 1));
  return true;
}

bool WordRight(Read& r) {
  FI* p = r.p;
  const char* line = CursorLine(p);
  const int col = Position(p);
  int c = col;
  while (c < p->xEnd && !Separator(r, line, c)) ++c;
  while (c < p->xEnd && Separator(r, line, c)) ++c;
  if (c < p->xEnd) {
    MoveTo(r, c);
    return false;
  }
  // With no further word the cursor first goes to the end of the text; only from there does the
  // next press try to leave the line.
  if (const int end = TextEnd(r, line); end > col) {
    MoveTo(r, end);
    return false;
  }
  // Setting xCur to xFirst below gives the right column only with xOrg at 0.
  ScrollHome(r);
  if (!LeaveCheck(r)) return false;
  p->yCur = uint16_t(p->yCur + 1);
  p->xCur = p->xFirst;
  return true;
}

}  // namespace kwsread
