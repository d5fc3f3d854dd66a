// The menu service on a menu panel of the tests' own: preparing the record
// (tables, bar items, errors), drawing the bar, the keys and the mouse on
// the bar and in the pull-downs, nested and checkable pull-downs, the
// choice path the callback sees, what the menu gives back, remembering, and
// a menu without a bar.
#include "menu_fixture.h"

namespace {

using namespace menutest;

constexpr uint16_t MK = MARKER_KEY;
constexpr uint16_t M_LEFT = TSKEY_MOUSE_LEFT, M_DRAG = TSKEY_MOUSE_DRAG, M_UP = TSKEY_MOUSE_UP,
                   M_HOLD = TSKEY_MOUSE_HOLD;
constexpr uint16_t K_BACKSPACE = 0x0008;

uint16_t Typed(char c) { return uint16_t(uint8_t(c) << 8); }

TEST_F(MenuTest, BarItemsWidthsAndMnemonics) {
  // The reader's contents bar, as the Part's example gives it.
  TestField& bar =
      MenuField("BAR", 1, 1, 78, {" _File_  _Locate_  _Options_  _Tree_  _Help_"});
  hm.ppcb = MakePanel();
  ASSERT_EQ(KWPHMINIT(h, &hm), 0);
  EXPECT_TRUE(hm.fbMenu & HM_BAR);
  ASSERT_EQ(hm.cItems, 5);
  const int16_t start[] = {1, 9, 19, 30, 38}, width[] = {6, 8, 9, 6, 6},
                col[] = {2, 10, 20, 31, 39};
  const uint16_t key[] = {0x4600, 0x4C00, 0x4F00, 0x5400, 0x4800};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(hm.axStart[k], start[k]) << k;
    EXPECT_EQ(hm.acxItem[k], width[k]) << k;
    EXPECT_EQ(hm.akeyMnemonic[k], key[k]) << k;
    EXPECT_EQ(hm.axMnemonic[k], col[k]) << k;
  }
  EXPECT_EQ(LineOf(bar, 0).substr(0, 44), "  File    Locate    Options    Tree    Help ");
  // Parsed once: a second preparation finds the same items in the changed text.
  ASSERT_EQ(KWPHMINIT(h, &hm), 0);
  EXPECT_EQ(hm.cItems, 5);
  EXPECT_EQ(hm.acxItem[0], 6);
}

TEST_F(MenuTest, SubmenuListsBecomeTables) {
  ASSERT_EQ(Build(), 0);
  const auto* pb = static_cast<const uint8_t*>(F(F_BAR)->pext->apv[FEXT_SUBMENUS]);
  const uint8_t barTable[] = {0xFF, 4, 0, F_FILE, 0, F_EDIT, 0, F_VIEW, 0, 0, 0xFF};
  EXPECT_EQ(std::vector<uint8_t>(pb, pb + sizeof barTable),
            std::vector<uint8_t>(barTable, barTable + sizeof barTable));
  const auto* pf = static_cast<const uint8_t*>(F(F_FILE)->pext->apv[FEXT_SUBMENUS]);
  const uint8_t fileTable[] = {0xFF, 4, 0, 0, 0, 0, 0, 0, 0, F_RECENT, 0xFF};
  EXPECT_EQ(std::vector<uint8_t>(pf, pf + sizeof fileTable),
            std::vector<uint8_t>(fileTable, fileTable + sizeof fileTable));
  for (unsigned f = 1; f <= 5; ++f) EXPECT_EQ(F(f)->bLevel, 127) << f;
  // A converted table stays as it is.
  ASSERT_EQ(KWPHMINIT(h, &hm), 0);
  EXPECT_EQ(pb[3], F_FILE);
}

struct InitCase {
  const char* name;
  const char* barList;  // the bar's sub-menu list
  bool shortBlock;      // a short block among the fields
  uint16_t errors;
};

