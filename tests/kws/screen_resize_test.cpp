// A new size of the display while the program runs: the screen takes it on
// the program's thread, in its wait for a key, the application's resize
// routine is told, and save slots from before do not put back old pictures.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "field_fixture.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::TestField;

// What the resize routine saw, for the tests to look at.
struct Seen {
  std::atomic<int> calls{0};  // looked at by the typist thread too
  std::thread::id thread;
  int cols = 0;
  int rows = 0;
  size_t keysLeft = 0;
};
Seen gSeen;
// What the routine draws over the new screen, when set.
std::function<void(KWPS*)> gRelayout;

void Routine(KWPS* h) {
  ++gSeen.calls;
  gSeen.thread = std::this_thread::get_id();
  gSeen.cols = h->xMaxPhys + 1;
  gSeen.rows = h->yMaxPhys + 1;
  gSeen.keysLeft = memdrv::KeysLeft();
  if (gRelayout) gRelayout(h);
}

class ResizeTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    gSeen.calls = 0;
    gSeen.thread = {};
    gSeen.cols = gSeen.rows = 0;
    gSeen.keysLeft = 0;
    gRelayout = nullptr;
    KWPSETRESIZE(h, Routine);
  }
  void TearDown() override {
    KWPSETRESIZE(h, nullptr);
    gRelayout = nullptr;
    FieldTest::TearDown();
  }
  // Reads one key, the one pushed first: the size is taken in its wait.
  uint16_t ReadKey(uint16_t code = 'k') {
    memdrv::PushKeyCode(code);
    return KWPACINP(h);
  }
  std::string Shown(int row, int col, int n) { return memdrv::RowText(row, col, n); }
};

TEST_F(ResizeTest, TheScreenTakesTheNewSizeKeepingItsCellsAndTheRoutineIsTold) {
  Put(0, 0, "top left");
  Put(70, 24, "bottom row");
  memdrv::Resize(40, 120);
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.thread, std::this_thread::get_id());
  EXPECT_EQ(gSeen.cols, 120);
  EXPECT_EQ(gSeen.rows, 40);
  EXPECT_EQ(h->xMaxVirt, 119);
  EXPECT_EQ(h->yMaxVirt, 39);
  EXPECT_EQ(h->xMaxView, 119);
  EXPECT_EQ(h->yMaxView, 39);
  EXPECT_EQ(h->cCells, 120 * 40);
  // The cells both sizes share are kept, the rest is blank, and all of it
  // is on the display.
  EXPECT_EQ(Row(0, 0, 8), "top left");
  EXPECT_EQ(Row(24, 70, 10), "bottom row");
  EXPECT_EQ(Row(39, 0, 120), std::string(120, ' '));
  EXPECT_EQ(Shown(0, 0, 8), "top left");
  EXPECT_EQ(Shown(24, 70, 10), "bottom row");
  Put(110, 39, "corner");
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(Shown(39, 110, 6), "corner");
}

TEST_F(ResizeTest, AShrunkScreenKeepsWhatStillFits) {
  memdrv::Resize(40, 120);
  ReadKey();
  Put(0, 23, "kept");
  Put(0, 30, "gone");
  memdrv::Resize(24, 80);
  ReadKey();
  EXPECT_EQ(gSeen.calls, 2);
  EXPECT_EQ(h->xMaxPhys, 79);
  EXPECT_EQ(h->yMaxPhys, 23);
  EXPECT_EQ(h->yMaxVirt, 23);
  EXPECT_EQ(Row(23, 0, 4), "kept");
  EXPECT_EQ(Shown(23, 0, 4), "kept");
}

// The wait for a key ends for the size alone: the routine runs before any
// key has been typed.
TEST_F(ResizeTest, TheSizeIsTakenWhileTheProgramWaitsWithNoKeyTyped) {
  std::atomic<bool> fDone{false};
  std::thread typist([&] {
    memdrv::Resize(30, 100);
    for (int i = 0; i < 2000 && gSeen.calls == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    memdrv::PushKeyCode('z');
    fDone = true;
  });
  EXPECT_EQ(KWPACINP(h), 'z');
  typist.join();
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.keysLeft, 0u);
  EXPECT_EQ(gSeen.thread, std::this_thread::get_id());
  EXPECT_EQ(gSeen.cols, 100);
  EXPECT_EQ(gSeen.rows, 30);
}

