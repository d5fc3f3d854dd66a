// The reader in a real terminal: its main panel as a terminal shows it, and
// the terminal given back however the reader ends.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "digestfixture.h"
#include "cp437.h"
#include "ptyterm.h"

namespace {

using ptyterm::CellInfo;
using ptyterm::Colour;
using ptyterm::PtyTerm;

// Terminal colour indexes of the attributes the main panel starts with:
// frame, title and status line 0x70 (black on light grey), the contents
// field 0xF1 (blue on bright white).
constexpr Colour kBlack{Colour::kIndexed, 0, 0};
constexpr Colour kLightGrey{Colour::kIndexed, 7, 0};
constexpr Colour kBlue{Colour::kIndexed, 4, 0};
constexpr Colour kBrightWhite{Colour::kIndexed, 15, 0};

std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) cp437::AppendUtf8(out, c);
  return out;
}

void ExpectColours(const PtyTerm& t, int row, int col, Colour fg, Colour bg) {
  CellInfo c = t.Cell(row, col);
  EXPECT_EQ(c.fg, fg) << "row " << row << " col " << col << ": " << ptyterm::Describe(c.fg);
  EXPECT_EQ(c.bg, bg) << "row " << row << " col " << col << ": " << ptyterm::Describe(c.bg);
}

class ReaderInTerminal : public ::testing::Test {
 protected:
  void StartOnManual() {
    ASSERT_TRUE(term.Start({TAVRO_TVR, TAVRO_MANUAL}));
    ASSERT_TRUE(term.WaitForText("[ TAVRO ]")) << term.ScreenText();
  }
  void ExpectTerminalGivenBack() {
    EXPECT_TRUE(ptyterm::SameModes(term.TermiosBefore(), term.TermiosNow()))
        << ptyterm::DescribeModes(term.TermiosNow());
    EXPECT_FALSE(term.AltScreen());
    EXPECT_TRUE(term.CursorVisible());
  }
  // Alt+X (Esc x, as terminals send it) ends the reader with status 0 and
  // the terminal as it was.
  void EndWithAltX() {
    term.Send("\x1bx");
    ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
    ExpectTerminalGivenBack();
  }
  PtyTerm term;
};

TEST_F(ReaderInTerminal, ShowsTheMainPanelAtItsCellsInItsColours) {
  StartOnManual();
  // The first picture may arrive in several reads: wait for its last parts,
  // the status line, the contents list's cursor bar and the frame's bottom
  // corner.
  ASSERT_TRUE(term.WaitFor([&] {
    return term.ScreenContains("CONTENTS - ") && term.ScreenContains("Enter to Open Text") &&
           term.Cell(3, 2).bg == kBlue && Utf8(term.Cell(24, 79).chars) == "┘";
  })) << term.ScreenText();

  // The frame fills the screen, with the title centred in its top edge.
  EXPECT_EQ(Utf8(term.Cell(0, 0).chars), "┌");
  EXPECT_EQ(Utf8(term.Cell(0, 79).chars), "┐");
  EXPECT_EQ(Utf8(term.Cell(24, 0).chars), "└");
  EXPECT_EQ(Utf8(term.Cell(24, 79).chars), "┘");
  EXPECT_EQ(Utf8(term.Cell(12, 0).chars), "│");
  std::string top = term.RowText(0);
  size_t at = top.find("[ TAVRO ]");
  ASSERT_NE(at, std::string::npos) << top;
  // Counted in characters: every cell left of the title is one "─".
  size_t cellsBefore = 0;
  for (size_t i = 0; i < at; ++i) cellsBefore += (top[i] & 0xC0) != 0x80;
  EXPECT_EQ(cellsBefore, 35u) << top;

  // The title line (row 2, columns 1 to 78) holds the contents heading,
  // centred: as many blank cells on its left as on its right, give or take one.
  EXPECT_NE(term.RowText(2).find("CONTENTS - "), std::string::npos) << term.RowText(2);
  auto blank = [&](int col) {
    std::u32string ch = term.Cell(2, col).chars;
    return ch.empty() || ch == U" ";
  };
  int left = 1, right = 78;
  while (left <= 78 && blank(left)) ++left;
  while (right >= 1 && blank(right)) --right;
  ASSERT_LT(left, right);
  EXPECT_LE(std::abs((left - 1) - (78 - right)), 1) << term.RowText(2);

  ExpectColours(term, 0, 0, kBlack, kLightGrey);
  ExpectColours(term, 24, 40, kBlack, kLightGrey);
  ExpectColours(term, 2, 1, kBlack, kLightGrey);
  ExpectColours(term, 23, 40, kBlack, kLightGrey);  // the status line
  ExpectColours(term, 3, 2, kBrightWhite, kBlue);   // the cursor bar on the first line
  ExpectColours(term, 4, 2, kBlue, kBrightWhite);   // the contents field
  ExpectColours(term, 22, 70, kBlue, kBrightWhite);
}

