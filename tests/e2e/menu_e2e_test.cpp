// The reader's menus in a real pseudo-terminal, read by libvterm: opened by
// Alt and a letter as terminals send it (Esc, letter) and by the mouse
// (SGR reports), each leading to its command.
#include <gtest/gtest.h>

#include "digestfixture.h"
#include "ptyterm.h"

namespace {

using ptyterm::PtyTerm;

// An SGR press and release of the left button at a 0-based cell.
std::string Click(int row, int col) {
  const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

class MenuInTerminal : public ::testing::Test {
 protected:
  void StartOnSample() {
    ASSERT_TRUE(term.Start({TAVRO_TVR, file.path()}));
    ASSERT_TRUE(term.WaitForText("Enter to Open Text")) << term.ScreenText();
    ASSERT_TRUE(term.WaitForText("File    Locate    Options    Tree    Help")) << term.ScreenText();
  }
  void ExpectEndedWithStatus0() {
    ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
    EXPECT_TRUE(ptyterm::SameModes(term.TermiosBefore(), term.TermiosNow()));
    EXPECT_FALSE(term.AltScreen());
    EXPECT_TRUE(term.CursorVisible());
  }
  fixture::TempFile file{fixture::SampleSpec()};
  PtyTerm term;
};

TEST_F(MenuInTerminal, AltFOpensFileAndExitEndsTheReader) {
  StartOnSample();
  term.Send("\x1b" "f");
  ASSERT_TRUE(term.WaitForText(" eXit          Alt+X")) << term.ScreenText();
  EXPECT_NE(term.RowText(3).find(" Open..."), std::string::npos) << term.ScreenText();
  term.Send("x");
  ExpectEndedWithStatus0();
}

TEST_F(MenuInTerminal, TheMouseOpensTreeAndExpandsAll) {
  StartOnSample();
  term.Send("\x1b" "a");  // Alt+A: every heading collapsed
  ASSERT_TRUE(term.WaitFor([&] { return !term.ScreenContains("Details"); })) << term.ScreenText();
  term.Send(Click(1, 32));  // the word Tree on the bar
  ASSERT_TRUE(term.WaitForText(" expand All        Alt+E")) << term.ScreenText();
  term.Send(Click(3, 34));  // its first line
  ASSERT_TRUE(term.WaitForText("Details")) << term.ScreenText();
  EXPECT_FALSE(term.ScreenContains("expand All")) << "the pull-down is gone\n" << term.ScreenText();
  term.Send("\x1b" "x");
  ExpectEndedWithStatus0();
}

}  // namespace
