// The mouse state machine of the poll step on the memory driver's scripted
// mouse and settable clock: presses, holds, drags, releases, both buttons,
// and the translation of the pointer's cell through the viewport.
#include "input_fixture.h"

namespace {

using inputtest::InputTest;

// Event bits of the mouse records.
constexpr uint16_t kMove = 0x0001;
constexpr uint16_t kMove1 = 0x0002;   // moving with button 1 down
constexpr uint16_t kDown1 = 0x0004;
constexpr uint16_t kDown2 = 0x0010;
constexpr uint16_t kDown3 = 0x0040;
constexpr uint16_t kUp = 0x0000;

class MouseTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    memdrv::SetClock(1000);
  }
};

TEST_F(MouseTest, DefaultReportsOnlyLeftPresses) {
  Push(kDown2, 3, 3);  // right click
  Push(kUp, 3, 3);
  Push(kDown1, 4, 9);
  EXPECT_EQ(Next(), KEY_MOUSE_LEFT);
  EXPECT_EQ(h->pinp->usMouse, TSKEY_MOUSE_LEFT);
  EXPECT_EQ(h->pinp->usKey, 0);
  EXPECT_EQ(h->pinp->xMouse, 9);
  EXPECT_EQ(h->pinp->yMouse, 4);
  // Held for a second: still the single press.
  memdrv::AdvanceClock(100);
  EXPECT_TRUE(Quiet());
  EXPECT_EQ(h->pinp->fbButtons, MOUSE_BUTTON1);
}

TEST_F(MouseTest, HoldRepeatsAfterAQuarterSecondUntilTheMouseMoves) {
  h->pinp->fsMouse = MOUSE_REPORT_ALL;
  Push(kDown1, 5, 10);
  EXPECT_EQ(Next(), KEY_MOUSE_LEFT);
  EXPECT_EQ(h->pinp->ulTimeMouse, 1000u);
  memdrv::AdvanceClock(24);
  EXPECT_TRUE(Quiet(60));
  memdrv::AdvanceClock(1);
  EXPECT_EQ(KWPACINP(h), KEY_MOUSE_HOLD);
  EXPECT_EQ(h->pinp->fbHold, MOUSE_HOLD_DELIVERED);
  EXPECT_EQ(h->pinp->ulTimeMouse, 1025u);
  // Later repeats come at every wait, without the quarter second.
  EXPECT_EQ(KWPACINP(h), KEY_MOUSE_HOLD);
  EXPECT_EQ(KWPACINP(h), KEY_MOUSE_HOLD);
  EXPECT_EQ(h->pinp->xMouse, 10);
  // The holds go on until the movement has come through.
  Push(kMove1, 6, 12);
  EXPECT_EQ(PastHolds(), KEY_MOUSE_DRAG);
  EXPECT_EQ(h->pinp->xMouseScreen, 12);
  EXPECT_EQ(h->pinp->yMouseScreen, 6);
  EXPECT_EQ(h->pinp->fbHold, MOUSE_HOLD_MOVED);
  memdrv::AdvanceClock(100);
  EXPECT_TRUE(Quiet(60));
  // A report back in the stored cell holds again.
  Push(kMove1, 6, 12);
  EXPECT_EQ(KWPACINP(h), KEY_MOUSE_HOLD);
  EXPECT_EQ(h->pinp->fbHold, MOUSE_HOLD_DELIVERED);
  Push(kUp, 6, 13);
  EXPECT_EQ(PastHolds(), KEY_MOUSE_UP);
  EXPECT_EQ(h->pinp->xMouseScreen, 13);
  EXPECT_EQ(h->pinp->fbButtons, 0);
  // No button held: nothing more, and no position.
  EXPECT_TRUE(Quiet(60));
  EXPECT_EQ(h->pinp->xMouseScreen, -1);
  EXPECT_EQ(h->pinp->yMouseScreen, -1);
  EXPECT_EQ(h->pinp->xMouse, -1);
}