TEST_F(MenuTest, PreparationErrorsAndTheMenuThatCannotRun) {
  const InitCase cases[] = {
      {"a name that names no field", "/FILEM/NOSUCH/", false, HMERR_NOFIELD},
      {"a list too short for its table", "/A/B/C/", false, HMERR_LIST},
      {"an empty item", "/FILEM//EDITM/", false, HMERR_LIST},
      {"a short block", "/FILEM/", true, HMERR_SHORT},
      {"a sound list", "/FILEM/EDITM/", false, 0},
  };
  for (const InitCase& c : cases) {
    SCOPED_TRACE(c.name);
    fields_.clear();
    TestField& bar = MenuField("BAR", 0, 0, 40, {" _File_  _Edit_"});
    Submenus(bar, c.barList);
    MenuField("FILEM", 1, 2, 12, {" New"});
    MenuField("EDITM", 9, 2, 12, {" Cut"});
    if (c.shortBlock) Add({0, 20, 5, 1}).fcb.fs |= FS_SHORT;
    hm = KWPHM{};
    hm.ppcb = MakePanel();
    EXPECT_EQ(KWPHMINIT(h, &hm), c.errors);
    // The errors stay with the record: a later run refuses to start.
    EXPECT_EQ(KWPHMINIT(h, &hm), c.errors);
    if (c.errors != 0) {
      EXPECT_EQ(KWPHMTEST(h, &hm, -1), -1);
      EXPECT_EQ(VirtualRow(0).substr(0, 10), std::string(10, ' '));
    }
  }
}

TEST_F(MenuTest, BarDrawnWithMnemonicsAndHighlight) {
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(KWPHMTB(h, &hm, 2), 2);
  EXPECT_EQ(Row(BAR_Y, XOFF, 31), "  File    Edit    View    Quit ");
  EXPECT_EQ(AttrOf(BarX(1), BAR_Y), Attr(A_BAR));
  EXPECT_EQ(AttrOf(BarX(1) + 1, BAR_Y), Attr(A_KEY));  // F
  for (int x = BarX(2); x < BarX(2) + 6; ++x) EXPECT_EQ(AttrOf(x, BAR_Y), Attr(A_SEL)) << x;
  EXPECT_EQ(hm.abChoice[0], 2);
  EXPECT_EQ(hm.abShown[0], F_BAR);
  EXPECT_EQ(F(F_BAR)->bAttrAlt, 2);
  // Negative: the bar's current item again; 0: no highlight.
  EXPECT_EQ(KWPHMTB(h, &hm, -1), 2);
  EXPECT_EQ(KWPHMTB(h, &hm, 0), 0);
  EXPECT_EQ(AttrOf(BarX(2), BAR_Y), Attr(A_BAR));
  EXPECT_EQ(AttrOf(BarX(2) + 1, BAR_Y), Attr(A_KEY));
  // Painted: the display shows the bar.
  EXPECT_EQ(memdrv::RowText(BAR_Y, XOFF, 6), "  File");
  KWPHMCLEAR(h, &hm);
  EXPECT_EQ(Row(BAR_Y, XOFF, 31), std::string(31, ' '));
  EXPECT_EQ(hm.abShown[0], 0);
}

TEST_F(MenuTest, CheckFindsItemsByLetterAndPress) {
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(KWPHMCHECK(h, &hm, Typed('f')), 1);
  EXPECT_EQ(hm.iFound, 1);
  EXPECT_EQ(KWPHMCHECK(h, &hm, Typed('Q')), 4);
  EXPECT_EQ(KWPHMCHECK(h, &hm, TSKEY_ALT_F), 0);  // Alt+F is not the letter
  EXPECT_EQ(KWPHMCHECK(h, &hm, Typed('x')), 0);
  h->pinp->xMouse = int16_t(BarX(3) + 5);
  h->pinp->yMouse = BAR_Y;
  EXPECT_EQ(KWPHMCHECK(h, &hm, M_LEFT), 3);
  h->pinp->xMouse = int16_t(BarX(3) + 6);  // the blank after the item
  EXPECT_EQ(KWPHMCHECK(h, &hm, M_LEFT), 0);
  h->pinp->xMouse = int16_t(BarX(3));
  h->pinp->fsShift = 0x0002;  // Shift held
  EXPECT_EQ(KWPHMCHECK(h, &hm, M_LEFT), 0);
  h->pinp->fsShift = 0;
  h->pinp->yMouse = BAR_Y + 1;
  EXPECT_EQ(KWPHMCHECK(h, &hm, M_LEFT), 0);
}

