// The memory driver: what tests of the library and the viewer read back.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "memdriver.h"
#include "platform.h"

namespace {

// The driver keeps its state outside the fixture, so a reset on both sides of a test stops queued
// keys, the clock or a changed size from reaching the next one.
class MemDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::Reset();
    PlatformInstall(MemDriver());
  }
  void TearDown() override {
    // Close goes to whichever driver is installed, so it has to come before the memory driver is
    // taken out.
    Platform().Close();
    PlatformInstall(nullptr);
    memdrv::Reset();
  }
};

TEST_F(MemDriverTest, InstalledDriverIsTheOneInUse) {
  EXPECT_STREQ(Platform().pszName, "memory");
  // Null selects the terminal driver again; it does not leave the platform without one.
  PlatformInstall(nullptr);
  EXPECT_STREQ(Platform().pszName, "terminal");
}

TEST_F(MemDriverTest, OpenReportsTheSizeSetBeforehand) {
  memdrv::SetSize(30, 100);
  int rows = 0, cols = 0;
  ASSERT_EQ(Platform().Open(&rows, &cols), 0);
  EXPECT_EQ(rows, 30);
  EXPECT_EQ(cols, 100);
  memdrv::SetSize(10, 10);  // ignored while open
  EXPECT_EQ(memdrv::Rows(), 30);
  Platform().Close();
  // Closing twice is allowed, and the second call is not counted.
  Platform().Close();
  EXPECT_EQ(memdrv::CloseCount(), 1);
  EXPECT_FALSE(memdrv::IsOpen());
}

// As a terminal's resize signal does, a new size that comes while no read
// waits ends the next read, so that a program between two reads never
// sleeps through it.
TEST_F(MemDriverTest, AResizeBetweenReadsEndsTheNextRead) {
  int rows, cols;
  ASSERT_EQ(Platform().Open(&rows, &cols), 0);
  memdrv::Resize(40, 120);
  KBDKEYINFO key{};
  MOUEVENTINFO ev{};
  // The read has no time limit, so it runs on its own thread and the wait below is what bounds the
  // test. The future's destructor waits for that thread, so a failed assertion would hang unless
  // the read is ended first.
  auto read = std::async(std::launch::async, [&] { return Platform().InputRead(&key, &ev, -1); });
  const bool ended = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!ended) memdrv::PushKeyCode('x');  // lets the read end, to report
  ASSERT_TRUE(ended) << "the read slept through the new size";
  EXPECT_EQ(read.get(), INPUT_NONE);
  ASSERT_TRUE(Platform().TakeResize(&rows, &cols));
  EXPECT_EQ(rows, 40);
  EXPECT_EQ(cols, 120);
  // Taken once: the next read waits for its event.
  memdrv::PushKeyCode('k');
  EXPECT_EQ(Platform().InputRead(&key, &ev, -1), INPUT_KEY);
}

TEST_F(MemDriverTest, CellsAppearOnlyAtFlush) {
  int rows, cols;
  Platform().Open(&rows, &cols);
  // A cell holds the attribute in its high byte and the character in its low byte: 0x1E41 is 'A'
  // in attribute 0x1E.
  const uint16_t cells[] = {0x1E41, 0x1E42, 0x4F03};
  Platform().WriteCells(2, 78, cells, 3);  // runs on into row 3
  EXPECT_EQ(memdrv::PendingCells(), 3);
  // Before the flush the screen still shows its blank cell, a space in attribute 0x07.
  EXPECT_EQ(memdrv::Cell(2, 78), 0x0720);
  EXPECT_EQ(memdrv::FlushCount(), 0);

  Platform().Flush();
  EXPECT_EQ(memdrv::Cell(2, 78), 0x1E41);
  EXPECT_EQ(memdrv::CharAt(2, 79), 'B');
  EXPECT_EQ(memdrv::AttrAt(3, 0), 0x4F);
  EXPECT_EQ(memdrv::CharAt(3, 0), 0x03);
  EXPECT_EQ(memdrv::RowText(2, 78), "AB");
  EXPECT_EQ(memdrv::RowText(3, 0, 2), "\x03 ");
  EXPECT_EQ(memdrv::PendingCells(), 0);

  Platform().Flush();
  // A flush with nothing pending still counts, with zero cells.
  EXPECT_EQ(memdrv::CellsPerFlush(), (std::vector<int>{3, 0}));
}

TEST_F(MemDriverTest, WritesPastTheScreenAreCut) {
  int rows, cols;
  Platform().Open(&rows, &cols);
  const uint16_t cells[] = {0x0758, 0x0759, 0x075A};
  // Row 24, column 79 is the last cell of the default screen, so only the first of the three fits.
  Platform().WriteCells(24, 79, cells, 3);
  Platform().WriteCells(-1, 0, cells, 3);
  Platform().Flush();
  EXPECT_EQ(memdrv::CharAt(24, 79), 'X');
  EXPECT_EQ(memdrv::CharAt(0, 0), ' ');
  // Outside the screen a cell reads as 0, which differs from the blank 0x0720.
  EXPECT_EQ(memdrv::Cell(25, 0), 0);
  EXPECT_EQ(memdrv::RowText(25), "");
}

