// The line editor, case by case: a field with a start text and cursor, the
// insert mode, the keys typed, and the buffer, cursor and ending code they
// leave.
#include "read_fixture.h"

namespace {

using readtest::ReadTest;

// Rows are filled by position, so a new member belongs at the end with a default; otherwise the
// values of the existing rows would shift.
struct EditCase {
  const char* name;
  int cx;
  const char* start;
  int xStart;
  bool fInsert;
  const char* keys;
  const char* text;  // expected buffer line, without the fill after it
  int xEnd;          // expected cursor column (-1: not checked)
  uint16_t key;      // expected ending code
  int beeps = 0;
  uint16_t fs = 0;   // field flags added
  uint16_t usOption = 0;
  const char* mask = "";
  char chFill = ' ';
};

// The expected text leaves out trailing fill, which the test adds. In
// BackspaceOverwriteOnTextLeavesBlank the cursor moves from 2 to 1 and the b becomes a blank, not
// a dot, because text follows it; after the last character the same key leaves the fill. An ending
// code of 0 means the last position was filled, and the cursor is then back at column 0.
const EditCase kCases[] = {
    {"TypeOverwrite", 10, "", 0, false, "abc<TAB>", "abc", 3, TSKEY_TAB},
    {"TypeInsertPushesRight", 10, "abcdef", 2, true, "XY<TAB>", "abXYcdef", 4, TSKEY_TAB},
    {"TypeOverwriteReplaces", 10, "abcdef", 2, false, "XY<TAB>", "abXYef", 4, TSKEY_TAB},
    {"InsertPushesLastOff", 10, "abcdefghij", 0, true, "X<TAB>", "Xabcdefghi", 1, TSKEY_TAB},
    {"InsertIntoFullLineRefusedWithNoPush", 10, "abcdefghij", 0, true, "X<TAB>", "abcdefghij", 0,
     TSKEY_TAB, 1, 0, RO_NOPUSH},
    {"BackspaceInsertCloses", 10, "abcdef", 3, true, "<BS><TAB>", "abdef", 2, TSKEY_TAB},
    {"BackspaceOverwriteOnTextLeavesBlank", 10, "abc.......", 2, false, "<BS><TAB>", "a c", 1,
     TSKEY_TAB, 0, 0, 0, "", '.'},
    {"BackspaceOverwriteAfterTextLeavesFill", 10, "abc.......", 3, false, "<BS><TAB>", "ab", 2,
     TSKEY_TAB, 0, 0, 0, "", '.'},
    {"BackspaceAtStartDoesNothing", 10, "abc", 0, false, "<BS><TAB>", "abc", 0, TSKEY_TAB},
    {"DelClosesBothModes", 10, "abcdef", 1, false, "<DEL><TAB>", "acdef", 1, TSKEY_TAB},
    {"ClearToEnd", 10, "abcdef", 3, false, "<CEOL><TAB>", "abc", 3, TSKEY_TAB},
    {"EndAfterText", 10, "abc", 0, false, "<E><TAB>", "abc", 3, TSKEY_TAB},
    {"EndTwiceLeaves", 10, "abc", 0, false, "<E><E>", "abc", 3, TSKEY_END},
    {"HomeToStart", 10, "abc", 3, false, "<H><TAB>", "abc", 0, TSKEY_TAB},
    {"HomeAtStartLeaves", 10, "abc", 0, false, "<H>", "abc", 0, TSKEY_HOME},
    {"CtrlLeftToStart", 10, "abc", 2, false, "<CLEFT><TAB>", "abc", 0, TSKEY_TAB},
    {"WordLeftTwice", 15, "one two three", 9, false, "<WL><WL><TAB>", "one two three", 4,
     TSKEY_TAB},
    {"WordRightTwice", 15, "one two three", 0, false, "<WR><WR><TAB>", "one two three", 8,
     TSKEY_TAB},
    {"WordRightToTextEnd", 15, "one two", 4, false, "<WR><TAB>", "one two", 7, TSKEY_TAB},
    {"LeftAtStartLeaves", 10, "abc", 0, false, "<L>", "abc", 9, TSKEY_LEFT},
    {"LeftMoves", 10, "abc", 2, false, "<L><L><TAB>", "abc", 0, TSKEY_TAB},
    {"RightPastEndLeaves", 10, "abcdefghij", 9, false, "<R>", "abcdefghij", 0, TSKEY_RIGHT},
    {"RightMovesOn", 10, "abc", 0, false, "<R><R><TAB>", "abc", 2, TSKEY_TAB},
    {"FullFieldLeavesWithZero", 3, "", 0, false, "abc", "abc", 0, 0},
    {"StayAtEndBeeps", 3, "", 0, false, "abcd<TAB>", "abc", 2, TSKEY_TAB, 1, FS_STAY},
    {"StayAtEndLastReplaced", 3, "", 0, false, "abcd<TAB>", "abd", 2, TSKEY_TAB, 0, FS_STAY,
     RO_LASTENDS},
    {"ClearEolOnFirstTyped", 10, "abcdef", 0, false, "X<TAB>", "X", 1, TSKEY_TAB, 0, FS_CLEAREOL},
    {"ClearEolNotInInsertMode", 10, "abcdef", 0, true, "X<TAB>", "Xabcdef", 1, TSKEY_TAB, 0,
     FS_CLEAREOL},
    {"EscKeepsTyping", 10, "abc", 0, false, "XY<ESC>", "XYc", 2, TSKEY_ESC},
    {"EscRestores", 10, "abc", 0, false, "XY<ESC>", "abc", 2, TSKEY_ESC, 0, 0, RO_RESTORE},
    {"F12Restores", 10, "abc", 0, false, "XY<F12>", "abc", 2, TSKEY_F12, 0, 0, RO_RESTORE},
    {"EnterUntouched", 10, "abc", 0, false, "<ENTER>", "abc", 0, KEYLAST_UNCHANGED},
    {"EnterAfterTyping", 10, "abc", 0, false, "x<ENTER>", "xbc", 0, TSKEY_ENTER},
    {"EnterAfterDelOnly", 10, "abc", 0, false, "<DEL><BS><ENTER>", "bc", 0, KEYLAST_UNCHANGED},
    {"EnterAfterRightCounts", 10, "abc", 0, false, "<R><ENTER>", "abc", 0, TSKEY_ENTER},
    {"PadEnterEnds", 10, "abc", 1, false, "<PADENTER>", "abc", 1, TSKEY_PADENTER},
    {"CtrlHomeEnds", 10, "abc", 1, false, "<CHOME>", "abc", 1, TSKEY_CTRL_HOME},
    // A date mask: the cursor starts on the first "^", constants are skipped.
    {"MaskTypedFills", 8, "  /  /  ", 0, false, "311299", "31/12/99", 0, 0, 0, 0, 0, "^^/^^/^^"},
    {"MaskAlwaysOverwrites", 8, "12/34/56", 0, true, "9<TAB>", "92/34/56", 1, TSKEY_TAB, 0, 0, 0,
     "^^/^^/^^"},
    {"MaskLeftSkipsConstant", 8, "12/34/56", 3, false, "<L><TAB>", "12/34/56", 1, TSKEY_TAB, 0, 0,
     0, "^^/^^/^^"},
    {"MaskBackspaceSkipsConstant", 8, "12/34/56", 3, false, "<BS><TAB>", "1 /34/56", 1, TSKEY_TAB,
     0, 0, 0, "^^/^^/^^"},
    {"MaskStartsOnFirstInput", 5, "(   )", 0, false, "ab<TAB>", "(ab )", 3, TSKEY_TAB, 0, 0, 0,
     "(^^^)"},
    {"MaskRefusesDel", 8, "12/34/56", 0, false, "<DEL><TAB>", "12/34/56", 0, TSKEY_TAB, 1, 0, 0,
     "^^/^^/^^"},
    {"MandatoryRefusesEmpty", 10, "", 0, false, "<TAB>a<TAB>", "a", 1, TSKEY_TAB, 1, FS_MANDATORY},
    {"MandatoryAcceptsText", 10, "abc", 0, false, "<TAB>", "abc", 0, TSKEY_TAB, 0, FS_MANDATORY},
    {"HorizontalScrollTakesLongLine", 5, "", 0, false, "abcdefgh<TAB>", "abcdefgh", -1, TSKEY_TAB,
     0, 0, RO_HSCROLL},
};

class EditTable : public ReadTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTable, EditsTheLine) {
  const EditCase& c = GetParam();
  // One byte more than the field's width holds the terminating zero. A sideways scrolling case
  // needs a line longer than the field: 21 bytes give 20 characters behind five columns.
  const int cbLine = (c.usOption & RO_HSCROLL) ? 21 : c.cx + 1;
  fieldtest::FieldSpec s{5, 3, c.cx, 1};
  s.fs = uint16_t(FS_INPUT | FS_SHOW | c.fs);
  s.chFill = c.chFill;
  s.level = 0;
  s.cbLine = cbLine;
  auto& f = Add(s);
  if (*c.mask) SetMask(f, c.mask);
  Fill(f, 0, c.start);
  // The start column counts because the read below is given RO_KEEPCUR; without that option a read
  // begins at the start of the field.
  f.fcb.xCur = uint8_t(c.xStart);
  h->fInsert = c.fInsert ? 1 : 0;
  KWPAFD(h, &f.fcb, DEFAULT);
  const uint16_t key = Read(f, c.keys, uint16_t(c.usOption | RO_KEEPCUR));
  std::string want = c.text;
  // Pads the expected text to the whole line, so stray characters after the text fail too: "abc"
  // in a field of ten becomes "abc" and seven fill characters.
  want.resize(size_t(cbLine - 1), c.chFill);
  EXPECT_EQ(Text(f), want);
  if (c.xEnd >= 0) {
    EXPECT_EQ(f.fcb.xCur, c.xEnd);
  }
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(memdrv::BeepCount(), c.beeps);
  // The field shows its text after the read.
  EXPECT_EQ(Row(3, 5, c.cx), want.substr(0, size_t(c.cx)));
}

