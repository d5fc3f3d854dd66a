// The form example in a real pseudo-terminal: three typed fields edited
// from the keyboard with UTF-8 text and a bracketed paste, the values
// printed once the terminal is given back.
#include <gtest/gtest.h>

#include <algorithm>

#include "ptyterm.h"

namespace {

using ptyterm::PtyTerm;

constexpr const char* kPasteStart = "\x1b[200~";
constexpr const char* kPasteEnd = "\x1b[201~";

TEST(FormJourney, EditsThreeFieldsAndPrintsThem) {
  PtyTerm term;
  ASSERT_TRUE(term.Start({TAVRO_FORM}));
  ASSERT_TRUE(term.WaitForText("Subscribe:")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForText("Sign up")) << term.ScreenText();
  // The name: UTF-8 typed, then a paste longer than the field, which stops
  // at its end; a character code page 437 lacks is refused.
  term.Send("Zo\xc3\xab \xe2\x82\xac");
  term.Send(std::string(kPasteStart) + "Smith-Jones-Smith-Jones" + kPasteEnd);
  ASSERT_TRUE(term.WaitForText("Zo\xc3\xab Smith-Jones-Smit")) << term.ScreenText();
  // The age takes digits only.
  term.Send("\t4x2\t");
  // Yes/no: a lower-case y chooses Yes; Enter on the last field accepts.
  term.Send("y");
  ASSERT_TRUE(term.WaitForText("Yes")) << term.ScreenText();
  term.Send("\r");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
  const std::string& out = term.Output();
  EXPECT_NE(out.find("name=Zo\x89 Smith-Jones-Smit\r\n"), std::string::npos) << out.substr(out.size() > 200 ? out.size() - 200 : 0);
  EXPECT_NE(out.find("age=42\r\n"), std::string::npos);
  EXPECT_NE(out.find("subscribe=Yes\r\n"), std::string::npos);
  // The refused euro sign and the refused x each beeped.
  EXPECT_GE(std::count(out.begin(), out.end(), '\a'), 2);
}

TEST(FormJourney, EscCancels) {
  PtyTerm term;
  ASSERT_TRUE(term.Start({TAVRO_FORM}));
  ASSERT_TRUE(term.WaitForText("Subscribe:")) << term.ScreenText();
  term.Send("abc\x1b");
  int status = 0;
  ASSERT_TRUE(term.WaitExit(10000, &status)) << term.ScreenText();
  EXPECT_NE(term.Output().find("cancelled"), std::string::npos);
}

}  // namespace
