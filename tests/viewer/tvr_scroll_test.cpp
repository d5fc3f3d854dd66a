// The reader's lists scrolling in a real terminal: the contents list moved
// line by line past its last row and back, and a long text paged down and
// up. After every step the terminal shows the lines in order, the cursor
// bar on the current line and every other list row in the list's colours;
// back where it started, the screen is the first picture cell for cell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <regex>
#include <string>
#include <vector>

#include "digest.h"
#include "digestfixture.h"
#include "ptyterm.h"

namespace {

using ptyterm::CellInfo;
using ptyterm::Colour;
using ptyterm::PtyTerm;

constexpr Colour kBlue{Colour::kIndexed, 4, 0};
constexpr Colour kBrightWhite{Colour::kIndexed, 15, 0};
constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 22;
constexpr int kHeadings = 60;
constexpr int kLongText = 80;  // paragraphs under the first heading

std::vector<CellInfo> Picture(const PtyTerm& t) {
  std::vector<CellInfo> cells;
  for (int r = 0; r < t.Rows(); ++r)
    for (int c = 0; c < t.Cols(); ++c) cells.push_back(t.Cell(r, c));
  return cells;
}

// Where two pictures differ first, or "". A blank is a blank whether it
// was written or erased.
std::string FirstDifference(const std::vector<CellInfo>& a, const std::vector<CellInfo>& b,
                            int cols) {
  auto glyph = [](const CellInfo& c) { return c.chars.empty() ? std::u32string(U" ") : c.chars; };
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const bool same = glyph(a[i]) == glyph(b[i]) && a[i].fg == b[i].fg && a[i].bg == b[i].bg;
    if (!same) return "row " + std::to_string(i / cols) + ", column " + std::to_string(i % cols);
  }
  return "";
}

// The number after `word` on a row, or -1.
int NumberOn(const std::string& row, const char* word) {
  std::smatch m;
  const std::regex re(std::string(word) + " ([0-9]+)");
  return std::regex_search(row, m, re) ? std::stoi(m[1]) : -1;
}

class ReaderScrolling : public ::testing::Test {
 protected:
  void SetUp() override {
    tdg::DigestSpec spec;
    fixture::AddTitle(spec, "Scrolling");
    for (int k = 0; k < kHeadings; ++k) {
      fixture::AddHeading(spec, 0, "Heading " + std::to_string(k) + " of the list", HF_HASTEXT);
      const int paragraphs = k == 0 ? kLongText : 1;
      for (int p = 0; p < paragraphs; ++p)
        fixture::AddParagraph(spec, "Paragraph " + std::to_string(p) + " of heading " +
                                        std::to_string(k) + ".");
    }
    file_ = std::make_unique<fixture::TempFile>(spec);
    ASSERT_TRUE(term.Start({TAVRO_TVR, file_->path()}));
    ASSERT_TRUE(term.WaitForText("Enter to Open Text")) << term.ScreenText();
  }
  void TearDown() override {
    term.Send("\x1bx");
    int status = -1;
    EXPECT_TRUE(term.WaitExit(10000, &status));
  }

  bool BarOn(int row) const { return term.Cell(row, 2).bg == kBlue; }
  int BarRow() const {
    for (int r = kFirstListRow; r <= kLastListRow; ++r)
      if (BarOn(r)) return r;
    return -1;
  }

  // The contents list shows consecutive headings from its top row, the bar
  // on heading `current`, every other row in the list's colours.
  void ExpectContents(int current, const std::string& step) {
    ASSERT_TRUE(term.WaitFor([&] {
      const int r = BarRow();
      return r >= 0 && NumberOn(term.RowText(r), "Heading") == current;
    })) << step << "\n" << term.ScreenText();
    term.Pump(10);
    const int top = NumberOn(term.RowText(kFirstListRow), "Heading");
    for (int r = kFirstListRow; r <= kLastListRow; ++r) {
      const std::string text = term.RowText(r);
      ASSERT_EQ(NumberOn(text, "Heading"), top + r - kFirstListRow) << step << ": " << text;
      const bool bar = top + r - kFirstListRow == current;
      for (int c = 2; c <= 76; ++c) {
        const CellInfo cell = term.Cell(r, c);
        ASSERT_EQ(cell.bg, bar ? kBlue : kBrightWhite) << step << ", row " << r << ", col " << c;
        ASSERT_EQ(cell.fg, bar ? kBrightWhite : kBlue) << step << ", row " << r << ", col " << c;
      }
    }
  }

  // The text screen shows consecutive paragraphs of the long text, the first
  // of them `first`.
  void ExpectText(int first, const std::string& step) {
    ASSERT_TRUE(term.WaitFor([&] {
      for (int r = kFirstListRow; r <= kLastListRow; ++r) {
        const int n = NumberOn(term.RowText(r), "Paragraph");
        if (n >= 0) return n == first;
      }
      return false;
    })) << step << "\n" << term.ScreenText();
    term.Pump(10);
    int expected = first;
    for (int r = kFirstListRow; r <= kLastListRow; ++r) {
      const int n = NumberOn(term.RowText(r), "Paragraph");
      if (n < 0) continue;
      ASSERT_EQ(n, expected) << step << ": " << term.RowText(r);
      ++expected;
      for (int c = 2; c <= 76; ++c) ASSERT_EQ(term.Cell(r, c).bg, term.Cell(r, 2).bg) << step;
    }
  }

  PtyTerm term;
  std::unique_ptr<fixture::TempFile> file_;
};

TEST_F(ReaderScrolling, TheContentsListScrollsLineByLineBothWays) {
  ExpectContents(0, "the first picture");
  const std::vector<CellInfo> first = Picture(term);
  const int rows = kLastListRow - kFirstListRow + 1;
  for (int i = 1; i <= rows + 10; ++i) {
    term.Send("\x1b[B");
    ExpectContents(i, "Down " + std::to_string(i));
  }
  EXPECT_EQ(BarRow(), kLastListRow);
  for (int i = rows + 9; i >= 0; --i) {
    term.Send("\x1b[A");
    ExpectContents(i, "Up to " + std::to_string(i));
  }
  EXPECT_EQ(FirstDifference(Picture(term), first, term.Cols()), "");
}

TEST_F(ReaderScrolling, ALongTextPagesDownAndUp) {
  term.Send("\r");
  ExpectText(0, "the text's first page");
  const std::vector<CellInfo> first = Picture(term);
  std::vector<int> tops = {0};
  for (int i = 1; i <= 4; ++i) {
    const int before = tops.back();
    term.Send("\x1b[6~");
    ASSERT_TRUE(term.WaitFor([&] {
      const int n = NumberOn(term.RowText(kFirstListRow), "Paragraph");
      const int m = NumberOn(term.RowText(kFirstListRow + 1), "Paragraph");
      return std::max(n, m) > before;
    })) << "PgDn " << i << "\n" << term.ScreenText();
    term.Pump(10);
    int top = -1;
    for (int r = kFirstListRow; r <= kLastListRow && top < 0; ++r)
      top = NumberOn(term.RowText(r), "Paragraph");
    ExpectText(top, "PgDn " + std::to_string(i));
    tops.push_back(top);
  }
  for (int i = 3; i >= 0; --i) {
    term.Send("\x1b[5~");
    ExpectText(tops[size_t(i)], "PgUp to page " + std::to_string(i));
  }
  EXPECT_EQ(FirstDifference(Picture(term), first, term.Cols()), "");
}

}  // namespace
