// The thumbs of the two scroll bars and the empty rows above and below the
// list. The products are taken in 32 bits: on a wide field the width times
// the track would not fit in 16.
#include <algorithm>

#include "slwimpl.h"

namespace SLW_NS {

namespace {

struct Thumb {
  int before, size, after;
};

// When the end is in view a single cell left after the thumb would suggest
// more to come; it goes to the part before the thumb (or the thumb).
void CloseEnd(Thumb* t, bool endInView) {
  if (!endInView || t->after != 1) return;
  t->after = 0;
  if (t->before != 0) {
    ++t->before;
  } else {
    ++t->size;
  }
}

// A bar of its two arrows alone has no track to put a thumb in.
void Fit(Thumb* t, int track) {
  if (track <= 0) {
    *t = Thumb{0, 0, 0};
    return;
  }
  t->after = track - t->size - t->before;
  if (t->after < 0) {
    t->after = 0;
    t->before = track - t->size;
  }
}

}  // namespace

void HorzThumb(SLW* p) {
  const FI* fi = p->pfi;
  const int32_t w = int32_t(fi->cx) - p->fVertBar - p->cFixedCols;
  const int32_t track = w - 2;
  const int32_t range = p->cchWidest - p->cFixedCols;
  Thumb t{0, std::max(int(track), 0), 0};
  if (range >= 1) {
    t.size = int(std::clamp<int32_t>(w * track / range, 1, std::max<int32_t>(track, 1)));
    t.before = int(std::max<int32_t>(int32_t(p->iLeftCol) * track / range, 0));
    Fit(&t, int(track));
    CloseEnd(&t, p->cchWidest - int(fi->cx) + int(p->fVertBar) <= p->iLeftCol);
  }
  p->iHThumbBefore = int16_t(t.before);
  p->iHThumbSize = int16_t(t.size);
  p->iHThumbAfter = int16_t(t.after);
  p->iHClickPos = 0;
}

void VertThumb(SLW* p) {
  const int32_t hgt = ScrollRows(p);
  const int32_t track = hgt - 2;
  const int32_t lines = p->cLinesPresent - p->cFixedLines;
  Thumb t{0, std::max(int(track), 0), 0};
  if (lines >= 1) {
    int32_t size = track * (hgt - p->cEmptyAbove - p->cEmptyBelow) / lines;
    size = std::min(size, track);
    size = std::max<int32_t>(size, 1);
    t.size = int(std::min(size, hgt));
    t.before = int(std::max<int32_t>(track * (p->iCurLine - p->iCurRow) / lines, 0));
    Fit(&t, int(track));
    CloseEnd(&t, p->iCurLine - p->iCurRow + p->cFixedLines >= p->cLinesPresent - hgt);
  }
  p->iVThumbBefore = int16_t(t.before);
  p->iVThumbSize = int16_t(t.size);
  p->iVThumbAfter = int16_t(t.after);
  p->iVClickPos = 0;
}

// The rows of the window that show no line, below the last line and above
// the first scrolling one. A list shorter than the window counts its empty
// rows too; a page move leaves those alone (see PageDown).
void EmptyRows(SLW* p) {
  const int rows = ListRows(p);
  const int below = rows + p->iCurLine - p->cLinesPresent - p->iCurRow;
  p->cEmptyBelow = int16_t(std::max(below, 0));
  p->cEmptyAbove = int16_t(std::max(p->iCurRow - p->iCurLine, 0));
}

}  // namespace SLW_NS
