// Save slots: making them, saving an area under a field, putting it back,
// letting it go, running out of slots.
#include <cstring>

#include "screen_fixture.h"

namespace {

using screentest::ScreenTest;

struct SvinCase {
  uint16_t count;
  uint16_t result;
};

class SvinTest : public ScreenTest, public ::testing::WithParamInterface<SvinCase> {};

TEST_P(SvinTest, MakesSlotsOnlyForACountFrom1To127) {
  const SvinCase& c = GetParam();
  EXPECT_EQ(KWPASVIN(h, c.count), c.result);
  EXPECT_EQ(h->cSave, c.result == 0 ? c.count : 0);
  EXPECT_EQ(h->psave != nullptr, c.result == 0);
  if (c.result == 0) {
    // Slots exist now: any further call is refused and keeps them.
    EXPECT_EQ(KWPASVIN(h, 50), SAVE_NOSLOT);
    EXPECT_EQ(h->cSave, c.count);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, SvinTest,
                         ::testing::Values(SvinCase{0, SAVE_NOMEMORY}, SvinCase{1, 0},
                                           SvinCase{50, 0}, SvinCase{127, 0},
                                           SvinCase{128, SAVE_NOMEMORY},
                                           SvinCase{0xFFFF, SAVE_NOMEMORY}));

class SaveSlotTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_EQ(KWPASVIN(h, 3), 0);
  }
};

TEST_F(SaveSlotTest, SavedAreaComesBackWithItsFieldMap) {
  h->usFmapBase = 1;
  h->iFieldCur = 2;
  Put(10, 4, "under");
  Put(10, 5, "neath");
  h->usFmapBase = 0;
  uint16_t slot = 99;
  ASSERT_EQ(KwsSaveArea(h, 3, 11, 4, 3, 2, &slot), 0);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(h->cSaveUsed, 1);
  EXPECT_EQ(h->psave[0].bLevel, 3);
  EXPECT_EQ(h->psave[0].x, 11);
  EXPECT_EQ(h->psave[0].cx, 3);

  // A pop-up drawn over it, recording field 7.
  h->usFmapBase = 1;
  h->iFieldCur = 7;
  Put(11, 4, "###");
  Put(11, 5, "###");
  h->usFmapBase = 1;  // recording stays on across the put back
  h->iFieldCur = 9;
  KWPAPAINT(h, PAINT_NOW);
  ASSERT_EQ(memdrv::RowText(4, 10, 5), "u###r");

  ASSERT_EQ(KwsRestoreArea(h, slot), 0);
  EXPECT_EQ(VirtualRow(4).substr(10, 5), "under");
  EXPECT_EQ(VirtualRow(5).substr(10, 5), "neath");
  EXPECT_EQ(memdrv::RowText(4, 10, 5), "under");  // painted with PAINT_RESTORE
  for (int x = 11; x < 14; ++x) EXPECT_EQ(KWPAGFLN(h, int16_t(x), 4), 2) << x;
  EXPECT_EQ(h->usFmapBase, 1);

  EXPECT_EQ(KwsFreeSlot(h, slot), 3);
  EXPECT_EQ(h->cSaveUsed, 0);
  EXPECT_EQ(h->psave[0].bLevel, 0);
  EXPECT_EQ(h->psave[0].pcell, nullptr);
  EXPECT_EQ(KwsRestoreArea(h, slot), SAVE_NOMEMORY);
}

TEST_F(SaveSlotTest, PutBackWaitsWhenTheMaskHasNoRestoreEvent) {
  Put(0, 0, "abc");
  uint16_t slot;
  ASSERT_EQ(KwsSaveArea(h, 2, 0, 0, 3, 1, &slot), 0);
  Put(0, 0, "xyz");
  KWPAPAINT(h, PAINT_NOW);
  h->fsPaint = PAINT_CURSOR;
  ASSERT_EQ(KwsRestoreArea(h, slot), 0);
  EXPECT_EQ(memdrv::RowText(0, 0, 3), "xyz");
  KWPASETC(h);
  EXPECT_EQ(memdrv::RowText(0, 0, 3), "abc");
}

TEST_F(SaveSlotTest, SlotsRunOutAndComeBackWhenFreed) {
  uint16_t slots[3];
  for (uint16_t& s : slots) ASSERT_EQ(KwsSaveArea(h, 2, 0, 0, 2, 2, &s), 0);
  EXPECT_EQ(slots[0], 0);
  EXPECT_EQ(slots[2], 2);
  uint16_t extra = 99;
  EXPECT_EQ(KwsSaveArea(h, 2, 0, 0, 2, 2, &extra), SAVE_NOSLOT);
  EXPECT_EQ(extra, 99);
  EXPECT_EQ(h->cSaveUsed, 3);
  KwsFreeSlot(h, 1);
  ASSERT_EQ(KwsSaveArea(h, 4, 0, 0, 2, 2, &extra), 0);
  EXPECT_EQ(extra, 1);
}

