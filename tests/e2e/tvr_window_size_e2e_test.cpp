// The reader in windows of other sizes than 80 x 25: the main panel fills
// the window, and the contents list uses every row of it; a resize while
// the reader runs lays everything out again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "cp437.h"
#include "digestfixture.h"
#include "ptyterm.h"

namespace {

using ptyterm::PtyTerm;

std::string Glyph(const PtyTerm& t, int row, int col) {
  std::string out;
  for (char32_t c : t.Cell(row, col).chars) cp437::AppendUtf8(out, c);
  return out;
}

// A row one byte a column: a box's corners become '+', its other line
// glyphs '#'.
std::string Columns(const PtyTerm& t, int row) {
  std::string out;
  for (int col = 0; col < t.Cols(); ++col) {
    const std::string g = Glyph(t, row, col);
    const bool corner = g == "┌" || g == "┐" || g == "└" || g == "┘";
    out += g.size() == 1 ? g[0] : g.empty() ? ' ' : corner ? '+' : '#';
  }
  return out;
}

std::string HeadingText(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Heading %02d", i);
  return buf;
}

// More headings than the tallest window tested has rows.
tdg::DigestSpec ManyHeadings() {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Many Headings");
  for (int i = 1; i <= 70; ++i) {
    fixture::AddHeading(spec, 0, HeadingText(i));
    fixture::AddParagraph(spec, "Text of " + HeadingText(i) + ".");
  }
  return spec;
}

// Text found once in a row of cols cells, with as many cells left of it as
// right of it (one more on the right when they cannot be equal).
void ExpectCentred(const std::string& row, const std::string& text) {
  const int cols = int(row.size());
  size_t at = row.find(text);
  ASSERT_NE(at, std::string::npos) << row;
  const int left = int(at);
  const int right = cols - left - int(text.size());
  EXPECT_LE(std::abs(left - right), 1) << row;
}

struct WindowCase {
  int rows;
  int cols;
};

class ReaderInWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ReaderInWindow, MainPanelFillsTheWindow) {
  const auto [rows, cols] = GetParam();
  fixture::TempFile digest(ManyHeadings());
  PtyTerm term(rows, cols);
  ASSERT_TRUE(term.Start({TAVRO_TVR, digest.path()}));
  ASSERT_TRUE(term.WaitFor([&] {
    return term.ScreenContains("Enter to Open Text") && Glyph(term, rows - 1, cols - 1) == "┘";
  })) << term.ScreenText();
  // The frame on the window's edges, the title in the middle of its top.
  EXPECT_EQ(Glyph(term, 0, 0), "┌");
  EXPECT_EQ(Glyph(term, 0, cols - 1), "┐");
  EXPECT_EQ(Glyph(term, rows - 1, 0), "└");
  EXPECT_EQ(Glyph(term, rows / 2, cols - 1), "│");
  ExpectCentred(Columns(term, 0), "[ TAVRO ]");
  ExpectCentred(Columns(term, 2), "CONTENTS - Many Headings");
  // The contents list from row 3 to the row above the status line.
  EXPECT_NE(term.RowText(3).find(HeadingText(1)), std::string::npos) << term.ScreenText();
  EXPECT_NE(term.RowText(rows - 3).find(HeadingText(rows - 5)), std::string::npos)
      << term.ScreenText();
  EXPECT_NE(term.RowText(rows - 2).find("Enter to Open Text"), std::string::npos)
      << term.ScreenText();

  // A text uses the same rows; the navigation line keeps the contents
  // button at the frame's right edge.
  term.Send("\r");
  ASSERT_TRUE(term.WaitFor([&] {
    return term.RowText(rows - 2).find("[T=Table of Contents]") != std::string::npos;
  })) << term.ScreenText();
  EXPECT_EQ(Columns(term, rows - 2).find("[T=Table of Contents]"), size_t(cols - 24));
  EXPECT_NE(term.RowText(3).find("Text of " + HeadingText(1)), std::string::npos)
      << term.ScreenText();
  EXPECT_EQ(Glyph(term, rows - 1, cols - 1), "┘");
  term.Send("\x1bx");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
}

