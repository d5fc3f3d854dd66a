// Item mode: each line is divided into items; the current item is brought
// into view, picked with the mouse and edited in place by the caller's
// edit functions. Choosing the current line ends with its number, marks it
// or starts an item edit, by mode.
#include <algorithm>
#include <cstring>

#include "slwrun.h"

namespace SLW_NS {

namespace {

// Item k's characters [start, end) in the line; width 255 runs to the end
// of the current line, and the last column of a width separates it from
// the next item.
bool ItemBounds(const SLW* p, int k, int* start, int* end) {
  if (k < 0 || k >= p->cItems || p->piItemCol == nullptr || p->piItemWidth == nullptr) {
    return false;
  }
  *start = p->piItemCol[k];
  const int len = IsLine(p, p->iCurLine) ? p->pbLineLen[p->iCurLine] : 0;
  *end = p->piItemWidth[k] == 255 ? len : *start + p->piItemWidth[k] - 1;
  return true;
}

void StarInFixedLine(Run& r) {
  SLW* p = r.p;
  if (!Has(p, SLWM_ITEMSTAR) || p->cFixedLines <= 0 || !IsLine(p, 0)) return;
  if (p->piItemCol == nullptr || p->piItemWidth == nullptr) return;
  char* line = LineText(p, 0);
  for (int k = 0; k < p->cItems; ++k) {
    const int col = p->piItemCol[k] + p->piItemWidth[k] - 1;
    if (p->piItemWidth[k] != 255 && col >= 0 && col < p->pbLineLen[0]) {
      line[col] = k == p->iItem ? '*' : ' ';
    }
  }
  DrawRow(r.h, p, 0, 0);
}

int VisibleWidth(const SLW* p) { return int(p->pfi->cx) - int(p->fVertBar); }

// A recomputed line length can change the widest line.
void Remeasure(SLW* p, int d) {
  if (p->ppszLines != nullptr) p->pbLineLen[d] = uint8_t(strnlen(LineText(p, d), 255));
  p->cchWidest = 0;
  for (int i = 0; i < p->cLinesPresent; ++i) {
    p->cchWidest = std::max<int16_t>(p->cchWidest, p->pbLineLen[i]);
  }
}

// The working copy an edit function gets: the item's cell, one row high,
// cut at the window's right edge, over a copy of the item's text.
bool MakeItemField(const SLW* p, FI* fi, int start, int end) {
  const FI* lf = p->pfi;
  std::memset(fi, 0, sizeof *fi);
  const int col = start - p->iLeftCol;
  const int width = std::max(0, std::min(end - start, VisibleWidth(p) - col));
  fi->x = uint16_t(lf->x + col);
  fi->y = uint16_t(lf->y + p->iCurRow);
  fi->cx = uint16_t(width);
  fi->cy = 1;
  fi->chFill = ' ';
  fi->usLevel = lf->usLevel;
  fi->iAttr = p->bCursorAttr;
  fi->cbLine = uint16_t(width + 1);
  fi->cLines = 1;
  fi->fs = uint16_t(FS_SHOW | FS_INPUT);
  fi->pchText = static_cast<char*>(KWPACA(size_t(width) + 1, 1));
  if (fi->pchText == nullptr) return false;
  const int len = p->pbLineLen[p->iCurLine];
  const int have = std::clamp(len - start, 0, width);
  std::memcpy(fi->pchText, LineText(p, p->iCurLine) + start, size_t(have));
  std::memset(fi->pchText + have, ' ', size_t(width - have));
  return true;
}

// While an edit runs with its own preprocessor, a press, drag or hold of
// the left button ends the edit as a left press; the list handles the
// event itself afterwards.
uint16_t EditPreprocessor(KWPS* h, uint16_t* pusFunc) {
  const uint16_t f = *pusFunc;
  if (f == TSKEY_MOUSE_LEFT || f == TSKEY_MOUSE_DRAG || f == TSKEY_MOUSE_HOLD) {
    h->keyPushed = TSKEY_MOUSE_LEFT;
    *pusFunc = TSKEY_MOUSE_LEFT;
  }
  return 0;
}

uint16_t CallEdit(Run& r, PFNSLWITEMEDIT pfn, FI* fi) {
  SLW* p = r.p;
  KWPINPUT* inp = r.h->pinp;
  if (inp != nullptr) inp->xMouse = inp->yMouse = -1;
  uint16_t rc;
  if (Has(p, SLWM_ITEMKPP)) {
    KWPINSKPP(r.h, EditPreprocessor);
    rc = pfn(uint16_t(p->iCurLine + 1), fi);
    KWPREMKPP(r.h);
  } else {
    // The edit has the mouse as the program had it; the list then reports
    // again what it reported before (the wheel too).
    const uint16_t fsRunning = inp != nullptr ? inp->fsMouse : 0;
    if (inp != nullptr) inp->fsMouse = r.fsMouse;
    rc = pfn(uint16_t(p->iCurLine + 1), fi);
    if (inp != nullptr) inp->fsMouse = fsRunning;
  }
  return rc;
}

// One edit of the current item; false when editing stops here.
bool EditOnce(Run& r, uint16_t* prc) {
  SLW* p = r.p;
  int start = 0, end = 0;
  if (!IsLine(p, p->iCurLine) || !ItemBounds(p, p->iItem, &start, &end)) return false;
  PFNSLWITEMEDIT pfn = p->papfnItemEdit != nullptr ? p->papfnItemEdit[p->iItem] : nullptr;
  if (pfn == nullptr) return false;
  ItemIntoView(r);
  if (r.redraw) Redraw(r.h, p);
  FI fi;
  if (!MakeItemField(p, &fi, start, end)) {
    Warn(r.h);
    return false;
  }
  *prc = CallEdit(r, pfn, &fi);
  KWPFREE(fi.pchText);
  if (p->pfnItemDone != nullptr) {
    const int16_t done = p->pfnItemDone(uint16_t(p->iCurLine + 1));
    if (done < 0) {
      r.End(done);
      return false;
    }
  }
  Remeasure(p, p->iCurLine);
  DrawRow(r.h, p, p->iCurRow, 0);
  KWPAPAINT(r.h, PAINT_FIELD);
  return true;
}

// Up or down for the next edit, over separators; false at the end.
bool NextLine(Run& r, bool up) {
  SLW* p = r.p;
  const int from = p->iCurLine;
  do {
    if ((up ? LineUp(r, false) : LineDown(r, false)) == Moved::None) break;
  } while (IsSeparator(p, p->iCurLine));
  if (IsSeparator(p, p->iCurLine)) MoveTo(r, from);
  if (p->iCurLine == from) return false;
  EmptyRows(p);
  Redraw(r.h, p);
  return true;
}

bool DoublePress(Run& r) {
  const uint32_t t = r.tEvent;
  const bool second = r.leftPress && t >= r.tLeftPress && t - r.tLeftPress < 150;
  if (!second) {
    r.leftPress = true;
    r.tLeftPress = t;
    return false;
  }
  r.leftPress = false;
  // The button's release would reach the edit as its first event; only a
  // release is dropped, so a key typed meanwhile is never lost.
  const KWPINPUT* inp = r.h->pinp;
  if (KWPACSTA(r.h) && inp != nullptr && inp->usMouse == (KEY_MOUSE_UP >> 8)) KWPACINP(r.h);
  return true;
}

}  // namespace

void ItemIntoView(Run& r) {
  SLW* p = r.p;
  StarInFixedLine(r);
  int start = 0, end = 0;
  if (!ItemBounds(p, p->iItem, &start, &end)) return;
  const int first = p->iLeftCol + p->cFixedCols;
  const int last = p->iLeftCol + VisibleWidth(p);
  if (start < first) {
    p->iLeftCol = int16_t(std::max(start - p->cFixedCols - 1, 0));
  } else if (end > last) {
    p->iLeftCol = int16_t(std::max(std::min(end - VisibleWidth(p), start - p->cFixedCols), 0));
  }
  r.redraw = true;
}

bool ItemAt(Run& r, int x) {
  SLW* p = r.p;
  const int pos = x - int(p->pfi->x) + p->iLeftCol;
  for (int k = 0; k < p->cItems; ++k) {
    int start = 0, end = 0;
    if (ItemBounds(p, k, &start, &end) && pos >= start && pos < end) {
      p->iItem = int16_t(k);
      return true;
    }
  }
  return false;
}

void ItemEdit(Run& r) {
  SLW* p = r.p;
  for (;;) {
    uint16_t rc = 0;
    r.h->keyPushed = 0;
    if (!EditOnce(r, &rc)) return;
    r.redraw = (rc & SLWIE_REDRAW) != 0;
    if (r.h->keyPushed != 0) {  // a mouse event ended the edit: the loop takes it
      r.editing = true;
      return;
    }
    const uint16_t next = rc & 0x7F;
    if (next == SLWIE_UP || next == SLWIE_DOWN) {
      if (!NextLine(r, next == SLWIE_UP)) return;
    } else if (next != SLWIE_AGAIN) {
      return;
    }
    if (!IsLine(p, p->iCurLine)) return;
  }
}

void Choose(Run& r, bool leftPress) {
  SLW* p = r.p;
  if (Has(p, SLWM_CURSOR) && !Has(p, SLWM_ITEMS)) {
    r.End(IsLine(p, p->iCurLine) && !IsSeparator(p, p->iCurLine) ? int16_t(p->iCurLine + 1) : 0);
  } else if (Has(p, SLWM_MARKING)) {
    if (Has(p, SLWM_BSLASHUNDO)) {
      ToggleMark(r, p->iCurLine);
      r.redraw = false;
    } else {
      r.End(0);
    }
  } else if (Has(p, SLWM_ITEMS)) {
    if (leftPress && !DoublePress(r)) return;
    ItemEdit(r);
  }
}

}  // namespace SLW_NS
