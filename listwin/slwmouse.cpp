// The mouse in a list window: which part of the window the pointer is on,
// the scroll arrows, the two tracks with their thumbs (pressed and
// dragged), picking a line, and the release of the pop-up mode.
#include "slwrun.h"

namespace SLW_NS {

namespace {

// Classes of a pointer cell; 0 and above are line numbers.
constexpr int AT_UP = -1, AT_DOWN = -2, AT_LEFT = -3, AT_RIGHT = -4;
// The values matter: Classify returns -(k + 1) for arrow k, so arrow 2 gives -3, AT_LEFT, and
// Mouse takes -4 to -1 as arrows. A new class must be below -4, and not 0, which in dragBar means
// that no track was pressed.
constexpr int AT_FIXED = -5, AT_OUTSIDE = -6, AT_FIELD = -7;
constexpr int AT_VTRACK = -8, AT_HTRACK = -9;

bool OnlyWarns(int cls, uint16_t code) {
  return (cls == AT_FIXED && code == TSKEY_MOUSE_LEFT) || cls == AT_FIELD;
}

// The pushed event that ended an item edit and selects nothing goes back to
// editing the item.
bool ResumeEdit(Run& r) {
  // The flag is cleared before ItemEdit, which sets it again when another mouse event ends the new
  // edit; clearing it afterwards would lose that.
  if (!r.editing) return false;
  r.editing = false;
  ItemEdit(r);
  return true;
}

// Moves one line at a time until the thumb satisfies the condition or the
// list stops moving.
template <typename Cond>
bool VerticalUntil(Run& r, bool up, Cond done) {
  SLW* p = r.p;
  bool moved = false;
  // LineUp and LineDown can still move the cursor row once the line is at its limit, so the bound
  // counts rows as well as lines: 100 lines and 20 rows allow 242 steps.
  for (int guard = 0; guard < 2 * (p->cLinesPresent + ListRows(p)) + 2; ++guard) {
    EmptyRows(p);
    VertThumb(p);
    // Tested on freshly computed thumb values and before the first step, so a condition that
    // already holds moves nothing.
    if (done(p)) break;
    if ((up ? LineUp(r, false) : LineDown(r, false)) == Moved::None) break;
    moved = true;
  }
  return moved;
}

template <typename Cond>
bool HorizontalUntil(Run& r, bool left, Cond done) {
  SLW* p = r.p;
  bool moved = false;
  // One call scrolls at most 512 columns; usually the condition or the end of the scroll range
  // stops it sooner.
  for (int guard = 0; guard < 512; ++guard) {
    HorzThumb(p);
    if (done(p)) break;
    if (!(left ? ScrollLeft(r, false) : ScrollRight(r, false))) break;
    moved = true;
  }
  return moved;
}

// A cell of the track before or after the thumb pages towards it; the
// first and last cells go to the ends; dragging the thumb (after a press on
// this track) moves the list until the thumb has moved one cell.
void VerticalTrack(Run& r, uint16_t code, int cell) {
  // Cells count from 1 just after the up arrow. With 3 cells before the thumb, size 2 and 5 after,
  // the track has 10: cell 1 goes to the first line, 2 and 3 page up, 4 and 5 are the thumb, 6 to
  // 9 page down and 10 goes to the last line.
  SLW* p = r.p;
  if (code == TSKEY_MOUSE_HOLD) {
    r.redraw = false;
    return;
  }
  if (code == TSKEY_MOUSE_LEFT) {
    r.dragBar = AT_VTRACK;
    r.dragCell = cell;
  }
  EmptyRows(p);
  VertThumb(p);
  const int before = p->iVThumbBefore, size = p->iVThumbSize;
  const int track = before + size + p->iVThumbAfter;
  // Both are compared at the end, since the cursor can move within an unmoved window and the
  // window can shift under an unchanged line.
  const int line = p->iCurLine, top = p->iCurLine - p->iCurRow;
  if (code == TSKEY_MOUSE_DRAG && cell > before && cell <= before + size) {
    if (r.dragBar == AT_VTRACK && cell != r.dragCell) {
      const bool up = cell < r.dragCell;
      VerticalUntil(r, up, [before](const SLW* q) { return q->iVThumbBefore != before; });
    }
  } else if (cell == 1) {
    First(r);
  } else if (cell == track) {
    Last(r);
  } else if (cell <= before) {
    VerticalUntil(r, true, [cell](const SLW* q) { return q->iVThumbBefore < cell; });
  } else if (cell > before + size) {
    VerticalUntil(r, false, [cell](const SLW* q) {
      return q->iVThumbBefore + q->iVThumbSize >= cell;
    });
  }
  // Kept after every handled event, so the next drag takes its direction from the last cell and
  // not from the original press.
  r.dragCell = cell;
  r.redraw = p->iCurLine != line || p->iCurLine - p->iCurRow != top;
}

void HorizontalTrack(Run& r, uint16_t code, int cell) {
  SLW* p = r.p;
  if (code == TSKEY_MOUSE_HOLD) {
    r.redraw = false;
    return;
  }
  if (code == TSKEY_MOUSE_LEFT) {
    r.dragBar = AT_HTRACK;
    r.dragCell = cell;
  }
  HorzThumb(p);
  const int before = p->iHThumbBefore, size = p->iHThumbSize;
  const int track = before + size + p->iHThumbAfter;
  const int left = p->iLeftCol;
  if (code == TSKEY_MOUSE_DRAG && cell > before && cell <= before + size) {
    if (r.dragBar == AT_HTRACK && cell != r.dragCell) {
      const bool toLeft = cell < r.dragCell;
      HorizontalUntil(r, toLeft, [before](const SLW* q) { return q->iHThumbBefore != before; });
    }
  } else if (cell == 1) {
    HorizontalUntil(r, true, [](const SLW* q) { return q->iLeftCol == 0; });
  } else if (cell == track) {
    // This condition never holds, so scrolling goes on until ScrollRight refuses or the step bound
    // is reached.
    HorizontalUntil(r, false, [](const SLW*) { return false; });
  } else if (cell <= before) {
    HorizontalUntil(r, true, [cell](const SLW* q) { return q->iHThumbBefore < cell; });
  } else if (cell > before + size) {
    HorizontalUntil(r, false, [cell](const SLW* q) {
      return q->iHThumbBefore + q->iHThumbSize >= cell;
    });
  }
  r.dragCell = cell;
  r.redraw = p->iLeftCol != left;
}

void OnLine(Run& r, uint16_t code, int d) {
  SLW* p = r.p;
  // In pop-up mode the bar appears once the pointer touches a line; the redraw below is then
  // forced even if the current line stays the same.
  if (Has(p, SLWM_POPUP)) p->lModeFlags |= SLWM_CURSORBAR;
  if (code == TSKEY_MOUSE_HOLD) {
    r.redraw = false;
    return;
  }
  const bool wasCurrent = d == p->iCurLine;
  r.redraw = MoveTo(r, d) || Has(p, SLWM_POPUP);
  if (code == TSKEY_MOUSE_DRAG) return;
  KWPINPUT* inp = r.h->pinp;
  // ItemAt also makes the item under the pointer current. It must follow MoveTo, because an item
  // of width 255 ends at the length of the current line.
  const bool picked = Has(p, SLWM_ITEMS) && inp != nullptr && ItemAt(r, inp->xMouse);
  // A press on the edited line but beside its items chooses nothing, so the interrupted edit goes
  // on.
  if (r.editing && wasCurrent && !picked) {
    ResumeEdit(r);
    return;
  }
  r.editing = false;
  if (Has(p, SLWM_MARKING)) {
    ToggleMark(r, d);
  } else if (wasCurrent || !(p->pfi->fs & FS_CURRENTONLY)) {
    // In item mode a left press must be repeated soon afterwards before Choose starts an edit; the
    // first one just selects.
    Choose(r, code == TSKEY_MOUSE_LEFT);
  }
}

void Arrow(Run& r, int cls) {
  Moved m = Moved::None;
  switch (cls) {
    case AT_UP:
      // SkipSeparators takes its direction from iLastKey, so the arrow has to leave the matching
      // key there or a separator could be stepped over the wrong way.
      r.p->iLastKey = TSKEY_UP;
      m = LineUp(r, true, true);
      break;
    case AT_DOWN:
      r.p->iLastKey = TSKEY_DOWN;
      m = LineDown(r, true, true);
      break;
    case AT_LEFT:
      m = ScrollLeft(r, true) ? Moved::Redraw : Moved::None;
      break;
    default:
      m = ScrollRight(r, true) ? Moved::Redraw : Moved::None;
      break;
  }
  // The line moves may draw the two changed rows themselves and answer Drawn, which needs no
  // further redraw.
  r.redraw = m == Moved::Redraw;
}

void Outside(Run& r, uint16_t code) {
  SLW* p = r.p;
  r.redraw = false;
  if (code == TSKEY_MOUSE_DRAG) return;
  if (p->pfnCallback == nullptr || Has(p, SLWM_CALLEACH)) {
    if (!ResumeEdit(r)) Warn(r.h);
    return;
  }
  const uint16_t bits = Callback(r);
  // The bits are ranked: end beats cancel, and SLWCB_NOREDRAW beats both redraw bits, leaving
  // redraw false as set above.
  if (bits & SLWCB_END) {
    r.End(0);
  } else if (bits & SLWCB_CANCEL) {
    Cancel(r);
  } else if (!(bits & SLWCB_NOREDRAW)) {
    r.redraw = (bits & (SLWCB_REDRAW | SLWCB_REDRAWROW)) != 0;
  }
}

}  // namespace

int Classify(Run& r, int x, int y) {
  SLW* p = r.p;
  const FI* fi = p->pfi;
  for (int k = 0; k < 4; ++k) {
    // Arrows come before the bounds test, so one placed outside the field is still found; a
    // negative column matches nothing.
    if (p->aiArrowCol[k] >= 0 && p->aiArrowCol[k] == x && p->aiArrowRow[k] == y) return -(k + 1);
  }
  if (x < int(fi->x) || x >= int(fi->x) + int(fi->cx) || y < int(fi->y) ||
      y >= int(fi->y) + int(fi->cy)) {
    return AT_OUTSIDE;
  }
  const int row = y - int(fi->y);
  if (row < p->cFixedLines) return AT_FIXED;
  if (p->fVertBar && x == p->aiArrowCol[SLWA_UP] && y > p->aiArrowRow[SLWA_UP] &&
      y < p->aiArrowRow[SLWA_DOWN]) {
    // Mouse reads this position right after the call: an up arrow on row 4 and a pointer on row 7
    // give cell 3.
    p->iVClickPos = int16_t(y - p->aiArrowRow[SLWA_UP]);
    return AT_VTRACK;
  }
  if (p->fHorzBar && y == p->aiArrowRow[SLWA_LEFT] && x > p->aiArrowCol[SLWA_LEFT] &&
      x < p->aiArrowCol[SLWA_RIGHT]) {
    p->iHClickPos = int16_t(x - p->aiArrowCol[SLWA_LEFT]);
    return AT_HTRACK;
  }
  if (Moving(p) && row < ListRows(p)) {
    const int d = RowLine(p, row);
    // Separators and rows beyond the list fall through to AT_FIELD, so a line number returned here
    // can be made current.
    if (d >= 0 && d <= p->iMaxLine && !IsSeparator(p, d)) return d;
  }
  return AT_FIELD;
}

void Mouse(Run& r, uint16_t code) {
  KWPINPUT* inp = r.h->pinp;
  if (inp == nullptr) return;
  const int cls = Classify(r, inp->xMouse, inp->yMouse);
  // After a press on a track, drags and holds that stray off the tracks are ignored until the
  // release or a new press.
  if (r.dragBar != 0 && code != TSKEY_MOUSE_LEFT && cls != AT_VTRACK && cls != AT_HTRACK) {
    r.redraw = false;
    return;
  }
  if (code == TSKEY_MOUSE_LEFT) r.dragBar = 0;
  if (cls >= 0) {
    OnLine(r, code, cls);
  } else if (cls >= AT_RIGHT) {
    Arrow(r, cls);
  } else if (cls == AT_VTRACK) {
    VerticalTrack(r, code, r.p->iVClickPos);
  } else if (cls == AT_HTRACK) {
    HorizontalTrack(r, code, r.p->iHClickPos);
  } else if (cls == AT_OUTSIDE) {
    Outside(r, code);
  } else {
    r.redraw = false;
    if (code == TSKEY_MOUSE_DRAG || (cls == AT_FIXED && code == TSKEY_MOUSE_HOLD)) return;
    if (OnlyWarns(cls, code) && !ResumeEdit(r)) Warn(r.h);
  }
}

void MouseUp(Run& r) {
  r.dragBar = 0;
  SLW* p = r.p;
  if (!Has(p, SLWM_POPUP)) {
    r.redraw = false;
    return;
  }
  KWPINPUT* inp = r.h->pinp;
  // Without mouse input the release counts as outside, which ends a pop-up with 0.
  const int cls = inp != nullptr ? Classify(r, inp->xMouse, inp->yMouse) : AT_OUTSIDE;
  if (cls < 0) {
    r.End(0);
    return;
  }
  p->lModeFlags |= SLWM_CURSORBAR;
  // Choose works on the current line, so the move comes first; passing false skips the wait for a
  // second press.
  MoveTo(r, cls);
  Choose(r, false);
}

}  // namespace SLW_NS