// The lowest row at or below row whose cell in column col is a bottom corner.
int BottomCornerRow(const PtyTerm& t, int row, int col) {
  for (; row < t.Rows(); ++row) {
    const std::string g = Glyph(t, row, col);
    if (g == "└" || g == "╚" || g == "╘" || g == "╙") return row;
  }
  return -1;
}

TEST_P(ReaderInWindow, DialogKeepsItsSizeInTheMiddleOfTheWindow) {
  const auto [rows, cols] = GetParam();
  fixture::TempFile digest(ManyHeadings());
  PtyTerm term(rows, cols);
  ASSERT_TRUE(term.Start({TAVRO_TVR, digest.path()}));
  ASSERT_TRUE(term.WaitForText("Enter to Open Text")) << term.ScreenText();
  term.Send(
      "\x1b"
      "h");
  ASSERT_TRUE(term.WaitForText(" About...")) << term.ScreenText();
  term.Send("a");
  ASSERT_TRUE(term.WaitForText("The full manual is the digest TAVRO.TDG.")) << term.ScreenText();
  term.Pump(100);

  int top = -1;
  for (int row = 0; row < rows && top < 0; ++row)
    if (Columns(term, row).find("[ About TAVRO ]") != std::string::npos) top = row;
  ASSERT_GE(top, 0) << term.ScreenText();
  // The box's corners, inside the main frame's edges.
  const std::string edge = Columns(term, top);
  const size_t left = edge.find('+');
  const size_t right = edge.rfind('+');
  ASSERT_NE(left, std::string::npos) << term.ScreenText();
  EXPECT_EQ(int(right - left + 1), 48) << term.ScreenText();
  EXPECT_LE(std::abs(int(left) - (cols - 1 - int(right))), 1) << term.ScreenText();
  const int bottom = BottomCornerRow(term, top + 1, int(left));
  ASSERT_GT(bottom, top) << term.ScreenText();
  EXPECT_EQ(bottom - top + 1, 17) << term.ScreenText();
  if (rows >= 25) {
    EXPECT_LE(std::abs(top - (rows - 1 - bottom)), 1) << term.ScreenText();
  }

  term.Send("\x1b");
  ASSERT_TRUE(term.WaitFor([&] { return !term.ScreenContains("[ About TAVRO ]"); }))
      << term.ScreenText();
  term.Send("\x1bx");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReaderInWindow,
                         ::testing::Values(WindowCase{24, 80}, WindowCase{25, 80},
                                           WindowCase{40, 120}, WindowCase{60, 200}),
                         [](const auto& info) {
                           return std::to_string(info.param.cols) + "x" +
                                  std::to_string(info.param.rows);
                         });

// The sizes a window goes through while the reader runs; 70 x 20 is too
// small and shows the notice.
constexpr WindowCase kJourney[] = {{40, 120}, {60, 200}, {24, 80}, {20, 70}, {30, 100}};

bool TooSmall(const WindowCase& w) { return w.rows < 24 || w.cols < 80; }

// Resizes the window and waits until the reader shows the notice, or its
// frame on the new window's edges.
::testing::AssertionResult ResizeTo(PtyTerm& term, const WindowCase& w) {
  term.Resize(w.rows, w.cols);
  const bool shown = term.WaitFor([&] {
    if (TooSmall(w)) return term.ScreenContains("TAVRO needs a terminal of at least 80 x 24");
    return Glyph(term, w.rows - 1, w.cols - 1) == "┘" && Glyph(term, 0, 0) == "┌" &&
           Glyph(term, w.rows - 1, 0) == "└" && Glyph(term, 0, w.cols - 1) == "┐";
  });
  if (!shown) return ::testing::AssertionFailure() << term.ScreenText();
  return ::testing::AssertionSuccess();
}

void Leave(PtyTerm& term) {
  term.Send("\x1bx");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
}

