// The reader as a citizen of today's terminals: Ctrl+L paints the screen
// again after another program wrote over it, and the mouse wheel scrolls
// the list under the pointer, three lines a notch.
#include <gtest/gtest.h>


#include <string>

#include "digestfixture.h"
#include "ptyterm.h"

namespace {

using ptyterm::PtyTerm;

std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// 60 headings, the first with a text of 60 paragraphs.
tdg::DigestSpec LongSpec() {
  tdg::DigestSpec spec;
  spec.textPart = {"Long digest for the tests"};
  fixture::AddTitle(spec, "Long Digest");
  for (int i = 0; i < 60; ++i) {
    fixture::AddHeading(spec, 0, "Heading " + Two(i));
    if (i == 0) {
      for (int k = 0; k < 60; ++k) fixture::AddParagraph(spec, "Paragraph " + Two(k) + ".");
    } else {
      fixture::AddParagraph(spec, "Text of heading " + Two(i) + ".");
    }
  }
  return spec;
}

// An SGR report of a wheel notch (64 up, 65 down) at a 0-based cell.
std::string Wheel(int button, int row, int col) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
         std::to_string(row + 1) + "M";
}

int RowOf(const PtyTerm& t, const std::string& text) {
  for (int r = 0; r < t.Rows(); ++r) {
    if (t.RowText(r).find(text) != std::string::npos) return r;
  }
  return -1;
}

class ReaderTerminalKeys : public ::testing::Test {
 protected:
  void Start() {
    ASSERT_TRUE(term.Start({TAVRO_TVR, file.path()}));
    ASSERT_TRUE(term.WaitForText("Heading 00")) << term.ScreenText();
  }
  void EndWithAltX() {
    term.Send("\x1bx");
    ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
  }
  fixture::TempFile file{LongSpec()};
  PtyTerm term;
};

TEST_F(ReaderTerminalKeys, CtrlLPaintsTheScreenAgainAfterAnotherProgramWroteOverIt) {
  Start();
  const std::string before = term.ScreenText();
  term.WriteOver("\x1b[0m\x1b[H\x1b[2Jsomeone else was here\r\n\x1b[7;30Hand here");
  ASSERT_FALSE(term.ScreenContains("Heading 00"));
  term.Send("\x0c");
  ASSERT_TRUE(term.WaitFor([&] { return term.ScreenText() == before; })) << term.ScreenText();
  // In a text too.
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("Paragraph 00.")) << term.ScreenText();
  const std::string text = term.ScreenText();
  term.WriteOver("\x1b[12;5Hover the text");
  term.Send("\x0c");
  ASSERT_TRUE(term.WaitFor([&] { return term.ScreenText() == text; })) << term.ScreenText();
  EndWithAltX();
}

TEST_F(ReaderTerminalKeys, TheWheelScrollsTheContentsAndAText) {
  Start();
  const int top = RowOf(term, "Heading 00");
  ASSERT_GT(top, 0);
  term.Send(Wheel(65, top + 5, 10));
  ASSERT_TRUE(term.WaitFor([&] { return term.RowText(top).find("Heading 03") != std::string::npos; }))
      << term.ScreenText();
  // Up, then down twice, in two writes: only the last notch brings Heading
  // 06 to the top, so once it shows there every notch has been handled.
  term.Send(Wheel(64, top + 5, 10) + Wheel(65, top + 5, 10));
  term.Send(Wheel(65, top + 5, 10));
  ASSERT_TRUE(term.WaitFor([&] { return term.RowText(top).find("Heading 06") != std::string::npos; }))
      << term.ScreenText();
  // The bar stayed on its row: Enter opens the heading shown there.
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("Text of heading 06.")) << term.ScreenText();
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitForText("Enter to Open Text")) << term.ScreenText();

  // A long text: a paragraph and a blank line after it are two lines.
  term.Send("\x1b[H\r");
  ASSERT_TRUE(term.WaitForText("Paragraph 00.")) << term.ScreenText();
  const int first = RowOf(term, "Paragraph 00.");
  term.Send(Wheel(65, first + 2, 20) + Wheel(65, first + 2, 20));
  ASSERT_TRUE(term.WaitFor([&] { return term.RowText(first).find("Paragraph 03.") != std::string::npos; }))
      << term.ScreenText();
  term.Send(Wheel(64, first + 2, 20) + Wheel(64, first + 2, 20));
  ASSERT_TRUE(term.WaitFor([&] { return term.RowText(first).find("Paragraph 00.") != std::string::npos; }))
      << term.ScreenText();
  EndWithAltX();
}

// A window too small for the picture shows the notice; keys typed then wait
// for the picture (nothing moves unseen), and act once it is back.
TEST(ReaderSmallWindow, KeysWaitForThePictureAndAltXStillLeaves) {
  fixture::TempFile file{LongSpec()};
  {
    PtyTerm term(20, 70);
    ASSERT_TRUE(term.Start({TAVRO_TVR, file.path()}));
    ASSERT_TRUE(term.WaitForText("needs a terminal")) << term.ScreenText();
    term.Send("\x1b[B\x1b[B");
    term.Pump(200);
    term.Resize(25, 80);
    ASSERT_TRUE(term.WaitForText("Heading 00")) << term.ScreenText();
    const int top = RowOf(term, "Heading 00");
    ASSERT_TRUE(term.WaitFor([&] { return term.Cell(top + 2, 4).bg == ptyterm::Colour{ptyterm::Colour::kIndexed, 4, 0}; }))
        << "the two Downs moved the bar once the picture was back\n" << term.ScreenText();
    term.Send("\x1bx");
    int status = -1;
    ASSERT_TRUE(term.WaitExit(10000, &status));
  }
  PtyTerm term(20, 70);
  ASSERT_TRUE(term.Start({TAVRO_TVR, file.path()}));
  ASSERT_TRUE(term.WaitForText("needs a terminal")) << term.ScreenText();
  term.Send("\x1bx");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
}

}  // namespace
