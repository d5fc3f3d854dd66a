// The terminal driver's picture: the cells the library wants shown and a
// shadow of what the terminal shows, and the bytes that bring the one to the
// other. It does no I/O, so the output of a paint can be checked byte by byte.
//
// A paint sends only the cells that differ from the shadow: one cursor move
// per run of changed cells (a short unchanged gap inside a row is rewritten
// when that is cheaper than a move), colours only when the attribute
// changes, every character as its code page 437 glyph in the terminal's
// character set (termcharset.h: UTF-8, or one byte per cell), and
// at the end the cursor's position, shape and visibility where they changed.
// A long run of blanks is erased in its colour instead of written. When a
// block of rows of the picture has moved up or down (a list scrolled), the
// terminal moves it itself (a scroll region and a scroll) if that costs
// fewer bytes, and only what still differs is written after it. Erasing and
// scrolling rely on the terminal filling with the current background
// colour, as xterm and its kin do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "termcharset.h"

class TermPainter {
 public:
  TermPainter(int rows = 25, int cols = 80);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  void SetTrueColor(bool on) { trueColor_ = on; }
  // The terminal's character set (UTF-8 until told).
  void SetCharset(termcharset::Charset charset);
  // The terminal's size. A change forgets what the terminal shows.
  void SetTerminalSize(int rows, int cols);
  // True when the terminal has room for the whole picture.
  bool Fits() const { return termRows_ >= rows_ && termCols_ >= cols_; }
  // The picture takes a new size: the cells it shares with the old one are
  // kept, the rest blank, and what the terminal shows is forgotten.
  void Resize(int rows, int cols);

  // The least window the panels are laid out for, which the notice names.
  static constexpr int kLeastRows = 24;
  static constexpr int kLeastCols = 80;

  // Cells into the picture; a write past the end of a row goes on in the
  // next row, and is cut at the end of the screen.
  void Write(int row, int col, const uint16_t* cells, int count);

  // The cursor: position, DECSCUSR shape number (1 blinking block,
  // 3 blinking underline) and visibility. A position outside the picture
  // hides the cursor.
  void SetCursor(int row, int col);
  void SetCursorShape(int decscusr, bool hidden);

  // The terminal's contents are unknown (set-up, resize, resume, redraw):
  // the next paint clears the screen and sends every cell.
  void Invalidate();

  // Appends the bytes of one paint to out and takes the shadow to match.
  // When the terminal is too small the picture is replaced by a notice
  // naming the size needed, and the next paint that fits sends everything.
  void Paint(std::string& out);

  // The notice shown in a terminal too small: it names the least size.
  std::string Notice() const;

 private:
  static constexpr uint32_t kUnknown = 0xFFFFFFFFu;

  // Rows top..bottom of the terminal move by shift rows: up when shift is
  // positive (the rows below come up), down when negative.
  struct Move {
    int top = 0;
    int bottom = -1;
    int shift = 0;
  };
  // What the terminal shows, so that two ways of painting can be tried.
  struct Snapshot {
    std::vector<uint32_t> shown;
    int sgr, curRow, curCol, graphicSet;
  };

  void PaintNotice(std::string& out);
  void ClearScreen(std::string& out);
  void PaintCells(std::string& out);
  void PaintRow(std::string& out, int row);
  int PaintStretch(std::string& out, int row, int col);
  // Blanks worth erasing from col on: their count, or 0; *pEnd is where
  // the run of equal cells from col ends.
  int ErasableRun(int row, int col, int* pEnd) const;
  void Erase(std::string& out, int row, int col, int count);
  void SetColour(std::string& out, uint8_t attr);

  // Moved blocks (termpaint_moves.cpp).
  void PaintMovedOrNot(std::string& out);
  // The move's paint or the plain one, whichever is shorter (cells only
  // without a move).
  void PaintMoveOrCells(std::string& out, const Move* pMove);
  // Also gives the wanted rows' hashes (none when no row can move).
  bool FindMove(Move* pMove, std::vector<uint64_t>* pWantHash) const;
  int RunAtShift(int shift, const std::vector<uint64_t>& wantHash,
                 const std::vector<uint64_t>& shownHash, int* pFirst, int* pLast) const;
  void Extend(Move* pMove) const;
  bool RowsAlike(int row, int shownRow) const;
  void ApplyMove(std::string& out, const Move& m);
  uint64_t WantRowHash(int row) const;
  uint64_t ShownRowHash(int row) const;
  Snapshot Save() const { return {shown_, sgr_, curRow_, curCol_, graphicSet_}; }
  void Restore(Snapshot&& s) {
    shown_ = std::move(s.shown);
    sgr_ = s.sgr;
    curRow_ = s.curRow;
    curCol_ = s.curCol;
    graphicSet_ = s.graphicSet;
  }

  void PaintCursor(std::string& out);
  void MoveTo(std::string& out, int row, int col);
  void PutCell(std::string& out, int row, int col);
  int GlyphBytes(uint8_t ch) const { return (*glyphs_)[ch].len; }
  // Bytes needed to rewrite cells [from, to) of a row with the current colours.
  int RewriteCost(int row, int from, int to) const;
  // The fewest bytes a paint without a move can send.
  size_t LeastPlainBytes(const std::vector<uint32_t>& shown, size_t cbEnough) const;
  bool Changed(int row, int col) const {
    size_t i = size_t(row) * cols_ + col;
    return shown_[i] != want_[i];
  }

  uint32_t WantAt(int row, int col) const { return want_[size_t(row) * cols_ + col]; }
  uint32_t ShownAt(int row, int col) const { return shown_[size_t(row) * cols_ + col]; }
  // Clearing the whole terminal in a colour, and moving whole rows of it,
  // touch nothing outside the picture only when it is as large, or as wide.
  bool FillsTerminal() const { return termRows_ == rows_ && termCols_ == cols_; }
  bool FillsTerminalWidth() const { return termCols_ == cols_; }

  int rows_;
  int cols_;
  int termRows_;
  int termCols_;
  bool trueColor_ = false;
  bool narrow_ = false;     // one byte a cell: glyphs may need the line-drawing set
  const termcharset::GlyphTable* glyphs_;
  int graphicSet_ = -1;     // the set (termcharset::Set) the terminal reads in, -1 unknown
  std::vector<uint16_t> want_;
  std::vector<uint32_t> shown_;
  // The hashes of the shown rows, kept from the paint that showed them
  // (every cell shown as wanted); empty when not known.
  std::vector<uint64_t> shownRowHash_;
  bool cleared_ = false;    // the screen is known blank-or-shadowed
  bool noticeShown_ = false;
  int noticeRows_ = 0;
  int noticeCols_ = 0;
  int sgr_ = -1;            // attribute the terminal draws with, -1 unknown
  int curRow_ = -1;         // where the terminal's cursor is, -1 unknown
  int curCol_ = -1;
  int wantRow_ = 0;
  int wantCol_ = 0;
  int wantShape_ = 3;
  bool wantHidden_ = true;
  int shownShape_ = -1;     // -1 unknown
  int shownHidden_ = -1;    // -1 unknown, else 0 or 1
};
