// Saving the screen under pop-up fields and taking them away again.
#include <string>

#include "field_fixture.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::TestField;

class SaveUnderTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    for (int y = 0; y < 12; ++y) Put(0, y, std::string(40, char('a' + y)));
  }
  bool RowsUntouched() {
    for (int y = 0; y < 12; ++y) {
      if (Row(y, 0, 40) != std::string(40, char('a' + y))) return false;
    }
    return true;
  }
};

TEST_F(SaveUnderTest, PopUpFieldSavesTheScreenAndTakingItAwayPutsItBack) {
  TestField& f = Add({5, 3, 6, 2, 1, FS_SHOW | FS_BOX, 1});
  SetBox(f, "///X/");
  SetLine(f, 0, "popup");
  ASSERT_EQ(h->cSave, 0);
  ASSERT_EQ(KWPAFD(h, &f.fcb, DEFAULT), 0);
  // Sixteen slots are made when none exist; the field's level names its slot.
  EXPECT_EQ(h->cSave, 16);
  EXPECT_EQ(h->cSaveUsed, 1);
  EXPECT_EQ(f.fcb.bLevel, 0x80);
  EXPECT_EQ(h->psave[0].bLevel, 1);
  // The box, its shadow and the field were saved: (4, 2) 8 + 2 wide, 4 + 1 high.
  EXPECT_EQ(h->psave[0].x, 4);
  EXPECT_EQ(h->psave[0].y, 2);
  EXPECT_EQ(h->psave[0].cx, 10);
  EXPECT_EQ(h->psave[0].cy, 5);
  EXPECT_EQ(Row(3, 5, 5), "popup");

  ASSERT_EQ(KWPAFUF(h, &f.fcb, DEFAULT), 0);
  EXPECT_TRUE(RowsUntouched());
  EXPECT_EQ(f.fcb.bLevel, 1);
  EXPECT_EQ(h->cSaveUsed, 0);
  // Nothing is saved any more.
  EXPECT_EQ(KWPAFUF(h, &f.fcb, DEFAULT), KWPERR_NOSLOT);
  EXPECT_TRUE(RowsUntouched());
}

TEST_F(SaveUnderTest, ASecondDisplayDoesNotSaveAgain) {
  TestField& f = Add({5, 3, 6, 1, 2, FS_SHOW, 1});
  SetLine(f, 0, "first");
  KWPAFD(h, &f.fcb, DEFAULT);
  SetLine(f, 0, "again");
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(h->cSaveUsed, 1);
  EXPECT_EQ(Row(3, 5, 5), "again");
  // Taking it away gives back what was there before the first display.
  KWPAFUF(h, &f.fcb, DEFAULT);
  EXPECT_TRUE(RowsUntouched());
  EXPECT_EQ(f.fcb.bLevel, 2);
}

