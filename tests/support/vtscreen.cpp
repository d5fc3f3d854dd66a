#include "vtscreen.h"

#include <vterm.h>

#include "cp437.h"

namespace ptyterm {

namespace {

constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

Colour Indexed(int cga) { return Colour{Colour::kIndexed, kAnsi[cga & 7] + (cga & 8), 0}; }

std::string Utf8(const std::u32string& chars) {
  std::string s;
  for (char32_t c : chars) cp437::AppendUtf8(s, c);
  return s;
}

}  // namespace

VtScreen::VtScreen(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VtScreen::~VtScreen() { vterm_free(vt_); }

void VtScreen::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

Colour ForegroundOf(uint8_t attr) { return Indexed(attr & 0x0F); }
Colour BackgroundOf(uint8_t attr) { return Indexed(attr >> 4); }

std::string Mismatch(const VtScreen& screen, const std::vector<uint16_t>& picture, int rows,
                     int cols) {
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const uint16_t cell = picture[size_t(row) * cols + col];
      const CellInfo shown = screen.Cell(row, col);
      // Compared as one character first: this runs for every cell of every
      // step of a journey, and the strings are only needed to report.
      const char32_t chWant = cp437::kToUnicode[cell & 0xFF];
      const bool fSame = shown.chars.empty() ? chWant == U' '
                                             : shown.chars.size() == 1 && shown.chars[0] == chWant;
      const uint8_t attr = uint8_t(cell >> 8);
      if (!fSame || shown.fg != ForegroundOf(attr) || shown.bg != BackgroundOf(attr)) {
        const std::u32string want(1, chWant);
        const std::u32string got = shown.chars.empty() ? U" " : shown.chars;
        return "row " + std::to_string(row) + ", column " + std::to_string(col) + ": wanted \"" +
               Utf8(want) + "\" in " + Describe(ForegroundOf(attr)) + " on " +
               Describe(BackgroundOf(attr)) + ", the terminal shows \"" + Utf8(got) + "\" in " +
               Describe(shown.fg) + " on " + Describe(shown.bg);
      }
    }
  }
  return "";
}

}  // namespace ptyterm
