// A terminal screen read through libvterm and fed bytes directly, without a
// process: what a terminal makes of a driver's output, cell by cell, to be
// compared with the picture the bytes were made from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ptyterm.h"

struct VTerm;
struct VTermScreen;

namespace ptyterm {

class VtScreen {
 public:
  VtScreen(int rows, int cols);
  ~VtScreen();
  VtScreen(const VtScreen&) = delete;
  VtScreen& operator=(const VtScreen&) = delete;

  void Feed(std::string_view bytes);
  CellInfo Cell(int row, int col) const { return CellOf(screen_, row, col); }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

 private:
  // Reads the cells straight from libvterm, the check of every step.
  friend std::string Mismatch(const VtScreen&, const std::vector<uint16_t>&, int, int,
                              const std::array<char32_t, 256>&);

  int rows_;
  int cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

// The colours a terminal shows for an attribute byte (background in the
// high four bits, foreground in the low four, CGA order) sent as the
// terminal driver sends it without 24-bit colour.
Colour ForegroundOf(uint8_t attr);
Colour BackgroundOf(uint8_t attr);

// The character a terminal shows for each code page 437 byte.
using Glyphs = std::array<char32_t, 256>;
// Code page 437's own glyphs, as a UTF-8 terminal shows them.
const Glyphs& Cp437Glyphs();

// Empty when the screen shows, at the top left, every cell of the picture
// (rows x cols cells: character in the low byte as code page 437, attribute
// in the high byte) with its glyph and its colours; else where and how the
// first cell differs. A blank shows as a blank whether it was written or
// erased. The glyphs are code page 437's unless given.
std::string Mismatch(const VtScreen& screen, const std::vector<uint16_t>& picture, int rows,
                     int cols, const Glyphs& glyphs = Cp437Glyphs());

}  // namespace ptyterm