TEST_F(ReaderInTerminal, AltXEndsItAndGivesTheTerminalBack) {
  StartOnManual();
  EndWithAltX();
}

TEST_F(ReaderInTerminal, SigtermEndsItAndGivesTheTerminalBack) {
  StartOnManual();
  term.Signal(SIGTERM);
  ASSERT_TRUE(ptyterm::EndedBySignal(term, SIGTERM));
  ExpectTerminalGivenBack();
}

// A terminal too small for the main panel shows the notice in its place,
// with the reader's own name.
TEST(ReaderInASmallTerminal, NamesItselfInTheNotice) {
  PtyTerm term(20, 70);
  ASSERT_TRUE(term.Start({TAVRO_TVR, TAVRO_MANUAL}));
  ASSERT_TRUE(term.WaitForText("TAVRO needs a terminal of at least 80 x 24 (this one is 70 x 20)"))
      << term.ScreenText();
  term.Signal(SIGTERM);
  int status = -1;
  ASSERT_TRUE(term.WaitExit(10000, &status));
}

TEST_F(ReaderInTerminal, ADigestThatCannotBeOpenedIsReportedOnTheErrorPanel) {
  ASSERT_TRUE(term.Start({TAVRO_TVR, "/nonexistent/none.tdg"}));
  ASSERT_TRUE(term.WaitForText("[ TAVRO Error ]")) << term.ScreenText();
  EXPECT_TRUE(term.ScreenContains("can not open the digest file")) << term.ScreenText();
  term.Send("\r");
  // Dismissed, the panel gives the empty main panel back, and the reader
  // goes on without a digest.
  ASSERT_TRUE(term.WaitFor([&] { return !term.ScreenContains("TAVRO Error"); }))
      << term.ScreenText();
  EXPECT_EQ(term.RowText(2).find("CONTENTS"), std::string::npos) << term.RowText(2);
  EndWithAltX();
}

TEST_F(ReaderInTerminal, AJourneyThroughAText) {
  fixture::TempFile file(fixture::SampleSpec());
  ASSERT_TRUE(term.Start({TAVRO_TVR, file.path()}));
  ASSERT_TRUE(term.WaitForText("CONTENTS - Sample Digest")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForText("Enter to Open Text")) << term.ScreenText();

  // Down to Chapter and back up, then open the first text.
  term.Send("\x1b[B");
  ASSERT_TRUE(term.WaitFor([&] { return term.Cell(4, 4).bg == kBlue; })) << term.ScreenText();
  term.Send("\x1b[A");
  ASSERT_TRUE(term.WaitFor([&] { return term.Cell(3, 4).bg == kBlue; })) << term.ScreenText();
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("Welcome. See Details here.")) << term.ScreenText();
  EXPECT_NE(term.RowText(2).find("Introduction"), std::string::npos) << term.RowText(2);

  // Enter follows the current link; Esc retraces it, then returns.
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("The details.")) << term.ScreenText();
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText("Welcome. See Details here.")) << term.ScreenText();
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText("CONTENTS - Sample Digest")) << term.ScreenText();

  EndWithAltX();
}

// An SGR mouse press and release of the left button at a 0-based cell.
std::string Click(int row, int col) {
  const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

TEST_F(ReaderInTerminal, AJourneyWithTheMouse) {
  fixture::TempFile file(fixture::SampleSpec());
  ASSERT_TRUE(term.Start({TAVRO_TVR, file.path()}));
  ASSERT_TRUE(term.WaitForText("Enter to Open Text")) << term.ScreenText();
  term.Send(Click(3, 10));  // the highlighted first heading
  ASSERT_TRUE(term.WaitForText("[Esc=Retrace]")) << term.ScreenText();
  const size_t col = term.RowText(3).find("Details");
  ASSERT_NE(col, std::string::npos) << term.ScreenText();
  // RowText is UTF-8: the frame's first cell is three bytes.
  term.Send(Click(3, int(col) - 2 + 1));
  ASSERT_TRUE(term.WaitForText("The details.")) << term.ScreenText();
  const size_t retrace = term.RowText(23).find("[Esc=Retrace]");
  ASSERT_NE(retrace, std::string::npos) << term.ScreenText();
  term.Send(Click(23, int(retrace) - 2 + 1));
  ASSERT_TRUE(term.WaitForText("Welcome. See Details here.")) << term.ScreenText();
  const size_t contents = term.RowText(23).find("[T=Table of Contents]");
  ASSERT_NE(contents, std::string::npos) << term.ScreenText();
  term.Send(Click(23, int(contents) - 2 + 1));
  ASSERT_TRUE(term.WaitForText("Enter to Open Text")) << term.ScreenText();
  EndWithAltX();
}

}  // namespace
