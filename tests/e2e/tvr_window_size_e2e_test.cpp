// The reader in windows of other sizes than 80 x 25: the main panel fills
// the window, and the contents list uses every row of it.
#include <gtest/gtest.h>

#include <sys/wait.h>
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

// A row one byte a column: the frame's line glyphs become '#'.
std::string Columns(const PtyTerm& t, int row) {
  std::string out;
  for (int col = 0; col < t.Cols(); ++col) {
    const std::string g = Glyph(t, row, col);
    out += g.size() == 1 ? g[0] : g.empty() ? ' ' : '#';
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
  int status = -1;
  ASSERT_TRUE(term.WaitExit(10000, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReaderInWindow,
                         ::testing::Values(WindowCase{24, 80}, WindowCase{25, 80},
                                           WindowCase{40, 120}, WindowCase{60, 200}),
                         [](const auto& info) {
                           return std::to_string(info.param.cols) + "x" +
                                  std::to_string(info.param.rows);
                         });

}  // namespace
