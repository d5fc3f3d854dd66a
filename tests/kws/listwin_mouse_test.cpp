// The mouse in a list window: presses on lines (with the field flag that
// lets only the current line be chosen), the scroll arrows and their holds,
// both tracks and thumbs, the cells outside, the pop-up mode; and item mode
// with its edit functions.
#include "listwin_fixture.h"

namespace {

using namespace listtest;

constexpr uint16_t M_HOLD = TSKEY_MOUSE_HOLD, M_DRAG = TSKEY_MOUSE_DRAG,
                   M_LEFT = TSKEY_MOUSE_LEFT, M_RIGHT = TSKEY_MOUSE_RIGHT,
                   M_UP = TSKEY_MOUSE_UP;
constexpr uint16_t MK = MARKER_KEY;

class ListMouseTest : public ListTest {
 protected:
  // 30 lines in a field at (2, 3), 40 by 10, cursor mode with the bar.
  void Cursor(uint16_t fs = FS_SHOW, uint32_t extra = 0) {
    ListField(2, 3, 40, 10, fs);
    NumberedLines(30);
    Colours();
    slw.lModeFlags = SLWM_CURSOR | SLWM_CURSORBAR | extra;
    ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  }
  // 100 lines in a scroll-only field at (2, 3), 40 by 20, with a vertical
  // bar in column 41: arrows on rows 3 and 22, track cells 1..18 on rows
  // 4..21.
  void Scrolling() {
    ASSERT_EQ(Prepare(2, 3, 40, 20, 100, SLWM_VERTBAR), 0);
  }
};

TEST_F(ListMouseTest, PressOnALineChoosesIt) {
  Cursor();
  Mice({{M_LEFT, 5, 7, 100}});
  EXPECT_EQ(RunList({MK}), 5);
  EXPECT_EQ(slw.iLastKey, M_LEFT);
}

TEST_F(ListMouseTest, OnlyTheCurrentLineFirstMovesTheCursor) {
  Cursor(FS_SHOW | FS_CURRENTONLY);
  Mice({{M_LEFT, 5, 7, 100}, {M_UP, 5, 7, 110}, {M_LEFT, 5, 7, 400}});
  EXPECT_EQ(RunList({MK, MK, MK}), 5);
}

TEST_F(ListMouseTest, CellsThatOnlyWarn) {
  ListField(2, 3, 40, 10);
  NumberedLines(5);
  Colours();
  slw.cFixedLines = 1;
  slw.lModeFlags = SLWM_CURSOR | SLWM_CURSORBAR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  memdrv::ClearCounters();
  Mice({{M_LEFT, 5, 3, 100},    // a fixed line
        {M_HOLD, 5, 3, 200},    // held there: ignored
        {M_LEFT, 5, 9, 300},    // an empty row
        {M_DRAG, 5, 9, 310},    // dragged there: ignored
        {M_LEFT, 60, 9, 400}}); // outside, no callback
  EXPECT_EQ(RunList({MK, MK, MK, MK, MK, K_ESC}), 0);
  EXPECT_EQ(memdrv::BeepCount(), 3);
  EXPECT_EQ(slw.iCurLine, 1);
}

struct CellCase {
  const char* name;
  int x, y;
  int beeps;
  int16_t lineAfter, leftAfter;
};

TEST_F(ListMouseTest, CellsOfBothBarsAndTheCorner) {
  // 40 lines of 60 characters at (2, 3), 20 by 10, two fixed columns, both
  // bars: the vertical one in column 21 (up arrow row 3, down arrow row 11),
  // the horizontal one in row 12 from column 4 (left arrow 4, right 20).
  const CellCase cases[] = {
      {"the corner between the bars only warns", 21, 12, 1, 0, 0},
      {"the bar row under the fixed columns only warns", 3, 12, 1, 0, 0},
      {"the down arrow moves the cursor", 21, 11, 0, 1, 0},
      {"the right arrow scrolls sideways", 20, 12, 0, 0, 1},
      {"the left arrow at the left edge warns", 4, 12, 1, 0, 0},
      {"the up arrow on the first line warns", 21, 3, 1, 0, 0},
      {"a line in the fixed columns is a line", 2, 6, 0, 3, 0},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    KWPSLWFREE(h, &slw);
    slw = SLW{};
    ListField(2, 3, 20, 10, FS_SHOW | FS_CURRENTONLY);
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) lines.push_back(std::string(60, char('a' + i % 26)));
    SetLines(lines);
    Colours();
    slw.cFixedCols = 2;
    slw.lModeFlags = SLWM_CURSOR | SLWM_CURSORBAR | SLWM_VERTBAR | SLWM_HORZBAR;
    ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
    ASSERT_EQ(slw.aiArrowRow[SLWA_DOWN], 11);
    ASSERT_EQ(slw.aiArrowCol[SLWA_RIGHT], 20);
    memdrv::ClearCounters();
    Mice({{M_LEFT, c.x, c.y, 100}});
    EXPECT_EQ(RunList({MK, K_ESC}), 0);
    EXPECT_EQ(memdrv::BeepCount(), c.beeps);
    EXPECT_EQ(slw.iCurLine, c.lineAfter);
    EXPECT_EQ(slw.iLeftCol, c.leftAfter);
  }
}

