// Help and messages: the message line with its prefix and its cut, an
// answer typed at its end, a field's help line and help box shown and
// taken away with the screen put back, and the help keys of field input.
#include "read_fixture.h"

namespace {

using readtest::ReadTest;

// The fixture attaches help texts to a field's extension and builds the FI that KWPHLPON takes, so
// a test can show help directly or through a read.
class HelpTest : public ReadTest {
 protected:
  void SetUp() override {
    ReadTest::SetUp();
    // Rows count from 0, so this is the last of the 25 rows; messages and help lines are read back
    // from there.
    h->yMsg = 24;
  }
  // The extension gets a pointer into help_, not a text of its own. The presence bit is or-ed in,
  // so one field can carry a help line and a help box together.
  void SetHelpLine(readtest::TestField& f, const char* psz) {
    help_ = psz;
    f.ext.apv[FEXT_HELP] = help_.data();
    f.ext.fsPresent |= 1u << FEXT_HELP;
    f.fcb.pext = &f.ext;
  }
  // The text holds a column, a row and then the box's lines, each part closed by a slash. With 0
  // for both, the place is worked out from the field.
  void SetHelpBox(readtest::TestField& f, const char* psz) {
    box_ = psz;
    f.ext.apv[FEXT_HELP2] = box_.data();
    f.ext.fsPresent |= 1u << FEXT_HELP2;
    f.fcb.pext = &f.ext;
  }
  // Take the copy after the help is attached: one made earlier comes from a field still without
  // its extension.
  FI CopyOf(readtest::TestField& f) {
    FI fi{};
    KWPANIMP(h, &fi, &f.fcb);
    return fi;
  }
  // There is one text of each kind per test, so setting help on a second field would change what
  // the first field's pointer refers to.
  std::string help_, box_;
};

TEST_F(HelpTest, MessageWithPrefixAndTheLastMessageAgain) {
  KWPASA(h->pszMsgPrefix, "TVR");
  EXPECT_EQ(KWPAMSGE(h, "Ready"), 0);
  EXPECT_EQ(Row(24, 0, 12), "TVR: Ready  ");
  // The prefix takes 3 cells, the colon and blank 2 and the text 5, so the message ends before
  // column 10.
  EXPECT_EQ(h->xMsg, 10);
  EXPECT_EQ(h->xCur, 10);
  // Overwriting the row proves that the null call below draws the kept message again and blanks
  // the rest of the row.
  Put(0, 24, "something else");
  KWPAMSGE(h, nullptr);
  EXPECT_EQ(Row(24, 0, 16), "TVR: Ready      ");
}

TEST_F(HelpTest, ATooWideMessageIsCutAtItsBracket) {
  // 70 + 1 + 22 characters make 93, more than the 80 columns, so only the part from the bracket on
  // is shown.
  const std::string wide = std::string(70, 'x') + " [Press a key to go on]";
  KWPAMSGE(h, wide.c_str());
  EXPECT_EQ(Row(24, 0, 23), "[Press a key to go on] ");
  const std::string plain(85, 'y');
  KWPAMSGE(h, plain.c_str());
  // The end column counts the whole text, so it can lie beyond the screen's last column.
  EXPECT_EQ(h->xMsg, 85);
  EXPECT_EQ(Row(24, 0, 80), std::string(80, 'y'));
}

TEST_F(HelpTest, AMessageTooLongForTheBufferLeavesThePrefix) {
  KWPASA(h->pszMsgPrefix, "P");
  const std::string huge(300, 'z');
  KWPAMSGE(h, huge.c_str());
  // None of the 300 characters is shown; 3 is the prefix letter, the colon and the blank.
  EXPECT_EQ(h->xMsg, 3);
  EXPECT_EQ(Row(24, 0, 4), "P:  ");
}

TEST_F(HelpTest, AnswerIsTypedOverTheEndOfTheMessage) {
  KWPAMSGE(h, "Overwrite the file? Y");
  // The answer's length sets where typing starts: the message has 21 characters, so a 1-character
  // answer lies at column 20.
  char answer[] = "Y";
  EXPECT_EQ(Run("n", [&] { return KWPAANSW(h, answer, 0); }), 0);
  EXPECT_STREQ(answer, "n");
  EXPECT_EQ(Row(24, 0, 21), "Overwrite the file? n");
  char longer[40] = "far longer than the whole message text";
  // 38 characters cannot fit over the end of a 21-character message, so the call returns at once
  // without a key and leaves the answer as it was.
  EXPECT_EQ(KWPAANSW(h, longer, 0), 0);
  EXPECT_STREQ(longer, "far longer than the whole message text");
}

TEST_F(HelpTest, HelpLineReplacesTheMessageUntilTheNextKey) {
  auto& f = Input(10, 5, 6);
  SetHelpLine(f, "Type your name");
  KWPAMSGE(h, "Ready");
  // Seen when the key after F1 is read.
  screentest::RowWatch::Start(h, 24, 0, 14, {.nth = 2});
  EXPECT_EQ(Read(f, "<F1>a<TAB>"), TSKEY_TAB);
  EXPECT_EQ(screentest::RowWatch::Stop(h), "Type your name");
  // The help line does not become the last message: "Ready" returns, and blanks cover the rest of
  // the longer help text.
  EXPECT_EQ(Row(24, 0, 14), "Ready         ");
  EXPECT_EQ(h->fsHelp, 0);
  EXPECT_EQ(memdrv::BeepCount(), 1);  // help shown is followed by the beep
  EXPECT_EQ(Text(f), "a     ");
}

TEST_F(HelpTest, HelpLineOptionShowsItForTheWholeRead) {
  auto& f = Input(10, 5, 6);
  SetHelpLine(f, "Shown while read");
  KWPAMSGE(h, "Ready");
  screentest::RowWatch::Start(h, 24, 0, 16);
  EXPECT_EQ(Read(f, "ab<TAB>", RO_HELPLINE), TSKEY_TAB);
  EXPECT_EQ(screentest::RowWatch::Stop(h), "Shown while read");
  EXPECT_EQ(Row(24, 0, 16), "Ready           ");
}

TEST_F(HelpTest, HelpBoxBesideTheFieldAndTheScreenPutBack) {
  // With every cell filled, any cell the box fails to give back shows up as something other than a
  // dot.
  for (int y = 0; y < 25; ++y) Put(0, y, std::string(80, '.'));
  auto& f = Input(10, 5, 6);
  SetHelpBox(f, "/0/0/First line/Second/");
  FI fi = CopyOf(f);
  const std::string before = memdrv::ScreenText();
  EXPECT_EQ(KWPHLPON(h, &fi, HELP_BOX), 1);
  EXPECT_EQ(h->fsHelp, HELP_BOX);
  // Under the field: the text at column 11, row 7, its frame around it.
  EXPECT_EQ(Row(7, 11, 10), "First line");
  EXPECT_EQ(Row(8, 11, 10), "Second    ");
  EXPECT_EQ(CharOf(10, 7), 0xB3);  // the single frame's side
  EXPECT_NE(Row(6, 10, 12).find(" Help "), std::string::npos);
  EXPECT_EQ(KWPHLPOF(h, HELP_BOX), 1);
  EXPECT_EQ(h->fsHelp, 0);
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(Row(7, 0, 80), std::string(80, '.'));
  EXPECT_EQ(Row(6, 0, 80), std::string(80, '.'));
  // Nothing is shown any more, so taking the box away again reports 0.
  EXPECT_EQ(KWPHLPOF(h, HELP_BOX), 0);
  (void)before;
}

struct PlaceCase {
  const char* name;
  int x, y, cx, cy;
  uint16_t fs;
  int xText, yText;  // where the box's first line goes
};

// The box's text is 10 by 2, so with its frame it takes 12 by 4 cells, and the text starts one
// cell inside the frame. Below a field at row 22 it would need rows 23 to 26, so it goes above, on
// rows 18 to 21, with text at 19. At column 75 it would run past column 79, so its right edge
// moves to the field's last column, 78: the frame starts at 67 and the text at 68. A field's own
// box pushes the help one row down and one column left.
const PlaceCase kPlaces[] = {
    {"Below", 10, 5, 6, 1, 0, 11, 7},
    {"BelowWithBox", 10, 5, 6, 1, FS_BOX, 10, 8},
    {"Above", 10, 22, 6, 1, 0, 11, 19},
    {"LeftOfAFullHeightField", 40, 1, 6, 23, 0, 29, 2},
    {"RightOfAFieldAtTheLeftEdge", 1, 1, 6, 23, 0, 8, 2},
    {"BelowAlignedRight", 75, 5, 4, 1, 0, 68, 7},
};

class PlaceTable : public HelpTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTable, PlacesTheBox) {
  const PlaceCase& c = GetParam();
  fieldtest::FieldSpec s{c.x, c.y, c.cx, c.cy};
  s.fs = uint16_t(FS_INPUT | FS_SHOW | c.fs);
  s.level = 0;
  auto& f = Add(s);
  SetHelpBox(f, "/0/0/First line/Second/");
  FI fi = CopyOf(f);
  ASSERT_EQ(KWPHLPON(h, &fi, HELP_BOX), 1);
  EXPECT_EQ(Row(c.yText, c.xText, 10), "First line");
  KWPHLPOF(h, HELP_BOX);
}