TEST_F(ScreenTest, SavingBeforeSlotsExistIsRefused) {
  uint16_t slot = 99;
  EXPECT_EQ(KwsSaveArea(h, 2, 0, 0, 2, 2, &slot), SAVE_NOSLOT);
  EXPECT_EQ(KwsRestoreArea(h, 0), SAVE_NOMEMORY);
  EXPECT_EQ(KwsFreeSlot(h, 0), 0);
}

// A level-0 save leaves the slot looking free: it cannot be put back and the
// next save takes it again, without losing what it held (the leak check of
// the sanitizer build sees to that).
TEST_F(SaveSlotTest, LevelZeroSaveLeavesTheSlotFree) {
  uint16_t slot;
  ASSERT_EQ(KwsSaveArea(h, 0, 0, 0, 4, 1, &slot), 0);
  EXPECT_EQ(h->psave[slot].bLevel, 0);
  EXPECT_EQ(KwsRestoreArea(h, slot), SAVE_NOMEMORY);
  uint16_t again;
  ASSERT_EQ(KwsSaveArea(h, 5, 0, 0, 4, 1, &again), 0);
  EXPECT_EQ(again, slot);
  EXPECT_EQ(h->cSaveUsed, 1);
  EXPECT_EQ(KwsFreeSlot(h, again), 5);
  EXPECT_EQ(h->cSaveUsed, 0);
}

// An area reaching past the virtual screen is saved as far as it lies on it
// and put back there, never outside.
TEST_F(SaveSlotTest, AreaPastTheScreenEdgeIsCut) {
  Put(76, 24, "edge");
  uint16_t slot;
  ASSERT_EQ(KwsSaveArea(h, 2, 76, 23, 10, 5, &slot), 0);
  EXPECT_EQ(h->psave[slot].cx, 4);
  EXPECT_EQ(h->psave[slot].cy, 2);
  Put(76, 24, "XXXX");
  ASSERT_EQ(KwsRestoreArea(h, slot), 0);
  EXPECT_EQ(VirtualRow(24).substr(76), "edge");
  KwsFreeSlot(h, slot);
}

TEST_F(SaveSlotTest, FinishReleasesSlotsStillHeld) {
  uint16_t slot;
  ASSERT_EQ(KwsSaveArea(h, 2, 0, 0, 10, 10, &slot), 0);
  KwsSaveSlotsRelease(h);
  EXPECT_EQ(h->psave, nullptr);
  EXPECT_EQ(h->cSave, 0);
  EXPECT_EQ(h->cSaveUsed, 0);
}

}  // namespace

namespace {

// Through field display: a pop-up field saves the screen under it, taking
// it away puts that back, and a second take away finds nothing saved.
TEST_F(SaveSlotTest, FieldTakenAwayTwiceGivesNothingSavedTheSecondTime) {
  for (int y = 0; y < 25; ++y) Put(0, y, std::string(80, '.'));
  char text[] = "popup";
  FCB fcb{};
  fcb.x = 20;
  fcb.y = 10;
  fcb.sl = 5;
  fcb.nl = 1;
  fcb.chFill = ' ';
  fcb.bLevel = 2;
  fcb.fs = FS_SHOW;
  fcb.bAttr = 1;
  fcb.cbLine = 6;
  fcb.cLines = 1;
  fcb.pchText = text;
  std::memset(fcb.achName, ' ', sizeof fcb.achName);
  ASSERT_EQ(KWPAFD(h, &fcb, DEFAULT), 0);
  EXPECT_EQ(fcb.bLevel, 0x80);  // slot 0
  EXPECT_EQ(h->cSaveUsed, 1);
  EXPECT_EQ(VirtualRow(10).substr(19, 7), ".popup.");
  EXPECT_EQ(KWPAFUF(h, &fcb, DEFAULT), 0);
  EXPECT_EQ(fcb.bLevel, 2);
  EXPECT_EQ(h->cSaveUsed, 0);
  EXPECT_EQ(VirtualRow(10).substr(19, 7), ".......");
  EXPECT_EQ(memdrv::RowText(10, 19, 7), ".......");
  EXPECT_EQ(KWPAFUF(h, &fcb, DEFAULT), SAVE_NOSLOT);
}

}  // namespace

namespace {

class NoFieldMapTest : public ScreenTest {
 protected:
  uint16_t StartFlags() override { return 0; }
};

TEST_F(NoFieldMapTest, WritesAndSavesWorkWithoutAFieldMap) {
  ASSERT_EQ(h->pfmap, nullptr);
  h->usFmapBase = 1;
  h->iFieldCur = 4;
  Put(0, 0, "text");
  EXPECT_EQ(KWPAGFLN(h, 0, 0), 0);
  ASSERT_EQ(KWPASVIN(h, 2), 0);
  uint16_t slot;
  ASSERT_EQ(KwsSaveArea(h, 2, 0, 0, 4, 1, &slot), 0);
  EXPECT_EQ(h->psave[slot].pfmap, nullptr);
  Put(0, 0, "over");
  ASSERT_EQ(KwsRestoreArea(h, slot), 0);
  EXPECT_EQ(VirtualRow(0).substr(0, 4), "text");
  EXPECT_EQ(KwsFreeSlot(h, slot), 2);
}

}  // namespace