// A way into the menu, the keys after it, and what it ends with.
struct KeyCase {
  const char* name;
  uint16_t first;  // the code offered to KWPHMCHECK; 0: KWPHMTEST with -1 at once
  std::vector<uint16_t> keys;
  int16_t result;
  std::vector<uint8_t> path;  // the last real choice's abChoice, up to its level
};

TEST_F(MenuTest, KeySequences) {
  const KeyCase cases[] = {
      {"letter and Enter", Typed('f'), {K_ENTER}, 1, {1, 1}},
      {"Down to the second line", Typed('F'), {K_DOWN, K_ENTER}, 1, {1, 2}},
      {"hot key of a line", Typed('f'), {'o'}, 1, {1, 2}},
      {"the separator is skipped on the way down", Typed('f'),
       {K_DOWN, K_DOWN, K_ENTER, K_ENTER}, 1, {1, 4, 1}},
      {"and on the way up", Typed('f'), {K_END, K_UP, K_ENTER}, 1, {1, 2}},
      {"nested pull-down by hot key", Typed('f'), {'r', 't'}, 1, {1, 4, 2}},
      {"Esc in a nested pull-down goes back one level", Typed('f'),
       {'r', K_ESC, K_UP, K_ENTER}, 1, {1, 2}},
      {"Right opens the next pull-down", Typed('f'), {K_RIGHT, K_DOWN, K_ENTER}, 1, {2, 2}},
      {"Left opens the previous pull-down, then stops on an item without one", Typed('e'),
       {K_LEFT, K_LEFT, K_ENTER}, 1, {4}},
      {"Right past the last pull-down stops on an item without one", Typed('v'),
       {K_RIGHT, K_ENTER}, 1, {4}},
      {"Esc in a pull-down ends the menu", Typed('e'), {K_ESC}, 0, {}},
      {"entering at the bar: Right, blank, Backspace move", 0,
       {K_RIGHT, K_SPACE, K_BACKSPACE, K_ENTER, K_ENTER}, 1, {2, 1}},
      {"a mnemonic at the bar opens its pull-down", 0, {'e', K_END, K_ENTER}, 1, {2, 3}},
      {"Left at the bar wraps to the last item", 0, {K_LEFT, K_ENTER}, 1, {4}},
      {"Esc at the bar", 0, {K_RIGHT, K_ESC}, 0, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    fields_.clear();
    ASSERT_EQ(Build(), 0);
    Rec().calls.clear();
    std::vector<uint16_t> keys = c.keys;
    for (uint16_t k : keys) memdrv::PushKeyCode(k);
    int16_t r;
    if (c.first != 0) {
      ASSERT_NE(KWPHMCHECK(h, &hm, c.first), 0);
    }
    r = Test(-1, {});
    EXPECT_EQ(r, c.result);
    const std::vector<Call> choices = Choices();
    if (c.path.empty()) {
      // Opening bar items is offered to the callback at level 0, nothing more.
      for (const Call& call : choices) EXPECT_EQ(call.level, 0);
    } else {
      ASSERT_FALSE(choices.empty());
      const Call& last = choices.back();
      EXPECT_EQ(last.level, c.path.size() - 1);
      for (size_t l = 0; l < c.path.size(); ++l) EXPECT_EQ(last.path[l], c.path[l]) << l;
    }
    EXPECT_EQ(memdrv::KeysLeft(), 0u);
    KWPHMCLEAR(h, &hm);
  }
}

TEST_F(MenuTest, ItemCodesAndClosingCalls) {
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(Open(Typed('f'), {'r', 'o'}), 1);
  const std::vector<Call>& calls = Rec().calls;
  // Opening File (code of its pull-down), choosing Recent (the nested
  // pull-down's field), choosing One (no target), then both pull-downs
  // closing, the inner first.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].code, F_FILE);
  EXPECT_EQ(calls[0].level, 0);
  EXPECT_EQ(calls[1].code, F_RECENT);
  EXPECT_EQ(calls[1].level, 1);
  EXPECT_EQ(calls[2].code, 0);
  EXPECT_EQ(calls[2].level, 2);
  EXPECT_EQ(calls[3].code, -1);
  EXPECT_EQ(calls[3].level, 2);
  EXPECT_EQ(calls[3].path[2], 0);  // the closing level's line is cleared for the call
  EXPECT_EQ(calls[4].code, -1);
  EXPECT_EQ(calls[4].level, 1);
  // After the run the path is there for the program to read.
  EXPECT_EQ(hm.abChoice[0], 1);
  EXPECT_EQ(hm.abChoice[1], 4);
  EXPECT_EQ(hm.abChoice[2], 1);
}

TEST_F(MenuTest, CallbackAnswers) {
  ASSERT_EQ(Build(), 0);
  // Done on opening a bar item: the menu ends before the pull-down runs.
  Rec().answer = HMCB_DONE;
  Rec().answerCode = F_EDIT;
  EXPECT_EQ(Open(Typed('e'), {}), 1);
  EXPECT_TRUE(Rec().opened.empty());
  // Stay on a line: the pull-down runs on from that line.
  Rec() = Recorder{};
  Rec().phm = &hm;
  Rec().h = h;
  Rec().answer = HMCB_STAY;
  Rec().answerCode = 0;
  EXPECT_EQ(Open(Typed('e'), {K_DOWN, K_ENTER, K_DOWN, K_ESC}), 0);
  EXPECT_EQ(Choices().size(), 2u);  // opening Edit, then Copy
  EXPECT_EQ(F(F_EDIT)->bAttrAlt, 2);  // the cursor moved on to Paste and is remembered
}

TEST_F(MenuTest, TheHandleIsGivenBackToTheCallbackAndAfterwards) {
  ASSERT_EQ(Build(), 0);
  const uint16_t fsMouse = h->pinp->fsMouse;
  ASSERT_NE(fsMouse, MOUSE_REPORT_ALL);
  const uint16_t xOrigin = h->xOrigin;
  const uint8_t mode = h->fbCursorMode;
  EXPECT_EQ(Open(Typed('e'), {K_ENTER}), 1);
  ASSERT_FALSE(Rec().calls.empty());
  for (const Call& c : Rec().calls) {
    EXPECT_EQ(c.fsMouse, fsMouse);
    EXPECT_EQ(c.xOrigin, xOrigin);
    EXPECT_EQ(c.fKeepHidden, (mode & 0x01) != 0);
  }
  EXPECT_EQ(h->pinp->fsMouse, fsMouse);
  EXPECT_EQ(h->xOrigin, xOrigin);
  EXPECT_EQ(h->fbCursorMode, mode);
  EXPECT_EQ(h->phmCur, nullptr);
  EXPECT_EQ(hm.pslwOpen, nullptr);
}

TEST_F(MenuTest, PullDownDrawnUnderItsItemAndTakenAway) {
  ASSERT_EQ(Build(), 0);
  KWPHMTB(h, &hm, 0);
  // The callback sees the menus on the screen: look at them when Copy is
  // chosen.
  std::string rowsSeen, barSeen;
  uint8_t cursorAttr = 0, hotAttr = 0;
  Rec().onChoice = [&] {
    if (hm.iLevel == 0) return;
    rowsSeen = Row(EDIT_Y, EDIT_X, 10) + "|" + Row(EDIT_Y + 1, EDIT_X, 10);
    barSeen = Row(BAR_Y, XOFF, 16);
    cursorAttr = AttrOf(EDIT_X + 3, EDIT_Y + 1);
    hotAttr = AttrOf(EDIT_X + 1, EDIT_Y + 2);
  };
  EXPECT_EQ(Open(Typed('e'), {K_DOWN, K_ENTER}), 1);
  EXPECT_EQ(rowsSeen, " Cut      | Copy     ");
  EXPECT_EQ(cursorAttr, Attr(A_SEL));
  EXPECT_EQ(hotAttr, Attr(A_KEY));  // the P of Paste
  EXPECT_EQ(barSeen.substr(8, 6), "  Edit");
  EXPECT_EQ(AttrOf(BarX(2), BAR_Y), Attr(A_BAR));
  ASSERT_EQ(Rec().opened.size(), 1u);
  EXPECT_EQ(Rec().opened[0], F(F_EDIT));
  // Gone again; the bar stays without highlight.
  EXPECT_EQ(Row(EDIT_Y, EDIT_X, 10), std::string(10, ' '));
  EXPECT_EQ(Row(BAR_Y, XOFF, 16), "  File    Edit  ");
  EXPECT_EQ(AttrOf(BarX(2), BAR_Y), Attr(A_BAR));
  EXPECT_EQ(hm.abShown[1], 0);
}

TEST_F(MenuTest, KeepLevelZeroTakesTheBarAwayToo) {
  ASSERT_EQ(Build(), 0);
  hm.iKeepLevel = 0;
  KWPHMTB(h, &hm, 0);
  EXPECT_EQ(Open(Typed('e'), {K_ENTER}), 1);
  EXPECT_EQ(Row(BAR_Y, XOFF, 31), std::string(31, ' '));
  EXPECT_EQ(hm.abShown[0], 0);
}

TEST_F(MenuTest, CheckablePullDownMarksLines) {
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(Open(Typed('v'), {K_ENTER, K_DOWN, K_ENTER, K_ENTER, 'g', K_ESC}), 0);
  // Grid: Enter, then its hot key; Ruler: Enter twice.
  EXPECT_EQ(LineOf(fields_[F_VIEW - 1], 0).substr(0, 7), "   Grid");
  EXPECT_EQ(LineOf(fields_[F_VIEW - 1], 1).substr(0, 8), "   Ruler");
  EXPECT_EQ(Open(Typed('v'), {K_DOWN, K_ENTER, K_ESC}), 0);
  EXPECT_EQ(LineOf(fields_[F_VIEW - 1], 1).substr(0, 8), " > Ruler");
  EXPECT_EQ(LineOf(fields_[F_VIEW - 1], 0).substr(0, 7), "   Grid");
}

TEST_F(MenuTest, WrapFromTheLastLineToTheFirst) {
  ASSERT_EQ(Build(HM_SEPARATORS | HM_WRAP), 0);
  EXPECT_EQ(Open(Typed('e'), {K_UP, K_ENTER}), 1);
  EXPECT_EQ(hm.abChoice[1], 3);
  EXPECT_EQ(Open(Typed('e'), {K_END, K_DOWN, K_ENTER}), 1);
  EXPECT_EQ(hm.abChoice[1], 1);
}

TEST_F(MenuTest, TheCursorLineIsRememberedUnlessTheFieldForgetsIt) {
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(Open(Typed('e'), {K_DOWN, K_DOWN, K_ESC}), 0);
  EXPECT_EQ(Open(Typed('e'), {K_ENTER}), 1);
  EXPECT_EQ(hm.abChoice[1], 3);
  F(F_EDIT)->fs |= FS_MENUNOPOS;
  EXPECT_EQ(Open(Typed('e'), {K_UP, K_ESC}), 0);
  EXPECT_EQ(Open(Typed('e'), {K_ENTER}), 1);
  EXPECT_EQ(hm.abChoice[1], 1);
}

TEST_F(MenuTest, RememberingReopensTheLastPath) {
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(Open(Typed('f'), {'r', 't'}), 1);
  Rec().calls.clear();
  Rec().opened.clear();
  // Asked for once: back at File, Recent open, Two current; Enter chooses
  // it again.
  hm.fbMenu |= HM_REMEMBER;
  EXPECT_EQ(Test(-1, {K_ENTER}), 1);
  EXPECT_EQ(Rec().opened, (std::vector<FCB*>{F(F_FILE), F(F_RECENT)}));
  const std::vector<Call> choices = Choices();
  ASSERT_FALSE(choices.empty());
  EXPECT_EQ(choices.back().level, 2);
  EXPECT_EQ(choices.back().path[1], 4);
  EXPECT_EQ(choices.back().path[2], 2);
}

TEST_F(MenuTest, RememberingOnFromTheStartReopensThePathAtEveryRun) {
  ASSERT_EQ(Build(HM_SEPARATORS | HM_REMEMBER), 0);
  EXPECT_EQ(Open(Typed('f'), {'r', 't'}), 1);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Rec().calls.clear();
    Rec().opened.clear();
    // File and Recent are drawn on the way, Two is current: Enter chooses it.
    EXPECT_EQ(Test(-1, {K_ENTER}), 1);
    EXPECT_EQ(Rec().opened, (std::vector<FCB*>{F(F_FILE), F(F_RECENT)}));
    const std::vector<Call> choices = Choices();
    ASSERT_FALSE(choices.empty());
    EXPECT_EQ(choices.back().level, 2);
    EXPECT_EQ(choices.back().path[1], 4);
    EXPECT_EQ(choices.back().path[2], 2);
  }
}

