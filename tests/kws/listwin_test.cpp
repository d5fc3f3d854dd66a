// Setting up a list window: the field check, the marks, the normalised mode
// flags, the scroll bars' places, the per-line tables, and the release.
#include "listwin_fixture.h"

namespace {

using namespace listtest;

class ListSetUpTest : public ListTest {};

TEST_F(ListSetUpTest, NoLinesMakesNoTablesAndNoBars) {
  ListField(10, 5, 30, 8);
  SetLines({});
  slw.lModeFlags = SLWM_CURSOR | SLWM_VERTBAR | SLWM_HORZBAR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(slw.cLinesPresent, 0);
  EXPECT_EQ(slw.pbLineLen, nullptr);
  EXPECT_EQ(slw.pbLineFlags, nullptr);
  EXPECT_EQ(slw.fHorzBar, 0);
  EXPECT_EQ(slw.fVertBar, 0);
  // The bars are dropped only for want of room; without lines none is made.
  EXPECT_EQ(slw.lModeFlags & (SLWM_VERTBAR | SLWM_HORZBAR), SLWM_VERTBAR | SLWM_HORZBAR);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(slw.aiArrowCol[k], -1);
    EXPECT_EQ(slw.aiArrowRow[k], -1);
  }
  EXPECT_EQ(slw.iItem, -1);
}

TEST_F(ListSetUpTest, LinesEndAtTheFirstNullEntry) {
  ListField(10, 5, 30, 8);
  SetLines({"a", "bb", "ccc", "", "e", "f", "g", "h", "i", "j"});
  std::vector<char*> ptrs(slw.ppszLines, slw.ppszLines + 10);
  ptrs[3] = nullptr;
  slw.ppszLines = ptrs.data();
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(slw.cLinesPresent, 3);
  EXPECT_EQ(slw.cchWidest, 3);
  EXPECT_EQ(slw.pbLineLen[2], 3);
}

TEST_F(ListSetUpTest, LongLineCountsAs255) {
  ListField(0, 0, 80, 10);
  SetLines({"short", std::string(300, 'x')});
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(slw.pbLineLen[0], 5);
  EXPECT_EQ(slw.pbLineLen[1], 255);
  EXPECT_EQ(slw.cchWidest, 255);
}

struct MarkCase {
  const char* mark;
  const char* unmark;
  int16_t result;
  int16_t cchMark;
  const char* unmarkAfter;
};

TEST_F(ListSetUpTest, MarkStrings) {
  const MarkCase cases[] = {
      {"*", "", 0, 1, " "},
      {">>", "-", 0, 2, "- "},
      {"+", "abc", 0, 1, "a"},  // cut to the mark's length
      {"", "xy", 0, 0, ""},
      {"1234567", "", 0, 7, "       "},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.mark);
    KWPSLWFREE(h, &slw);
    slw = SLW{};
    ListField(10, 5, 30, 8);
    SetLines({"one", "two"});
    std::strcpy(slw.szMark, c.mark);
    std::strcpy(slw.szUnmark, c.unmark);
    ASSERT_EQ(KWPSLWINIT(h, &slw), c.result);
    EXPECT_EQ(slw.cchMark, c.cchMark);
    EXPECT_STREQ(slw.szUnmark, c.unmarkAfter);
  }
}

TEST_F(ListSetUpTest, MarkOfEightCharactersIsRefused) {
  ListField(10, 5, 30, 8);
  SetLines({"one"});
  std::memcpy(slw.szMark, "12345678", 8);  // no room for the NUL
  EXPECT_EQ(KWPSLWINIT(h, &slw), SLWERR_MARK);
}

TEST_F(ListSetUpTest, LinesStartingWithTheMarkStartMarked) {
  ListField(10, 5, 30, 8);
  SetLines({"* one", "  two", "*", "", "*three"});
  std::strcpy(slw.szMark, "*");
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  const uint8_t both = SLWL_STARTMARKED | SLWL_MARKED;
  EXPECT_EQ(slw.pbLineFlags[0], both);
  EXPECT_EQ(slw.pbLineFlags[1], 0);
  EXPECT_EQ(slw.pbLineFlags[2], both);
  EXPECT_EQ(slw.pbLineFlags[3], 0);  // shorter than the mark
  EXPECT_EQ(slw.pbLineFlags[4], both);
}

