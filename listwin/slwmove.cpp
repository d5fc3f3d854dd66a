// Moving through a list window: one line up or down (the cursor moves in
// the window or the list scrolls), a page, the first and last line, sideways
// scrolling, moving to a given line and stepping over separators.
#include <algorithm>
#include <cstdlib>

#include "slwrun.h"

namespace SLW_NS {

namespace {

bool MayMoveUp(const SLW* p) {
  return Moving(p) && !Has(p, SLWM_CENTRED) && p->iCurRow > p->cFixedLines;
}

bool MayMoveDown(const SLW* p) {
  const int lastRow = std::min<int>(p->cLinesPresent, ListRows(p)) - 1;
  return Moving(p) && !Has(p, SLWM_CENTRED) && p->iCurRow < lastRow;
}

// After a cursor move that kept the list where it was, only the rows of the
// old and the new current line change.
Moved TwoRows(Run& r, int oldRow, int16_t before, int16_t size) {
  SLW* p = r.p;
  if (p->fVertBar) {
    EmptyRows(p);
    VertThumb(p);
    if (p->iVThumbBefore != before || p->iVThumbSize != size) return Moved::Redraw;
  }
  DrawRow(r.h, p, oldRow, 0);
  DrawRow(r.h, p, p->iCurRow, 0);
  KWPAPAINT(r.h, PAINT_FIELD);
  return Moved::Drawn;
}

Moved Step(Run& r, int dir, bool mayMove, bool atLimit, bool warn, bool partial) {
  SLW* p = r.p;
  if (atLimit) {
    if (mayMove) {
      p->iCurRow = int16_t(p->iCurRow + dir);
      return Moved::Redraw;
    }
    if (warn) Warn(r.h);
    return Moved::None;
  }
  const int oldRow = p->iCurRow;
  const int16_t before = p->iVThumbBefore;
  const int16_t size = p->iVThumbSize;
  p->iCurLine = int16_t(p->iCurLine + dir);
  if (!mayMove) return Moved::Redraw;
  p->iCurRow = int16_t(p->iCurRow + dir);
  return partial ? TwoRows(r, oldRow, before, size) : Moved::Redraw;
}

int RightLimit(const SLW* p) { return p->cchWidest + int(p->fVertBar) - int(p->pfi->cx); }

// Text cursor mode keeps the cursor column inside the visible part.
void KeepTextCursor(SLW* p) {
  if (!Has(p, SLWM_TEXTCURSOR)) return;
  const int width = int(p->pfi->cx) - int(p->fVertBar);
  if (p->iItem - p->iLeftCol >= width) --p->iItem;
  if (p->iItem < p->iLeftCol) ++p->iItem;
}

bool Selectable(const SLW* p, int d) { return IsLine(p, d) && !IsSeparator(p, d); }

}  // namespace

Moved LineUp(Run& r, bool warn, bool partial) {
  const SLW* p = r.p;
  return Step(r, -1, MayMoveUp(p), p->iCurLine <= p->cFixedLines, warn, partial);
}

Moved LineDown(Run& r, bool warn, bool partial) {
  const SLW* p = r.p;
  return Step(r, +1, MayMoveDown(p), p->iCurLine >= p->iMaxLine, warn, partial);
}

void PageDown(Run& r) {
  SLW* p = r.p;
  if (p->iCurLine >= p->iMaxLine) {
    Warn(r.h);
    return;
  }
  const int target = p->iCurLine + ScrollRows(p) - 1;
  if (target <= p->iMaxLine) {
    p->iCurLine = int16_t(std::max<int>(target, p->iCurLine + 1));
  } else {
    p->iCurLine = p->iMaxLine;
    while (LineDown(r, false) != Moved::None) {}
  }
  // Rows left empty below the list are filled by moving the list down; a
  // list shorter than the window has nothing to fill them with and would
  // only slide to the bottom.
  EmptyRows(p);
  if (!Has(p, SLWM_CENTRED) && p->cLinesPresent >= ListRows(p)) {
    p->iCurRow = int16_t(p->iCurRow + p->cEmptyBelow);
  }
}

void PageUp(Run& r) {
  SLW* p = r.p;
  if (p->iCurLine <= p->cFixedLines) {
    Warn(r.h);
    return;
  }
  const int target = p->iCurLine - ScrollRows(p) + 1;
  p->iCurLine = int16_t(std::max<int>(std::min<int>(target, p->iCurLine - 1), p->cFixedLines));
  if (!Has(p, SLWM_CENTRED)) {
    EmptyRows(p);
    p->iCurRow = int16_t(p->iCurRow - p->cEmptyAbove);
  }
}

void First(Run& r) {
  SLW* p = r.p;
  p->iLeftCol = 0;
  p->iCurLine = p->cFixedLines;
  if (Has(p, SLWM_ITEMS)) {
    p->iItem = 0;
    ItemIntoView(r);
  }
  while (LineUp(r, false) != Moved::None) {}
}

void Last(Run& r) {
  SLW* p = r.p;
  p->iLeftCol = 0;
  p->iCurLine = p->iMaxLine;
  if (Has(p, SLWM_ITEMS)) {
    p->iItem = 0;
    ItemIntoView(r);
  }
  while (LineDown(r, false) != Moved::None) {}
}

bool ScrollLeft(Run& r, bool warn) {
  SLW* p = r.p;
  if (p->iLeftCol <= 0) {
    if (warn) Warn(r.h);
    return false;
  }
  --p->iLeftCol;
  KeepTextCursor(p);
  if (p->fHorzBar) HorzThumb(p);
  return true;
}

bool ScrollRight(Run& r, bool warn) {
  SLW* p = r.p;
  if (p->iLeftCol >= RightLimit(p)) {
    if (warn) Warn(r.h);
    return false;
  }
  ++p->iLeftCol;
  KeepTextCursor(p);
  if (p->fHorzBar) HorzThumb(p);
  return true;
}

// The window moves over the list by the given lines (down when positive)
// with the cursor bar kept on its row; once the window shows an end of the
// list, the bar goes on towards that end line by line. A centred list, or
// one without a cursor, moves as the keys move it.
void Scroll(Run& r, int lines) {
  SLW* p = r.p;
  int left = std::abs(lines);
  const int dir = lines < 0 ? -1 : +1;
  if (Moving(p) && !Has(p, SLWM_CENTRED)) {
    const int top = p->iCurLine - (p->iCurRow - p->cFixedLines);
    const int maxTop = std::max<int>(p->cFixedLines, p->cLinesPresent - ScrollRows(p));
    const int newTop = dir > 0 ? std::max(top, std::min(top + lines, maxTop))
                               : std::min(top, std::max(top + lines, int(p->cFixedLines)));
    const int moved = newTop - top;
    p->iCurLine = int16_t(p->iCurLine + moved);
    left -= std::abs(moved);
  }
  while (left-- > 0) {
    if ((dir < 0 ? LineUp(r, false) : LineDown(r, false)) == Moved::None) break;
  }
}

// Line by line, so that the cursor row follows the same rules as the keys.
bool MoveTo(Run& r, int d) {
  SLW* p = r.p;
  const int from = p->iCurLine;
  while (p->iCurLine < d && LineDown(r, false) != Moved::None) {}
  while (p->iCurLine > d && LineUp(r, false) != Moved::None) {}
  return p->iCurLine != from;
}

// Upward after keys that went up (and End, which comes from below the last
// selectable line), downward otherwise. False when no line can be current.
bool SkipSeparators(Run& r) {
  SLW* p = r.p;
  const int lo = p->cFixedLines;
  const int hi = std::min<int>(p->iMaxLine, p->cLinesPresent - 1);
  int lowest = -1, highest = -1;
  for (int d = lo; d <= hi; ++d) {
    if (Selectable(p, d)) {
      if (lowest < 0) lowest = d;
      highest = d;
    }
  }
  if (lowest < 0) return false;
  const uint16_t k = p->iLastKey;
  const bool up = k == TSKEY_UP || k == TSKEY_PGUP || k == TSKEY_END;
  const bool wrap = Has(p, SLWM_WRAP);
  int target = -1;
  if (up) {
    for (int d = p->iCurLine - 1; d >= lo && target < 0; --d) {
      if (Selectable(p, d)) target = d;
    }
    if (target < 0) target = wrap ? highest : lowest;
  } else {
    for (int d = p->iCurLine + 1; d <= hi && target < 0; ++d) {
      if (Selectable(p, d)) target = d;
    }
    if (target < 0) target = wrap ? lowest : highest;
  }
  MoveTo(r, target);
  r.redraw = true;
  return true;
}

// The position a run starts from: reset unless the caller asked to keep
// it, and in any case inside the list, so that a caller's stale line (the
// list became shorter) never shows rows past its end.
void Reposition(Run& r) {
  SLW* p = r.p;
  const int v = ScrollRows(p);
  p->iMaxLine = int16_t(Moving(p) ? p->cLinesPresent - 1 : p->cLinesPresent - v);
  if (p->iMaxLine < p->cFixedLines) p->iMaxLine = p->cFixedLines;
  if (!Has(p, SLWM_KEEPPOS)) {
    p->iCurRow = int16_t(Has(p, SLWM_CENTRED) ? (int(p->pfi->cy) - 1) / 2 : p->cFixedLines);
    p->iItem = 0;
  }
  p->iCurLine = std::clamp<int16_t>(p->iCurLine, p->cFixedLines, p->iMaxLine);
  const int lastRow = std::max(ListRows(p) - 1, int(p->cFixedLines));
  p->iCurRow = std::clamp<int16_t>(p->iCurRow, p->cFixedLines, int16_t(lastRow));
  if (!Moving(p)) p->iCurRow = p->cFixedLines;
  if (p->iItem < 0 && Has(p, SLWM_ITEMS | SLWM_TEXTCURSOR)) p->iItem = 0;
}

}  // namespace SLW_NS
