// Drawing the rows of a list window into the virtual screen: which line a
// row shows, its attribute, the sideways scroll, the fixed columns, hot keys
// and the current item; the whole window with its scroll bars, and the mark
// area of one line.
#include <algorithm>

#include "slwimpl.h"

namespace SLW_NS {

namespace {

uint16_t NormalAttr(const SLW* p) { return p->pfi->iAttr; }

// The current item's columns within the row as [s, e), in field columns.
// Its end is taken from its own start, so an item partly scrolled off to
// the left is not drawn wider than it is.
bool ItemSpan(const SLW* p, int row, int* ps, int* pe) {
  const int k = p->iItem;
  if (k < 0 || k >= p->cItems || p->piItemCol == nullptr || p->piItemWidth == nullptr) {
    return false;
  }
  const int start = p->piItemCol[k] - p->iLeftCol;
  int e = p->piItemWidth[k] == 255 ? (IsLine(p, 0) ? p->pbLineLen[0] : 0) - p->iLeftCol
                                   : start + p->piItemWidth[k] - 1;
  const int s = std::max<int>(start, p->cFixedCols);
  const int limit = row < p->cFixedLines ? int(p->pfi->cx) : int(p->pfi->cx) - int(p->fVertBar);
  e = std::min(e, limit);
  *ps = s;
  *pe = e;
  return e > s;
}

// The current item is shown in the fixed lines (heading of its column) and
// in the current line, in the hot-key attribute.
void DrawItem(KWPS* h, SLW* p, int row, int d, int kind) {
  const bool wanted = kind == KIND_FIXED ? Has(p, SLWM_ITEMFIXED)
                                         : d == p->iCurLine && Has(p, SLWM_ITEMLINE);
  int s = 0, e = 0;
  if (!wanted || !IsLine(p, d) || !ItemSpan(p, row, &s, &e)) return;
  const FI* fi = p->pfi;
  KWPAHTYP(h, p->iHotKeyAttr);
  KWPASBAD(h, int16_t(fi->x + s), int16_t(fi->y + row));
  // Past the line's end the row shows fill characters; the item keeps them.
  const int first = p->iLeftCol + s;
  const int have = std::clamp(int(p->pbLineLen[d]) - first, 0, e - s);
  if (have > 0) KWPANOUT(h, LineText(p, d) + first, int16_t(have));
  if (e - s - have > 0) KWPAMOUT(h, fi->chFill, int16_t(e - s - have));
}

void DrawFixedCols(KWPS* h, SLW* p, int row, int d) {
  const FI* fi = p->pfi;
  const int cols = std::min<int>(p->cFixedCols, fi->cx);
  KWPAHTYP(h, p->iFixedAttr);
  KWPASBAD(h, int16_t(fi->x), int16_t(fi->y + row));
  const int have = IsLine(p, d) ? std::min<int>(cols, p->pbLineLen[d]) : 0;
  if (have > 0) KWPANOUT(h, LineText(p, d), int16_t(have));
  if (cols - have > 0) KWPAMOUT(h, ' ', int16_t(cols - have));
}

// The hot key stays inside the row's room, so it never covers the bar.
void DrawHotKey(KWPS* h, SLW* p, int row, int d, int kind, int room) {
  if (!Has(p, SLWM_HOTKEYS) || !IsLine(p, d) || kind != KIND_OTHER) return;
  if ((p->pbLineFlags[d] & SLWL_SEPARATOR) || p->pbHotKeyPos[d] == 255) return;
  const int col = p->pbHotKeyPos[d] - p->iLeftCol;
  if (col < 0 || col >= room) return;
  KWPAHTYP(h, p->iHotKeyAttr);
  KWPASBAD(h, int16_t(p->pfi->x + col), int16_t(p->pfi->y + row));
  KWPACOUT(h, uint16_t(p->piHotKey[d] >> 8));
}

// The line's text: through its special item group in the viewer's
// instance, unless it is the current line under the cursor bar.
void DrawText(KWPS* h, SLW* p, int d, const char* text, int n) {
  const bool barred = d == p->iCurLine && Has(p, SLWM_CURSORBAR);
  if (!barred && IsLine(p, d) && DrawLineGroup(h, p, d, text, n)) return;
  if (n > 0) KWPANOUT(h, text, int16_t(n));
}

}  // namespace

int RowLine(const SLW* p, int row) {
  if (row < p->cFixedLines) return IsLine(p, row) ? row : -1;
  const int d = p->iCurLine - p->iCurRow + row;
  if (d < p->cFixedLines || !IsLine(p, d)) return -1;
  return d;
}

int RowAttr(KWPS* h, const SLW* p, int d) {
  const uint8_t f = IsLine(p, d) ? p->pbLineFlags[d] : 0;
  const bool marked = Has(p, SLWM_MARKCOLOUR) && (f & SLWL_MARKED);
  if (d >= 0 && d < p->cFixedLines) {
    KWPAHTYP(h, p->iFixedAttr);
    return KIND_FIXED;
  }
  if (d >= 0 && d == p->iCurLine && Has(p, SLWM_CURSORBAR)) {
    KWPAHTYP(h, marked ? uint8_t(p->bCursorMarkedAttr) : p->bCursorAttr);
    return KIND_CURSOR;
  }
  uint16_t attr = NormalAttr(p);
  if (marked) {
    attr = uint8_t(p->bMarkedAttr);
  } else if (f & SLWL_SEPARATOR) {
    attr = p->bSeparatorAttr;
  } else if ((f & (SLWL_EMPHASIS | SLWL_EMPHASIS2)) && d >= p->cFixedLines && IsLine(p, d)) {
    // Up to the last line: a list without a current line has its last top
    // line as iMaxLine, and the lines of its last page are emphasised too.
    attr = p->iHotKeyAttr;
  }
  KWPAHTYP(h, attr);
  return KIND_OTHER;
}

void DrawRow(KWPS* h, SLW* p, int row, unsigned options) {
  const FI* fi = p->pfi;
  if (Has(p, SLWM_MARKCOLOUR)) options &= ~ROW_MARKONLY;  // the colour needs the whole line
  const int d = RowLine(p, row);
  KWPASBAD(h, int16_t(fi->x + p->cFixedCols), int16_t(fi->y + row));
  const int kind = RowAttr(h, p, d);
  const int room = int(fi->cx) - (p->fVertBar && row >= p->cFixedLines ? 1 : 0);
  int n = 0;
  int first = 0;  // index in the line of the first character written
  if (d >= 0) {
    n = ((options & ROW_MARKONLY) ? p->cchMark : p->pbLineLen[d]) - p->iLeftCol;
    n = std::min(n, room) - p->cFixedCols;
    first = p->iLeftCol + p->cFixedCols;
  }
  n = std::max(n, 0);
  DrawText(h, p, d, n > 0 ? LineText(p, d) + first : nullptr, n);
  const int rest = room - p->cFixedCols - n;
  if (!(options & ROW_MARKONLY) && rest > 0) KWPAMOUT(h, fi->chFill, int16_t(rest));
  if (p->cFixedCols > 0) DrawFixedCols(h, p, row, d);
  DrawHotKey(h, p, row, d, kind, room);
  DrawItem(h, p, row, d, kind);
  if (!(options & ROW_KEEPCURSOR)) {
    KWPACURC(h, int16_t(fi->x + p->cFixedCols), int16_t(fi->y + row));
  }
}

// Painting is held back while the window is drawn, so the screen changes
// once, with the whole picture.
void Redraw(KWPS* h, SLW* p) {
  const FI* fi = p->pfi;
  const uint16_t fsPaint = h->fsPaint;
  h->fsPaint = uint16_t(fsPaint & ~PAINT_TEXT);
  if (p->fHorzBar) {
    HorzThumb(p);
    const int16_t row = p->aiArrowRow[SLWA_LEFT];
    if (p->cFixedCols > 0) {
      KWPAHTYP(h, p->iFixedAttr);
      KWPASBAD(h, int16_t(fi->x), row);
      KWPAMOUT(h, fi->chFill, std::min<int16_t>(p->cFixedCols, int16_t(fi->cx)));
    }
    KWPAHTYP(h, p->iEmptyAttr);
    KWPASBAR(h, p->fVertBar ? 2 : 1, p->aiArrowCol[SLWA_LEFT], row, p->iHThumbBefore,
             p->iHThumbSize, p->iHThumbAfter);
  }
  if (p->fVertBar) {
    VertThumb(p);
    KWPAHTYP(h, p->iEmptyAttr);
    KWPASBAR(h, 0, p->aiArrowCol[SLWA_UP], p->aiArrowRow[SLWA_UP], p->iVThumbBefore,
             p->iVThumbSize, p->iVThumbAfter);
  }
  for (int row = 0; row < ListRows(p); ++row) DrawRow(h, p, row, ROW_KEEPCURSOR);
  KWPACURC(h, int16_t(fi->x), int16_t(fi->y + p->iCurRow));
  KWPACVIS(h);
  h->fsPaint = fsPaint;
  KWPAPAINT(h, PAINT_FIELD);
}

void RedrawMark(KWPS* h, SLW* p, int d) {
  const int row = d + p->iCurRow - p->iCurLine;
  if (row < p->cFixedLines || row >= ListRows(p)) return;
  // A mark shown by colour changes the whole row, whatever the mark area.
  const bool colour = Has(p, SLWM_MARKCOLOUR);
  if (!colour && p->cchMark - p->iLeftCol <= 0 && p->cFixedCols == 0) return;
  DrawRow(h, p, row, ROW_MARKONLY);
  KWPAPAINT(h, PAINT_FIELD);
}

}  // namespace SLW_NS