TEST_F(MemDriverTest, CursorBeepAndMouseModeAreRecorded) {
  Platform().SetCursorPos(4, 9);
  Platform().SetCursorType(0, 7, 8, true);
  Platform().Beep(440, 100);
  Platform().Beep(440, 100);
  Platform().MouseMode(true, true);
  memdrv::CursorState c = memdrv::Cursor();
  EXPECT_EQ(c.row, 4);
  EXPECT_EQ(c.col, 9);
  EXPECT_EQ(c.start, 0);
  EXPECT_EQ(c.end, 7);
  EXPECT_TRUE(c.hidden);
  EXPECT_EQ(memdrv::BeepCount(), 2);
  EXPECT_TRUE(memdrv::MouseOn());
  EXPECT_TRUE(memdrv::MouseDrags());
  // With the mouse off, the drag argument has no effect.
  Platform().MouseMode(false, true);
  EXPECT_FALSE(memdrv::MouseDrags());
}

TEST_F(MemDriverTest, KeysAndMouseEventsComeInOrder) {
  memdrv::PushKeyCode(0x3B00);
  memdrv::PushKey('a', 0x1E);
  memdrv::PushMouse({0x0002, 10, 5, 7});
  KBDKEYINFO key{};
  ASSERT_EQ(Platform().KeyRead(&key, 0), 0);
  EXPECT_EQ(key.chChar, 0);
  EXPECT_EQ(key.chScan, 0x3B);
  ASSERT_EQ(Platform().KeyRead(&key, 0), 0);
  EXPECT_EQ(key.chChar, 'a');
  // The mouse event is still queued, but a key read neither returns nor removes it.
  EXPECT_NE(Platform().KeyRead(&key, 0), 0);
  MOUEVENTINFO ev{};
  ASSERT_EQ(Platform().MouseRead(&ev, 0), 0);
  EXPECT_EQ(ev.row, 5);
  EXPECT_EQ(ev.col, 7);
  EXPECT_NE(Platform().MouseRead(&ev, 0), 0);
}

TEST_F(MemDriverTest, WaitingReadTakesAKeyPushedMeanwhile) {
  std::thread pusher([] { memdrv::PushKey('z', 0x2C); });
  KBDKEYINFO key{};
  int rc = Platform().KeyRead(&key, 5000);
  // Join before asserting: leaving the test with a joinable thread would terminate the program.
  pusher.join();
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(key.chChar, 'z');
}

TEST_F(MemDriverTest, IdleHookCanFeedTheQueue) {
  int calls = 0;
  // The hook runs when a read finds no key, even with a zero timeout, and the queue is then looked
  // at again. Each of the two reads calls it once.
  memdrv::SetKeyIdle([&] {
    if (++calls == 1) memdrv::PushKey('q', 0x10);
  });
  KBDKEYINFO key{};
  ASSERT_EQ(Platform().KeyRead(&key, 0), 0);
  EXPECT_EQ(key.chChar, 'q');
  EXPECT_NE(Platform().KeyRead(&key, 0), 0);
  EXPECT_EQ(calls, 2);
}

TEST_F(MemDriverTest, ClockMovesOnlyWhenToldAndWrapsAtMidnight) {
  // A day has 8,640,000 hundredths, so 8,639,990 plus 20 wraps to 10.
  memdrv::SetClock(8'639'990);
  EXPECT_EQ(Platform().Clock(), 8'639'990u);
  Platform().Sleep(200);  // 20 hundredths
  EXPECT_EQ(Platform().Clock(), 10u);
  memdrv::AdvanceClock(5);
  EXPECT_EQ(Platform().Clock(), 15u);
  // Four sleeps of 5 ms make 2 hundredths, 15 to 17; rounding each one down would lose them all.
  for (int i = 0; i < 4; ++i) Platform().Sleep(5);  // short sleeps add up
  EXPECT_EQ(Platform().Clock(), 17u);
}

TEST_F(MemDriverTest, RepaintRequestIsReportedOnce) {
  EXPECT_FALSE(Platform().TakeRepaint());
  memdrv::RequestRepaint();
  EXPECT_TRUE(Platform().TakeRepaint());
  EXPECT_FALSE(Platform().TakeRepaint());
}

TEST_F(MemDriverTest, ResetGivesAFreshScreen) {
  int rows, cols;
  Platform().Open(&rows, &cols);
  const uint16_t cell = 0x1F41;
  Platform().WriteCells(0, 0, &cell, 1);
  Platform().Flush();
  memdrv::PushKey('x', 0);
  // Reset is called with the screen open and a key waiting, and must clear both without a Close.
  memdrv::Reset();
  EXPECT_EQ(memdrv::Cell(0, 0), 0x0720);
  EXPECT_EQ(memdrv::FlushCount(), 0);
  EXPECT_EQ(memdrv::KeysLeft(), 0u);
  EXPECT_FALSE(memdrv::IsOpen());
}

}  // namespace