INSTANTIATE_TEST_SUITE_P(Places, PlaceTable, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpTest, HelpBoxAtAGivenPlace) {
  auto& f = Input(10, 5, 6);
  // A given column and row place the first text cell, not the corner of the frame.
  SetHelpBox(f, "/40/12/Here/");
  FI fi = CopyOf(f);
  EXPECT_EQ(KWPHLPON(h, &fi, HELP_BOX), 1);
  EXPECT_EQ(Row(12, 40, 4), "Here");
  KWPHLPOF(h, HELP_BOX);
}

TEST_F(HelpTest, WhatShowsNothing) {
  auto& f = Input(10, 5, 6);
  FI fi = CopyOf(f);
  EXPECT_EQ(KWPHLPON(h, &fi, HELP_LINE | HELP_BOX), 0);  // no extension
  SetHelpBox(f, "/0/0/");
  fi = CopyOf(f);
  EXPECT_EQ(KWPHLPON(h, &fi, HELP_BOX), 0);  // a column and a row only
  EXPECT_EQ(KWPHLPON(h, &fi, HELP_LINE), 0);
  EXPECT_EQ(h->fsHelp, 0);
}

TEST_F(HelpTest, BothFlagsShowOnlyTheLine) {
  auto& f = Input(10, 5, 6);
  SetHelpLine(f, "The line");
  SetHelpBox(f, "/0/0/The box/");
  FI fi = CopyOf(f);
  EXPECT_EQ(KWPHLPON(h, &fi, HELP_LINE | HELP_BOX), 1);
  EXPECT_EQ(h->fsHelp, HELP_LINE);
  EXPECT_EQ(Row(24, 0, 8), "The line");
  // One call may name both kinds; it reports 1 though only the line was up.
  EXPECT_EQ(KWPHLPOF(h, HELP_LINE | HELP_BOX), 1);
}