TEST_F(MenuTest, UnknownKeyAtTheBarBeeps) {
  ASSERT_EQ(Build(), 0);
  memdrv::ClearCounters();
  EXPECT_EQ(Test(-1, {'z', K_ESC}), 0);
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

// ---- The mouse --------------------------------------------------------

TEST_F(MenuTest, PressOnTheBarThenOnALine) {
  ASSERT_EQ(Build(), 0);
  Mice({{M_UP, BarX(2) + 2, BAR_Y, 10}, {M_LEFT, EDIT_X + 2, EDIT_Y + 1, 20}});
  EXPECT_EQ(Click(BarX(2) + 2, BAR_Y, {MK, MK}), 1);
  EXPECT_EQ(hm.abChoice[0], 2);
  EXPECT_EQ(hm.abChoice[1], 2);
}

TEST_F(MenuTest, PressDragAcrossAndReleaseOnALine) {
  ASSERT_EQ(Build(), 0);
  // Pressed on File, dragged down over the separator to Recent and back up
  // to Open, released there.
  Mice({{M_HOLD, BarX(1) + 1, BAR_Y, 10},
        {M_DRAG, FILE_X + 2, FILE_Y, 20},
        {M_DRAG, FILE_X + 2, FILE_Y + 2, 30},
        {M_DRAG, FILE_X + 2, FILE_Y + 3, 40},
        {M_DRAG, FILE_X + 2, FILE_Y + 1, 50},
        {M_UP, FILE_X + 2, FILE_Y + 1, 60}});
  memdrv::ClearCounters();
  EXPECT_EQ(Click(BarX(1) + 1, BAR_Y, {MK, MK, MK, MK, MK, MK}), 1);
  EXPECT_EQ(hm.abChoice[1], 2);
  EXPECT_EQ(memdrv::BeepCount(), 0);  // holding on the bar does not warn
}

TEST_F(MenuTest, ReleaseWithoutADragKeepsThePullDownOpen) {
  ASSERT_EQ(Build(), 0);
  Mice({{M_UP, BarX(1) + 1, BAR_Y, 10}});
  EXPECT_EQ(Click(BarX(1) + 1, BAR_Y, {MK, K_DOWN, K_ENTER}), 1);
  EXPECT_EQ(hm.abChoice[1], 2);
}

TEST_F(MenuTest, ReleaseAfterDraggingOffTheLinesChoosesNothing) {
  ASSERT_EQ(Build(), 0);
  Mice({{M_DRAG, FILE_X + 2, FILE_Y + 1, 20}, {M_DRAG, 60, 20, 30}, {M_UP, 60, 20, 40}});
  EXPECT_EQ(Click(BarX(1) + 1, BAR_Y, {MK, MK, MK, K_ESC}), 0);
  EXPECT_TRUE(Choices().size() == 1u);  // only the opening of File
}

TEST_F(MenuTest, PressOnAnotherBarItemSwitchesPullDowns) {
  ASSERT_EQ(Build(), 0);
  Mice({{M_UP, BarX(1) + 1, BAR_Y, 10},
        {M_LEFT, BarX(2) + 1, BAR_Y, 20},
        {M_UP, BarX(2) + 1, BAR_Y, 30},
        {M_LEFT, EDIT_X + 2, EDIT_Y + 2, 40}});
  EXPECT_EQ(Click(BarX(1) + 1, BAR_Y, {MK, MK, MK, MK}), 1);
  EXPECT_EQ(Rec().opened, (std::vector<FCB*>{F(F_FILE), F(F_EDIT)}));
  EXPECT_EQ(hm.abChoice[0], 2);
  EXPECT_EQ(hm.abChoice[1], 3);
}

TEST_F(MenuTest, DragAlongTheBarSwitchesPullDowns) {
  ASSERT_EQ(Build(), 0);
  Mice({{M_DRAG, BarX(1) + 3, BAR_Y, 10},  // still on File: nothing changes
        {M_DRAG, BarX(2) + 1, BAR_Y, 20},
        {M_DRAG, EDIT_X + 2, EDIT_Y + 2, 30},
        {M_UP, EDIT_X + 2, EDIT_Y + 2, 40}});
  EXPECT_EQ(Click(BarX(1) + 1, BAR_Y, {MK, MK, MK, MK}), 1);
  EXPECT_EQ(Rec().opened, (std::vector<FCB*>{F(F_FILE), F(F_EDIT)}));
  EXPECT_EQ(hm.abChoice[1], 3);
}

TEST_F(MenuTest, PressOutsideClosesEveryMenu) {
  ASSERT_EQ(Build(), 0);
  Mice({{M_LEFT, 60, 20, 10}});
  // File, then Recent by its hot key, then a press far away.
  EXPECT_EQ(Open(Typed('f'), {'r', MK}), 0);
  EXPECT_EQ(Row(FILE_Y, FILE_X, 12), std::string(12, ' '));
  EXPECT_EQ(Row(RECENT_Y, RECENT_X, 8), std::string(8, ' '));
  EXPECT_EQ(AttrOf(BarX(1), BAR_Y), Attr(A_BAR));
  EXPECT_EQ(hm.abShown[1], 0);
  EXPECT_EQ(hm.abShown[2], 0);
}

TEST_F(MenuTest, PressInTheOuterPullDownClosesTheInnerOne) {
  ASSERT_EQ(Build(), 0);
  Mice({{M_LEFT, FILE_X + 2, FILE_Y, 10}});
  // Recent open; a press on New closes Recent, and File runs on.
  EXPECT_EQ(Open(Typed('f'), {'r', MK, K_UP, K_ENTER}), 1);
  EXPECT_EQ(hm.abChoice[1], 2);
}

// ---- A menu without a bar ---------------------------------------------

TEST_F(MenuTest, MenuWithoutABar) {
  MenuField("TOPM", 5, 5, 10, {" Alpha", " Beta", " Gamma"});
  hm.ppcb = MakePanel();
  hm.iAttrSel = A_SEL;
  hm.iAttrKey = A_KEY;
  hm.pfnChoice = RecordChoice;
  auto run = [this] { return KWPHMENU(h, &hm); };
  EXPECT_EQ(RunKeys({K_DOWN, K_ENTER}, run), 1);
  EXPECT_FALSE(hm.fbMenu & HM_BAR);
  EXPECT_EQ(hm.abChoice[0], 2);
  EXPECT_EQ(RunKeys({'g'}, run), 1);
  EXPECT_EQ(hm.abChoice[0], 3);
  EXPECT_EQ(RunKeys({K_ESC}, run), 0);
  EXPECT_EQ(Row(5, 5, 10), std::string(10, ' '));
  EXPECT_EQ(KWPHMTEST(h, &hm, -1), -1);
  // A panel with a bar cannot run as a menu without one.
  fields_.clear();
  ASSERT_EQ(Build(), 0);
  EXPECT_EQ(KWPHMENU(h, &hm), -1);
}

}  // namespace