uint16_t EndOutside(KWPS*, SLW*) { return SLWCB_END; }

TEST_F(ListMouseTest, OutsideGoesToTheCallback) {
  Cursor();
  slw.pfnCallback = EndOutside;
  Mice({{M_LEFT, 60, 20, 100}});
  EXPECT_EQ(RunList({MK, K_ENTER}), 0);
  EXPECT_EQ(slw.iLastKey, M_LEFT);
}

TEST_F(ListMouseTest, RightButtonCancels) {
  Cursor();
  Mice({{M_RIGHT, 5, 7, 100}});
  EXPECT_EQ(RunList({K_DOWN, MK}), 0);
  EXPECT_EQ(slw.iCurLine, 1);
}

TEST_F(ListMouseTest, HoldOnTheDownArrowHonoursTheRepeatTime) {
  Scrolling();
  slw.lMouseRepeat = 10;
  Mice({{M_LEFT, 41, 22, 1000},  // one line
        {M_HOLD, 41, 22, 1002},  // the first hold is handled
        {M_HOLD, 41, 22, 1005},
        {M_HOLD, 41, 22, 1011},
        {M_HOLD, 41, 22, 1012},  // a tenth of a second after the last handled
        {M_HOLD, 41, 22, 1020}});
  EXPECT_EQ(RunList({MK, MK, MK, MK, MK, MK, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 3);
}

TEST_F(ListMouseTest, HoldsAcrossMidnight) {
  Scrolling();
  slw.lMouseRepeat = 10;
  Mice({{M_HOLD, 41, 22, KWP_CLOCK_DAY - 5}, {M_HOLD, 41, 22, 2}, {M_HOLD, 41, 22, 6}});
  EXPECT_EQ(RunList({MK, MK, MK, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 2);  // 7 hundredths is too soon, 11 is not
}

TEST_F(ListMouseTest, UpArrowInCursorModeRedrawsTwoRows) {
  Cursor(FS_SHOW, SLWM_VERTBAR | SLWM_KEEPPOS);
  slw.iCurLine = 5;
  slw.iCurRow = 5;
  Mice({{M_LEFT, 41, 3, 100}});
  EXPECT_EQ(RunList({MK, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 4);
  EXPECT_EQ(slw.iCurRow, 4);
  EXPECT_EQ(FieldAttr(0, 4), Attr(A_CURSOR));
  EXPECT_EQ(FieldAttr(0, 5), Attr(A_FIELD));
}

struct TrackCase {
  const char* name;
  int16_t top;
  int cell;
  int16_t topAfter;
};

TEST_F(ListMouseTest, VerticalTrackPresses) {
  const TrackCase cases[] = {
      {"the last cell goes to the end", 0, 18, 80},
      {"the first cell goes to the start", 50, 1, 0},
      {"after the thumb: down until it reaches the cell", 0, 10, 39},
      {"before the thumb: up until it reaches the cell", 80, 5, 27},
      {"on the thumb: nothing", 0, 2, 0},
  };
  for (const TrackCase& c : cases) {
    SCOPED_TRACE(c.name);
    KWPSLWFREE(h, &slw);
    slw = SLW{};
    Scrolling();
    slw.iCurLine = c.top;
    Mice({{M_LEFT, 41, 3 + c.cell, 100}});
    EXPECT_EQ(RunList({MK, K_ESC}), 0);
    EXPECT_EQ(slw.iCurLine, c.topAfter);
    EXPECT_EQ(slw.iVClickPos, 0);  // the redraw computed the thumb again
  }
}

TEST_F(ListMouseTest, DraggingTheThumb) {
  Scrolling();
  Mice({{M_LEFT, 41, 5, 100},   // on the thumb (cells 1 to 3)
        {M_DRAG, 41, 6, 110}}); // one cell down: the thumb follows by one
  EXPECT_EQ(RunList({MK, MK, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 6);  // the first top line whose thumb starts one cell lower
  EXPECT_EQ(slw.iVThumbBefore, 1);
  Mice({{M_LEFT, 41, 6, 200}, {M_DRAG, 41, 7, 210}, {M_DRAG, 41, 6, 220}});
  slw.lModeFlags |= SLWM_KEEPPOS;
  EXPECT_EQ(RunList({MK, MK, K_ESC}), 0);
  EXPECT_EQ(slw.iVThumbBefore, 2);
  EXPECT_EQ(RunList({MK, K_ESC}), 0);  // a drag of its own: no press on the thumb
  EXPECT_EQ(slw.iVThumbBefore, 2);
}

TEST_F(ListMouseTest, WhileTheThumbIsDraggedOnlyTrackEventsCount) {
  // Cursor mode, 30 lines in 10 rows, the bar in column 41: the thumb takes
  // track cells 1 and 2 (rows 4 and 5).
  Cursor(FS_SHOW, SLWM_VERTBAR);
  memdrv::ClearCounters();
  Mice({{M_LEFT, 41, 5, 100},   // a press on the thumb starts a drag
        {M_DRAG, 5, 7, 110},    // dragged over line 4: ignored
        {M_HOLD, 60, 20, 120},  // held outside: ignored
        {M_UP, 5, 7, 130},      // the release ends the drag
        {M_DRAG, 5, 8, 140}});  // a drag over line 5 moves the cursor again
  EXPECT_EQ(RunList({MK, MK, MK, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 0);
  EXPECT_EQ(memdrv::BeepCount(), 0);
  slw.lModeFlags |= SLWM_KEEPPOS;
  EXPECT_EQ(RunList({MK, MK, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 5);
}

TEST_F(ListMouseTest, HorizontalTrack) {
  ListField(2, 3, 20, 5);
  SetLines({std::string(60, 'x'), "y"});
  Colours();
  slw.lModeFlags = SLWM_CURSOR | SLWM_HORZBAR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  // Bar on row 7 from column 2: left arrow 2, track 3..20, right arrow 21.
  Mice({{M_LEFT, 20, 7, 100}, {M_LEFT, 21, 7, 200}});
  memdrv::ClearCounters();
  EXPECT_EQ(RunList({MK, MK, K_ESC}), 0);
  EXPECT_EQ(slw.iLeftCol, 40);  // at the end already: the right arrow warns
  EXPECT_EQ(memdrv::BeepCount(), 1);
  Mice({{M_LEFT, 3, 7, 300}, {M_LEFT, 2, 7, 400}});
  EXPECT_EQ(RunList({MK, MK, K_ESC}), 0);
  EXPECT_EQ(slw.iLeftCol, 0);
  EXPECT_EQ(memdrv::BeepCount(), 2);
}

TEST_F(ListMouseTest, MarkingModeTogglesThePressedLine) {
  ListField(2, 3, 40, 10);
  SetLines({"  one", "  two", "  three"});
  Colours();
  std::strcpy(slw.szMark, ">");
  slw.lModeFlags = SLWM_MARKING | SLWM_CURSORBAR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  Mice({{M_LEFT, 5, 5, 100}});
  EXPECT_EQ(RunList({MK, K_ENTER}), 0);
  EXPECT_NE(slw.pbLineFlags[2] & SLWL_MARKED, 0);
  EXPECT_EQ(Line(2), "> three");
}

TEST_F(ListMouseTest, PopUpMode) {
  Cursor(FS_SHOW, SLWM_POPUP);
  // Enter before any use of the mouse closes the pop-up.
  EXPECT_EQ(RunList({K_ENTER}), 0);
  // Pressing shows the cursor bar; releasing on a line chooses it.
  KWPSLWFREE(h, &slw);
  slw = SLW{};
  Cursor(FS_SHOW | FS_CURRENTONLY, SLWM_POPUP);
  Mice({{M_LEFT, 5, 4, 100}, {M_DRAG, 5, 6, 110}, {M_UP, 5, 6, 120}});
  EXPECT_EQ(RunList({MK, MK, MK}), 4);
  EXPECT_NE(slw.lModeFlags & SLWM_CURSORBAR, 0u);
  // Releasing elsewhere closes it.
  Mice({{M_LEFT, 5, 4, 200}, {M_UP, 70, 20, 220}});
  EXPECT_EQ(RunList({MK, MK}), 0);
}

struct EditCall {
  uint16_t line;
  int x, y, cx;
  std::string text;
  int attr;
};
std::vector<EditCall> gEdits;
std::vector<uint16_t> gEditAnswers;
std::vector<uint16_t> gDone;
int16_t gDoneAnswer = 0;

uint16_t RecordEdit(uint16_t line, FI* fi) {
  gEdits.push_back({line, fi->x, fi->y, fi->cx, std::string(fi->pchText, fi->cx), fi->iAttr});
  const size_t i = gEdits.size() - 1;
  return i < gEditAnswers.size() ? gEditAnswers[i] : 0;
}
int16_t RecordDone(uint16_t line) {
  gDone.push_back(line);
  return gDoneAnswer;
}

class ListItemTest : public ListMouseTest {
 protected:
  void Items(uint32_t extra = 0) {
    ListField(2, 3, 30, 6);
    SetLines({"Name   Size", "alpha  12", "beta   7", "gamma  300"});
    Colours();
    slw.cItems = 2;
    slw.piItemCol = cols_;
    slw.piItemWidth = widths_;
    slw.papfnItemEdit = edits_;
    slw.pfnItemDone = RecordDone;
    slw.cFixedLines = 1;
    slw.lModeFlags = SLWM_CURSOR | SLWM_CURSORBAR | SLWM_ITEMS | extra;
    ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
    gEdits.clear();
    gEditAnswers.clear();
    gDone.clear();
    gDoneAnswer = 0;
  }
  int16_t cols_[2] = {0, 7};
  int16_t widths_[2] = {7, 255};
  PFNSLWITEMEDIT edits_[2] = {RecordEdit, RecordEdit};
};

TEST_F(ListItemTest, EnterEditsTheCurrentItem) {
  Items();
  gEditAnswers = {SLWIE_DOWN, SLWIE_AGAIN, 0};
  EXPECT_EQ(RunList({K_TAB, K_ENTER, K_ESC}), 0);
  ASSERT_EQ(gEdits.size(), 3u);
  EXPECT_EQ(gEdits[0].line, 2);  // 1-based: the first line after the fixed one
  EXPECT_EQ(gEdits[0].x, 9);
  EXPECT_EQ(gEdits[0].y, 4);
  EXPECT_EQ(gEdits[0].cx, 2);  // width 255: to the end of the current line
  EXPECT_EQ(gEdits[0].text, "12");
  EXPECT_EQ(gEdits[0].attr, A_CURSOR);
  EXPECT_EQ(gEdits[1].line, 3);  // moved down, same item
  EXPECT_EQ(gEdits[1].y, 5);
  EXPECT_EQ(gEdits[1].text, "7");
  EXPECT_EQ(gEdits[2].line, 3);  // the same item again
  EXPECT_EQ(gDone, (std::vector<uint16_t>{2, 3, 3}));
  EXPECT_EQ(slw.iItem, 1);
}

TEST_F(ListItemTest, TabAndBackTabMoveBetweenItems) {
  Items();
  EXPECT_EQ(RunList({K_TAB, K_TAB, K_ESC}), 0);
  EXPECT_EQ(slw.iItem, 1);  // no item after the last
  slw.lModeFlags |= SLWM_KEEPPOS;
  EXPECT_EQ(RunList({K_BACKTAB, K_BACKTAB, K_ESC}), 0);
  EXPECT_EQ(slw.iItem, 0);
  // Shift+F8 only with the handle's second key option.
  memdrv::ClearCounters();
  EXPECT_EQ(RunList({K_SHIFT_F8, K_ESC}), 0);
  EXPECT_EQ(slw.iItem, 0);
  EXPECT_EQ(memdrv::BeepCount(), 1);
  h->fsListKeys = LISTKEYS_EXTRA;
  EXPECT_EQ(RunList({K_SHIFT_F8, K_ESC}), 0);
  EXPECT_EQ(slw.iItem, 1);
  h->fsListKeys = 0;
}

TEST_F(ListItemTest, NegativeItemDoneEndsTheWindow) {
  Items();
  gDoneAnswer = -7;
  EXPECT_EQ(RunList({K_ENTER}), -7);
  EXPECT_EQ(gEdits.size(), 1u);
}

TEST_F(ListItemTest, DoublePressEditsTheItemUnderThePointer) {
  Items();
  Mice({{M_LEFT, 9, 5, 1000},    // line 2, item 1: moves there, first press
        {M_LEFT, 9, 5, 1200},    // too late: a new first press
        {M_LEFT, 9, 5, 1300}});  // the second of a pair
  EXPECT_EQ(RunList({MK, MK, MK, K_ESC}), 0);
  ASSERT_EQ(gEdits.size(), 1u);
  EXPECT_EQ(gEdits[0].line, 3);
  EXPECT_EQ(gEdits[0].text, "7");
}

}  // namespace

namespace {

KWPS* gHandle = nullptr;
uint16_t gEditKey = 0;

// An edit that reads one event, as field input would: a real press and
// release of the left button on line 3 (row 3 of the field), delivered only
// now so that the edit is the one to read them.
uint16_t EditReadingAKey(uint16_t, FI*) {
  memdrv::PushMouse(MOUEVENTINFO{0x04, 100, 6, 4});
  memdrv::PushMouse(MOUEVENTINFO{0x00, 101, 6, 4});
  gEditKey = KWPAGETF(gHandle);
  return 0;
}
int16_t EndAfterTheEdit(uint16_t) {
  memdrv::PushKeyCode(K_ESC);
  return 0;
}

TEST_F(ListItemTest, APressDuringAnEditEndsItAndIsHandledByTheList) {
  Items(SLWM_ITEMKPP);
  edits_[0] = edits_[1] = EditReadingAKey;
  slw.pfnItemDone = EndAfterTheEdit;
  gHandle = h;
  gEditKey = 0;
  EXPECT_EQ(RunList({K_ENTER}), 0);
  EXPECT_EQ(gEditKey, TSKEY_MOUSE_LEFT);
  EXPECT_EQ(slw.iCurLine, 3);  // the list took the press and moved to the line
  EXPECT_EQ(h->keyPushed, 0);
  EXPECT_EQ(h->pinp->cKpp > 0 ? h->pinp->apfnKpp[h->pinp->cKpp - 1] : h->pinp->pfnKpp,
            &KWPAKBPP);  // the edit's preprocessor is gone again
}

// While an edit runs without the list's own preprocessor it has the mouse
// as the program had it; afterwards the list reports what it reported
// before the edit, the wheel included.
std::vector<uint16_t> gMasks;
uint16_t RecordMask(KWPS* hKWP, SLW*) {
  gMasks.push_back(hKWP->pinp->fsMouse);
  return 0;
}
uint16_t EditRecordingMask(uint16_t line, FI* fi) {
  gMasks.push_back(gHandle->pinp->fsMouse);
  return RecordEdit(line, fi);
}

TEST_F(ListItemTest, AnEditGivesTheMouseBackAsTheListHadIt) {
  h->pinp->fsMouse = MOUSE_REPORT_LEFT;
  Items(SLWM_CALLEACH);
  gHandle = h;
  gMasks.clear();
  edits_[0] = edits_[1] = EditRecordingMask;
  slw.pfnCallback = RecordMask;
  EXPECT_EQ(RunList({K_ENTER, K_ESC}), 0);
  const uint16_t running = MOUSE_REPORT_ALL | MOUSE_REPORT_WHEEL;
  EXPECT_EQ(gMasks, (std::vector<uint16_t>{running, MOUSE_REPORT_LEFT, running}));
  EXPECT_EQ(h->pinp->fsMouse, MOUSE_REPORT_LEFT);
}

// The wheel over a list: three lines a notch. The window moves over the
// list with the cursor bar on its row; once the window shows the end, the
// bar itself goes on; over another cell nothing moves.
struct WheelCase {
  const char* name;
  std::vector<uint16_t> notches;  // TSKEY_WHEEL_UP or _DOWN, each at row 5
  int x;                          // the pointer's column
  int16_t line, row;              // current line and its row after them
};

TEST_F(ListMouseTest, TheWheelScrollsTheListUnderThePointer) {
  constexpr uint16_t W_UP = TSKEY_WHEEL_UP, W_DOWN = TSKEY_WHEEL_DOWN;
  const WheelCase cases[] = {
      {"one notch down scrolls the window", {W_DOWN}, 10, 3, 0},
      {"two down, one up", {W_DOWN, W_DOWN, W_UP}, 10, 3, 0},
      {"up at the top moves nothing", {W_UP}, 10, 0, 0},
      // 30 lines in 10 rows: the window stops at line 20, then the bar goes
      // on to the last line.
      {"down past the end", std::vector<uint16_t>(10, W_DOWN), 10, 29, 9},
      {"outside the field nothing", {W_DOWN, W_DOWN}, 60, 0, 0},
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Cursor();
    std::vector<uint16_t> keys;
    for (uint16_t notch : c.notches) {
      Mice({{notch, c.x, 5, 100}});
      keys.push_back(MK);
    }
    keys.push_back(K_ENTER);
    memdrv::ClearCounters();
    for (uint16_t k : keys) memdrv::PushKeyCode(k);
    EXPECT_EQ(RunList({}), c.line + 1);  // chosen: the 1-based line
    EXPECT_EQ(slw.iCurLine, c.line);
    EXPECT_EQ(slw.iCurRow, c.row);
    EXPECT_EQ(memdrv::BeepCount(), 0);
    const std::string text = "line " + std::to_string(c.line);
    const std::string row = FieldRow(c.row);
    EXPECT_EQ(row.substr(0, text.size()), text) << memdrv::ScreenText();
    EXPECT_FALSE(std::isdigit(uint8_t(row[text.size()]))) << row;
    KWPSLWFREE(h, &slw);
    slw = SLW{};
  }
}

TEST_F(ListMouseTest, TheWheelScrollsAListWithoutCursor) {
  Scrolling();
  Mice({{TSKEY_WHEEL_DOWN, 10, 8, 100}, {TSKEY_WHEEL_DOWN, 10, 8, 110}, {TSKEY_WHEEL_UP, 10, 8, 120}});
  EXPECT_EQ(RunList({MK, MK, MK, K_ESC}), 0);
  EXPECT_EQ(slw.iCurLine, 3);
}

}  // namespace