TEST_F(ListSetUpTest, EmptyMarkMarksEveryLine) {
  ListField(10, 5, 30, 8);
  SetLines({"one", ""});
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(slw.pbLineFlags[0], SLWL_STARTMARKED | SLWL_MARKED);
  EXPECT_EQ(slw.pbLineFlags[1], SLWL_STARTMARKED | SLWL_MARKED);
}

struct ModeCase {
  uint32_t in;
  uint32_t out;
};

TEST_F(ListSetUpTest, ModeFlagsAreNormalised) {
  const ModeCase cases[] = {
      // single mark turns on marking, which turns off cursor mode
      {SLWM_SINGLEMARK, SLWM_SINGLEMARK | SLWM_MARKING},
      {SLWM_SINGLEMARK | SLWM_CURSOR, SLWM_SINGLEMARK | SLWM_MARKING},
      // without cursor or marking mode: no bar, no centring, no hot keys
      {SLWM_CURSORBAR | SLWM_CENTRED | SLWM_HOTKEYS | SLWM_DISPLAY, SLWM_DISPLAY},
      // pop-up and items need cursor mode; the item options need items
      {SLWM_MARKING | SLWM_POPUP | SLWM_ITEMS | SLWM_ITEMSTAR, SLWM_MARKING},
      {SLWM_CURSOR | SLWM_ITEMFIXED | SLWM_ITEMLINE, SLWM_CURSOR},
      {SLWM_CURSOR | SLWM_ITEMS | SLWM_ITEMLINE, SLWM_CURSOR | SLWM_ITEMS | SLWM_ITEMLINE},
      // the undo and colour options need marking mode
      {SLWM_CURSOR | SLWM_ESCUNDO | SLWM_BSLASHUNDO | SLWM_F2ALL | SLWM_MARKCOLOUR, SLWM_CURSOR},
      {SLWM_MARKING | SLWM_ESCUNDO | SLWM_MARKCOLOUR,
       SLWM_MARKING | SLWM_ESCUNDO | SLWM_MARKCOLOUR},
      // text cursor mode: cursor mode with the callback before each key
      {SLWM_TEXTCURSOR | SLWM_CURSORBAR | SLWM_MARKING | SLWM_HOTKEYS | SLWM_SINGLEMARK,
       SLWM_TEXTCURSOR | SLWM_CURSOR | SLWM_CALLEACH},
      {SLWM_CURSOR | SLWM_CURSORBAR | SLWM_KEEPPOS | SLWM_DISPLAY,
       SLWM_CURSOR | SLWM_CURSORBAR | SLWM_KEEPPOS | SLWM_DISPLAY},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.in);
    KWPSLWFREE(h, &slw);
    slw = SLW{};
    ListField(10, 5, 30, 8);
    SetLines({"one", "Two"});
    slw.lModeFlags = c.in;
    ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
    EXPECT_EQ(slw.lModeFlags, c.out);
  }
}

struct BarCase {
  int cx, cy;
  int16_t cFixedLines, cFixedCols;
  uint32_t bars;
  uint16_t fHorz, fVert;
};

TEST_F(ListSetUpTest, ScrollBarsNeedRoom) {
  const BarCase cases[] = {
      // two columns: after the vertical bar's column one is left, too few
      {2, 3, 0, 0, SLWM_VERTBAR | SLWM_HORZBAR, 0, 1},
      {3, 2, 0, 0, SLWM_VERTBAR | SLWM_HORZBAR, 1, 0},  // then one row: no vertical bar
      {3, 4, 0, 0, SLWM_VERTBAR | SLWM_HORZBAR, 1, 1},
      {20, 10, 9, 0, SLWM_VERTBAR, 0, 0},               // one row after the fixed lines
      {20, 10, 0, 19, SLWM_HORZBAR, 0, 0},
      {20, 10, 2, 3, SLWM_VERTBAR | SLWM_HORZBAR, 1, 1},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy);
    KWPSLWFREE(h, &slw);
    slw = SLW{};
    ListField(10, 5, c.cx, c.cy);
    SetLines({"one", "two"});
    slw.lModeFlags = SLWM_CURSOR | c.bars;
    slw.cFixedLines = c.cFixedLines;
    slw.cFixedCols = c.cFixedCols;
    ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
    EXPECT_EQ(slw.fHorzBar, c.fHorz);
    EXPECT_EQ(slw.fVertBar, c.fVert);
    EXPECT_EQ((slw.lModeFlags & SLWM_HORZBAR) != 0, c.fHorz != 0);
    EXPECT_EQ((slw.lModeFlags & SLWM_VERTBAR) != 0, c.fVert != 0);
  }
}