TEST(ReaderResized, TheTextAndTheContentsFollowTheWindowKeepingTheirLines) {
  fixture::TempFile digest(ManyHeadings());
  PtyTerm term(25, 80);
  ASSERT_TRUE(term.Start({TAVRO_TVR, digest.path()}));
  ASSERT_TRUE(term.WaitForText("Enter to Open Text")) << term.ScreenText();
  // Heading 21 lies below the first window's last row.
  for (int i = 0; i < 20; ++i) term.Send("\x1b[B");
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("Text of " + HeadingText(21))) << term.ScreenText();
  for (const WindowCase& w : kJourney) {
    ASSERT_TRUE(ResizeTo(term, w)) << w.cols << " x " << w.rows;
    if (TooSmall(w)) continue;
    ASSERT_TRUE(term.WaitFor([&] {
      return Columns(term, w.rows - 2).find("[T=Table of Contents]") == size_t(w.cols - 24);
    })) << term.ScreenText();
    ExpectCentred(Columns(term, 2), HeadingText(21));
    EXPECT_NE(term.RowText(3).find("Text of " + HeadingText(21)), std::string::npos)
        << term.ScreenText();
  }
  // Back in the contents the heading of the text is still the current line:
  // Enter opens it again, in the last window's size.
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText("Enter to Open Text")) << term.ScreenText();
  // The text's buttons went with it, the one at the right edge too.
  EXPECT_EQ(term.RowText(28).find("Table of Contents"), std::string::npos) << term.ScreenText();
  ASSERT_TRUE(ResizeTo(term, {24, 80}));
  ASSERT_TRUE(term.WaitForText(HeadingText(21))) << term.ScreenText();
  EXPECT_NE(term.RowText(22).find("Enter to Open Text"), std::string::npos) << term.ScreenText();
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("Text of " + HeadingText(21))) << term.ScreenText();
  Leave(term);
}

// The About box's top row and its corners' columns, or top -1.
struct Box {
  int top = -1;
  int left = -1;
  int right = -1;
  int bottom = -1;
};

Box AboutBox(const PtyTerm& term) {
  Box b;
  for (int row = 0; row < term.Rows() && b.top < 0; ++row)
    if (Columns(term, row).find("[ About TAVRO ]") != std::string::npos) b.top = row;
  if (b.top < 0) return b;
  const std::string edge = Columns(term, b.top);
  b.left = int(edge.find('+'));
  b.right = int(edge.rfind('+'));
  b.bottom = BottomCornerRow(term, b.top + 1, b.left);
  return b;
}

TEST(ReaderResized, ADialogStaysCentredOverTheNewMainPanel) {
  fixture::TempFile digest(ManyHeadings());
  PtyTerm term(25, 80);
  ASSERT_TRUE(term.Start({TAVRO_TVR, digest.path()}));
  ASSERT_TRUE(term.WaitForText("Enter to Open Text")) << term.ScreenText();
  term.Send("\x1bh");
  ASSERT_TRUE(term.WaitForText(" About...")) << term.ScreenText();
  term.Send("a");
  ASSERT_TRUE(term.WaitForText("The full manual is the digest TAVRO.TDG.")) << term.ScreenText();
  for (const WindowCase& w : kJourney) {
    ASSERT_TRUE(ResizeTo(term, w)) << w.cols << " x " << w.rows;
    if (TooSmall(w)) continue;
    Box b;
    ASSERT_TRUE(term.WaitFor([&] {
      b = AboutBox(term);
      return b.top >= 0 && b.bottom > b.top && std::abs(b.left - (w.cols - 1 - b.right)) <= 1 &&
             (w.rows < 25 || std::abs(b.top - (w.rows - 1 - b.bottom)) <= 1);
    })) << term.ScreenText();
    EXPECT_EQ(b.right - b.left + 1, 48) << term.ScreenText();
    EXPECT_EQ(b.bottom - b.top + 1, 17) << term.ScreenText();
    // Under and beside it the main panel laid out for this window.
    EXPECT_NE(term.RowText(3).find(HeadingText(1)), std::string::npos) << term.ScreenText();
    EXPECT_NE(term.RowText(w.rows - 2).find("Enter to Open Text"), std::string::npos)
        << term.ScreenText();
  }
  // Closed, it gives back the contents as they stand in the last window.
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitFor([&] { return !term.ScreenContains("[ About TAVRO ]"); }))
      << term.ScreenText();
  for (int row = 3; row < 30 - 2; ++row)
    EXPECT_NE(term.RowText(row).find(HeadingText(row - 2)), std::string::npos) << term.ScreenText();
  // Keys work after it all.
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("Text of " + HeadingText(1))) << term.ScreenText();
  Leave(term);
}

}  // namespace