TEST_F(SaveUnderTest, LettingGoFreesTheSlotAndLeavesTheField) {
  TestField& f = Add({5, 3, 6, 1, 3, FS_SHOW, 1});
  SetLine(f, 0, "stays");
  KWPAFD(h, &f.fcb, DEFAULT);
  ASSERT_EQ(KWPAFLF(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(Row(3, 5, 5), "stays");
  EXPECT_EQ(f.fcb.bLevel, 3);
  EXPECT_EQ(h->cSaveUsed, 0);
  EXPECT_EQ(KWPAFLF(h, &f.fcb, DEFAULT), KWPERR_NOSLOT);
}

struct SaveCase {
  const char* name;
  int level;
  uint16_t option;
  bool saved;
};

class SaveRuleTest : public SaveUnderTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveRuleTest, SavesAboveTheBaseLevelOrWhenForced) {
  const SaveCase& c = GetParam();
  h->usBaseLevel = 1;
  TestField& f = Add({5, 3, 6, 1, c.level, FS_SHOW, 1});
  ASSERT_EQ(KWPAFD(h, &f.fcb, c.option), 0);
  EXPECT_EQ(h->cSaveUsed, c.saved ? 1 : 0);
  EXPECT_EQ((f.fcb.bLevel & 0x80) != 0, c.saved);
}

INSTANTIATE_TEST_SUITE_P(Rules, SaveRuleTest,
                         ::testing::Values(SaveCase{"AtTheBaseLevel", 1, DEFAULT, false},
                                           SaveCase{"AboveTheBaseLevel", 2, DEFAULT, true},
                                           SaveCase{"ForcedAtTheBaseLevel", 1, FOVER, true},
                                           SaveCase{"NeverWithFnover", 2, FNOVER, false},
                                           SaveCase{"FnoverWinsOverFover", 2, FOVER | FNOVER,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveUnderTest, AForcedSaveOfALevelZeroFieldCannotBePutBack) {
  TestField& f = Add({5, 3, 6, 1, 0, FS_SHOW, 1});
  ASSERT_EQ(KWPAFD(h, &f.fcb, FOVER), 0);
  ASSERT_EQ(f.fcb.bLevel, 0x80);
  // Its slot recorded level 0, which marks a free slot.
  EXPECT_EQ(KWPAFUF(h, &f.fcb, DEFAULT), KWPERR_SLOTMEM);
}

TEST_F(SaveUnderTest, NoFreeSlotDrawsNothingAndKeepsTheLevel) {
  ASSERT_EQ(KWPASVIN(h, 1), 0);
  TestField& first = Add({5, 3, 6, 1, 2, FS_SHOW, 1});
  TestField& second = Add({5, 6, 6, 1, 2, FS_SHOW, 1});
  SetLine(second, 0, "second");
  ASSERT_EQ(KWPAFD(h, &first.fcb, DEFAULT), 0);
  EXPECT_EQ(KWPAFD(h, &second.fcb, DEFAULT), KWPERR_NOSLOT);
  EXPECT_EQ(second.fcb.bLevel, 2);
  EXPECT_EQ(Row(6, 0, 40), std::string(40, 'g'));
}

TEST_F(SaveUnderTest, OverlappingPopUpsTakenAwayLastFirstRestoreEverything) {
  // Two overlapping pop-ups taken away as a panel: each field gives back the
  // screen it covered, so taking them away last first restores everything.
  TestField& lower = Add({4, 2, 8, 3, 2, FS_SHOW, 1});
  TestField& upper = Add({6, 3, 8, 3, 3, FS_SHOW, 1});
  SetLine(lower, 0, "lower");
  SetLine(upper, 0, "upper");
  PCB* ppcb = MakePanel();
  ASSERT_EQ(KWPAPD(h, ppcb, DEFAULT, LDOBOTH | LNOLEV), 0);
  EXPECT_EQ(h->cSaveUsed, 2);
  ASSERT_EQ(KWPAXUF(h, ppcb, 2, DEFAULT), 0);
  ASSERT_EQ(KWPAXUF(h, ppcb, 1, DEFAULT), 0);
  EXPECT_TRUE(RowsUntouched());
  EXPECT_EQ(h->cSaveUsed, 0);
  EXPECT_EQ(lower.fcb.bLevel, 2);
  EXPECT_EQ(upper.fcb.bLevel, 3);
}

TEST_F(SaveUnderTest, PanelTakeAwayPassRestoresSavedFieldsOfTheLevelWindow) {
  TestField& a = Add({4, 2, 8, 1, 2, FS_SHOW, 1});
  TestField& b = Add({4, 5, 8, 1, 3, FS_SHOW, 1});
  PCB* ppcb = MakePanel();
  KWPAPD(h, ppcb, DEFAULT, LDOBOTH | LNOLEV);
  // The pass checks the level recorded in each field's slot.
  h->usLevelMin = 3;
  h->usLevelMax = 3;
  ASSERT_EQ(KWPAPUF(h, ppcb, DEFAULT, 0), 0);
  EXPECT_EQ(b.fcb.bLevel, 3);
  EXPECT_EQ(a.fcb.bLevel & 0x80, 0x80);
  EXPECT_EQ(Row(5, 0, 40), std::string(40, 'f'));
  h->usLevelMin = 0;
  h->usLevelMax = 9;
  // The second field has nothing saved any more (253), and a pass returns
  // the result of the last field it handled.
  EXPECT_EQ(KWPAPUF(h, ppcb, DEFAULT, 0), KWPERR_NOSLOT);
  EXPECT_TRUE(RowsUntouched());
  EXPECT_EQ(a.fcb.bLevel, 2);
}

}  // namespace
