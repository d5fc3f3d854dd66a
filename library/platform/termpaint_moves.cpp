// Moved blocks of rows. When the picture holds rows the terminal shows
// already, a few rows higher or lower (a list scrolled, in whatever field),
// the terminal can move them itself: a scroll region over the block, a
// scroll up or down, and the region reset. The rest of the paint then writes
// only what still differs. The block is found by whole-row hashes (rows that
// match exactly at one shift) and widened by rows that mostly match, so a
// moved scroll-bar thumb or cursor bar does not cut it short. Both ways are
// painted and the shorter is sent (the one without the move only when it
// could be the shorter): a move never costs bytes.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "termpaint.h"

namespace {

// A shown row holding cells of unknown content matches nothing.
constexpr uint64_t kUnknownRow = ~uint64_t(0);

uint64_t Mix(uint64_t h, uint32_t v) { return (h ^ v) * 0x100000001B3ull; }
constexpr uint64_t kHashStart = 0xCBF29CE484222325ull;

}  // namespace

uint64_t TermPainter::WantRowHash(int row) const {
  uint64_t h = kHashStart;
  for (int c = 0; c < cols_; ++c) h = Mix(h, WantAt(row, c));
  return h == kUnknownRow ? h - 1 : h;
}

uint64_t TermPainter::ShownRowHash(int row) const {
  uint64_t h = kHashStart;
  for (int c = 0; c < cols_; ++c) {
    const uint32_t v = ShownAt(row, c);
    if (v == kUnknown) return kUnknownRow;
    h = Mix(h, v);
  }
  return h == kUnknownRow ? h - 1 : h;
}

// The best run of consecutive rows r whose wanted content the terminal shows
// at row r + shift. Its score is the number of its rows that differ where
// they are, which the move would save writing.
int TermPainter::RunAtShift(int shift, const std::vector<uint64_t>& wantHash,
                            const std::vector<uint64_t>& shownHash, int* pFirst, int* pLast) const {
  int best = 0;
  int score = 0;
  int first = 0;
  const int from = std::max(0, -shift);
  const int to = std::min(rows_, rows_ - shift);
  for (int r = from; r < to; ++r) {
    if (wantHash[r] != shownHash[r + shift]) {
      score = 0;
      continue;
    }
    if (score == 0) first = r;
    if (wantHash[r] != shownHash[r]) ++score;
    if (score > best) {
      best = score;
      *pFirst = first;
      *pLast = r;
    }
  }
  return best;
}

// Three quarters of the row's cells are where the shifted row has them, and
// more than stay in place.
bool TermPainter::RowsAlike(int row, int shownRow) const {
  int shifted = 0;
  int staying = 0;
  for (int c = 0; c < cols_; ++c) {
    const uint32_t want = WantAt(row, c);
    if (ShownAt(shownRow, c) == want) ++shifted;
    if (ShownAt(row, c) == want) ++staying;
  }
  return shifted * 4 >= cols_ * 3 && shifted > staying;
}

// Widens the block by the rows next to it that mostly match at its shift.
void TermPainter::Extend(Move* m) const {
  const int k = std::abs(m->shift);
  for (bool grown = true; grown;) {
    grown = false;
    if (m->shift > 0) {
      // Rows top..bottom-k take rows top+k..bottom.
      if (m->bottom + 1 < rows_ && RowsAlike(m->bottom + 1 - k, m->bottom + 1)) {
        ++m->bottom;
        grown = true;
      }
      if (m->top > 0 && RowsAlike(m->top - 1, m->top - 1 + k)) {
        --m->top;
        grown = true;
      }
    } else {
      // Rows top+k..bottom take rows top..bottom-k.
      if (m->bottom + 1 < rows_ && RowsAlike(m->bottom + 1, m->bottom + 1 - k)) {
        ++m->bottom;
        grown = true;
      }
      if (m->top > 0 && RowsAlike(m->top - 1 + k, m->top - 1)) {
        --m->top;
        grown = true;
      }
    }
  }
}

