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

// Whether libvterm's colour is the indexed one a CGA colour is sent as.
bool IsIndexed(const VTermColor& c, bool foreground, int cga) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return false;
  return VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx == kAnsi[cga & 7] + (cga & 8);
}

// Whether the screen shows one cell of a picture, read straight from
// libvterm: this runs for every cell of every step of a journey, so it
// builds nothing; the strings are only made to report a difference.
bool Shows(VTermScreen* screen, int row, int col, uint16_t cell, const Glyphs& glyphs) {
  VTermScreenCell shown;
  vterm_screen_get_cell(screen, VTermPos{row, col}, &shown);
  const uint32_t want = glyphs[cell & 0xFF];
  const bool glyph =
      shown.chars[0] == 0 ? want == U' ' : shown.chars[0] == want && shown.chars[1] == 0;
  const uint8_t attr = uint8_t(cell >> 8);
  return glyph && IsIndexed(shown.fg, true, attr & 0x0F) && IsIndexed(shown.bg, false, attr >> 4);
}

// How a cell the screen shows differs from the picture's.
std::string Difference(const CellInfo& shown, uint16_t cell, int row, int col,
                       const Glyphs& glyphs) {
  const std::u32string want(1, glyphs[cell & 0xFF]);
  const std::u32string got = shown.chars.empty() ? U" " : shown.chars;
  const uint8_t attr = uint8_t(cell >> 8);
  return "row " + std::to_string(row) + ", column " + std::to_string(col) + ": wanted \"" +
         Utf8(want) + "\" in " + Describe(ForegroundOf(attr)) + " on " +
         Describe(BackgroundOf(attr)) + ", the terminal shows \"" + Utf8(got) + "\" in " +
         Describe(shown.fg) + " on " + Describe(shown.bg);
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

const Glyphs& Cp437Glyphs() {
  static const Glyphs glyphs = [] {
    Glyphs g{};
    for (int b = 0; b < 256; ++b) g[size_t(b)] = cp437::kToUnicode[b];
    return g;
  }();
  return glyphs;
}

std::string Mismatch(const VtScreen& screen, const std::vector<uint16_t>& picture, int rows,
                     int cols, const Glyphs& glyphs) {
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col)
      if (!Shows(screen.screen_, row, col, picture[size_t(row) * cols + col], glyphs))
        return Difference(screen.Cell(row, col), picture[size_t(row) * cols + col], row, col,
                          glyphs);
  return "";
}

}  // namespace ptyterm
