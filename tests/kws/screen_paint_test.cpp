// What reaches the display: the paint mask and its events, dirty cells only,
// one flush per paint, rows outside the viewport, a display that lost its
// picture, clearing the physical screen.
#include <functional>
#include <numeric>

#include "screen_fixture.h"

namespace {

using screentest::ScreenTest;

struct MaskCase {
  const char* name;
  uint16_t fsPaint;
  std::function<void(HKWP)> change;  // writes "Hi" at (2, 1) and maybe paints
  bool shownAtOnce;
};

class PaintMaskTest : public ScreenTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PaintMaskTest, PaintsAtOnceOnlyWhenTheEventIsInTheMask) {
  const MaskCase& c = GetParam();
  h->fsPaint = c.fsPaint;
  KWPASBAD(h, 2, 1);
  c.change(h);
  ASSERT_EQ(VirtualRow(1).substr(2, 2), "Hi");
  EXPECT_EQ(memdrv::RowText(1, 2, 2), c.shownAtOnce ? "Hi" : "  ");
  if (!c.shownAtOnce) {
    // The change waits in the dirty ranges for a later paint.
    EXPECT_EQ(h->pxDirtyFirst[1], 2);
    KWPAPAINT(h, PAINT_NOW);
    EXPECT_EQ(memdrv::RowText(1, 2, 2), "Hi");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, PaintMaskTest,
    ::testing::Values(
        MaskCase{"SoutUnderDefaultMask", PAINT_MASK_ALL, [](HKWP k) { KWPASOUT(k, "Hi"); }, true},
        MaskCase{"SoutUnderCursorOnlyMask", PAINT_CURSOR, [](HKWP k) { KWPASOUT(k, "Hi"); }, false},
        MaskCase{"NoutPaintsNothingItself", PAINT_MASK_ALL, [](HKWP k) { KWPANOUT(k, "Hi", 2); },
                 false},
        MaskCase{"FieldEventInMask", PAINT_FIELD,
                 [](HKWP k) {
                   KWPANOUT(k, "Hi", 2);
                   KWPAPAINT(k, PAINT_FIELD);
                 },
                 true},
        MaskCase{"ListEventNotInMask", PAINT_FIELD,
                 [](HKWP k) {
                   KWPANOUT(k, "Hi", 2);
                   KWPAPAINT(k, PAINT_LIST);
                 },
                 false},
        MaskCase{"NowWhateverTheMask", 0,
                 [](HKWP k) {
                   KWPANOUT(k, "Hi", 2);
                   KWPAPAINT(k, PAINT_NOW);
                 },
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, WithCursorOnlyMaskNothingShowsUntilTheCursorIsPlaced) {
  h->fsPaint = PAINT_CURSOR;
  KWPASBAD(h, 0, 3);
  KWPASOUT(h, "first");
  KWPASBAD(h, 10, 12);
  KWPASOUT(h, "second");
  KWPAFUNC(h, FUNC_CLEAREOL);
  EXPECT_EQ(memdrv::FlushCount(), 0);
  EXPECT_EQ(memdrv::RowText(3, 0, 5), "     ");
  KWPACURS(h, 40, 20);
  EXPECT_EQ(memdrv::RowText(3, 0, 5), "first");
  EXPECT_EQ(memdrv::RowText(12, 10, 6), "second");
  EXPECT_EQ(memdrv::Cursor().row, 20);
  EXPECT_EQ(memdrv::Cursor().col, 40);
  EXPECT_FALSE(memdrv::Cursor().hidden);
}

// The blank picture of the start is not shown on its own: it reaches the
// display with the program's first paint, in the same flush.
TEST_F(ScreenTest, StartSendsNothingBeforeTheFirstPaint) {
  KWPFINISH(&h);
  std::vector<uint16_t> junk(80 * 25, 0x4E2A);
  Platform().WriteCells(0, 0, junk.data(), int(junk.size()));
  Platform().Flush();
  memdrv::ClearCounters();
  KwsResetPrimaryForTests();
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_FMAP | STARTF_RETURN), 0);
  EXPECT_EQ(memdrv::FlushCount(), 0);
  EXPECT_EQ(memdrv::RowText(3, 0, 5), "*****");
  KWPASBAD(h, 5, 3);
  KWPASOUT(h, "first");  // painted at once under the start's mask
  ASSERT_EQ(memdrv::FlushCount(), 1);
  EXPECT_EQ(memdrv::RowText(3, 0, 10), "     first");
  EXPECT_EQ(memdrv::RowText(24, 70, 10), std::string(10, ' '));
  EXPECT_EQ(memdrv::AttrAt(24, 79), Attr(0));
}

TEST_F(ScreenTest, OnePaintWritesOnlyDirtyCellsInOneFlush) {
  h->fsPaint = 0;
  Put(10, 4, "abc");
  Put(10, 4, "ABC");  // the same cells twice cost one write
  Put(70, 4, "z");    // one run per row from the first to the last dirty column
  Put(0, 20, "de");
  KWPAPAINT(h, PAINT_FIELD);
  EXPECT_EQ(memdrv::FlushCount(), 0);
  h->fsPaint = PAINT_FIELD;
  KWPAPAINT(h, PAINT_FIELD);
  ASSERT_EQ(memdrv::FlushCount(), 1);
  EXPECT_EQ(memdrv::CellsPerFlush()[0], (70 - 10 + 1) + 2);
  EXPECT_EQ(memdrv::RowText(4, 10, 3), "ABC");
  EXPECT_EQ(memdrv::RowText(20, 0, 2), "de");
  KWPAPAINT(h, PAINT_FIELD);  // nothing dirty is left
  EXPECT_EQ(memdrv::CellsPerFlush().back(), 0);
}

TEST_F(ScreenTest, AllDirtyEventRewritesTheWholeViewport) {
  h->fsPaint = PAINT_FIELD;
  KWPAPAINT(h, PAINT_FIELD | PAINT_ALLDIRTY);
  ASSERT_EQ(memdrv::FlushCount(), 1);
  EXPECT_EQ(memdrv::CellsPerFlush()[0], 80 * 25);
  EXPECT_TRUE(AllClean());
}

TEST_F(ScreenTest, AttributesReachTheDisplay) {
  KWPAHTYP(h, 187);
  KWPASBAD(h, 0, 0);
  KWPASOUT(h, "A");
  EXPECT_EQ(memdrv::AttrAt(0, 0), Attr(187));
  EXPECT_EQ(memdrv::CharAt(0, 0), 'A');
  EXPECT_EQ(memdrv::AttrAt(0, 1), Attr(0));
}

TEST_F(ScreenTest, PaintHidesTheCursorAndPlacingShowsIt) {
  KWPACURS(h, 5, 5);
  ASSERT_FALSE(memdrv::Cursor().hidden);
  KWPASBAD(h, 0, 0);
  KWPASOUT(h, "x");
  EXPECT_TRUE(memdrv::Cursor().hidden);
  EXPECT_TRUE(h->fbCursor & 0x01);
  KWPASETC(h);
  EXPECT_FALSE(memdrv::Cursor().hidden);
  EXPECT_FALSE(h->fbCursor & 0x01);
}

TEST_F(ScreenTest, DisplayThatLostItsPictureIsRepaintedWhole) {
  memdrv::RequestRepaint();
  KWPAPAINT(h, PAINT_FIELD);
  ASSERT_EQ(memdrv::FlushCount(), 1);
  EXPECT_EQ(memdrv::CellsPerFlush()[0], 80 * 25);
  KWPAPAINT(h, PAINT_FIELD);
  EXPECT_EQ(memdrv::CellsPerFlush().back(), 0);
}

TEST_F(ScreenTest, LostPictureWaitsForAPaintTheMaskAllows) {
  h->fsPaint = PAINT_CURSOR;
  memdrv::RequestRepaint();
  KWPAPAINT(h, PAINT_FIELD);
  EXPECT_EQ(memdrv::FlushCount(), 0);
  KWPASETC(h);
  ASSERT_EQ(memdrv::FlushCount(), 1);
  EXPECT_EQ(memdrv::CellsPerFlush()[0], 80 * 25);
}

TEST_F(ScreenTest, CphysBlanksTheDisplayOnlyInTheNormalAttribute) {
  Put(0, 0, "keep");
  KWPAPAINT(h, PAINT_NOW);
  ASSERT_EQ(memdrv::RowText(0, 0, 4), "keep");
  EXPECT_EQ(KWPCPHYS(h), 25);
  for (int y = 0; y < 25; ++y) {
    EXPECT_EQ(memdrv::RowText(y), std::string(80, ' ')) << y;
    EXPECT_EQ(memdrv::AttrAt(y, 79), Attr(0)) << y;
  }
  EXPECT_EQ(VirtualRow(0).substr(0, 4), "keep");
}

}  // namespace

namespace {

int g_refreshes = 0;
void CountRefresh() { ++g_refreshes; }

// A forced paint is the user's "redraw the screen": the driver is told to
// forget what it believes the display shows, so that every cell is sent.
TEST_F(ScreenTest, ForcedPaintAsksTheDriverToResendEverything) {
  // Static: the input threads may still read this table just after the
  // memory driver is put back.
  static KwsPlatform counting = *MemDriver();
  counting.Refresh = CountRefresh;
  PlatformInstall(&counting);
  g_refreshes = 0;
  KWPAPAINT(h, PAINT_FIELD);
  KWPAPAINT(h, PAINT_FIELD | PAINT_ALLDIRTY);
  EXPECT_EQ(g_refreshes, 0);
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(g_refreshes, 1);
  PlatformInstall(MemDriver());
}

}  // namespace