// A second size that comes while the first is laid out (a terminal's paint
// carries it out, and no wait sees it end) is laid out before the program
// waits again.
TEST_F(ResizeTest, ASizeThatComesDuringTheLayoutIsTakenBeforeTheWait) {
  gRelayout = [](KWPS*) {
    if (gSeen.calls == 1) memdrv::Resize(30, 100);
  };
  memdrv::Resize(40, 120);
  std::thread typist([] {
    for (int i = 0; i < 2000 && gSeen.calls < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    memdrv::PushKeyCode('z');
  });
  EXPECT_EQ(KWPACINP(h), 'z');
  typist.join();
  EXPECT_EQ(gSeen.calls, 2);
  EXPECT_EQ(gSeen.keysLeft, 0u);
  EXPECT_EQ(h->xMaxPhys, 99);
  EXPECT_EQ(h->yMaxPhys, 29);
}

// Below the least size the display shows its notice, the screen keeps its
// size and a key typed meanwhile waits; the next large enough size is taken
// before that key arrives.
TEST_F(ResizeTest, AWindowTooSmallChangesNothingUntilItGrows) {
  memdrv::Resize(20, 70);
  EXPECT_FALSE(Platform().Shown());
  memdrv::PushKeyCode('w');
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(KWPACSTA(h), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(gSeen.calls, 0);
  EXPECT_EQ(h->xMaxPhys, 79);
  EXPECT_EQ(h->yMaxPhys, 24);
  memdrv::Resize(30, 100);
  EXPECT_TRUE(Platform().Shown());
  EXPECT_EQ(KWPACINP(h), 'w');
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_EQ(h->xMaxPhys, 99);
  EXPECT_EQ(h->yMaxPhys, 29);
}

TEST_F(ResizeTest, TheScreenIsCappedAt255Cells) {
  memdrv::Resize(300, 400);
  ReadKey();
  EXPECT_EQ(h->xMaxPhys, 254);
  EXPECT_EQ(h->yMaxPhys, 254);
  EXPECT_EQ(h->cCells, 255 * 255);
}

// A pop-up shown again by the routine over the new picture takes what lies
// under it then: taking it away shows the new picture, not the old one.
TEST_F(ResizeTest, APopUpClosedAfterAResizeRestoresTheNewPicture) {
  for (int y = 0; y < 25; ++y) Put(0, y, std::string(80, 'o'));
  TestField& f = Add({10, 5, 8, 2, 1, FS_SHOW});
  SetLine(f, 0, "popup");
  ASSERT_EQ(KWPAFD(h, &f.fcb, DEFAULT), 0);
  ASSERT_NE(f.fcb.bLevel & 0x80, 0);
  gRelayout = [&](KWPS* hk) {
    for (int y = 0; y <= hk->yMaxVirt; ++y) Put(0, y, std::string(size_t(hk->xMaxVirt + 1), 'n'));
    f.fcb.x = 50;  // the pop-up centred anew
    f.fcb.y = 12;
    KWPAFD(hk, &f.fcb, DEFAULT);
  };
  memdrv::Resize(40, 120);
  ReadKey();
  EXPECT_EQ(Row(12, 50, 5), "popup");
  EXPECT_EQ(h->cSaveUsed, 1);
  ASSERT_EQ(KWPAFUF(h, &f.fcb, DEFAULT), 0);
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(Row(12, 50, 8), std::string(8, 'n'));
  EXPECT_EQ(Row(13, 50, 8), std::string(8, 'n'));
  EXPECT_EQ(Row(5, 10, 8), std::string(8, 'n'));
  EXPECT_EQ(Shown(12, 50, 8), std::string(8, 'n'));
  EXPECT_EQ(f.fcb.bLevel, 1);
  EXPECT_EQ(h->cSaveUsed, 0);
}

// Without a routine nothing is laid out again: the old picture stays, and a
// pop-up taken away after the screen shrank puts back only what still fits.
TEST_F(ResizeTest, APopUpPastTheEdgeOfAShrunkScreenGoesBackClipped) {
  KWPSETRESIZE(h, nullptr);
  memdrv::Resize(40, 120);
  ReadKey();
  for (int y = 0; y < 40; ++y) Put(0, y, std::string(120, 'o'));
  TestField& f = Add({100, 20, 10, 8, 1, FS_SHOW});
  SetLine(f, 0, "popup");
  ASSERT_EQ(KWPAFD(h, &f.fcb, DEFAULT), 0);
  memdrv::Resize(24, 80);
  ReadKey();
  EXPECT_EQ(h->xMaxVirt, 79);
  EXPECT_EQ(h->yMaxVirt, 23);
  ASSERT_EQ(KWPAFUF(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(Row(23, 0, 80), std::string(80, 'o'));
  EXPECT_EQ(h->cSaveUsed, 0);
}

}  // namespace
