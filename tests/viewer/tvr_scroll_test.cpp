// The reader's lists scrolling in a real terminal: the contents list moved
// line by line past its last row and back, and a long text paged down and
// up. After every step the terminal shows the lines in order, the cursor
// bar on the current line and every other list row in the list's colours;
// back where it started, the screen is the first picture cell for cell.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

// The number after the first `word` and a blank on a row that has one, or
// -1. Read for every row at every step: a plain search, no pattern to make.
int NumberOn(const std::string& row, const char* word) {
  const std::string key = std::string(word) + ' ';
  for (size_t at = row.find(key); at != std::string::npos; at = row.find(key, at + 1)) {
    size_t end = at + key.size();
    int n = 0;
    for (; end < row.size() && row[end] >= '0' && row[end] <= '9'; ++end)
      n = n * 10 + (row[end] - '0');
    if (end > at + key.size()) return n;
  }
  return -1;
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
  // on heading `current`, every other row in the list's colours; waited for,
  // as the picture may come in several writes.
  void ExpectContents(int current, const std::string& step) {
    std::string wrong;
    ASSERT_TRUE(term.WaitFor([&] { return (wrong = ContentsWrong(current)).empty(); }))
        << step << ": " << wrong << "\n" << term.ScreenText();
  }
  // Where the contents list differs from that, or "".
  std::string ContentsWrong(int current) const {
    const int top = NumberOn(term.RowText(kFirstListRow), "Heading");
    for (int r = kFirstListRow; r <= kLastListRow; ++r) {
      const std::string text = term.RowText(r);
      if (NumberOn(text, "Heading") != top + r - kFirstListRow) return "out of order: " + text;
      const bool bar = top + r - kFirstListRow == current;
      for (int c = 2; c <= 76; ++c) {
        const CellInfo cell = term.Cell(r, c);
        if (cell.bg != (bar ? kBlue : kBrightWhite) || cell.fg != (bar ? kBrightWhite : kBlue))
          return (bar ? "the bar's colours, row " : "the list's colours, row ") +
                 std::to_string(r) + ", column " + std::to_string(c);
      }
    }
    if (current < top || current > top + kLastListRow - kFirstListRow)
      return "heading " + std::to_string(current) + " is not in the list";
    return "";
  }

  // The text screen shows consecutive paragraphs of the long text, the first
  // of them `first`; waited for likewise.
  void ExpectText(int first, const std::string& step) {
    std::string wrong;
    ASSERT_TRUE(term.WaitFor([&] { return (wrong = TextWrong(first)).empty(); }))
        << step << ": " << wrong << "\n" << term.ScreenText();
  }
  // The number of the first paragraph the text screen shows, or -1.
  int FirstParagraph() const {
    for (int r = kFirstListRow; r <= kLastListRow; ++r)
      if (const int n = NumberOn(term.RowText(r), "Paragraph"); n >= 0) return n;
    return -1;
  }
  // Where the text screen differs from that, or "".
  std::string TextWrong(int first) const {
    int expected = first;
    for (int r = kFirstListRow; r <= kLastListRow; ++r) {
      const std::string text = term.RowText(r);
      const int n = NumberOn(text, "Paragraph");
      if (n < 0) continue;
      if (n != expected) return "out of order: " + text;
      ++expected;
      for (int c = 2; c <= 76; ++c)
        if (term.Cell(r, c).bg != term.Cell(r, 2).bg)
          return "the colours of row " + std::to_string(r) + ", column " + std::to_string(c);
    }
    return expected == first ? "no paragraph shown" : "";
  }

  // The screen once its last rows are drawn, the status row showing status
  // and the frame's bottom right corner: a picture may come in several
  // writes, painted from the top down.
  std::vector<CellInfo> WholePicture(const std::string& status) {
    EXPECT_TRUE(term.WaitFor([&] {
      return term.RowText(term.Rows() - 2).find(status) != std::string::npos &&
             term.Cell(term.Rows() - 1, term.Cols() - 1).chars == U"\u2518";
    })) << "no status row or bottom right corner\n" << term.ScreenText();
    return Picture(term);
  }
  // The screen comes back to the picture, cell for cell.
  ::testing::AssertionResult ShowsAgain(const std::vector<CellInfo>& picture) {
    std::string at;
    auto same = [&] { return (at = FirstDifference(Picture(term), picture, term.Cols())).empty(); };
    if (term.WaitFor(same)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the first picture differs at " << at << "\n"
                                         << term.ScreenText();
  }

  PtyTerm term;
  std::unique_ptr<fixture::TempFile> file_;
};

TEST_F(ReaderScrolling, TheContentsListScrollsLineByLineBothWays) {
  ASSERT_NO_FATAL_FAILURE(ExpectContents(0, "the first picture"));
  const std::vector<CellInfo> first = WholePicture("Enter to Open Text");
  const int rows = kLastListRow - kFirstListRow + 1;
  for (int i = 1; i <= rows + 10; ++i) {
    term.Send("\x1b[B");
    ASSERT_NO_FATAL_FAILURE(ExpectContents(i, "Down " + std::to_string(i)));
  }
  EXPECT_EQ(BarRow(), kLastListRow);
  for (int i = rows + 9; i >= 0; --i) {
    term.Send("\x1b[A");
    ASSERT_NO_FATAL_FAILURE(ExpectContents(i, "Up to " + std::to_string(i)));
  }
  EXPECT_TRUE(ShowsAgain(first));
}

TEST_F(ReaderScrolling, ALongTextPagesDownAndUp) {
  term.Send("\r");
  ASSERT_NO_FATAL_FAILURE(ExpectText(0, "the text's first page"));
  const std::vector<CellInfo> first = WholePicture("[T=Table of Contents]");
  std::vector<int> tops = {0};
  for (int i = 1; i <= 4; ++i) {
    const int before = tops.back();
    term.Send("\x1b[6~");
    // A later page, whole: its first paragraph is whatever it shows first.
    int top = -1;
    std::string wrong;
    ASSERT_TRUE(term.WaitFor([&] {
      top = FirstParagraph();
      return top > before && (wrong = TextWrong(top)).empty();
    })) << "PgDn " << i << ": " << wrong << "\n" << term.ScreenText();
    tops.push_back(top);
  }
  for (int i = 3; i >= 0; --i) {
    term.Send("\x1b[5~");
    ASSERT_NO_FATAL_FAILURE(ExpectText(tops[size_t(i)], "PgUp to page " + std::to_string(i)));
  }
  EXPECT_TRUE(ShowsAgain(first));
}

}  // namespace
