// Drawing a list window into the virtual screen: rows and empty rows, the
// attributes of fixed, current, marked, separator and emphasised lines,
// sideways scrolling with fixed columns, hot keys, the current item and both
// scroll bars with their thumbs.
#include "listwin_fixture.h"

namespace {

using namespace listtest;

class ListDrawTest : public ListTest {
 protected:
  uint8_t A(int i) { return Attr(unsigned(i)); }
  // Draws the window once (draw-only mode) and returns the result.
  int16_t Draw() {
    slw.lModeFlags |= SLWM_DRAWONLY;
    return RunList({});
  }
};

TEST_F(ListDrawTest, ShortListLeavesEmptyRowsInTheFieldsColours) {
  ASSERT_EQ(Prepare(10, 5, 20, 10, 3, SLWM_CURSOR | SLWM_CURSORBAR), 0);
  EXPECT_EQ(Draw(), 0);
  EXPECT_EQ(FieldRow(0), "line 0..............");
  EXPECT_EQ(FieldRow(2), "line 2..............");
  for (int r = 3; r < 10; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(FieldRow(r), std::string(20, '.'));
    EXPECT_EQ(FieldAttr(0, r), A(A_FIELD));
    EXPECT_EQ(FieldAttr(19, r), A(A_FIELD));
  }
  // The cursor bar on line 0, the fill after its text in the same colour.
  EXPECT_EQ(FieldAttr(0, 0), A(A_CURSOR));
  EXPECT_EQ(FieldAttr(19, 0), A(A_CURSOR));
  EXPECT_EQ(FieldAttr(0, 1), A(A_FIELD));
  // The seven rows under the three lines are the empty rows below.
  EXPECT_EQ(slw.cEmptyBelow, 7);
  EXPECT_EQ(slw.cEmptyAbove, 0);
  // What was drawn was also painted.
  EXPECT_EQ(memdrv::RowText(5, 10, 20), "line 0..............");
}

TEST_F(ListDrawTest, CentredCurrentLineZeroLeavesRowsAboveEmpty) {
  ASSERT_EQ(Prepare(10, 5, 20, 9, 30, SLWM_CURSOR | SLWM_CURSORBAR | SLWM_CENTRED), 0);
  Draw();
  EXPECT_EQ(slw.iCurRow, 4);
  EXPECT_EQ(slw.cEmptyAbove, 4);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(FieldRow(r), std::string(20, '.'));
  EXPECT_EQ(FieldRow(4), "line 0..............");
  EXPECT_EQ(FieldAttr(0, 4), A(A_CURSOR));
  EXPECT_EQ(FieldRow(8), "line 4..............");
}

TEST_F(ListDrawTest, FixedLinesKeepTheirColourAndNeverScroll) {
  ASSERT_EQ(Prepare(10, 5, 20, 5, 30, SLWM_CURSOR | SLWM_CURSORBAR | SLWM_KEEPPOS), 0);
  slw.cFixedLines = 1;
  slw.iCurLine = 10;
  slw.iCurRow = 3;
  Draw();
  EXPECT_EQ(FieldRow(0), "line 0..............");
  EXPECT_EQ(FieldAttr(0, 0), A(A_FIXED));
  EXPECT_EQ(FieldRow(1), "line 8..............");
  EXPECT_EQ(FieldRow(3), "line 10.............");
  EXPECT_EQ(FieldAttr(0, 3), A(A_CURSOR));
}

TEST_F(ListDrawTest, LineAttributes) {
  ListField(10, 5, 20, 6);
  SetLines({"plain", "marked", "-----", "emphasised", "current", "marked current"});
  Colours();
  std::strcpy(slw.szMark, "m");
  slw.lModeFlags = SLWM_MARKING | SLWM_CURSORBAR | SLWM_MARKCOLOUR | SLWM_SEPARATORS |
                   SLWM_KEEPPOS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  slw.pbLineFlags[3] |= SLWL_EMPHASIS;
  slw.iCurLine = 4;
  slw.iCurRow = 4;
  Draw();
  EXPECT_EQ(FieldAttr(0, 0), A(A_FIELD));
  EXPECT_EQ(FieldAttr(0, 1), A(A_MARKED));
  EXPECT_EQ(FieldAttr(0, 2), A(A_SEPARATOR));
  EXPECT_EQ(FieldAttr(0, 3), A(A_HOTKEY));
  EXPECT_EQ(FieldAttr(0, 4), A(A_CURSOR));
  EXPECT_EQ(FieldAttr(0, 5), A(A_MARKED));

  slw.iCurLine = 5;
  slw.iCurRow = 5;
  Draw();
  EXPECT_EQ(FieldAttr(0, 5), A(A_CURSORMARKED));
  EXPECT_EQ(FieldAttr(0, 4), A(A_FIELD));
}

// A list without a current line scrolls no further than its last page,
// but every line of that page keeps its emphasis: the bound is the last
// line, not the last top line.
TEST_F(ListDrawTest, EmphasisedLinesOfTheLastPageOfAScrollingList) {
  ASSERT_EQ(Prepare(10, 5, 20, 10, 30, SLWM_KEEPPOS), 0);
  slw.pbLineFlags[25] |= SLWL_EMPHASIS;
  slw.pbLineFlags[29] |= SLWL_EMPHASIS2;
  slw.pbLineFlags[3] |= SLWL_EMPHASIS;
  slw.iCurLine = 20;  // the last top line: 30 lines in 10 rows
  Draw();
  EXPECT_EQ(slw.iMaxLine, 20);
  EXPECT_EQ(FieldRow(5), "line 25.............");
  EXPECT_EQ(FieldAttr(0, 5), A(A_HOTKEY));
  EXPECT_EQ(FieldAttr(0, 9), A(A_HOTKEY));
  EXPECT_EQ(FieldAttr(0, 4), A(A_FIELD));
  slw.iCurLine = 0;
  Draw();
  EXPECT_EQ(FieldAttr(0, 3), A(A_HOTKEY));
  EXPECT_EQ(FieldAttr(0, 2), A(A_FIELD));
}

TEST_F(ListDrawTest, LongLineStopsBeforeTheVerticalBarButAFixedLineDoesNot) {
  ListField(10, 5, 20, 6);
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back(std::string(30, char('a' + i)));
  SetLines(lines);
  Colours();
  slw.cFixedLines = 1;
  slw.lModeFlags = SLWM_CURSOR | SLWM_VERTBAR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  Draw();
  EXPECT_EQ(FieldRow(0), std::string(20, 'a'));
  EXPECT_EQ(FieldRow(1).substr(0, 19), std::string(19, 'b'));
  // The bar: up arrow, track and thumb, down arrow, in the scroll bar colour.
  EXPECT_EQ(CharOf(29, 6), 0x18);
  EXPECT_EQ(CharOf(29, 10), 0x19);
  EXPECT_EQ(AttrOf(29, 6), A(A_EMPTY));
}

TEST_F(ListDrawTest, SidewaysScrollWithFixedColumns) {
  ListField(10, 5, 12, 3);
  SetLines({"0123456789ABCDEFGHIJ", "abc"});
  Colours();
  slw.cFixedCols = 2;
  slw.lModeFlags = SLWM_CURSOR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  slw.lModeFlags |= SLWM_DRAWONLY;
  RunList({});
  EXPECT_EQ(FieldRow(0), "0123456789AB");
  slw.iLeftCol = 5;
  slw.lModeFlags |= SLWM_KEEPPOS;
  RunList({});
  // The fixed columns stay; the rest shows the line from 5 + 2 on.
  EXPECT_EQ(FieldRow(0), "01789ABCDEFG");
  EXPECT_EQ(FieldAttr(0, 0), A(A_FIXED));
  EXPECT_EQ(FieldAttr(2, 0), A(A_FIELD));
  // A short line scrolled past its end shows fill characters.
  EXPECT_EQ(FieldRow(1), "ab..........");
  // An empty row: blanks in the fixed columns, fill after them.
  EXPECT_EQ(FieldRow(2), "  ..........");
  EXPECT_EQ(FieldAttr(0, 2), A(A_FIXED));
}

TEST_F(ListDrawTest, HotKeysInTheirColour) {
  ListField(10, 5, 20, 4);
  SetLines({"open File", "Close", "none here", "---"});
  Colours();
  slw.lModeFlags = SLWM_CURSOR | SLWM_CURSORBAR | SLWM_HOTKEYS | SLWM_SEPARATORS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  Draw();
  // Line 0 is current: no hot key colour under the cursor bar.
  EXPECT_EQ(FieldAttr(5, 0), A(A_CURSOR));
  EXPECT_EQ(FieldAttr(0, 1), A(A_HOTKEY));
  EXPECT_EQ(FieldAttr(1, 1), A(A_FIELD));
  EXPECT_EQ(FieldAttr(0, 2), A(A_FIELD));
  // Away from line 0 the F of line 0 is shown in the hot key colour.
  slw.iCurLine = 1;
  slw.iCurRow = 1;
  slw.lModeFlags |= SLWM_KEEPPOS;
  Draw();
  EXPECT_EQ(FieldAttr(5, 0), A(A_HOTKEY));
  EXPECT_EQ(CharOf(15, 5), 'F');
}

TEST_F(ListDrawTest, HorizontalThumbWorkedExample) {
  ListField(1, 3, 78, 5);
  SetLines({std::string(156, 'x'), "short"});
  Colours();
  slw.lModeFlags = SLWM_CURSOR | SLWM_HORZBAR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  Draw();
  EXPECT_EQ(slw.iHThumbBefore, 0);
  EXPECT_EQ(slw.iHThumbSize, 38);
  EXPECT_EQ(slw.iHThumbAfter, 38);
  const std::string bar = Row(7, 1, 78);
  EXPECT_EQ(uint8_t(bar[0]), 0x1B);
  EXPECT_EQ(bar.substr(1, 38), std::string(38, char(0xB2)));
  EXPECT_EQ(bar.substr(39, 38), std::string(38, char(0xB0)));
  EXPECT_EQ(uint8_t(bar[77]), 0x1A);

  // Scrolled to the end of the longest line: nothing left after the thumb.
  slw.iLeftCol = 78;
  slw.lModeFlags |= SLWM_KEEPPOS;
  Draw();
  EXPECT_EQ(slw.iHThumbAfter, 0);
  EXPECT_EQ(slw.iHThumbBefore, 38);
}

TEST_F(ListDrawTest, VerticalThumbWorkedExample) {
  ASSERT_EQ(Prepare(10, 2, 30, 20, 100, SLWM_VERTBAR | SLWM_KEEPPOS), 0);
  slw.iCurLine = 80;  // scrolling only: the line in the first row
  Draw();
  EXPECT_EQ(slw.iMaxLine, 80);
  EXPECT_EQ(slw.iVThumbSize, 3);
  EXPECT_EQ(slw.iVThumbBefore, 15);
  EXPECT_EQ(slw.iVThumbAfter, 0);
  EXPECT_EQ(FieldRow(0).substr(0, 7), "line 80");
  EXPECT_EQ(FieldRow(19).substr(0, 7), "line 99");
  const int col = 39;
  EXPECT_EQ(CharOf(col, 2), 0x18);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(CharOf(col, 2 + i), 0xB0) << i;
  for (int i = 16; i <= 18; ++i) EXPECT_EQ(CharOf(col, 2 + i), 0xB2) << i;
  EXPECT_EQ(CharOf(col, 21), 0x19);
}

struct ThumbCase {
  int lines, top;
  int16_t before, size, after;
};

TEST_F(ListDrawTest, VerticalThumbPositions) {
  const ThumbCase cases[] = {
      {100, 0, 0, 3, 15},
      {100, 40, 7, 3, 8},
      {40, 20, 9, 9, 0},   // the last line on screen
      {10, 0, 0, 18, 0},   // all lines fit: the thumb fills the track
  };
  for (const ThumbCase& c : cases) {
    SCOPED_TRACE(c.lines * 1000 + c.top);
    KWPSLWFREE(h, &slw);
    slw = SLW{};
    ASSERT_EQ(Prepare(10, 2, 30, 20, c.lines, SLWM_VERTBAR | SLWM_KEEPPOS), 0);
    slw.iCurLine = int16_t(c.top);
    Draw();
    EXPECT_EQ(slw.iVThumbBefore, c.before);
    EXPECT_EQ(slw.iVThumbSize, c.size);
    EXPECT_EQ(slw.iVThumbAfter, c.after);
  }
}

TEST_F(ListDrawTest, CurrentItemInTheFixedLineAndTheCurrentLine) {
  ListField(10, 5, 30, 4);
  SetLines({"Name   Size  ", "alpha  12    ", "beta   7     "});
  Colours();
  static int16_t cols[] = {0, 7};
  static int16_t widths[] = {7, 6};
  slw.cItems = 2;
  slw.piItemCol = cols;
  slw.piItemWidth = widths;
  slw.cFixedLines = 1;
  slw.lModeFlags = SLWM_CURSOR | SLWM_CURSORBAR | SLWM_ITEMS | SLWM_ITEMFIXED | SLWM_ITEMLINE;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  slw.lModeFlags |= SLWM_KEEPPOS;
  slw.iItem = 1;
  slw.iCurLine = 1;
  slw.iCurRow = 1;
  Draw();
  // Item 1 covers columns 7 to 11 (the last column of its width separates).
  EXPECT_EQ(FieldAttr(6, 0), A(A_FIXED));
  EXPECT_EQ(FieldAttr(7, 0), A(A_HOTKEY));
  EXPECT_EQ(FieldAttr(11, 0), A(A_HOTKEY));
  EXPECT_EQ(FieldAttr(12, 0), A(A_FIXED));
  EXPECT_EQ(FieldAttr(7, 1), A(A_HOTKEY));
  EXPECT_EQ(FieldAttr(6, 1), A(A_CURSOR));
  EXPECT_EQ(FieldAttr(7, 2), A(A_FIELD));  // not on other lines
}

TEST_F(ListDrawTest, LibraryInstanceDrawsLinesInOneColour) {
  ASSERT_EQ(Prepare(10, 5, 20, 3, 3, SLWM_DISPLAY), 0);
  Draw();
  for (int c = 0; c < 20; ++c) EXPECT_EQ(FieldAttr(c, 1), A(A_FIELD)) << c;
}

}  // namespace
