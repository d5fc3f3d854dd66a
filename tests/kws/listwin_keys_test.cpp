// Running a list window over scripted keys: the movement keys in cursor and
// scroll-only windows, wrap and separators, choosing, cancelling, the
// handle's key options, hot keys, marks, the callback and what the exit
// gives back.
#include "listwin_fixture.h"

namespace {

using namespace listtest;

// Runs the list window's key loop over scripted keys, then checks the record, the drawn cells and
// the warning beeps. A test sets up slw through Contents, Prepare or its own lines and KWPSLWINIT,
// may preset a position or handle options, and calls RunList, which returns what KWPSLW returned.
// A second RunList starts with the record as the first one left it. The window has to end through
// a key, a callback answer or by itself, or RunList fails the test after ten seconds. Callbacks
// run on RunList's worker thread and leave their findings in globals, read after it returns.
class ListKeysTest : public ListTest {
 protected:
  // The viewer's contents list: displayed, position kept, cursor bar,
  // cursor mode; 50 lines in a field of 20 rows.
  void Contents() {
    ASSERT_EQ(Prepare(2, 3, 76, 20, 50, SLWM_DISPLAY | SLWM_KEEPPOS | SLWM_CURSORBAR | SLWM_CURSOR),
              0);
  }
};

TEST_F(ListKeysTest, ContentsWindowPageDownEndAndEnter) {
  // An ASSERT that fails inside Contents returns from that helper only, so this test would still
  // go on with a record that was not set up.
  Contents();
  slw.iCurLine = 10;
  slw.iCurRow = 5;
  EXPECT_EQ(RunList({K_PGDN, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 29);
  EXPECT_EQ(slw.iCurRow, 5);
  EXPECT_EQ(FieldRow(5).substr(0, 7), "line 29");
  EXPECT_EQ(FieldAttr(0, 5), Attr(A_CURSOR));
  EXPECT_EQ(RunList({K_END, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 49);
  EXPECT_EQ(slw.iCurRow, 19);
  EXPECT_EQ(RunList({K_ENTER}), 50);
  EXPECT_EQ(slw.iLastKey, TSKEY_ENTER);
}

TEST_F(ListKeysTest, PresetLineWithoutKeepingThePosition) {
  ASSERT_EQ(Prepare(2, 3, 76, 20, 50, SLWM_DISPLAY | SLWM_CURSORBAR | SLWM_CURSOR), 0);
  slw.iCurLine = 45;
  EXPECT_EQ(RunList({K_ESC}), 0);
  EXPECT_EQ(slw.iCurRow, 0);
  EXPECT_EQ(slw.iCurLine, 45);
  EXPECT_EQ(FieldRow(0).substr(0, 7), "line 45");
  EXPECT_EQ(FieldRow(4).substr(0, 7), "line 49");
  for (int r = 5; r < 20; ++r) EXPECT_EQ(FieldRow(r), std::string(76, '.')) << r;
}

TEST_F(ListKeysTest, ScrollOnlyWindow) {
  ASSERT_EQ(Prepare(2, 3, 76, 20, 100, SLWM_DISPLAY | SLWM_REMOVE), 0);
  // Without a cursor iCurLine is the line in the first row. Its limit is 100 - 20 = 80, so this
  // preset is already as far down as the list scrolls.
  slw.iCurLine = 80;
  // Clears the beep count so that the check below sees the warnings of this run alone.
  memdrv::ClearCounters();
  EXPECT_EQ(RunList({K_DOWN, K_ENTER, K_ESC}), 0);
  EXPECT_EQ(slw.iMaxLine, 80);
  EXPECT_EQ(slw.iCurLine, 80);
  EXPECT_EQ(memdrv::BeepCount(), 1);  // Down at the last top line; Enter does nothing
  EXPECT_EQ(slw.iLastKey, TSKEY_ESC);
  // The field was taken away again: the screen under it is back.
  EXPECT_EQ(VirtualRow(3).substr(2, 76), std::string(76, ' '));
}

TEST_F(ListKeysTest, ShortScrollOnlyTextStaysInPlace) {
  // Fewer lines than rows: End and PgDn must not move the text off the top.
  ASSERT_EQ(Prepare(2, 3, 40, 10, 3, 0), 0);
  // Three lines in ten rows leave nothing to scroll, so the top line stays 0 for both keys.
  EXPECT_EQ(RunList({K_END, K_PGDN, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 0);
  EXPECT_EQ(FieldRow(0).substr(0, 6), "line 0");
}

TEST_F(ListKeysTest, PageDownInAShortListDoesNotSlideItDown) {
  // Three lines in ten rows: the empty rows below stay below.
  ASSERT_EQ(Prepare(2, 3, 40, 10, 3, SLWM_CURSORBAR | SLWM_CURSOR), 0);
  EXPECT_EQ(RunList({K_PGDN, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 2);
  EXPECT_EQ(slw.iCurRow, 2);
  EXPECT_EQ(slw.cEmptyBelow, 7);
  EXPECT_EQ(FieldRow(0).substr(0, 6), "line 0");
  EXPECT_EQ(FieldRow(2).substr(0, 6), "line 2");
  EXPECT_EQ(FieldAttr(0, 2), Attr(A_CURSOR));
  for (int r = 3; r < 10; ++r) EXPECT_EQ(FieldRow(r), std::string(40, '.')) << r;
}

TEST_F(ListKeysTest, PageDownFillsTheEmptyRowsBelowALongList) {
  // Line 25 preset in the first row of 20: PgDn to line 44 would leave the
  // last fourteen rows empty; the list moves down to fill them.
  Contents();
  slw.iCurLine = 25;
  slw.iCurRow = 0;
  EXPECT_EQ(RunList({K_PGDN, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 44);
  EXPECT_EQ(slw.iCurRow, 14);
  EXPECT_EQ(slw.cEmptyBelow, 0);
  EXPECT_EQ(FieldRow(0).substr(0, 7), "line 30");
  EXPECT_EQ(FieldRow(19).substr(0, 7), "line 49");
}

// One key press in a list of 30 lines and 10 rows: the preset line and row, the key, and the line,
// row and number of warning beeps expected after it.
struct MoveCase {
  const char* name;
  int16_t line, row;
  uint16_t key;
  int16_t lineAfter, rowAfter;
  int beeps;
};

TEST_F(ListKeysTest, MovementKeysInCursorMode) {
  const MoveCase cases[] = {
      {"down moves the cursor", 3, 3, K_DOWN, 4, 4, 0},
      {"down at the bottom row scrolls", 25, 9, K_DOWN, 26, 9, 0},
      {"down on the last line warns", 29, 9, K_DOWN, 29, 9, 1},
      {"up on the first line warns", 0, 0, K_UP, 0, 0, 1},
      {"up at the top row scrolls", 12, 0, K_UP, 11, 0, 0},
      {"page up", 15, 4, K_PGUP, 6, 4, 0},
      {"page up to the first line", 3, 3, K_PGUP, 0, 0, 0},
      {"page up on the first line warns", 0, 0, K_PGUP, 0, 0, 1},
      {"page down on the last line warns", 29, 9, K_PGDN, 29, 9, 1},
      {"page down to the end", 25, 2, K_PGDN, 29, 9, 0},
      {"F8 pages down", 0, 0, K_F8, 9, 0, 0},
      {"F7 pages up", 20, 0, K_F7, 11, 0, 0},
      {"home", 17, 6, K_HOME, 0, 0, 0},
      {"end", 3, 3, K_END, 29, 9, 0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before the record is cleared, since the call needs what the last set-up left in
    // it. On the first pass it gets a record that was never set up.
    KWPSLWFREE(h, &slw);
    slw = SLW{};
    ASSERT_EQ(Prepare(2, 3, 40, 10, 30, SLWM_KEEPPOS | SLWM_CURSORBAR | SLWM_CURSOR), 0);
    slw.iCurLine = c.line;
    slw.iCurRow = c.row;
    memdrv::ClearCounters();
    EXPECT_EQ(RunList({c.key, K_ESC}), 0);
    EXPECT_EQ(slw.iCurLine, c.lineAfter);
    EXPECT_EQ(slw.iCurRow, c.rowAfter);
    EXPECT_EQ(memdrv::BeepCount(), c.beeps);
    // The picture follows the record.
    std::string shown = "line " + std::to_string(c.lineAfter);
    shown.resize(8, '.');
    EXPECT_EQ(FieldRow(c.rowAfter).substr(0, 8), shown);
  }
}

TEST_F(ListKeysTest, WrapGoesRoundBothEnds) {
  ASSERT_EQ(Prepare(2, 3, 40, 10, 30, SLWM_CURSORBAR | SLWM_CURSOR | SLWM_WRAP), 0);
  EXPECT_EQ(RunList({K_UP, K_ENTER}), 30);
  slw.lModeFlags |= SLWM_KEEPPOS;
  EXPECT_EQ(RunList({K_DOWN, K_ENTER}), 1);
}

TEST_F(ListKeysTest, SeparatorsAreSteppedOver) {
  ListField(2, 3, 40, 10);
  // The empty line counts as a separator just like the dashes, so the lines that can be current
  // are 0, 2 and 4.
  SetLines({"first", "-----", "second", "", "third"});
  Colours();
  slw.lModeFlags = SLWM_CURSORBAR | SLWM_CURSOR | SLWM_SEPARATORS | SLWM_KEEPPOS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(RunList({K_DOWN, K_ENTER}), 3);
  EXPECT_EQ(RunList({K_UP, K_ENTER}), 1);
  EXPECT_EQ(RunList({K_END, K_UP, K_ENTER}), 3);
  // A window opened on a separator moves off it.
  slw.iCurLine = 1;
  EXPECT_EQ(RunList({K_ENTER}), 3);
}

struct SeparatorCase {
  const char* name;
  bool wrap;
  int16_t start;
  uint16_t key;
  int16_t chosen;  // the 1-based line Enter chooses afterwards
};

TEST_F(ListKeysTest, SeparatorsAtBothEndsAreSteppedOverInTheKeysDirection) {
  // Lines 0, 2 and 4 are separators; 1 and 3 can be current.
  const SeparatorCase cases[] = {
      {"home lands below the leading separator", false, 3, K_HOME, 2},
      {"end lands above the trailing separator", false, 1, K_END, 4},
      {"down onto the trailing separator goes back up", false, 3, K_DOWN, 4},
      {"down onto the trailing separator wraps to the first", true, 3, K_DOWN, 2},
      {"up onto the leading separator goes back down", false, 1, K_UP, 2},
      {"up onto the leading separator wraps to the last", true, 1, K_UP, 4},
      {"page down past the end", false, 1, K_PGDN, 4},
      {"page up past the start", false, 3, K_PGUP, 2},
  };
  for (const SeparatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    KWPSLWFREE(h, &slw);
    slw = SLW{};
    ListField(2, 3, 40, 10);
    SetLines({"-----", "one", "=====", "two", "-----"});
    Colours();
    slw.lModeFlags = SLWM_CURSORBAR | SLWM_CURSOR | SLWM_SEPARATORS | SLWM_KEEPPOS |
                     (c.wrap ? SLWM_WRAP : 0);
    ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
    slw.iCurLine = c.start;
    slw.iCurRow = c.start;
    memdrv::ClearCounters();
    EXPECT_EQ(RunList({c.key, K_ENTER}), c.chosen);
    EXPECT_EQ(memdrv::BeepCount(), 0);
    // The cursor bar is on the chosen line, never on a separator.
    EXPECT_EQ(FieldAttr(0, slw.iCurRow), Attr(A_CURSOR));
    EXPECT_EQ(slw.iCurRow, slw.iCurLine);
  }
}

TEST_F(ListKeysTest, OnlySeparatorsEndTheWindow) {
  ListField(2, 3, 40, 10);
  SetLines({"----", "====", ""});
  Colours();
  slw.lModeFlags = SLWM_CURSORBAR | SLWM_CURSOR | SLWM_SEPARATORS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  // The script is empty, so the window has to end by itself. If it waited for a key, RunList would
  // report a failure.
  EXPECT_EQ(RunList({}), 0);
  // No line can be current, so no row keeps the cursor bar.
  EXPECT_EQ(slw.lModeFlags & SLWM_CURSORBAR, 0u);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(FieldAttr(0, r), Attr(A_SEPARATOR)) << r;
}

// Without a current line nothing is stepped over: separators are drawn in
// their colour, the list scrolls onto them and a short list of nothing but
// separators is shown until the user leaves it.
TEST_F(ListKeysTest, AScrollingListShowsItsSeparatorsAtTheTop) {
  ListField(2, 3, 40, 3);
  SetLines({"=====", "title", "-----", "text", "more", "end"});
  Colours();
  slw.lModeFlags = SLWM_SEPARATORS | SLWM_KEEPPOS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(RunList({K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 0);
  EXPECT_EQ(FieldRow(0).substr(0, 5), "=====");
  EXPECT_EQ(FieldAttr(0, 0), Attr(A_SEPARATOR));
  EXPECT_EQ(RunList({K_DOWN, K_DOWN, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 2);
  EXPECT_EQ(FieldRow(0).substr(0, 5), "-----");
  EXPECT_EQ(RunList({K_UP, K_UP, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 0);
  EXPECT_EQ(FieldRow(0).substr(0, 5), "=====");

  KWPSLWFREE(h, &slw);
  slw = SLW{};
  ListField(2, 3, 40, 5);
  SetLines({"----", "===="});
  Colours();
  slw.lModeFlags = SLWM_SEPARATORS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  memdrv::ClearCounters();
  EXPECT_EQ(RunList({K_DOWN, K_ESC}), 0);
  EXPECT_EQ(memdrv::KeysLeft(), 0u) << "the list read its keys";
  EXPECT_EQ(slw.iLastKey, TSKEY_ESC);
}

TEST_F(ListKeysTest, EmptyListShowsEmptyRowsAndChoosesNothing) {
  ListField(2, 3, 40, 5);
  SetLines({});
  Colours();
  slw.lModeFlags = SLWM_CURSORBAR | SLWM_CURSOR | SLWM_VERTBAR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  // The script holds no Esc, so the window must be over by Enter at the latest. The row check
  // below covers the full width, which means that no scroll bar is drawn for an empty list
  // although SLWM_VERTBAR is set.
  EXPECT_EQ(RunList({K_END, K_DOWN, K_ENTER}), 0);
  EXPECT_EQ(slw.iCurLine, 0);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(FieldRow(r), std::string(40, '.'));
}

// One way of ending a window: modes go into the record, listKeys into the handle's fsListKeys, and
// beeps counts the keys that were refused with a warning.
struct EndCase {
  const char* name;
  uint32_t modes;
  uint16_t listKeys;
  std::vector<uint16_t> keys;
  int16_t result;
  int beeps;
};

TEST_F(ListKeysTest, KeysThatEndTheWindow) {
  const uint32_t cursor = SLWM_CURSORBAR | SLWM_CURSOR;
  const EndCase cases[] = {
      {"left ends with 254", cursor | SLWM_LEFTRIGHTEND, 0, {K_LEFT}, 254, 0},
      {"right ends with 255", cursor | SLWM_LEFTRIGHTEND, 0, {K_RIGHT}, 255, 0},
      {"F3 chooses", cursor, 0, {K_DOWN, K_F3}, 2, 0},
      {"F12 cancels", cursor, 0, {K_F12}, 0, 0},
      {"F3 left to the program", cursor, LISTKEYS_PROGRAMFKEYS, {K_F3, K_ENTER}, 1, 1},
      {"F12 left to the program", cursor, LISTKEYS_PROGRAMFKEYS, {K_F12, K_ESC}, 0, 1},
      {"F8 left to the program", cursor, LISTKEYS_PROGRAMFKEYS, {K_F8, K_ENTER}, 1, 1},
      {"F1 left to the program", cursor, LISTKEYS_PROGRAMFKEYS, {K_F1, K_ENTER}, 1, 1},
      {"ctrl+right without the option", cursor, 0, {K_CTRL_RIGHT, K_ENTER}, 1, 1},
      {"ctrl+right as end", cursor, LISTKEYS_EXTRA, {K_CTRL_RIGHT, K_ENTER}, 30, 0},
      {"ctrl+left as home", cursor, LISTKEYS_EXTRA, {K_END, K_CTRL_LEFT, K_ENTER}, 1, 0},
      {"an unknown key warns", cursor, 0, {'z', K_ENTER}, 1, 1},
      {"enter without the cursor bar", SLWM_CURSOR, 0, {K_DOWN, K_ENTER}, 0, 0},
      {"act at once", cursor | SLWM_ACTNOW, 0, {}, 1, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    KWPSLWFREE(h, &slw);
    slw = SLW{};
    ASSERT_EQ(Prepare(2, 3, 40, 10, 30, c.modes), 0);
    h->fsListKeys = c.listKeys;
    memdrv::ClearCounters();
    // RunList takes an initializer list, which cannot be made from a vector, so the keys are
    // queued here and RunList adds none.
    for (uint16_t k : c.keys) memdrv::PushKeyCode(k);
    EXPECT_EQ(RunList({}), c.result);
    EXPECT_EQ(memdrv::BeepCount(), c.beeps);
  }
  // The option belongs to the handle and not to the record, so clearing slw does not reset it.
  h->fsListKeys = 0;
}

TEST_F(ListKeysTest, SidewaysScroll) {
  ListField(2, 3, 10, 3);
  SetLines({"0123456789abcdef", "x"});
  Colours();
  slw.lModeFlags = SLWM_CURSOR | SLWM_CURSORBAR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  memdrv::ClearCounters();
  // Left warns at column 0, then two steps right show the line from column 2.
  EXPECT_EQ(RunList({K_LEFT, K_RIGHT, K_RIGHT, K_ESC}), 0);
  EXPECT_EQ(slw.iLeftCol, 2);
  EXPECT_EQ(FieldRow(0), "23456789ab");
  EXPECT_EQ(memdrv::BeepCount(), 1);  // left at column 0
  slw.lModeFlags |= SLWM_KEEPPOS;
  // The widest line has 16 characters and the field 10 columns, so the limit is 6. Four steps lead
  // from 2 to 6 and the fifth warns. The count was not cleared in between, which makes two beeps
  // in all.
  EXPECT_EQ(RunList({K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT, K_ESC}), 0);
  EXPECT_EQ(slw.iLeftCol, 6);  // the end of the widest line is in view
  EXPECT_EQ(memdrv::BeepCount(), 2);
}

TEST_F(ListKeysTest, HotKeysChooseTheirLine) {
  ListField(2, 3, 40, 10);
  SetLines({"Open", "Save as", "eXit"});
  Colours();
  slw.lModeFlags = SLWM_CURSOR | SLWM_CURSORBAR | SLWM_HOTKEYS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  // The hot key is the capital letter in the line, here the X of "eXit". It chooses the line at
  // once, with no Enter.
  EXPECT_EQ(RunList({'x'}), 3);  // typed in lower case
  EXPECT_EQ(slw.iCurLine, 2);
  EXPECT_EQ(RunList({'S'}), 2);
}

TEST_F(ListKeysTest, HotKeyOnlyMovesWhereOnlyTheCurrentLineMayBeChosen) {
  ListField(2, 3, 40, 10, FS_SHOW | FS_CURRENTONLY);
  SetLines({"Open", "Save as", "eXit"});
  Colours();
  slw.lModeFlags = SLWM_CURSOR | SLWM_CURSORBAR | SLWM_HOTKEYS;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  memdrv::ClearCounters();
  EXPECT_EQ(RunList({'x', 'x'}), 3);
  EXPECT_EQ(memdrv::BeepCount(), 1);  // the first only moved: unhandled
}

class ListMarkTest : public ListKeysTest {
 protected:
  void Marking(uint32_t extra) {
    ListField(2, 3, 40, 10);
    SetLines({"  alpha", "* beta", "  gamma", "  delta", "-----"});
    Colours();
    // The mark string has to be in the record before KWPSLWINIT sets it up.
    std::strcpy(slw.szMark, "*");
    slw.lModeFlags = SLWM_MARKING | SLWM_CURSORBAR | SLWM_SEPARATORS | extra;
    ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  }
  // Looks at the flag alone. The mark in the line's text is a second record of the same state,
  // which tests compare through Line.
  bool Marked(int d) { return (slw.pbLineFlags[d] & SLWL_MARKED) != 0; }
};

TEST_F(ListMarkTest, SpaceTogglesAndEnterEnds) {
  Marking(0);
  EXPECT_EQ(RunList({K_SPACE, K_DOWN, K_SPACE, K_ENTER}), 0);
  EXPECT_TRUE(Marked(0));
  EXPECT_FALSE(Marked(1));
  EXPECT_EQ(Line(0), "* alpha");
  EXPECT_EQ(Line(1), "  beta");  // the unmark string is one blank
  EXPECT_EQ(FieldRow(0).substr(0, 7), "* alpha");
  EXPECT_EQ(FieldRow(1).substr(0, 6), "  beta");
}

TEST_F(ListMarkTest, EscapeUndoesTheMarks) {
  Marking(SLWM_ESCUNDO);
  EXPECT_EQ(RunList({K_SPACE, K_DOWN, K_DOWN, K_SPACE, K_ESC}), 0);
  EXPECT_FALSE(Marked(0));
  EXPECT_TRUE(Marked(1));
  EXPECT_FALSE(Marked(2));
  EXPECT_EQ(Line(0), "  alpha");
  EXPECT_EQ(Line(2), "  gamma");
}

TEST_F(ListMarkTest, SingleMarkKeepsOneLineMarked) {
  Marking(SLWM_SINGLEMARK);
  EXPECT_EQ(RunList({K_DOWN, K_DOWN, K_SPACE, K_SPACE, K_ENTER}), 0);
  EXPECT_FALSE(Marked(1));
  EXPECT_TRUE(Marked(2));  // marking again keeps it marked
  EXPECT_EQ(Line(1), "  beta");
}

TEST_F(ListMarkTest, F2MarksAllThenUnmarksAll) {
  Marking(SLWM_F2ALL);
  EXPECT_EQ(RunList({K_F2, K_ENTER}), 0);
  for (int d = 0; d < 4; ++d) EXPECT_TRUE(Marked(d)) << d;
  EXPECT_FALSE(Marked(4));  // the separator
  EXPECT_EQ(Line(4), "-----");
  // All four lines start this run marked. The first F2 has to mark them again and the second
  // unmark them; an alternation carried over from the last run would end with all of them marked.
  EXPECT_EQ(RunList({K_F2, K_F2, K_ENTER}), 0);
  for (int d = 0; d < 4; ++d) EXPECT_FALSE(Marked(d)) << d;
}

TEST_F(ListMarkTest, BackslashUndoesAndEnds) {
  Marking(SLWM_BSLASHUNDO);
  EXPECT_EQ(RunList({K_SPACE, K_DOWN, K_ENTER, K_BSLASH}), 0);  // Enter toggles here
  EXPECT_FALSE(Marked(0));
  EXPECT_TRUE(Marked(1));
  // A typed character is reported with its code in the high byte: the backslash is 0x5C, so the
  // key is 0x5C00.
  EXPECT_EQ(slw.iLastKey, 0x5C00);
}

TEST_F(ListMarkTest, MarksShownByColour) {
  Marking(SLWM_MARKCOLOUR);
  EXPECT_EQ(RunList({K_DOWN, K_DOWN, K_SPACE, K_UP, K_ESC}), 0);
  EXPECT_EQ(FieldAttr(3, 2), Attr(A_MARKED));
  EXPECT_EQ(FieldAttr(3, 1), Attr(A_CURSORMARKED));
}

// The keys a callback was given, and the answers it returns in order; next is the index of the
// answer to give.
struct CallbackLog {
  std::vector<uint16_t> keys;
  std::vector<uint16_t> answers;
  size_t next = 0;
};
// Global because the callback is a plain function that gets just the handle and the record. A test
// assigns it afresh before its run, which also sets next back to 0.
CallbackLog gLog;

// Once the answers are used up it returns 0, so a script longer than its answers goes on without
// ending the window.
uint16_t LoggingCallback(KWPS*, SLW* pslw) {
  gLog.keys.push_back(pslw->iLastKey);
  return gLog.next < gLog.answers.size() ? gLog.answers[gLog.next++] : 0;
}

TEST_F(ListKeysTest, CallbackForUnhandledKeys) {
  ASSERT_EQ(Prepare(2, 3, 40, 10, 30, SLWM_CURSOR | SLWM_CURSORBAR), 0);
  slw.pfnCallback = LoggingCallback;
  gLog = CallbackLog{{}, {0, SLWCB_END}};
  memdrv::ClearCounters();
  // The list handles Down itself, so just q (0x7100) and r (0x7200) reach the callback. With a
  // callback in place an unhandled key gives no warning, and the second answer ends the window.
  EXPECT_EQ(RunList({'q', K_DOWN, 'r'}), 0);
  EXPECT_EQ(gLog.keys, (std::vector<uint16_t>{0x7100, 0x7200}));
  EXPECT_EQ(slw.iCurLine, 1);
  EXPECT_EQ(memdrv::BeepCount(), 0);
}

TEST_F(ListKeysTest, CallbackBeforeEveryKey) {
  ASSERT_EQ(Prepare(2, 3, 40, 10, 30, SLWM_CURSOR | SLWM_CURSORBAR | SLWM_CALLEACH), 0);
  slw.pfnCallback = LoggingCallback;
  // Skip the first Down, let the second through, cancel at the third key.
  gLog = CallbackLog{{}, {SLWCB_NOREDRAW, 0, SLWCB_CANCEL}};
  EXPECT_EQ(RunList({K_DOWN, K_DOWN, K_ENTER}), 0);
  EXPECT_EQ(gLog.keys, (std::vector<uint16_t>{TSKEY_DOWN, TSKEY_DOWN, TSKEY_ENTER}));
  EXPECT_EQ(slw.iCurLine, 1);
}

TEST_F(ListKeysTest, F1WithTheProgramsOptionGoesToTheCallback) {
  ASSERT_EQ(Prepare(2, 3, 40, 10, 30, SLWM_CURSOR | SLWM_CURSORBAR), 0);
  h->fsListKeys = LISTKEYS_PROGRAMFKEYS;
  slw.pfnCallback = LoggingCallback;
  gLog = CallbackLog{{}, {SLWCB_END}};
  EXPECT_EQ(RunList({K_F1}), 0);
  EXPECT_EQ(gLog.keys, (std::vector<uint16_t>{TSKEY_F1}));
  h->fsListKeys = 0;
}

// A global because a lambda has to be without captures to become the record's callback pointer.
uint16_t gSeenMouseMask = 0;

TEST_F(ListKeysTest, ExitGivesBackPaintMaskMouseMaskAndCursorState) {
  ASSERT_EQ(Prepare(2, 3, 40, 10, 30, SLWM_DISPLAY | SLWM_CURSOR | SLWM_CURSORBAR), 0);
  // Gives the handle values to compare after the run. The callback's reading shows that the mouse
  // mask really changed in between, so the later check proves that it was put back.
  h->fsPaint = 0x0FF7;
  h->fbCursorMode = 0x01;
  ASSERT_NE(h->pinp, nullptr);
  h->pinp->fsMouse = MOUSE_REPORT_LEFT;
  slw.pfnCallback = [](KWPS* hh, SLW*) -> uint16_t {
    gSeenMouseMask = hh->pinp->fsMouse;  // what the list asked for while it ran
    return SLWCB_END;
  };
  EXPECT_EQ(RunList({'q'}), 0);
  EXPECT_EQ(gSeenMouseMask, MOUSE_REPORT_ALL | MOUSE_REPORT_WHEEL);
  EXPECT_EQ(h->fsPaint, 0x0FF7);
  EXPECT_EQ(h->fbCursorMode, 0x01);
  EXPECT_EQ(h->pinp->fsMouse, MOUSE_REPORT_LEFT);
  EXPECT_EQ(h->keyPushed, 0);
  EXPECT_TRUE(memdrv::Cursor().hidden);
}

// Starts at a value the test does not expect, so a callback that was never called makes the check
// fail.
uint8_t gCursorModeInCallback = 0xFF;
bool gHiddenInCallback = false;

TEST_F(ListKeysTest, CursorStaysHiddenWhileKeysAreReadAndIsReleasedForTheCallback) {
  ASSERT_EQ(Prepare(2, 3, 40, 10, 30, SLWM_CURSOR | SLWM_CURSORBAR), 0);
  h->fbCursorMode = 0;
  slw.pfnCallback = [](KWPS* hh, SLW*) -> uint16_t {
    gCursorModeInCallback = hh->fbCursorMode;
    gHiddenInCallback = memdrv::Cursor().hidden;
    return SLWCB_END;
  };
  // Down is handled without the callback, so the cursor state is recorded at q, after a key has
  // already been read and acted on.
  EXPECT_EQ(RunList({K_DOWN, 'q'}), 0);
  EXPECT_TRUE(gHiddenInCallback);  // the key was read with the cursor kept hidden
  EXPECT_EQ(gCursorModeInCallback, 0);
  EXPECT_EQ(h->fbCursorMode, 0);
}

TEST_F(ListKeysTest, WithoutAMouseTheMaskStaysZero) {
  ASSERT_EQ(Prepare(2, 3, 40, 10, 30, SLWM_CURSOR), 0);
  h->pinp->fsMouse = 0;
  // Preset to a value other than the expected 0, so the check also proves that the callback ran.
  gSeenMouseMask = 0xFFFF;
  slw.pfnCallback = [](KWPS* hh, SLW*) -> uint16_t {
    gSeenMouseMask = hh->pinp->fsMouse;
    return SLWCB_END;
  };
  EXPECT_EQ(RunList({'q'}), 0);
  EXPECT_EQ(gSeenMouseMask, 0);
  EXPECT_EQ(h->pinp->fsMouse, 0);
}

TEST_F(ListKeysTest, DisplayedFieldKeepsItsSaveSlotAcrossRuns) {
  ASSERT_EQ(Prepare(2, 3, 40, 10, 30, SLWM_DISPLAY | SLWM_KEEPPOS | SLWM_CURSOR), 0);
  // Taken after the set-up and before the first run. Two runs may add one slot at most; saving the
  // screen anew on each run would add two.
  const uint16_t used = h->cSaveUsed;
  EXPECT_EQ(RunList({K_ESC}), 0);
  EXPECT_EQ(RunList({K_ESC}), 0);
  EXPECT_LE(h->cSaveUsed, used + 1);
  // The save slot's marker is copied back to the block, so a record set up
  // again from it does not save the screen a second time.
  EXPECT_NE(field_->fcb.bLevel & 0x80, 0);
}

TEST_F(ListKeysTest, TextCursorModeShowsTheCursorAtTheColumn) {
  ListField(2, 3, 20, 5);
  SetLines({"abcdef", "gh"});
  slw.lModeFlags = SLWM_TEXTCURSOR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  slw.pfnCallback = [](KWPS*, SLW* p) -> uint16_t {
    if (p->iLastKey == TSKEY_ESC) return SLWCB_END;
    return 0;
  };
  EXPECT_EQ(RunList({K_DOWN, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 1);
  EXPECT_EQ(memdrv::Cursor().row, 4);
  EXPECT_EQ(memdrv::Cursor().col, 2);
  EXPECT_FALSE(memdrv::Cursor().hidden);
}

}  // namespace

namespace {

using namespace listtest;

TEST_F(ListKeysTest, TextCursorFollowsSidewaysScroll) {
  ListField(2, 3, 5, 3);
  SetLines({"abcdefghij", "x"});
  slw.lModeFlags = SLWM_TEXTCURSOR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  // Each Right scrolls the five columns by one. After two steps column 0 is out of view to the
  // left, so the cursor's column is carried along to 2.
  EXPECT_EQ(RunList({K_RIGHT, K_RIGHT, K_ESC}), 0);
  EXPECT_EQ(slw.iLeftCol, 2);
  EXPECT_EQ(slw.iItem, 2);  // kept at the left edge of what is shown
  EXPECT_EQ(FieldRow(0), "cdefg");
}

TEST_F(ListKeysTest, AsteriskMarksTheCurrentItemInTheFixedLine) {
  ListField(2, 3, 30, 5);
  SetLines({"Name   Size ", "alpha  12", "beta   7"});
  Colours();
  // Static because the record keeps pointers to both arrays, and TearDown still passes the record
  // to KWPSLWFREE after the test's own locals are gone.
  static int16_t cols[] = {0, 7};
  static int16_t widths[] = {7, 5};
  slw.cItems = 2;
  slw.piItemCol = cols;
  slw.piItemWidth = widths;
  slw.cFixedLines = 1;
  slw.lModeFlags = SLWM_CURSOR | SLWM_CURSORBAR | SLWM_ITEMS | SLWM_ITEMSTAR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(RunList({K_ESC}), 0);
  // The asterisk takes the last column of the item's width: 0 + 7 - 1 = 6 for item 0 and 7 + 5 - 1
  // = 11 for item 1. It is written into the caller's line, and the old place becomes blank again
  // when Tab moves on.
  EXPECT_EQ(Line(0), "Name  *Size ");
  EXPECT_EQ(RunList({K_TAB, K_ESC}), 0);
  EXPECT_EQ(Line(0), "Name   Size*");
  EXPECT_EQ(FieldRow(0).substr(0, 12), "Name   Size*");
}

TEST_F(ListKeysTest, CancelFromTheCallbackUndoesTheMarks) {
  ListField(2, 3, 30, 5);
  SetLines({"  one", "  two"});
  Colours();
  std::strcpy(slw.szMark, "*");
  slw.lModeFlags = SLWM_MARKING | SLWM_CURSORBAR | SLWM_ESCUNDO;
  slw.pfnCallback = [](KWPS*, SLW*) -> uint16_t { return SLWCB_CANCEL; };
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  EXPECT_EQ(RunList({K_SPACE, 'q'}), 0);
  EXPECT_EQ(slw.pbLineFlags[0] & SLWL_MARKED, 0);
  EXPECT_EQ(Line(0), "  one");
}

}  // namespace
