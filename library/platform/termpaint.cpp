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

int GlyphBytes(uint8_t ch) {
  char16_t cp = cp437::kToUnicode[ch];
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

}  // namespace

TermPainter::TermPainter(int rows, int cols)
    : rows_(rows),
      cols_(cols),
      termRows_(rows),
      termCols_(cols),
      want_(size_t(rows) * cols, kBlankCell),
      shown_(size_t(rows) * cols, kUnknown) {}

void TermPainter::SetTerminalSize(int rows, int cols) {
  if (rows == termRows_ && cols == termCols_) return;
  termRows_ = rows;
  termCols_ = cols;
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
  cleared_ = false;
  noticeShown_ = false;
  sgr_ = -1;
  curRow_ = curCol_ = -1;
  shownShape_ = -1;
  shownHidden_ = -1;
}

std::string TermPainter::Notice() const {
  return std::string(PlatformProgramName()) + " needs a terminal of at least " + std::to_string(cols_) + " x " +
         std::to_string(rows_) + " (this one is " + std::to_string(termCols_) + " x " +
         std::to_string(termRows_) + ")";
}

// The notice is word-wrapped to the terminal's width so that even a very
// narrow terminal shows the size it needs.
void TermPainter::PaintNotice(std::string& out) {
  if (noticeShown_ && noticeRows_ == termRows_ && noticeCols_ == termCols_) return;
  Invalidate();
  out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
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
  cp437::AppendByte(out, uint8_t(cell & 0xFF));
  shown_[i] = cell;
  // After the last column the terminal's cursor waits to wrap: its column
  // is no longer certain, so the next run places it afresh.
  if (col + 1 >= termCols_) {
    curRow_ = curCol_ = -1;
  } else {
    curCol_ = col + 1;
  }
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

void TermPainter::PaintRow(std::string& out, int row) {
  int col = 0;
  while (col < cols_) {
    if (!Changed(row, col)) {
      ++col;
      continue;
    }
    MoveTo(out, row, col);
    PutCell(out, row, col);
    ++col;
    // Carry on through changed cells, and through short unchanged gaps that
    // cost less to rewrite than a cursor move over them.
    while (col < cols_) {
      if (Changed(row, col)) {
        PutCell(out, row, col);
        ++col;
        continue;
      }
      int next = col;
      while (next < cols_ && !Changed(row, next)) ++next;
      if (next >= cols_) break;
      int gap = next - col;
      int moveCost = gap > 1 ? 3 + Digits(gap) : 3;
      if (RewriteCost(row, col, next) > moveCost) break;
      for (; col < next; ++col) PutCell(out, row, col);
    }
  }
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

void TermPainter::Paint(std::string& out) {
  if (!Fits()) {
    PaintNotice(out);
    return;
  }
  if (!cleared_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    sgr_ = -1;
    curRow_ = curCol_ = 0;
    cleared_ = true;
    noticeShown_ = false;
  }
  for (int row = 0; row < rows_; ++row) PaintRow(out, row);
  PaintCursor(out);
}