TEST_F(ListSetUpTest, ArrowPlacesOfBothBars) {
  ListField(10, 5, 20, 10);
  SetLines({"one", "two"});
  slw.lModeFlags = SLWM_CURSOR | SLWM_VERTBAR | SLWM_HORZBAR;
  slw.cFixedLines = 2;
  slw.cFixedCols = 3;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  // Vertical: last column, from the first row after the fixed lines, over
  // the rows without the horizontal bar.
  EXPECT_EQ(slw.aiArrowCol[SLWA_UP], 29);
  EXPECT_EQ(slw.aiArrowRow[SLWA_UP], 7);
  EXPECT_EQ(slw.aiArrowCol[SLWA_DOWN], 29);
  EXPECT_EQ(slw.aiArrowRow[SLWA_DOWN], 13);
  // Horizontal: bottom row, after the fixed columns, up to the vertical bar.
  EXPECT_EQ(slw.aiArrowCol[SLWA_LEFT], 13);
  EXPECT_EQ(slw.aiArrowRow[SLWA_LEFT], 14);
  EXPECT_EQ(slw.aiArrowCol[SLWA_RIGHT], 28);
  EXPECT_EQ(slw.aiArrowRow[SLWA_RIGHT], 14);
}

TEST_F(ListSetUpTest, SeparatorLines) {
  ListField(10, 5, 30, 8);
  SetLines({"", "-----", "--=--", "x", "ab", "line"});
  slw.lModeFlags = SLWM_CURSOR | SLWM_SEPARATORS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  const bool expected[] = {true, true, false, true, false, false};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((slw.pbLineFlags[i] & SLWL_SEPARATOR) != 0, expected[i]);
  }
}

TEST_F(ListSetUpTest, HotKeysAreTheFirstUpperCaseLetters) {
  ListField(10, 5, 30, 8);
  SetLines({"Heading", "the file Fx", "no capitals", "x Y Z"});
  slw.lModeFlags = SLWM_CURSOR | SLWM_HOTKEYS;
  slw.cFixedLines = 1;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  ASSERT_NE(slw.piHotKey, nullptr);
  EXPECT_EQ(slw.pbHotKeyPos[0], 255);  // a fixed line has none
  EXPECT_EQ(slw.piHotKey[0], 0);
  EXPECT_EQ(slw.pbHotKeyPos[1], 9);
  EXPECT_EQ(slw.piHotKey[1], 0x4600);
  EXPECT_EQ(slw.pbHotKeyPos[2], 255);
  EXPECT_EQ(slw.piHotKey[2], 0);
  EXPECT_EQ(slw.pbHotKeyPos[3], 2);
  EXPECT_EQ(slw.piHotKey[3], 0x5900);
}

TEST_F(ListSetUpTest, HotKeyTablesOnlyWhenAsked) {
  ListField(10, 5, 30, 8);
  SetLines({"One"});
  slw.lModeFlags = SLWM_CURSOR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(slw.piHotKey, nullptr);
  EXPECT_EQ(slw.pbHotKeyPos, nullptr);
}

TEST_F(ListSetUpTest, TextCursorModeKeepsLengthPlusOne) {
  ListField(10, 5, 30, 8);
  SetLines({"abc", ""});
  std::strcpy(slw.szMark, "12345678");  // not looked at in this mode
  slw.lModeFlags = SLWM_TEXTCURSOR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(slw.piHotKey[0], 4);
  EXPECT_EQ(slw.piHotKey[1], 1);
  EXPECT_EQ(slw.pbLineFlags[0] & SLWL_MARKED, 0);
}