bool TermPainter::FindMove(Move* pMove, std::vector<uint64_t>* pWantHash) const {
  pWantHash->clear();
  // A scroll moves whole rows of the terminal: the picture must span them.
  if (!FillsTerminalWidth() || rows_ < 2) return false;
  std::vector<uint64_t>& wantHash = *pWantHash;
  wantHash.resize(static_cast<size_t>(rows_));
  std::vector<uint64_t> shownHashNow;
  if (shownRowHash_.size() != size_t(rows_)) {
    shownHashNow.resize(size_t(rows_));
    for (int r = 0; r < rows_; ++r) shownHashNow[r] = ShownRowHash(r);
  }
  const std::vector<uint64_t>& shownHash = shownHashNow.empty() ? shownRowHash_ : shownHashNow;
  bool changed = false;
  for (int r = 0; r < rows_; ++r) {
    wantHash[r] = WantRowHash(r);
    changed = changed || wantHash[r] != shownHash[r];
  }
  if (!changed) return false;
  int bestScore = 0;
  for (int d = 1; d < rows_; ++d) {
    for (int shift : {d, -d}) {
      int first = 0, last = 0;
      const int score = RunAtShift(shift, wantHash, shownHash, &first, &last);
      if (score <= bestScore) continue;
      bestScore = score;
      *pMove = shift > 0 ? Move{first, last + shift, shift} : Move{first + shift, last, shift};
    }
  }
  if (bestScore == 0) return false;
  Extend(pMove);
  return pMove->bottom > pMove->top;
}

void TermPainter::ApplyMove(std::string& out, const Move& m) {
  const int k = std::abs(m.shift);
  const int firstNew = m.shift > 0 ? m.bottom - k + 1 : m.top;
  // The rows the scroll brings in are blanks in the current colour: make
  // it the colour most of their blanks want.
  std::array<int, 256> count{};
  for (int r = firstNew; r < firstNew + k; ++r)
    for (int c = 0; c < cols_; ++c)
      if ((WantAt(r, c) & 0xFF) == ' ') ++count[(WantAt(r, c) >> 8) & 0xFF];
  const auto most = std::max_element(count.begin(), count.end());
  if (*most > 0) SetColour(out, uint8_t(most - count.begin()));
  else if (sgr_ < 0) SetColour(out, uint8_t(WantAt(firstNew, 0) >> 8));

  out += "\x1b[" + std::to_string(m.top + 1) + ';' + std::to_string(m.bottom + 1) + 'r';
  out += "\x1b[";
  if (k > 1) out += std::to_string(k);
  out += m.shift > 0 ? 'S' : 'T';
  out += "\x1b[r";  // setting and resetting the region both home the cursor
  curRow_ = curCol_ = 0;

  const size_t w = size_t(cols_);
  auto row = [&](int r) { return shown_.begin() + long(size_t(r) * w); };
  if (m.shift > 0) {
    for (int r = m.top; r + k <= m.bottom; ++r) std::copy_n(row(r + k), w, row(r));
  } else {
    for (int r = m.bottom; r - k >= m.top; --r) std::copy_n(row(r - k), w, row(r));
  }
  const uint32_t blank = uint32_t(' ' | (sgr_ << 8));
  for (int r = firstNew; r < firstNew + k; ++r) std::fill_n(row(r), w, blank);
}

void TermPainter::PaintMovedOrNot(std::string& out) {
  Move m;
  std::vector<uint64_t> wantHash;
  const bool fMove = FindMove(&m, &wantHash);
  PaintMoveOrCells(out, fMove ? &m : nullptr);
  // Every cell is now shown as wanted: the next paint's shown rows.
  shownRowHash_ = std::move(wantHash);
}

void TermPainter::PaintMoveOrCells(std::string& out, const Move* pm) {
  if (pm == nullptr) {
    PaintCells(out);
    return;
  }
  const Move& m = *pm;
  Snapshot before = Save();
  std::string moved;
  ApplyMove(moved, m);
  PaintCells(moved);
  // The paint without the move is made only when it could be the shorter:
  // a list scrolled by a line saves whole rows of glyphs.
  if (moved.size() < LeastPlainBytes(before.shown, moved.size() + 1)) {
    out += moved;
    return;
  }
  Snapshot afterMove = Save();
  Restore(std::move(before));
  std::string plain;
  PaintCells(plain);
  if (moved.size() < plain.size()) {
    Restore(std::move(afterMove));
    out += moved;
  } else {
    out += plain;
  }
}
