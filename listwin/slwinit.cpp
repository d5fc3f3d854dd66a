// Preparing a list window record and releasing it: the working copy of the
// list field, the normalised mode flags, the scroll bars' places and the
// per-line tables (lengths, flags, hot keys).
#include <algorithm>
#include <cstring>

#include "slwimpl.h"

namespace SLW_NS {

char* LineText(const SLW* p, int d) {
  if (p->ppszLines != nullptr) return p->ppszLines[d];
  return p->pfi->pchText + size_t(d) * p->pfi->cbLine;
}

namespace {

// The mode flags mean something only in combination; later steps depend on
// earlier ones, so the order matters.
uint32_t NormaliseModes(uint32_t m) {
  if (m & SLWM_TEXTCURSOR) {
    m &= ~(SLWM_CURSORBAR | SLWM_MARKING | SLWM_HOTKEYS | SLWM_SINGLEMARK);
    m |= SLWM_CURSOR | SLWM_CALLEACH;
  }
  if (m & SLWM_SINGLEMARK) m |= SLWM_MARKING;
  if (m & SLWM_MARKING) m &= ~SLWM_CURSOR;
  if (!(m & (SLWM_CURSOR | SLWM_MARKING))) m &= ~(SLWM_CURSORBAR | SLWM_CENTRED | SLWM_HOTKEYS);
  if (!(m & SLWM_CURSOR)) m &= ~(SLWM_POPUP | SLWM_ITEMS);
  if (!(m & SLWM_ITEMS)) m &= ~(SLWM_ITEMSTAR | SLWM_ITEMFIXED | SLWM_ITEMLINE);
  if (!(m & SLWM_MARKING)) m &= ~(SLWM_ESCUNDO | SLWM_BSLASHUNDO | SLWM_F2ALL | SLWM_MARKCOLOUR);
  return m;
}

// The marks: szUnmark is made exactly as long as szMark so that either can
// be written over the start of a line.
bool PrepareMarks(SLW* p) {
  const size_t cch = strnlen(p->szMark, sizeof p->szMark);
  if (cch > 7) return false;
  p->cchMark = int16_t(cch);
  size_t cchUnmark = strnlen(p->szUnmark, sizeof p->szUnmark);
  while (cchUnmark < cch) p->szUnmark[cchUnmark++] = ' ';
  p->szUnmark[cch] = '\0';
  return true;
}

void PlaceHorzBar(SLW* p) {
  const FI* fi = p->pfi;
  p->fHorzBar = 0;
  p->aiArrowCol[SLWA_LEFT] = p->aiArrowCol[SLWA_RIGHT] = -1;
  p->aiArrowRow[SLWA_LEFT] = p->aiArrowRow[SLWA_RIGHT] = -1;
  // Without lines there is nothing to scroll: no bar, though the mode stays.
  if (!Has(p, SLWM_HORZBAR) || p->cLines <= 0) return;
  const int w = int(fi->cx) - (Has(p, SLWM_VERTBAR) ? 1 : 0) - p->cFixedCols;
  if (w < 2) {
    p->lModeFlags &= ~SLWM_HORZBAR;
    return;
  }
  const int row = int(fi->y) + int(fi->cy) - 1;
  const int col = int(fi->x) + p->cFixedCols;
  p->aiArrowCol[SLWA_LEFT] = int16_t(col);
  p->aiArrowCol[SLWA_RIGHT] = int16_t(col + w - 1);
  p->aiArrowRow[SLWA_LEFT] = p->aiArrowRow[SLWA_RIGHT] = int16_t(row);
  p->fHorzBar = 1;
}

void PlaceVertBar(SLW* p) {
  const FI* fi = p->pfi;
  p->fVertBar = 0;
  p->aiArrowCol[SLWA_UP] = p->aiArrowCol[SLWA_DOWN] = -1;
  p->aiArrowRow[SLWA_UP] = p->aiArrowRow[SLWA_DOWN] = -1;
  if (!Has(p, SLWM_VERTBAR) || p->cLines <= 0) return;
  const int hgt = int(fi->cy) - (Has(p, SLWM_HORZBAR) ? 1 : 0) - p->cFixedLines;
  if (hgt < 2) {
    p->lModeFlags &= ~SLWM_VERTBAR;
    return;
  }
  const int col = int(fi->x) + int(fi->cx) - 1;
  const int row = int(fi->y) + p->cFixedLines;
  p->aiArrowCol[SLWA_UP] = p->aiArrowCol[SLWA_DOWN] = int16_t(col);
  p->aiArrowRow[SLWA_UP] = int16_t(row);
  p->aiArrowRow[SLWA_DOWN] = int16_t(row + hgt - 1);
  p->fVertBar = 1;
}

bool AllocateTables(SLW* p) {
  if (p->cLines <= 0) return true;
  const size_t n = size_t(p->cLines);
  p->pbLineLen = static_cast<uint8_t*>(KWPACA(n, 1));
  if (p->pbLineLen == nullptr) return false;
  if (Has(p, SLWM_HOTKEYS | SLWM_TEXTCURSOR)) {
    p->piHotKey = static_cast<uint16_t*>(KWPACA(n, sizeof(uint16_t)));
    if (p->piHotKey == nullptr) return false;
    p->pbHotKeyPos = static_cast<uint8_t*>(KWPACA(n, 1));
    if (p->pbHotKeyPos == nullptr) return false;
  }
  p->pbLineFlags = static_cast<uint8_t*>(KWPACA(n, 1));
  return p->pbLineFlags != nullptr;
}

// Lines of the field's own buffer all have the occurrence length, less the
// NUL that ends each one and less the column the vertical bar covers.
int LineLength(const SLW* p, const char* line) {
  if (p->ppszLines != nullptr) return int(strnlen(line, 255));
  int n = int(p->pfi->cbLine) - ((p->pfi->fs & FS_NONUL) ? 0 : 1) - int(p->fVertBar);
  if (n < 0) n = 0;
  return n > 255 ? 255 : n;
}

bool AllSame(const char* line, int n) {
  for (int i = 1; i < n; ++i) {
    if (line[i] != line[0]) return false;
  }
  return true;
}

void FindHotKey(KWPS* h, SLW* p, int d, const char* line, int n) {
  p->pbHotKeyPos[d] = 255;
  if (d < p->cFixedLines) return;
  for (int i = 0; i < n; ++i) {
    const uint8_t ch = uint8_t(line[i]);
    if (KWPUTST(h, ch) != 0) {
      p->pbHotKeyPos[d] = uint8_t(i);
      p->piHotKey[d] = uint16_t(ch << 8);
      return;
    }
  }
}

void ExamineLine(KWPS* h, SLW* p, int d, const char* line) {
  const int n = LineLength(p, line);
  if (n > p->cchWidest) p->cchWidest = int16_t(n);
  p->pbLineLen[d] = uint8_t(n);
  if (Has(p, SLWM_SEPARATORS) && AllSame(line, n)) p->pbLineFlags[d] |= SLWL_SEPARATOR;
  if (Has(p, SLWM_TEXTCURSOR)) {
    p->piHotKey[d] = uint16_t(n + 1);
    return;
  }
  if (n >= p->cchMark && std::memcmp(line, p->szMark, size_t(p->cchMark)) == 0) {
    p->pbLineFlags[d] |= SLWL_STARTMARKED | SLWL_MARKED;
  }
  if (Has(p, SLWM_HOTKEYS)) FindHotKey(h, p, d, line, n);
}

void ExamineLines(KWPS* h, SLW* p) {
  int d = 0;
  for (; d < p->cLines; ++d) {
    const char* line = LineText(p, d);
    if (line == nullptr) break;
    ExamineLine(h, p, d, line);
  }
  p->cLinesPresent = int16_t(d);
}

// The field gives the window its place and colours. Lines handed over as an
// array need a field of one occurrence of one byte; lines of the field's
// own buffer need that buffer. Negative fixed counts would index before the
// first line, so such a record cannot be run either.
bool FieldServes(const SLW* p) {
  const FI* fi = p->pfi;
  if (fi->usLevel == 0 || p->cFixedLines < 0 || p->cFixedCols < 0) return false;
  if (p->ppszLines != nullptr) return fi->cLines == 1 && fi->cbLine == 1;
  return fi->cLines == 0 || fi->pchText != nullptr;
}

}  // namespace

int16_t Init(KWPS* h, SLW* p) {
  // A record set up before and not cleared must not hand stale tables to
  // the release after a failure.
  p->pfi = nullptr;
  p->pbLineLen = p->pbLineFlags = p->pbHotKeyPos = nullptr;
  p->piHotKey = nullptr;
  p->cLinesPresent = 0;
  p->cchWidest = 0;
  p->cchMark = 0;
  p->pfi = static_cast<FI*>(KWPACA(1, sizeof(FI)));
  if (p->pfi == nullptr) return SLWERR_MEMORY;
  if (p->pfcb == nullptr) return SLWERR_FIELD;
  KWPANIMP(h, p->pfi, p->pfcb);
  if (!FieldServes(p)) return SLWERR_FIELD;
  if (p->ppszLines == nullptr) p->cLines = int16_t(p->pfi->cLines);
  if (!Has(p, SLWM_TEXTCURSOR) && !PrepareMarks(p)) return SLWERR_MARK;
  p->lModeFlags = NormaliseModes(p->lModeFlags);
  PlaceHorzBar(p);
  PlaceVertBar(p);
  if (!AllocateTables(p)) return SLWERR_MEMORY;
  ExamineLines(h, p);
  p->iCurLine = 0;
  p->iLeftCol = 0;
  p->iItem = -1;
  return 0;
}

// The window keeps its current line where it can: the top line stays
// unless the rows now reach past the last line, and the current line stays
// in view. A list without a current line keeps its top line.
void KeepLineInView(SLW* p) {
  const int rows = std::max(ScrollRows(p), 1);
  const int lines = std::max<int>(p->cLinesPresent, 0);
  if (!Moving(p)) {
    p->iCurLine = int16_t(std::clamp<int>(p->iCurLine, 0, std::max(lines - rows, 0)));
    p->iCurRow = 0;
    return;
  }
  p->iCurLine = int16_t(std::clamp<int>(p->iCurLine, 0, std::max(lines - 1, 0)));
  int top = p->iCurLine - (p->iCurRow - p->cFixedLines);
  top = std::min(top, std::max(lines - rows, int(p->cFixedLines)));
  top = std::max(top, p->iCurLine - rows + 1);
  top = std::clamp(top, int(p->cFixedLines), std::max<int>(p->iCurLine, p->cFixedLines));
  p->iCurRow = int16_t(p->iCurLine - top + p->cFixedLines);
}

int16_t Refit(KWPS* h, SLW* p) {
  if (p->pfi == nullptr || p->pfcb == nullptr) return SLWERR_FIELD;
  FI* fi = p->pfi;
  // The working copy keeps its save slot, which the field's level points at
  // while it is shown.
  const uint16_t usLevel = fi->usLevel;
  const uint16_t usOption = fi->usOption;
  KWPANIMP(h, fi, p->pfcb);
  fi->usLevel = usLevel;
  fi->usOption = usOption;
  PlaceHorzBar(p);
  PlaceVertBar(p);
  KeepLineInView(p);
  // A window shown over what lay under it is shown again over the new
  // picture, and takes what lies under it now.
  if (usLevel & 0x80) {
    fi->usOption = uint16_t(((fi->fs & FS_BOX) ? 1 : 0) | FOVER);
    const uint16_t fsPaint = h->fsPaint;
    h->fsPaint = uint16_t(fsPaint & ~PAINT_FIELD);
    const uint16_t rc = KWPAFID(h, fi);
    h->fsPaint = fsPaint;
    fi->usOption = usOption;
    if (rc != 0) return SLWERR_DISPLAY;
  }
  EmptyRows(p);
  Redraw(h, p);
  return 0;
}

// The pointers are cleared so that a second release, or a release after a
// set-up that failed early, frees nothing twice.
int16_t Free(SLW* p) {
  KWPFREE(p->pfi);
  KWPFREE(p->pbLineLen);
  KWPFREE(p->pbLineFlags);
  KWPFREE(p->piHotKey);
  KWPFREE(p->pbHotKeyPos);
  p->pfi = nullptr;
  p->pbLineLen = p->pbLineFlags = p->pbHotKeyPos = nullptr;
  p->piHotKey = nullptr;
  return 0;
}

}  // namespace SLW_NS

SLW_API int16_t SLW_ENTRY_INIT(KWPS* hKWP, SLW* pslw) { return SLW_NS::Init(hKWP, pslw); }

SLW_API int16_t SLW_ENTRY_REFIT(KWPS* hKWP, SLW* pslw) { return SLW_NS::Refit(hKWP, pslw); }

SLW_API int16_t SLW_ENTRY_FREE(KWPS*, SLW* pslw) { return SLW_NS::Free(pslw); }