// ---- Input fields reached from a pull-down ------------------------------

namespace {

using namespace menutest;

struct EditCall {
  uint16_t result, code;
};
std::vector<EditCall>& EditCalls() {
  static std::vector<EditCall> calls;
  return calls;
}
uint16_t edit_answer = 0;
std::function<void()> on_edit;
uint16_t RecordEdit(uint16_t result, uint16_t code) {
  EditCalls().push_back({result, code});
  if (on_edit) on_edit();
  const uint16_t a = edit_answer;
  edit_answer = 0;  // answered once
  return a;
}

class MenuEditTest : public MenuTest {
 protected:
  // A bar with one item whose pull-down's lines edit two fields in place:
  // " Width: 80   " and " Name:  abc  ", each value from column 8.
  void BuildEditMenu(uint16_t fsPullDown = FS_SHOW | FS_MENUKEYS) {
    TestField& bar = MenuField("BAR", 0, 0, 40, {" _Set_"});
    Submenus(bar, "/SETM/");
    TestField& set = MenuField("SETM", 1, 2, 13, {" Width: 80   ", " Name:  abc  "}, fsPullDown);
    Submenus(set, "/width/name/");
    for (const char* name : {"WIDTH", "NAME"}) {
      fieldtest::FieldSpec f{9, 20, 4, 1};
      f.name = name;
      f.fs = FS_SHOW | FS_INPUT | FS_NONUL;
      f.cbLine = 4;
      Add(f);
    }
    StartRecord();
    hm.pfnEdit = RecordEdit;
    ASSERT_EQ(KWPHMINIT(h, &hm), 0);
    EditCalls().clear();
    edit_answer = 0;
    on_edit = nullptr;
  }
  void TearDown() override {
    on_edit = nullptr;
    MenuTest::TearDown();
  }
  std::string SetLine(int l) { return LineOf(fields_[1], l).substr(0, 13); }
};

TEST_F(MenuEditTest, ALineWhoseTargetIsAnInputFieldIsEditedInPlace) {
  BuildEditMenu();
  const uint16_t code = uint16_t(0x0100 | 3);  // input flag, field 3 (WIDTH)
  std::string rowSeen;
  on_edit = [&] { rowSeen = Row(YOFF + 2, XOFF + 1, 13); };
  EXPECT_EQ(Open(Typed('s'), {K_ENTER, '9', '6', K_ENTER, K_ESC}), 0);
  EXPECT_EQ(SetLine(0), " Width: 96   ");
  EXPECT_EQ(SetLine(1), " Name:  abc  ");
  ASSERT_EQ(EditCalls().size(), 1u);
  EXPECT_EQ(EditCalls()[0].result, TSKEY_ENTER);
  EXPECT_EQ(EditCalls()[0].code, code);
  EXPECT_TRUE(hm.fbState & HMS_EDITED);
  // The field stood on the line's row, from its own column.
  EXPECT_EQ(F(3)->y, 2);
  EXPECT_EQ(rowSeen, " Width: 96   ");
}

TEST_F(MenuEditTest, EscPutsTheOldTextBackAndThePullDownRunsOn) {
  BuildEditMenu();
  EXPECT_EQ(Open(Typed('s'), {K_DOWN, K_ENTER, 'x', 'y', K_ESC, K_UP, K_ENTER, '1', K_ENTER, K_ESC}),
            0);
  EXPECT_EQ(SetLine(1), " Name:  abc  ");
  EXPECT_EQ(SetLine(0), " Width: 10   ");
  ASSERT_EQ(EditCalls().size(), 2u);
  EXPECT_EQ(EditCalls()[0].result, TSKEY_ESC);
}

TEST_F(MenuEditTest, TheEditCallbackCanAskForTheFieldAgain) {
  BuildEditMenu();
  edit_answer = 1;
  EXPECT_EQ(Open(Typed('s'), {K_ENTER, '7', K_ENTER, '5', K_ENTER, K_ESC}), 0);
  EXPECT_EQ(EditCalls().size(), 2u);
  EXPECT_EQ(SetLine(0), " Width: 50   ");
}

TEST_F(MenuEditTest, WithTheFlagAnEditEndsTheMenu) {
  BuildEditMenu(FS_SHOW | FS_MENUKEYS | FS_MENUEDITEND);
  EXPECT_EQ(Open(Typed('s'), {K_ENTER, '4', '2', K_ENTER}), 1);
  EXPECT_EQ(SetLine(0), " Width: 42   ");
  EXPECT_EQ(Row(YOFF + 2, XOFF + 1, 13), std::string(13, ' ')) << "the pull-down is gone";
}

}  // namespace
