// The viewport over a virtual screen larger than the display: whether it
// fits, moving it, keeping the cursor inside it, and rows outside it.
#include "screen_fixture.h"

namespace {

using screentest::ScreenTest;

// A virtual screen of 120 x 50 under the 80 x 25 display.
class BigScreenTest : public ScreenTest {
 protected:
  // The last two numbers are the highest column and row of the virtual screen, not its width and
  // height, so 119 and 49 give 120 x 50.
  std::string Config() override { return "[IBMPC-FUNC]\n12 119 49\n"; }
};

TEST_F(BigScreenTest, StartsWithTheConfiguredVirtualScreen) {
  EXPECT_EQ(h->xMaxVirt, 119);
  EXPECT_EQ(h->yMaxVirt, 49);
  EXPECT_EQ(h->xMaxView, 79);
  EXPECT_EQ(h->yMaxView, 24);
  EXPECT_EQ(h->cCells, 120 * 50);
  EXPECT_EQ(KWPACHKW(h), 0);
}

struct MoveCase {
  int16_t xOrg, yOrg;  // viewport origin before the move
  uint16_t direction;
  // 0 for a refused move, otherwise a value that tells the direction taken: 1 left, 2 right, 3 up,
  // 4 down.
  uint16_t result;
  int16_t xOrgAfter, yOrgAfter;
};

class ViewportMoveTest : public BigScreenTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ViewportMoveTest, MovesOneStepOrRefuses) {
  const MoveCase& c = GetParam();
  // The origin is set in the handle directly, without a paint, and the counters are cleared after
  // it, so the flush counted below can only come from the move.
  h->xViewOrg = c.xOrg;
  h->yViewOrg = c.yOrg;
  memdrv::ClearCounters();
  EXPECT_EQ(KWPAWVSC(h, c.direction), c.result);
  EXPECT_EQ(h->xViewOrg, c.xOrgAfter);
  EXPECT_EQ(h->yViewOrg, c.yOrgAfter);
  // A move repaints the whole viewport; a refused one paints nothing.
  EXPECT_EQ(memdrv::FlushCount(), c.result != 0 ? 1 : 0);
  if (c.result != 0) {
    EXPECT_EQ(memdrv::CellsPerFlush()[0], 80 * 25);
  }
}

// The farthest origin is (119 - 79, 49 - 24) = (40, 25), where right and down are refused. The
// codes 3 and 8 are tried at (5, 5), where there is room on every side, so the refusal comes from
// the code and not from an edge.
INSTANTIATE_TEST_SUITE_P(
    Moves, ViewportMoveTest,
    ::testing::Values(MoveCase{0, 0, WVSC_LEFT, 0, 0, 0}, MoveCase{0, 0, WVSC_RIGHT, 2, 1, 0},
                      MoveCase{0, 0, WVSC_UP, 0, 0, 0}, MoveCase{0, 0, WVSC_DOWN, 4, 0, 1},
                      MoveCase{40, 25, WVSC_RIGHT, 0, 40, 25}, MoveCase{40, 25, WVSC_DOWN, 0, 40, 25},
                      MoveCase{40, 25, WVSC_LEFT, 1, 39, 25}, MoveCase{40, 25, WVSC_UP, 3, 40, 24},
                      MoveCase{5, 5, 3, 0, 5, 5}, MoveCase{5, 5, 8, 0, 5, 5}));

TEST_F(BigScreenTest, MovedViewportShowsTheVirtualScreenShifted) {
  Put(100, 30, "far");
  KWPAPAINT(h, PAINT_NOW);
  // The origin ends at (21, 6), which puts column 100 at 100 - 21 = 79 and row 30 at 30 - 6 = 24.
  // Only the first letter fits in the bottom right corner.
  for (int i = 0; i < 21; ++i) ASSERT_NE(KWPAWVSC(h, WVSC_RIGHT), 0);
  for (int i = 0; i < 6; ++i) ASSERT_NE(KWPAWVSC(h, WVSC_DOWN), 0);
  EXPECT_EQ(memdrv::RowText(24, 79, 1), "f");
  EXPECT_EQ(memdrv::RowText(24, 77, 3), "  f");
}

TEST_F(BigScreenTest, DirtyRowBelowTheViewportIsDroppedUntilAMove) {
  h->fsPaint = PAINT_FIELD | PAINT_SCROLL;
  Put(0, 30, "below");
  // Row 30 lies below the rows 0 to 24 in view, so this paint marks it clean without sending a
  // cell. The text stays in the virtual screen, and since a move rewrites the whole viewport and
  // not just dirty cells, six steps down show it on display row 24.
  KWPAPAINT(h, PAINT_FIELD);
  EXPECT_TRUE(AllClean());
  EXPECT_EQ(memdrv::CellsPerFlush().back(), 0);
  for (int i = 0; i < 6; ++i) KWPAWVSC(h, WVSC_DOWN);
  EXPECT_EQ(memdrv::RowText(24, 0, 5), "below");
}

TEST_F(BigScreenTest, PlacingTheCursorOutsideScrollsTheViewport) {
  // The viewport moves just far enough: a cursor past the right or bottom edge ends on that edge,
  // and one left of or above the origin becomes the new origin.
  KWPACURS(h, 100, 40);
  EXPECT_EQ(h->xViewOrg, 100 - 79);
  EXPECT_EQ(h->yViewOrg, 40 - 24);
  EXPECT_EQ(memdrv::Cursor().col, 79);
  EXPECT_EQ(memdrv::Cursor().row, 24);
  KWPACURS(h, 3, 2);
  EXPECT_EQ(h->xViewOrg, 3);
  EXPECT_EQ(h->yViewOrg, 2);
  EXPECT_EQ(memdrv::Cursor().col, 0);
  EXPECT_EQ(memdrv::Cursor().row, 0);
}