// The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, EditTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Several lines -------------------------------------------------------

TEST_F(ReadTest, LinesOfAFieldByArrowsAndEnter) {
  auto& f = Input(5, 3, 5, 3);
  Fill(f, 0, "abc");
  Fill(f, 1, "def");
  Fill(f, 2, "ghi");
  EXPECT_EQ(Read(f, "<D><D><E><TAB>"), TSKEY_TAB);
  EXPECT_EQ(f.fcb.yCur, 2);
  EXPECT_EQ(f.fcb.xCur, 3);
  // This read has no RO_KEEPCUR and starts on the first line again, although the last one ended on
  // the third. Up therefore leaves at once.
  EXPECT_EQ(Read(f, "<U>"), TSKEY_UP);
  EXPECT_EQ(Read(f, "<D><D><D>"), TSKEY_DOWN);
  // Enter moves to the next line until the last one, where it ends the read. The x is typed after
  // two of them, so it replaces the g of "ghi".
  EXPECT_EQ(Read(f, "<ENTER><ENTER>x<ENTER>"), TSKEY_ENTER);
  EXPECT_EQ(Text(f, 2), "xhi  ");
}

TEST_F(ReadTest, TypingRunsOnIntoTheNextLine) {
  auto& f = Input(5, 3, 3, 2);
  EXPECT_EQ(Read(f, "abcd<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f, 0), "abc");
  EXPECT_EQ(Text(f, 1), "d  ");
  EXPECT_EQ(f.fcb.yCur, 1);
  EXPECT_EQ(f.fcb.xCur, 1);
}

TEST_F(ReadTest, LeftAtALineStartGoesToThePreviousLineEnd) {
  auto& f = Input(5, 3, 4, 2);
  f.fcb.yCur = 1;
  // Left goes to the last position of the line above, column 3, not to the end of its text; word
  // left, tested further down, goes to the text's end.
  EXPECT_EQ(Read(f, "<L>x<TAB>", RO_KEEPCUR), TSKEY_TAB);
  // The last position took the x and the cursor stepped past it onto the
  // next line.
  EXPECT_EQ(Text(f, 0), "   x");
}

TEST_F(ReadTest, VerticalScrollingShowsFurtherLines) {
  auto& f = Lettered(4, 2, 4);
  // The first Down moves to the second visible row and the other two scroll. The buffer line under
  // the cursor is yOrg + yCur, here 2 + 1 = 3, which is where the x lands.
  EXPECT_EQ(Read(f, "<D><D><D>x<TAB>", RO_VSCROLL), TSKEY_TAB);
  EXPECT_EQ(f.fcb.yOrg, 2);
  EXPECT_EQ(f.fcb.yCur, 1);
  EXPECT_EQ(Text(f, 3), "x   ");
  EXPECT_EQ(Row(3, 5, 4), "c   ");
  EXPECT_EQ(Row(4, 5, 4), "x   ");
  // Without the option Down on the last visible line leaves the field.
  f.fcb.yOrg = 0;
  EXPECT_EQ(Read(f, "<D><D>"), TSKEY_DOWN);
}

TEST_F(ReadTest, PageKeysMoveByTheFieldsHeight) {
  auto& f = Lettered(4, 2, 5);
  EXPECT_EQ(Read(f, "<PGDN><PGDN><TAB>", RO_VSCROLL), TSKEY_TAB);
  // Five lines in a field of two rows: the first page key moves yOrg to 2, and the second would
  // reach 4 but stops at 5 - 2 = 3. Page up then goes back two lines, to 1.
  EXPECT_EQ(f.fcb.yOrg, 3);  // the last page
  EXPECT_EQ(f.fcb.yCur, 1);
  EXPECT_EQ(Row(3, 5, 1), "d");
  EXPECT_EQ(Read(f, "<PGUP><TAB>", RO_VSCROLL | RO_KEEPCUR), TSKEY_TAB);
  EXPECT_EQ(f.fcb.yOrg, 1);
}

TEST_F(ReadTest, InsertAndDeleteLines) {
  auto& f = Input(5, 3, 4, 3);
  Fill(f, 0, "a");
  Fill(f, 1, "b");
  Fill(f, 2, "c");
  f.fcb.yCur = 1;
  EXPECT_EQ(Read(f, "<INSL><TAB>", RO_KEEPCUR), TSKEY_TAB);
  EXPECT_EQ(Text(f, 1), "    ");
  EXPECT_EQ(Text(f, 2), "b   ");
  EXPECT_EQ(Row(5, 5, 4), "b   ");
  // Clearing to the end of the line with the cursor at column 0 removes the line and moves up
  // those below. The first key takes the inserted empty line, the second takes "b".
  EXPECT_EQ(Read(f, "<CEOL><CEOL><TAB>", RO_KEEPCUR), TSKEY_TAB);
  EXPECT_EQ(Text(f, 1), "    ");  // "b" moved up, then the empty line after it
  EXPECT_EQ(Text(f, 0), "a   ");
  EXPECT_EQ(Text(f, 2), "    ");
}

TEST_F(ReadTest, LinesInsertedOrDeletedInAMaskedFieldKeepTheMasksConstants) {
  // Three dates, one a line, under the mask ^^/^^.
  auto& f = Input(5, 3, 5, 3, '_');
  SetMask(f, "^^/^^");
  Fill(f, 0, "01/02");
  Fill(f, 1, "03/04");
  Fill(f, 2, "05/06");
  // A line inserted before the second: the third is lost; the new line
  // shows the slash and takes a date typed into it.
  f.fcb.yCur = 1;
  EXPECT_EQ(Read(f, "<INSL>0708<TAB>", RO_KEEPCUR), TSKEY_TAB);
  EXPECT_EQ(Text(f, 1), "07/08");
  EXPECT_EQ(Text(f, 2), "03/04");
  // The first line deleted: the others move up, and an empty date enters
  // at the end.
  f.fcb.yCur = 0;
  // Column 0 is needed for the key to delete the line; typing the date has left the cursor further
  // right, where the key clears just the rest of the line.
  f.fcb.xCur = 0;
  EXPECT_EQ(Read(f, "<CEOL><TAB>", RO_KEEPCUR), TSKEY_TAB);
  EXPECT_EQ(Text(f, 0), "07/08");
  EXPECT_EQ(Text(f, 2), "__/__");
  EXPECT_EQ(Row(5, 5, 5), "__/__");
}

TEST_F(ReadTest, AnotherLineOfASidewaysScrolledFieldShowsTheSameColumns) {
  // Two lines of eight characters in a field five wide.
  readtest::FieldSpec s{5, 3, 5, 2};
  s.fs = FS_INPUT | FS_SHOW;
  s.level = 0;
  s.cbLine = 9;
  auto& f = Add(s);
  Fill(f, 0, "abcdefgh");
  Fill(f, 1, "ABCDEFGH");
  KWPAFD(h, &f.fcb, DEFAULT);
  // End scrolls the first line to its end; Down keeps the columns, so the
  // second line shows them too, and a character typed there shows where
  // it is stored.
  screentest::RowWatch::Start(h, 4, 5, 5, {.code = TSKEY_TAB});
  // End puts the cursor on column 7 and scrolls the field to show columns 3 to 7. Down keeps that,
  // Left goes to column 6, and z replaces the G there.
  EXPECT_EQ(Read(f, "<E><D><L>z<TAB>", RO_HSCROLL), TSKEY_TAB);
  EXPECT_EQ(screentest::RowWatch::Stop(h), "DEFzH");
  EXPECT_EQ(Text(f, 1), "ABCDEFzH");
}

TEST_F(ReadTest, HorizontalScrollShowsTheEndOfALongLine) {
  auto& f = LongLine(5, 21);
  // The field as it shows while the read is still running.
  screentest::RowWatch::Start(h, 3, 5, 5, {.code = TSKEY_TAB});
  EXPECT_EQ(Read(f, "abcdefgh<TAB>", RO_HSCROLL), TSKEY_TAB);
  // Eight characters put the cursor at column 8. The field shows columns 4 to 8, so the last cell
  // is the empty one under the cursor.
  EXPECT_EQ(screentest::RowWatch::Stop(h), "efgh ");
  EXPECT_EQ(Row(3, 5, 5), "abcde");  // scrolled back when the read ends
  EXPECT_EQ(f.fcb.xOrg, 0);
}

// ---- Insert mode and the cursor's shape --------------------------------------

TEST_F(ReadTest, InsTogglesTheModeAndTheCursorShape) {
  auto& f = Input(5, 3, 10);
  h->fInsToggle = 1;
  h->fInsert = 0;
  Fill(f, 0, "abc");
  EXPECT_EQ(Read(f, "<INS>X<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "Xabc      ");
  EXPECT_EQ(h->fInsert, 1);
  EXPECT_NE(h->fbCursor & 0x10, 0);  // the insert shape
  // With the toggle off, Ins no longer changes the mode. It stays on from the first read, so the Y
  // pushes the text right instead of replacing the X.
  h->fInsToggle = 0;
  EXPECT_EQ(Read(f, "<INS>Y<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "YXabc     ");
  EXPECT_EQ(h->fInsert, 1);
}

TEST_F(ReadTest, AMaskedFieldShowsTheOverwriteShape) {
  auto& f = Input(5, 3, 8);
  SetMask(f, "^^/^^/^^");
  Fill(f, 0, "12/34/56");
  h->fInsert = 1;
  // Static because a lambda passed as a plain function pointer cannot capture. The start value has
  // bit 0x10 set, so the check below fails if the preprocessor never ran.
  static uint8_t shape = 0xFF;
  KWPINSKPP(h, [](KWPS* hk, uint16_t*) -> uint16_t {
    shape = hk->fbCursor;
    return 0;
  });
  EXPECT_EQ(Read(f, "<TAB>"), TSKEY_TAB);
  KWPREMKPP(h);
  EXPECT_EQ(shape & 0x10, 0);
  EXPECT_EQ(h->fInsert, 1);  // the handle's mode is unchanged
}

// ---- Ending codes --------------------------------------------------------------

TEST_F(ReadTest, RightPressCancelsAndRestores) {
  auto& f = Input(5, 3, 10);
  Fill(f, 0, "abc");
  Clicks({{40, 20}});
  // The press ends the read with the code of Esc, and RO_RESTORE then brings back the text from
  // before the XY was typed.
  EXPECT_EQ(Read(f, "XY<RCLICK>", RO_RESTORE), TSKEY_ESC);
  EXPECT_EQ(Text(f), "abc       ");
}

TEST_F(ReadTest, LeftPressInsideMovesTheCursorAndOutsideAccepts) {
  auto& f = Input(5, 3, 10);
  Fill(f, 0, "abcdef");
  // The field starts at column 5, so a press at column 9 puts the cursor on position 4 and the X
  // replaces the e. The second press lies outside the field and ends the read like Enter.
  Clicks({{9, 3}, {40, 20}});
  EXPECT_EQ(Read(f, "<CLICK>X<CLICK>"), TSKEY_ENTER);
  EXPECT_EQ(Text(f), "abcdXf    ");
}

TEST_F(ReadTest, FunctionKeysEndTheReadWhenTheHandleSaysSo) {
  auto& f = Input(5, 3, 10);
  h->fbOptions |= FBOPT_FKEYSEND;
  EXPECT_EQ(Read(f, "a<F4>"), TSKEY_F4);
  h->fbOptions &= uint8_t(~FBOPT_FKEYSEND);
  // Without the flag F4 is passed over and the read goes on, while F3 still ends it.
  EXPECT_EQ(Read(f, "<F4><F3>"), TSKEY_F3);
}

TEST_F(ReadTest, ChangedReport) {
  auto& f = Input(5, 3, 10);
  Fill(f, 0, "abc");
  Read(f, "<TAB>", RO_REPORT);
  EXPECT_EQ(f.fcb.usChanged, 0);
  Read(f, "x<TAB>", RO_REPORT);
  EXPECT_EQ(f.fcb.usChanged, 1);
}

TEST_F(ReadTest, AFieldTooBigForItsBufferIsNotRead) {
  fieldtest::FieldSpec s{5, 3, 10, 1};
  s.fs = FS_INPUT | FS_SHOW;
  s.cbLine = 5;
  auto& f = Add(s);
  // The line holds 5 bytes for a field 10 wide, so the call returns without reading. Its result,
  // 0, is also the code of a field typed full, so a caller cannot tell the two apart by the code.
  EXPECT_EQ(Run("", [&] { return KWPAFR(h, &f.fcb, 0); }), 0);
}

TEST_F(ReadTest, FocusAttributeWhileReadAndOwnAfter) {
  auto& f = Input(5, 3, 10);
  f.fcb.bAttr = 1;
  h->iAttrFocus = 3;
  static uint8_t during = 0;
  KWPINSKPP(h, [](KWPS* k, uint16_t*) -> uint16_t {
    // Cells lie row by row, xMaxVirt + 1 to a row, with the attribute in the high byte. On a
    // screen 80 wide, row 3 and column 5 is cell 245, the field's first.
    during = uint8_t(k->pcell[3 * (k->xMaxVirt + 1) + 5] >> 8);
    return 0;
  });
  EXPECT_EQ(Read(f, "a<TAB>", RO_FOCUS), TSKEY_TAB);
  KWPREMKPP(h);
  EXPECT_EQ(during, Attr(3));
  EXPECT_EQ(AttrOf(5, 3), Attr(1));
  EXPECT_EQ(AttrOf(6, 3), Attr(1));
}

TEST_F(ReadTest, ReadHookTakesOverTheRead) {
  auto& f = Input(5, 3, 10);
  // A hook that returns nonzero replaces the read, and what it stores in keyLast becomes the
  // result of KWPAFR.
  h->papfnDisplayHook[HOOK_READ] = [](KWPS*, FI* pfi) -> uint16_t {
    pfi->keyLast = 77;
    return 1;
  };
  EXPECT_EQ(Run("", [&] { return KWPAFR(h, &f.fcb, 0); }), 77);
  h->iHookMax = 0;  // the slot is past the maximum now
  EXPECT_EQ(Read(f, "<TAB>"), TSKEY_TAB);
}

}  // namespace

namespace {

using readtest::ReadTest;

TEST_F(ReadTest, LastEndsBackspaceRemovesTheLastCharacter) {
  auto& f = Input(5, 3, 4);
  f.fcb.fs |= FS_STAY;
  // With FS_STAY the cursor stays on the last position after the d. Under RO_LASTENDS Backspace
  // then takes away the d under the cursor, not the c before it.
  EXPECT_EQ(Read(f, "abcd<BS><TAB>", RO_LASTENDS), TSKEY_TAB);
  EXPECT_EQ(Text(f), "abc ");
}

TEST_F(ReadTest, ScrolledLineScrollsBackWithLeftAndBackspace) {
  auto& f = LongLine(4, 11);
  Fill(f, 0, "abcdefghij");
  f.fcb.xOrg = 4;
  f.fcb.xCur = 0;
  screentest::RowWatch::Start(h, 3, 5, 4, {.code = TSKEY_TAB});
  // Left at the field's first cell shows one more column on the left each
  // time; Backspace there does too, and blanks the b before the c.
  EXPECT_EQ(Read(f, "<L><L><BS><TAB>", RO_HSCROLL | RO_KEEPCUR), TSKEY_TAB);
  const std::string seen = screentest::RowWatch::Stop(h);
  EXPECT_EQ(Text(f), "a cdefghij");
  EXPECT_EQ(seen, " cde");
}

TEST_F(ReadTest, WordLeftGoesToThePreviousLinesEnd) {
  auto& f = Input(5, 3, 6, 2);
  Fill(f, 0, "ab");
  Fill(f, 1, "cd");
  f.fcb.yCur = 1;
  // The cursor lands just after "ab", at column 2, and not on the line's last position as with
  // plain Left.
  EXPECT_EQ(Read(f, "<WL>x<TAB>", RO_KEEPCUR), TSKEY_TAB);
  EXPECT_EQ(Text(f, 0), "abx   ");
}

TEST_F(ReadTest, UpAtTheTopScrollsBackWithVerticalScrolling) {
  auto& f = Lettered(4, 2, 4);
  f.fcb.yOrg = 2;
  EXPECT_EQ(Read(f, "<U>x<TAB>", RO_VSCROLL | RO_KEEPCUR), TSKEY_TAB);
  EXPECT_EQ(f.fcb.yOrg, 1);
  EXPECT_EQ(Text(f, 1), "x   ");
  EXPECT_EQ(Row(3, 5, 4), "x   ");
  // RO_KEEPCUR keeps yOrg at 1 from the read before. The first Up scrolls to the top line, and
  // with nothing left to scroll the second ends the read.
  EXPECT_EQ(Read(f, "<U><U>", RO_VSCROLL | RO_KEEPCUR), TSKEY_UP);
  EXPECT_EQ(f.fcb.yOrg, 0);
}

TEST_F(ReadTest, AKeyPreprocessorThatDrewGetsTheFieldsLookBack) {
  auto& f = Input(5, 3, 6);
  f.fcb.bAttr = 2;
  // The preprocessor changes the handle's attribute and position, writes elsewhere and sets
  // usKeyPending. The read must then set both up again before it shows the typed character, or
  // "ab" would appear at the wrong place in the wrong attribute. It also clears usKeyPending.
  KWPINSKPP(h, [](KWPS* k, uint16_t*) -> uint16_t {
    KWPAHTYP(k, 4);
    KWPASBAD(k, 60, 20);
    KWPASOUT(k, "elsewhere");
    k->usKeyPending = 1;
    return 0;
  });
  EXPECT_EQ(Read(f, "ab<TAB>"), TSKEY_TAB);
  KWPREMKPP(h);
  EXPECT_EQ(Row(3, 5, 2), "ab");
  EXPECT_EQ(AttrOf(6, 3), Attr(2));
  EXPECT_EQ(h->usKeyPending, 0);
}

}  // namespace