TEST_F(ListSetUpTest, FieldThatCannotServe) {
  struct Case {
    int cbLine, cLines, level;
    bool lines;
  };
  const Case cases[] = {
      {1, 1, 0, true},   // level 0: never displayed as a list
      {2, 1, 1, true},   // lines given: the field must be one occurrence of one byte
      {1, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cbLine * 100 + c.cLines * 10 + c.level);
    KWPSLWFREE(h, &slw);
    slw = SLW{};
    fieldtest::FieldSpec s{10, 5, 20, 5};
    s.cbLine = c.cbLine;
    s.cLines = c.cLines;
    s.level = c.level;
    slw.pfcb = &Add(s).fcb;
    if (c.lines) SetLines({"one"});
    EXPECT_EQ(KWPSLWINIT(h, &slw), SLWERR_FIELD);
    EXPECT_NE(slw.pfi, nullptr);  // the release frees it
  }
}

TEST_F(ListSetUpTest, NegativeFixedCountsAreRefused) {
  ListField(10, 5, 20, 5);
  SetLines({"one"});
  slw.cFixedLines = -1;
  EXPECT_EQ(KWPSLWINIT(h, &slw), SLWERR_FIELD);
}

TEST_F(ListSetUpTest, LinesOfTheFieldsOwnBuffer) {
  fieldtest::FieldSpec s{10, 5, 12, 4};
  s.cbLine = 13;
  s.cLines = 6;
  TestField& f = Add(s);
  for (int i = 0; i < 6; ++i) SetLine(f, i, "row " + std::to_string(i) + "       ");
  SetLine(f, 2, "------------");
  slw.pfcb = &f.fcb;
  slw.cLines = 99;  // replaced by the field's occurrences
  slw.lModeFlags = SLWM_CURSOR | SLWM_SEPARATORS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(slw.cLines, 6);
  EXPECT_EQ(slw.cLinesPresent, 6);
  EXPECT_EQ(slw.pbLineLen[0], 12);  // the occurrence less its NUL
  EXPECT_EQ(slw.cchWidest, 12);
  EXPECT_NE(slw.pbLineFlags[2] & SLWL_SEPARATOR, 0);

  // With a vertical bar its column is not part of the lines; without NULs
  // the whole occurrence is.
  KWPSLWFREE(h, &slw);
  slw = SLW{};
  slw.pfcb = &f.fcb;
  slw.lModeFlags = SLWM_CURSOR | SLWM_VERTBAR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(slw.pbLineLen[0], 11);
  KWPSLWFREE(h, &slw);
  slw = SLW{};
  f.fcb.fs |= FS_NONUL;
  slw.pfcb = &f.fcb;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(slw.pbLineLen[0], 13);
}

TEST_F(ListSetUpTest, ReleaseFreesAndForgetsTheTables) {
  ListField(10, 5, 30, 8);
  SetLines({"One", "Two"});
  slw.lModeFlags = SLWM_CURSOR | SLWM_HOTKEYS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(KWPSLWFREE(h, &slw), 0);
  EXPECT_EQ(slw.pfi, nullptr);
  EXPECT_EQ(slw.pbLineLen, nullptr);
  EXPECT_EQ(slw.pbLineFlags, nullptr);
  EXPECT_EQ(slw.piHotKey, nullptr);
  EXPECT_EQ(slw.pbHotKeyPos, nullptr);
  EXPECT_EQ(KWPSLWFREE(h, &slw), 0);  // a second release frees nothing twice
}

TEST_F(ListSetUpTest, SetUpAgainWithoutClearingStartsAfresh) {
  ListField(10, 5, 30, 8);
  SetLines({"a much longer line", "b"});
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  KWPSLWFREE(h, &slw);
  SetLines({"short"});
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(slw.cchWidest, 5);
  EXPECT_EQ(slw.cLinesPresent, 1);
}

}  // namespace