TEST_F(HelpTest, ExtendedHelpHook) {
  // Static, because a lambda used as a plain function pointer cannot capture a local; the reset
  // keeps repeated runs independent.
  static int calls = 0;
  calls = 0;
  h->papfnDisplayHook[HOOK_HELP] = [](KWPS*, FI*) -> uint16_t {
    ++calls;
    return 0;
  };
  auto& f = Input(10, 5, 6);
  FI fi = CopyOf(f);
  // The field has no help text of its own, yet the result is 1 once the hook has been called.
  EXPECT_EQ(KWPHLPON(h, &fi, HELP_LINE), 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(HelpTest, HelpKeyShowsTheBoxDuringARead) {
  auto& f = Input(10, 5, 6);
  SetHelpBox(f, "/0/0/Boxed help/");
  screentest::RowWatch::Start(h, 7, 11, 10, {.nth = 2});
  EXPECT_EQ(Read(f, "<F1>x<TAB>"), TSKEY_TAB);
  EXPECT_EQ(screentest::RowWatch::Stop(h), "Boxed help");
  EXPECT_EQ(Row(7, 11, 10), std::string(10, ' '));
  EXPECT_EQ(h->fsHelp, 0);
  // The closed box must leave no save entry in use.
  EXPECT_EQ(h->cSaveUsed, 0);
}

// Turns the typed "?" into function code 186 and "!" into 14, keys a
// configuration would assign.
uint16_t HelpCodes(KWPS*, uint16_t* pcode) {
  // A typed character arrives in the high byte, so "?" is 0x3F00, while a function code such as
  // 186 stands in the low byte.
  if (*pcode == uint16_t('?' << 8)) *pcode = 186;
  if (*pcode == uint16_t('!' << 8)) *pcode = 14;
  return 0;
}

TEST_F(HelpTest, WithoutTheFunctionKeyOptionCodes186And14AreTheHelpKeys) {
  auto& f = Input(10, 5, 6);
  SetHelpLine(f, "Help");
  h->fbOptions = uint8_t(h->fbOptions & ~FBOPT_MADE);
  KWPINSKPP(h, HelpCodes);
  // F1 is no help key now; 186 shows the help anywhere, 14 only at the
  // start of the line, and each help shown is followed by the beep.
  screentest::RowWatch::Start(h, 24, 0, 4, {.nth = 3});
  // F1 shows nothing, "?" shows the help, and "x" removes it and is typed. The first "!" comes at
  // column 1 and does nothing; after <H> the second one shows the help again, which makes two
  // beeps.
  EXPECT_EQ(Read(f, "<F1>?x!<H>!<TAB>"), TSKEY_TAB);
  EXPECT_EQ(screentest::RowWatch::Stop(h), "Help");
  KWPREMKPP(h);
  EXPECT_EQ(memdrv::BeepCount(), 2);
  EXPECT_EQ(Text(f), "x     ");
  EXPECT_EQ(h->fsHelp, 0);
}

TEST_F(HelpTest, FunctionKeysEndingReadsAreNoHelpKeys) {
  auto& f = Input(10, 5, 6);
  SetHelpLine(f, "Help");
  // With this option F1 ends the read and is returned to the caller, even though the field has a
  // help line.
  h->fbOptions |= FBOPT_FKEYSEND;
  EXPECT_EQ(Read(f, "<F1>"), TSKEY_F1);
  EXPECT_EQ(h->fsHelp, 0);
}

}  // namespace
