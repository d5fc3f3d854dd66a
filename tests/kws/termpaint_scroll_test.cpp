// The painter's bytes read by a real terminal emulator (libvterm): a list in
// a bordered panel scrolls by lines and by pages, in both directions, in
// windows of several sizes and with a dialog over part of the list, and
// after every step the terminal shows the picture cell for cell. A list that
// moves by one line costs about the rows that really changed, not the whole
// list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "termcharset.h"
#include "termpaint.h"
#include "vtscreen.h"

namespace {

constexpr uint16_t kFrame = 0x7000;   // black on light grey
constexpr uint16_t kList = 0xF100;    // blue on bright white
constexpr uint16_t kBar = 0x1F00;     // bright white on blue
constexpr uint16_t kDialog = 0x4E00;  // yellow on red

// A panel of the window's size: a border, a title row, a list field with a
// vertical scroll bar at its right edge and a status row, and optionally a
// dialog box over the middle of the list.
class Panel {
 public:
  Panel(int rows, int cols, int lines) : rows_(rows), cols_(cols), height_(rows - 5) {
    const char* const words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"};
    for (int i = 0; i < lines; ++i) {
      std::string s = "Line " + std::to_string(i) + ":";
      for (int w = 0; w < 2 + i % 5; ++w) s += std::string(" ") + words[(i * 3 + w) % 7];
      texts_.push_back(s);
    }
  }

  int Height() const { return height_; }
  int Lines() const { return int(texts_.size()); }
  void Down() { Go(cur_ + 1); }
  void Up() { Go(cur_ - 1); }
  void PageDown() {
    SetTop(top_ + height_);
    Go(cur_ + height_);
  }
  void PageUp() {
    SetTop(top_ - height_);
    Go(cur_ - height_);
  }
  void SetDialog(bool on) { dialog_ = on; }

  std::vector<uint16_t> Render() const {
    std::vector<uint16_t> cells(size_t(rows_) * cols_, uint16_t(kFrame | ' '));
    auto put = [&](int r, int c, uint16_t cell) { cells[size_t(r) * cols_ + c] = cell; };
    for (int c = 0; c < cols_; ++c) {
      put(0, c, kFrame | 0xC4);
      put(rows_ - 1, c, kFrame | 0xC4);
    }
    for (int r = 0; r < rows_; ++r) {
      put(r, 0, kFrame | 0xB3);
      put(r, cols_ - 1, kFrame | 0xB3);
    }
    put(0, 0, kFrame | 0xDA);
    put(0, cols_ - 1, kFrame | 0xBF);
    put(rows_ - 1, 0, kFrame | 0xC0);
    put(rows_ - 1, cols_ - 1, kFrame | 0xD9);
    WriteText(cells, 1, 2, "Title of the panel", kFrame);
    const int first = 3;
    for (int i = 0; i < height_; ++i) {
      const int line = top_ + i;
      const uint16_t attr = line == cur_ ? kBar : kList;
      std::fill_n(cells.begin() + (first + i) * cols_ + 2, cols_ - 5, uint16_t(attr | ' '));
      if (line < int(texts_.size())) WriteText(cells, first + i, 3, texts_[size_t(line)], attr);
    }
    // The scroll bar: arrows at the ends, the thumb where the top line is.
    const int track = height_ - 2;
    const int maxTop = std::max(1, int(texts_.size()) - height_);
    const int thumb = std::min(track - 1, top_ * (track - 1) / maxTop);
    for (int i = 0; i < height_; ++i) {
      uint16_t ch = i == 0 ? 0x18 : i == height_ - 1 ? 0x19 : (i - 1 == thumb ? 0xB2 : 0xB0);
      put(first + i, cols_ - 3, uint16_t(kFrame | ch));
    }
    WriteText(cells, rows_ - 2, 2, "Line " + std::to_string(cur_) + " of " +
                                       std::to_string(texts_.size()), kFrame);
    if (dialog_) {
      const int r0 = first + height_ / 3, c0 = cols_ / 4;
      for (int r = r0; r < r0 + 6; ++r)
        for (int c = c0; c < c0 + 30; ++c) put(r, c, uint16_t(kDialog | ' '));
      WriteText(cells, r0 + 2, c0 + 2, "A dialog over the list", kDialog);
    }
    return cells;
  }

 private:
  void WriteText(std::vector<uint16_t>& cells, int row, int col, const std::string& s,
                 uint16_t attr) const {
    for (size_t i = 0; i < s.size() && col + int(i) < cols_ - 3; ++i)
      cells[size_t(row) * cols_ + col + i] = uint16_t(attr | uint8_t(s[i]));
  }
  void SetTop(int top) { top_ = std::clamp(top, 0, std::max(0, int(texts_.size()) - height_)); }
  // The cursor line goes to line; the top follows it.
  void Go(int line) {
    cur_ = std::clamp(line, 0, int(texts_.size()) - 1);
    if (cur_ < top_) top_ = cur_;
    if (cur_ >= top_ + height_) top_ = cur_ - height_ + 1;
  }