TEST_F(MouseTest, FirstHoldAcrossMidnight) {
  memdrv::SetClock(KWP_CLOCK_DAY - 10);
  h->pinp->fsMouse = MOUSE_REPORT_LEFT | MOUSE_REPORT_HOLD;
  Push(kDown1, 1, 1);
  EXPECT_EQ(Next(), KEY_MOUSE_LEFT);
  memdrv::SetClock(14);  // 24 hundredths later
  EXPECT_TRUE(Quiet(60));
  memdrv::SetClock(15);
  EXPECT_EQ(Next(), KEY_MOUSE_HOLD);
}

TEST_F(MouseTest, DragWithoutDragReportingStopsTheHolds) {
  h->pinp->fsMouse = MOUSE_REPORT_LEFT | MOUSE_REPORT_HOLD | MOUSE_REPORT_UP;
  Push(kDown1, 2, 2);
  EXPECT_EQ(Next(), KEY_MOUSE_LEFT);
  // The movement, once it has come through, gives nothing.
  Push(kMove1, 2, 3);
  EXPECT_TRUE(QuietUntil([&] { return (h->pinp->fbHold & MOUSE_HOLD_MOVED) != 0; }));
  memdrv::AdvanceClock(50);
  EXPECT_TRUE(Quiet());
  EXPECT_EQ(h->pinp->fbHold & MOUSE_HOLD_MOVED, MOUSE_HOLD_MOVED);
  Push(kUp, 2, 3);
  EXPECT_EQ(Next(), KEY_MOUSE_UP);
}

TEST_F(MouseTest, BothButtonsReportTheFirstPressAndTheLastRelease) {
  h->pinp->fsMouse = MOUSE_REPORT_ALL;
  // Together: the left press wins.
  Push(kDown1 | kDown2, 7, 7);
  EXPECT_EQ(Next(), KEY_MOUSE_LEFT);
  EXPECT_EQ(h->pinp->fbButtons, MOUSE_BUTTON1 | MOUSE_BUTTON2);
  Push(kDown2, 7, 7);  // left released, right still down
  Push(kUp, 7, 7);
  EXPECT_EQ(Next(), KEY_MOUSE_UP);
  // One after the other: the second press adds nothing.
  Push(kDown2, 8, 8);
  EXPECT_EQ(Next(), KEY_MOUSE_RIGHT);
  Push(kDown2 | kDown1, 8, 8);
  Push(kDown1, 8, 8);
  Push(kUp, 8, 8);
  EXPECT_EQ(Next(), KEY_MOUSE_UP);
  EXPECT_TRUE(Quiet(60));
}

// A wheel notch reports where the pointer is, only to a reader that asks
// for it (a list window), and leaves a held button held.
TEST_F(MouseTest, WheelNotchesAtThePointer) {
  Push(MOU_WHEEL_DOWN, 6, 20);
  EXPECT_TRUE(Quiet(60));
  h->pinp->fsMouse = MOUSE_REPORT_ALL | MOUSE_REPORT_WHEEL;
  Push(MOU_WHEEL_DOWN, 6, 20);
  EXPECT_EQ(Next(), KEY_WHEEL_DOWN);
  EXPECT_EQ(h->pinp->usMouse, TSKEY_WHEEL_DOWN);
  EXPECT_EQ(h->pinp->xMouse, 20);
  EXPECT_EQ(h->pinp->yMouse, 6);
  Push(kDown1, 2, 2);
  EXPECT_EQ(Next(), KEY_MOUSE_LEFT);
  Push(MOU_WHEEL_UP, 9, 9);
  EXPECT_EQ(Next(), KEY_WHEEL_UP);
  EXPECT_EQ(h->pinp->fbButtons, MOUSE_BUTTON1);
  Push(kUp, 2, 2);
  EXPECT_EQ(Next(), KEY_MOUSE_UP);
  // Through the key table: the wheel's own function codes.
  Push(MOU_WHEEL_UP, 3, 3);
  EXPECT_EQ(KWPAGETF(h), TSKEY_WHEEL_UP);
}

