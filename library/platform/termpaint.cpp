#include "termpaint.h"

#include <algorithm>

#include "cp437.h"
#include "platform.h"
#include "termsgr.h"

namespace {

constexpr uint16_t kBlankCell = 0x0720;

int Digits(int n) {
  int d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

}  // namespace

TermPainter::TermPainter(int rows, int cols)
    : rows_(rows),
      cols_(cols),
      termRows_(rows),
      termCols_(cols),
      glyphs_(&termcharset::Glyphs(termcharset::Charset::Utf8)),
      want_(size_t(rows) * cols, kBlankCell),
      shown_(size_t(rows) * cols, kUnknown) {}

void TermPainter::SetCharset(termcharset::Charset charset) {
  glyphs_ = &termcharset::Glyphs(charset);
  narrow_ = charset != termcharset::Charset::Utf8;
  Invalidate();
}

void TermPainter::SetTerminalSize(int rows, int cols) {
  if (rows == termRows_ && cols == termCols_) return;
  termRows_ = rows;
  termCols_ = cols;
  Invalidate();
}

void TermPainter::Resize(int rows, int cols) {
  if (rows == rows_ && cols == cols_) return;
  std::vector<uint16_t> want(size_t(rows) * cols, kBlankCell);
  for (int r = 0; r < std::min(rows, rows_); ++r)
    std::copy_n(want_.begin() + long(r) * cols_, std::min(cols, cols_), want.begin() + long(r) * cols);
  want_ = std::move(want);
  shown_.assign(size_t(rows) * cols, kUnknown);
  rows_ = rows;
  cols_ = cols;
  Invalidate();
}

void TermPainter::Write(int row, int col, const uint16_t* cells, int count) {
  if (row < 0 || col < 0 || count <= 0 || cells == nullptr) return;
  long pos = long(row) * cols_ + col;
  long end = std::min(long(want_.size()), pos + count);
  for (long i = pos; i < end; ++i) want_[i] = cells[i - pos];
}

void TermPainter::SetCursor(int row, int col) {
  wantRow_ = row;
  wantCol_ = col;
}

void TermPainter::SetCursorShape(int decscusr, bool hidden) {
  wantShape_ = decscusr;
  wantHidden_ = hidden;
}

void TermPainter::Invalidate() {
  std::fill(shown_.begin(), shown_.end(), kUnknown);
  shownRowHash_.clear();
  cleared_ = false;
  noticeShown_ = false;
  sgr_ = -1;
  curRow_ = curCol_ = -1;
  graphicSet_ = -1;
  shownShape_ = -1;
  shownHidden_ = -1;
}

std::string TermPainter::Notice() const {
  return std::string(PlatformProgramName()) + " needs a terminal of at least " + std::to_string(kLeastCols) + " x " +
         std::to_string(kLeastRows) + " (this one is " + std::to_string(termCols_) + " x " +
         std::to_string(termRows_) + ")";
}

// The notice is word-wrapped to the terminal's width so that even a very
// narrow terminal shows the size it needs.
void TermPainter::PaintNotice(std::string& out) {
  if (noticeShown_ && noticeRows_ == termRows_ && noticeCols_ == termCols_) return;
  Invalidate();
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  if (narrow_) {
    out += termcharset::SelectSet(termcharset::Set::Ascii);
    graphicSet_ = int(termcharset::Set::Ascii);
  }
  std::string text = Notice();
  int width = std::max(1, termCols_ - 1);
  int row = 0;
  size_t i = 0;
  while (i < text.size() && row < std::max(1, termRows_)) {
    size_t len = std::min(text.size() - i, size_t(width));
    if (i + len < text.size()) {
      size_t space = text.rfind(' ', i + len);
      if (space != std::string::npos && space > i) len = space - i;
    }
    out += "\x1b[" + std::to_string(row + 1) + "H";
    out.append(text, i, len);
    i += len;
    while (i < text.size() && text[i] == ' ') ++i;
    ++row;
  }
  noticeShown_ = true;
  noticeRows_ = termRows_;
  noticeCols_ = termCols_;
}

void TermPainter::MoveTo(std::string& out, int row, int col) {
  if (row == curRow_ && col == curCol_) return;
  if (row == curRow_ && curCol_ >= 0 && col > curCol_) {
    int n = col - curCol_;
    out += "\x1b[";
    if (n > 1) out += std::to_string(n);
    out += 'C';
  } else if (col == 0) {
    out += "\x1b[";
    if (row > 0) out += std::to_string(row + 1);
    out += 'H';
  } else {
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
  }
  curRow_ = row;
  curCol_ = col;
}

void TermPainter::PutCell(std::string& out, int row, int col) {
  size_t i = size_t(row) * cols_ + col;
  uint16_t cell = want_[i];
  uint8_t attr = uint8_t(cell >> 8);
  if (attr != sgr_) {
    termsgr::Append(out, sgr_, attr, trueColor_);
    sgr_ = attr;
  }
  const termcharset::Glyph& glyph = (*glyphs_)[cell & 0xFF];
  if (glyph.set != termcharset::Set::Any && int(glyph.set) != graphicSet_) {
    out += termcharset::SelectSet(glyph.set);
    graphicSet_ = int(glyph.set);
  }
  out.append(glyph.bytes, glyph.len);
  shown_[i] = cell;
  // After the last column the terminal's cursor waits to wrap: its column
  // is no longer certain, so the next run places it afresh.
  if (col + 1 >= termCols_) {
    curRow_ = curCol_ = -1;
  } else {
    curCol_ = col + 1;
  }
}

// Only writing its glyph shows a changed cell that is not a blank; a run of
// blanks may be erased instead. The count stops once it reaches cbEnough:
// the caller only asks whether a paint can be that short.
size_t TermPainter::LeastPlainBytes(const std::vector<uint32_t>& shown, size_t cbEnough) const {
  size_t cb = 0;
  for (size_t i = 0; i < want_.size() && cb < cbEnough; ++i) {
    const uint8_t ch = uint8_t(want_[i] & 0xFF);
    if (shown[i] != want_[i] && ch != ' ') cb += size_t(GlyphBytes(ch));
  }
  return cb;
}

int TermPainter::RewriteCost(int row, int from, int to) const {
  int cost = 0;
  for (int c = from; c < to; ++c) {
    uint16_t cell = want_[size_t(row) * cols_ + c];
    if (int(cell >> 8) != sgr_) return 1 << 20;
    cost += GlyphBytes(uint8_t(cell & 0xFF));
  }
  return cost;
}

void TermPainter::SetColour(std::string& out, uint8_t attr) {
  if (attr == sgr_) return;
  termsgr::Append(out, sgr_, attr, trueColor_);
  sgr_ = attr;
}

// A run of equal blanks is erased (ECH, or EL at the end of the row) when
// the blanks to send cost more than the erase and the cursor move that may
// follow it. The run may take in blanks the terminal shows already.
int TermPainter::ErasableRun(int row, int col, int* pEnd) const {
  *pEnd = col + 1;
  const uint16_t cell = uint16_t(WantAt(row, col));
  if ((cell & 0xFF) != ' ') return 0;
  int end = col;
  int changed = 0;
  while (end < cols_ && WantAt(row, end) == cell) {
    if (Changed(row, end)) ++changed;
    ++end;
  }
  *pEnd = end;
  const int count = end - col;
  const bool toRowEnd = end == cols_ && FillsTerminalWidth();
  const int eraseCost = toRowEnd ? 3 : 3 + (count > 1 ? Digits(count) : 0) + 4;
  return changed > eraseCost ? count : 0;
}

void TermPainter::Erase(std::string& out, int row, int col, int count) {
  const uint16_t cell = uint16_t(WantAt(row, col));
  SetColour(out, uint8_t(cell >> 8));
  if (col + count == cols_ && FillsTerminalWidth()) {
    out += "\x1b[K";
  } else {
    out += "\x1b[";
    if (count > 1) out += std::to_string(count);
    out += 'X';
  }
  std::fill_n(shown_.begin() + long(size_t(row) * cols_ + col), count, cell);
}

// Writes the changed cells from col on, with the unchanged gaps that are
// cheaper to rewrite than to move over; returns where it stopped.
int TermPainter::PaintStretch(std::string& out, int row, int col) {
  MoveTo(out, row, col);
  int plainUntil = col;  // a shorter tail of a run not worth erasing is not either
  while (col < cols_) {
    if (col >= plainUntil) {
      const int n = ErasableRun(row, col, &plainUntil);
      if (n > 0) {
        Erase(out, row, col, n);
        return col + n;  // the cursor stays where the erase began
      }
    }
    if (Changed(row, col)) {
      PutCell(out, row, col);
      ++col;
      continue;
    }
    int next = col;
    while (next < cols_ && !Changed(row, next)) ++next;
    if (next >= cols_) return next;
    const int gap = next - col;
    const int moveCost = gap > 1 ? 3 + Digits(gap) : 3;
    if (RewriteCost(row, col, next) > moveCost) return next;
    for (; col < next; ++col) PutCell(out, row, col);
  }
  return col;
}

void TermPainter::PaintRow(std::string& out, int row) {
  int col = 0;
  while (col < cols_) {
    if (Changed(row, col)) {
      col = PaintStretch(out, row, col);
    } else {
      ++col;
    }
  }
}

void TermPainter::PaintCells(std::string& out) {
  for (int row = 0; row < rows_; ++row) PaintRow(out, row);
}

void TermPainter::PaintCursor(std::string& out) {
  bool hidden = wantHidden_ || wantRow_ < 0 || wantRow_ >= rows_ || wantCol_ < 0 ||
                wantCol_ >= cols_;
  if (!hidden) {
    MoveTo(out, wantRow_, wantCol_);
    if (shownShape_ != wantShape_) {
      out += "\x1b[" + std::to_string(wantShape_) + " q";
      shownShape_ = wantShape_;
    }
  }
  if (shownHidden_ != int(hidden)) {
    out += hidden ? "\x1b[?25l" : "\x1b[?25h";
    shownHidden_ = int(hidden);
  }
}

// A terminal of the picture's size is cleared in the colour most of the
// picture's blanks have, so that they need not be sent.
void TermPainter::ClearScreen(std::string& out) {
  out += "\x1b[0m";
  sgr_ = -1;
  uint32_t blank = kUnknown;
  if (FillsTerminal()) {
    std::vector<int> count(256, 0);
    for (uint16_t cell : want_)
      if ((cell & 0xFF) == ' ') ++count[cell >> 8];
    const int attr = int(std::max_element(count.begin(), count.end()) - count.begin());
    if (count[attr] > 0) {
      SetColour(out, uint8_t(attr));
      blank = uint32_t(' ' | (attr << 8));
    }
  }
  out += "\x1b[H\x1b[2J";
  std::fill(shown_.begin(), shown_.end(), blank);
  shownRowHash_.clear();
  curRow_ = curCol_ = 0;
  cleared_ = true;
  noticeShown_ = false;
}

void TermPainter::Paint(std::string& out) {
  if (!Fits()) {
    PaintNotice(out);
    return;
  }
  if (!cleared_) {
    ClearScreen(out);
    PaintCells(out);
  } else {
    PaintMovedOrNot(out);
  }
  PaintCursor(out);
}