  int rows_, cols_, height_;
  std::vector<std::string> texts_;
  int top_ = 0;
  int cur_ = 0;
  bool dialog_ = false;
};

struct Window {
  const char* name;
  int rows, cols;
  // The terminal's character set: one byte a cell moves the same rows but
  // switches between the line-drawing set and ASCII as it writes.
  termcharset::Charset charset = termcharset::Charset::Utf8;
};

// What a terminal of one byte a cell with the line-drawing set shows of the
// panel's characters: its lines and corners are the same, the arrows and the
// dark shade have no glyph of their own there, the light shade is the set's
// only one.
const ptyterm::Glyphs& NarrowGlyphs() {
  static const ptyterm::Glyphs glyphs = [] {
    ptyterm::Glyphs g = ptyterm::Cp437Glyphs();
    g[0x18] = U'^';
    g[0x19] = U'v';
    g[0xB2] = U'#';
    g[0xB0] = U'\u2592';
    return g;
  }();
  return glyphs;
}

void PrintTo(const Window& w, std::ostream* os) { *os << w.rows << " x " << w.cols; }

class PainterScrolling : public testing::TestWithParam<Window> {
 protected:
  PainterScrolling()
      : painter_(GetParam().rows, GetParam().cols),
        vt_(GetParam().rows, GetParam().cols),
        panel_(GetParam().rows, GetParam().cols, 300) {
    painter_.SetCharset(GetParam().charset);
  }

  // Paints the panel's picture and feeds the bytes to the terminal; the
  // bytes of the paint.
  size_t Step() {
    picture_ = panel_.Render();
    painter_.Write(0, 0, picture_.data(), int(picture_.size()));
    std::string out;
    painter_.Paint(out);
    vt_.Feed(out);
    return out.size();
  }
  // Whether the terminal shows the picture of the last step.
  std::string Shows() const {
    const bool narrow = GetParam().charset != termcharset::Charset::Utf8;
    return ptyterm::Mismatch(vt_, picture_, GetParam().rows, GetParam().cols,
                             narrow ? NarrowGlyphs() : ptyterm::Cp437Glyphs());
  }

  TermPainter painter_;
  ptyterm::VtScreen vt_;
  Panel panel_;
  std::vector<uint16_t> picture_;
};

TEST_P(PainterScrolling, TheTerminalShowsThePictureAfterEveryStep) {
  Step();
  ASSERT_EQ(Shows(), "") << "the first picture";
  struct Move {
    const char* name;
    void (Panel::*step)();
    int times;
  };
  // To either end of the list by pages, and one page more: a key that
  // changes nothing leaves the picture and the painter as they were, so
  // further presses would repeat that step exactly.
  const int toTheEnd = panel_.Lines() / panel_.Height() + 2;
  const Move journey[] = {
      {"Down", &Panel::Down, panel_.Height() + 5},   {"PgDn", &Panel::PageDown, 4},
      {"Up", &Panel::Up, panel_.Height() + 3},       {"PgUp", &Panel::PageUp, 2},
      {"Down", &Panel::Down, 3},                     {"PgDn", &Panel::PageDown, toTheEnd},
      {"Up", &Panel::Up, 4},                         {"PgUp", &Panel::PageUp, toTheEnd},
  };
  for (bool dialog : {false, true}) {
    panel_.SetDialog(dialog);
    for (const Move& m : journey) {
      for (int i = 0; i < m.times; ++i) {
        (panel_.*m.step)();
        Step();
        ASSERT_EQ(Shows(), "") << m.name << " " << i + 1 << (dialog ? " with the dialog" : "");
      }
    }
  }
}

TEST_P(PainterScrolling, ALineOfScrollCostsAboutTheRowsThatChanged) {
  Step();
  for (int i = 0; i < panel_.Height() + 2; ++i) {
    panel_.Down();
    Step();
  }
  // The list is at its last row: each Down now scrolls it by one line. The
  // new line, the line that lost the bar and the status: well under four
  // rows' worth, whatever the list's height.
  for (int i = 0; i < 5; ++i) {
    panel_.Down();
    const size_t bytes = Step();
    ASSERT_EQ(Shows(), "");
    EXPECT_LT(bytes, size_t(4 * GetParam().cols)) << "Down " << i + 1;
  }
  for (int i = 0; i < panel_.Height() - 1; ++i) {
    panel_.Up();
    Step();
  }
  for (int i = 0; i < 5; ++i) {
    panel_.Up();
    const size_t bytes = Step();
    ASSERT_EQ(Shows(), "");
    EXPECT_LT(bytes, size_t(4 * GetParam().cols)) << "Up " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, PainterScrolling,
                         testing::Values(Window{"Classic", 25, 80}, Window{"Tall", 50, 132},
                                         Window{"Large", 62, 211},
                                         Window{"ClassicAscii", 25, 80, termcharset::Charset::Ascii},
                                         Window{"TallLatin1", 50, 132, termcharset::Charset::Latin1}),
                         [](const testing::TestParamInfo<Window>& info) {
                           return std::string(info.param.name);
                         });

// A terminal wider than the picture: rows cannot be moved without moving
// what lies beside the picture, so the painter writes cells, and the
// terminal still shows the picture.
TEST(PainterInAWiderTerminal, ScrollingStillShowsThePicture) {
  TermPainter painter(25, 80);
  painter.SetTerminalSize(30, 100);
  ptyterm::VtScreen vt(30, 100);
  Panel panel(25, 80, 100);
  for (int i = 0; i < 40; ++i) {
    const std::vector<uint16_t> cells = panel.Render();
    painter.Write(0, 0, cells.data(), int(cells.size()));
    std::string out;
    painter.Paint(out);
    vt.Feed(out);
    ASSERT_EQ(ptyterm::Mismatch(vt, cells, 25, 80), "") << "step " << i;
    for (int col = 80; col < 100; ++col) EXPECT_TRUE(vt.Cell(5, col).chars.empty());
    EXPECT_EQ(vt.Cell(5, 90).bg.kind, ptyterm::Colour::kDefault) << "step " << i;
    i % 7 == 6 ? panel.PageDown() : panel.Down();
  }
}

}  // namespace