struct PressCase {
  const char* what;
  uint16_t fsReport;
  uint16_t fsEvent;
  uint16_t expected;  // key code of the press, 0 for none
  bool fHeld;         // the event holds a button, so its release is reported
};

class PressTest : public MouseTest, public ::testing::WithParamInterface<PressCase> {};

// Each press is followed by a release and a left press, so that a press that
// gives nothing shows as the next code being the release or the left press.
TEST_P(PressTest, PressGivesItsCode) {
  const PressCase& c = GetParam();
  h->pinp->fsMouse = c.fsReport;
  Push(c.fsEvent, 3, 4);
  Push(kUp, 3, 4);
  Push(kDown1, 9, 9);
  if (c.expected != 0) {
    EXPECT_EQ(Next(), c.expected);
    EXPECT_EQ(h->pinp->xMouseScreen, 4);
  }
  const bool fRelease = c.fHeld && (c.fsReport & MOUSE_REPORT_UP);
  const uint16_t after = fRelease ? KEY_MOUSE_UP : KEY_MOUSE_LEFT;
  EXPECT_EQ(Next(), after);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PressTest,
    ::testing::Values(PressCase{"left", MOUSE_REPORT_ALL, kDown1, KEY_MOUSE_LEFT, true},
                      PressCase{"right", MOUSE_REPORT_ALL, kDown2, KEY_MOUSE_RIGHT, true},
                      PressCase{"right without right reports", MOUSE_REPORT_LEFT | MOUSE_REPORT_UP,
                                kDown2, 0, true},
                      PressCase{"left without left reports", MOUSE_REPORT_RIGHT | MOUSE_REPORT_UP,
                                kDown1, 0, true},
                      PressCase{"button 3", MOUSE_REPORT_ALL, kDown3, 0, true},
                      PressCase{"first seen moving", MOUSE_REPORT_ALL, kMove1, 0, true},
                      PressCase{"movement without buttons", MOUSE_REPORT_ALL, kMove, 0, false}),
    [](const auto& info) {
      std::string s = info.param.what;
      for (char& ch : s) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return s;
    });

TEST_F(MouseTest, ReleaseNotReportedWithoutItsBit) {
  Push(kDown1, 1, 1);
  EXPECT_EQ(Next(), KEY_MOUSE_LEFT);
  Push(kUp, 1, 2);
  Push(kDown1, 1, 5);
  EXPECT_EQ(Next(), KEY_MOUSE_LEFT);
  EXPECT_EQ(h->pinp->xMouseScreen, 5);
}

TEST_F(MouseTest, UnitsDivideTheMouseCoordinates) {
  h->pinp->usColUnits = 8;
  h->pinp->usRowUnits = 8;
  Push(kDown1, 8 * 3 + 7, 8 * 20);
  EXPECT_EQ(Next(), KEY_MOUSE_LEFT);
  EXPECT_EQ(h->pinp->xMouseScreen, 20);
  EXPECT_EQ(h->pinp->yMouseScreen, 3);
}

TEST_F(MouseTest, NoMouseMeansNoMouseCodes) {
  h->pinp->fsMouse = 0;
  Push(kDown1, 1, 1);
  memdrv::PushKeyCode('m');
  EXPECT_EQ(Next(), 'm');
  EXPECT_TRUE(Quiet(60));
  EXPECT_EQ(memdrv::MiceLeft(), 0u);
}

TEST_F(MouseTest, ReadAsksForMovementOnlyForDragsAndHolds) {
  h->pinp->fsMouse = MOUSE_REPORT_ALL;
  memdrv::PushKeyCode('1');
  EXPECT_EQ(KWPACINP(h), '1');
  EXPECT_TRUE(memdrv::MouseDrags());
  h->pinp->fsMouse = MOUSE_REPORT_LEFT;
  memdrv::PushKeyCode('2');
  EXPECT_EQ(KWPACINP(h), '2');
  EXPECT_FALSE(memdrv::MouseDrags());
  EXPECT_TRUE(memdrv::MouseOn());
}