TEST_F(BigScreenTest, CursorOnlyMaskPaintsTheViewportTheCursorMovedTo) {
  h->fsPaint = PAINT_CURSOR;
  Put(95, 30, "moved");
  // The text waits in the dirty ranges under this mask. Placing the cursor moves the viewport
  // first and then paints, so a single flush shows the text at its shifted place.
  KWPACURS(h, 100, 40);
  ASSERT_EQ(h->xViewOrg, 21);
  ASSERT_EQ(h->yViewOrg, 16);
  EXPECT_EQ(memdrv::RowText(30 - 16, 95 - 21, 5), "moved");
  EXPECT_EQ(memdrv::FlushCount(), 1);
}

TEST_F(BigScreenTest, CvisMovesOnlyWhenTheCursorIsOutside) {
  KWPASBAD(h, 50, 10);
  KWPACVIS(h);
  EXPECT_EQ(h->xViewOrg, 0);
  EXPECT_EQ(memdrv::FlushCount(), 0);
  // Column 90 is past column 79, so the origin becomes 90 - 79 = 11. Row 10 is already in view and
  // the vertical origin stays.
  KWPASBAD(h, 90, 10);
  KWPACVIS(h);
  EXPECT_EQ(h->xViewOrg, 11);
  EXPECT_EQ(h->yViewOrg, 0);
  EXPECT_EQ(memdrv::FlushCount(), 1);
}

struct FitCase {
  const char* name;
  void (*change)(KWPS*);
  // 0 when the viewport fits both the virtual screen and the display, 1 when it does not.
  uint16_t expected;
};

class ViewportFitTest : public BigScreenTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ViewportFitTest, ChkwTellsWhetherTheViewportFits) {
  GetParam().change(h);
  EXPECT_EQ(KWPACHKW(h), GetParam().expected);
}

// The view maxima are the last column and row counted from the viewport's own corner, so the last
// cell is origin or position plus maximum. Origin 41 reaches 41 + 79 = 120, past 119. The smaller
// view at (40, 15) ends exactly at (79, 24) and fits, while position 16 ends at row 25 and does
// not.
INSTANTIATE_TEST_SUITE_P(
    Viewports, ViewportFitTest,
    ::testing::Values(FitCase{"AsStarted", [](KWPS*) {}, 0},
                      FitCase{"OriginAtFarCorner", [](KWPS* k) { k->xViewOrg = 40, k->yViewOrg = 25; }, 0},
                      FitCase{"PastVirtualRight", [](KWPS* k) { k->xViewOrg = 41; }, 1},
                      FitCase{"PastVirtualBottom", [](KWPS* k) { k->yViewOrg = 26; }, 1},
                      FitCase{"NegativeOrigin", [](KWPS* k) { k->xViewOrg = -1; }, 1},
                      FitCase{"NegativePosition", [](KWPS* k) { k->yViewPos = -1; }, 1},
                      FitCase{"PastPhysicalRight", [](KWPS* k) { k->xViewPos = 1; }, 1},
                      FitCase{"SmallerViewMoved",
                              [](KWPS* k) { k->xMaxView = 39, k->yMaxView = 9, k->xViewPos = 40, k->yViewPos = 15; },
                              0},
                      FitCase{"SmallerViewPastPhysicalBottom",
                              [](KWPS* k) { k->yMaxView = 9, k->yViewPos = 16; }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A viewport that does not fit the display still paints only cells that lie
// on it.
TEST_F(BigScreenTest, ViewportOffTheDisplayPaintsOnlyWhatIsOnIt) {
  h->xViewPos = 10;  // columns 70 to 79 of the viewport would lie off the display
  Put(0, 0, std::string(80, 'v'));
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(memdrv::RowText(0), std::string(10, ' ') + std::string(70, 'v'));
}

}  // namespace

namespace {

// The largest virtual screen a configuration can ask for (256 x 256) has
// more cells than the 16-bit cell count holds: it is cut by one row, and the
// buffers match the count.
class HugeScreenTest : public ScreenTest {
 protected:
  std::string Config() override { return "[IBMPC-FUNC]\n12 255 255\n"; }
};

// 256 x 256 is 65536, one more than 16 bits hold; 256 x 255 is 65280.
TEST_F(HugeScreenTest, VirtualScreenIsCutToWhatTheCellCountHolds) {
  EXPECT_EQ(h->xMaxVirt, 255);
  EXPECT_EQ(h->yMaxVirt, 254);
  EXPECT_EQ(h->cCells, 256 * 255);
  Put(250, 254, "corner");
  EXPECT_EQ(VirtualRow(254).substr(250), "corner");
  // Writing through the last column leaves the cursor on it, not at 256.
  EXPECT_EQ(h->xCur, 255);
  // Passing -1 for both keeps the current position, here (255, 254), and brings it into view.
  KWPACURS(h, -1, -1);
  EXPECT_EQ(h->xViewOrg, 255 - 79);
  EXPECT_EQ(h->yViewOrg, 254 - 24);
  EXPECT_EQ(memdrv::RowText(24, 74, 6), "corner");
}

}  // namespace