// The shift state of a key (Alt+F, Ctrl+L, Shift+Tab) is not that of a
// click after it that came without modifiers, as a terminal's clicks do:
// the modifiers are gone, the lock states stay. A driver that cannot say
// leaves the keyboard's state as the last key left it.
TEST_F(MouseTest, AClickAfterAModifiedKeyHasNoModifiers) {
  const struct {
    uint8_t ch, sc;
    uint16_t fsState;
    uint16_t fsClick;
    uint16_t fsAfterClick;
  } cases[] = {
      {0x00, 0x21, 0x0208, MOU_NO_MODIFIERS, 0x0000},  // Alt+F
      {0x0C, 0x26, 0x0104, MOU_NO_MODIFIERS, 0x0000},  // Ctrl+L
      {0x00, 0x0F, 0x0002, MOU_NO_MODIFIERS, 0x0000},  // Shift+Tab
      {0x00, 0x21, 0x0258, MOU_NO_MODIFIERS, 0x0050},  // with Scroll Lock and Caps Lock on
      {0x00, 0x0F, 0x0002, 0, 0x0002},                 // modifiers not told
  };
  // Releases reported too, so that each click is over before the next key.
  h->pinp->fsMouse = MOUSE_REPORT_LEFT | MOUSE_REPORT_UP;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fsState << " " << c.fsClick);
    KBDKEYINFO k{};
    k.chChar = c.ch;
    k.chScan = c.sc;
    k.fbStatus = 0x40;
    k.fsState = c.fsState;
    memdrv::PushKey(k);
    ASSERT_TRUE(Next().has_value());
    EXPECT_EQ(h->pinp->fsShift, c.fsState);
    Push(uint16_t(kDown1 | c.fsClick), 0, 3);
    Push(uint16_t(kUp | c.fsClick), 0, 3);
    EXPECT_EQ(Next(), KEY_MOUSE_LEFT);
    EXPECT_EQ(h->pinp->xMouseScreen, 3);
    EXPECT_EQ(h->pinp->fsShift, c.fsAfterClick);
    EXPECT_EQ(Next(), KEY_MOUSE_UP);
    EXPECT_EQ(h->pinp->fsShift, c.fsAfterClick);
  }
}

// A viewport of 40 x 10 cells shown at physical (10, 2), showing the virtual
// screen from (5, 1).
class ViewportMouseTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    h->xViewPos = 10;
    h->yViewPos = 2;
    h->xMaxView = 39;
    h->yMaxView = 9;
    h->xViewOrg = 5;
    h->yViewOrg = 1;
    // Reading places the cursor and would move the viewport to take it in.
    KWPASBAD(h, 5, 1);
  }
};

struct CellCase {
  int row, col;    // physical
  int16_t x, y;    // virtual, -1 outside the viewport
};

TEST_F(ViewportMouseTest, ClickTranslatesThroughTheViewport) {
  const CellCase cases[] = {
      {2, 10, 5, 1},    // the viewport's top-left
      {11, 49, 44, 10}, // its bottom-right
      {6, 20, 15, 5},
      {1, 20, -1, -1},  // above
      {12, 20, -1, -1}, // below
      {6, 9, -1, -1},   // left
      {6, 50, -1, -1},  // right
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
    Push(kDown1, c.row, c.col);
    Push(kUp, c.row, c.col);
    ASSERT_EQ(Next(), KEY_MOUSE_LEFT);
    EXPECT_EQ(h->pinp->xMouse, c.x);
    EXPECT_EQ(h->pinp->yMouse, c.y);
    // The screen position keeps the cell either way.
    EXPECT_EQ(h->pinp->xMouseScreen, c.col);
    EXPECT_EQ(h->pinp->yMouseScreen, c.row);
  }
}

}  // namespace
