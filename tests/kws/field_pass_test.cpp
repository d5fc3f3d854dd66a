// List passes over lists and panels: field kinds, levels, the skip set, the
// field map, paint events, export, and fields by name and by number.
#include <set>
#include <string>
#include <vector>

#include "field_fixture.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::TestField;

// A panel of five one-line fields on rows 1 to 5, each showing its number:
// levels 0, 1, 2, 3 and an input field of level 1.
class PassTest : public FieldTest {
 protected:
  // The five fields must all be added before the panel is made, because MakePanel copies the field
  // pointers it finds at that moment. A field that a test adds later, such as a pop-up, is
  // therefore not in ppcb and has to be displayed by itself.
  void SetUp() override {
    FieldTest::SetUp();
    const int levels[5] = {0, 1, 2, 3, 1};
    for (int i = 0; i < 5; ++i) {
      const uint16_t fs = i == 4 ? uint16_t(FS_SHOW | FS_INPUT) : uint16_t(FS_SHOW);
      TestField& f = Add({2, i + 1, 4, 1, levels[i], fs, 1});
      SetLine(f, 0, "F" + std::to_string(i + 1));
    }
    ppcb = MakePanel();
  }
  // The numbers of the fields on the screen.
  std::set<int> Shown() {
    std::set<int> shown;
    for (int i = 0; i < 5; ++i) {
      // Only the first two cells are compared, in the virtual screen, so a field whose text was
      // changed no longer counts as shown.
      if (Row(i + 1, 2, 2) == "F" + std::to_string(i + 1)) shown.insert(i + 1);
    }
    return shown;
  }
  PCB* ppcb = nullptr;
};

// One window: min and max go into the handle's level limits, flags go to KWPAPD, and shown holds
// the field numbers, counted from 1, expected on the screen.
struct LevelCase {
  const char* name;
  uint16_t min, max, flags;
  std::set<int> shown;
};

// PassTest already brings in the googletest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class LevelWindowTest : public PassTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelWindowTest, DisplaysTheFieldsOfTheKindsAndLevelsAsked) {
  const LevelCase& c = GetParam();
  h->usLevelMin = c.min;
  h->usLevelMax = c.max;
  ASSERT_EQ(KWPAPD(h, ppcb, FNOVER, c.flags), 0);
  EXPECT_EQ(Shown(), c.shown);
}

// The fields have levels 0, 1, 2, 3 and 1. Window 0 to 1 therefore admits 1, 2 and 5; LDONOIN then
// drops 5, the input field, and LDOIN leaves it alone. Window 5 to 4 has its minimum above its
// maximum, so no level fits.
INSTANTIATE_TEST_SUITE_P(
    Windows, LevelWindowTest,
    ::testing::Values(LevelCase{"BothLevelsZeroToOne", 0, 1, LDOBOTH, {1, 2, 5}},
                      LevelCase{"OtherFieldsOnly", 0, 1, LDONOIN, {1, 2}},
                      LevelCase{"InputFieldsOnly", 0, 1, LDOIN, {5}},
                      LevelCase{"LevelsTwoToThree", 2, 3, LDOBOTH, {3, 4}},
                      LevelCase{"IgnoringLevels", 0, 0, LDOBOTH | LNOLEV, {1, 2, 3, 4, 5}},
                      LevelCase{"EmptyWindow", 5, 4, LDOBOTH, {}},
                      LevelCase{"DisplayWithoutKindsTakesNone", 0, 9, LNOLEV, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassTest, ListDisplayTakesEveryEntryUpToTheNull) {
  h->usLevelMax = 9;
  FCB* list[] = {ppcb->apfcb[1], ppcb->apfcb[3], nullptr};
  ASSERT_EQ(KWPALD(h, list, FNOVER, LDOBOTH), 0);
  EXPECT_EQ(Shown(), (std::set<int>{2, 4}));
  // After a full pass iFieldStop is one past the last entry: two entries give 3. It counts places
  // in the list, not the numbers the fields show.
  EXPECT_EQ(h->iFieldStop, 3);
}

TEST_F(PassTest, PanelPassStopsAfterCFields) {
  h->usLevelMax = 9;
  // The pointers to fields 4 and 5 stay in the array, so it is the count, not a null entry, that
  // ends this pass.
  ppcb->cFields = 3;
  KWPAPD(h, ppcb, FNOVER, LDOBOTH);
  EXPECT_EQ(Shown(), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(h->iFieldStop, 4);
}

TEST_F(PassTest, SkipSetMakesEveryPassSkipItsFields) {
  h->usLevelMax = 9;
  // The set is indexed by field number from 1, so five fields need six bytes, 0 to 5.
  ASSERT_EQ(KWPASETS(h, 6), 0);
  h->pbSkip[3] = 1;
  KWPAPD(h, ppcb, FNOVER, LDOBOTH);
  EXPECT_EQ(Shown(), (std::set<int>{1, 2, 4, 5}));
  ASSERT_EQ(KWPASETS(h, 0), 0);  // no skip set: nothing skipped
  KWPAPD(h, ppcb, FNOVER, LDOBOTH);
  EXPECT_EQ(Shown(), (std::set<int>{1, 2, 3, 4, 5}));
}

// A skip set made for fewer fields than the panel has: the fields past its
// end are handled, and no byte past it is read (the suite runs under
// AddressSanitizer).
TEST_F(PassTest, FieldsPastAShortSkipSetAreNotSkipped) {
  h->usLevelMax = 9;
  // Three bytes have indexes 0 to 2 and so cover fields 1 and 2 only; fields 3 to 5 lie past the
  // end.
  ASSERT_EQ(KWPASETS(h, 3), 0);
  h->pbSkip[2] = 1;
  KWPAPD(h, ppcb, FNOVER, LDOBOTH);
  EXPECT_EQ(Shown(), (std::set<int>{1, 3, 4, 5}));
  EXPECT_EQ(h->iFieldStop, 6);
}

// The application may point the skip set at bytes of its own.
TEST_F(PassTest, SkipSetOfTheApplicationsOwnBytes) {
  h->usLevelMax = 9;
  uint8_t abSkip[6] = {0, 0, 1, 0, 1, 0};
  h->pbSkip = abSkip;
  KWPAPD(h, ppcb, FNOVER, LDOBOTH);
  // The handle outlives this local array, so the pointer must be dropped before the test body
  // returns.
  h->pbSkip = nullptr;
  EXPECT_EQ(Shown(), (std::set<int>{1, 3, 5}));
}

TEST_F(PassTest, SavedFieldIsCheckedAtTheLevelItsSlotRecorded) {
  h->usLevelMax = 9;
  KWPAXD(h, ppcb, 3, DEFAULT);  // level 2, saved
  ASSERT_EQ(fields_[2].fcb.bLevel & 0x80, 0x80);
  // While the field is saved, its bLevel has the 0x80 bit set and is at least 128, far outside
  // this window. It is drawn again only if the pass takes level 2 from the save slot.
  h->usLevelMin = h->usLevelMax = 2;
  fields_[2].text[1] = 'X';
  KWPAPD(h, ppcb, DEFAULT, LDOBOTH);
  EXPECT_EQ(Row(3, 2, 2), "FX");
  EXPECT_EQ(h->cSaveUsed, 1);  // not saved a second time
}

TEST_F(PassTest, FieldWhoseSlotCannotBeReadIsOutsideEveryWindow) {
  h->usLevelMax = 999;
  // The raw byte is 227, which would fit under the maximum of 999, so the field is left out
  // because of the slot, not the number.
  fields_[0].fcb.bLevel = 0x80 | 99;  // no such slot
  KWPAPD(h, ppcb, FNOVER, LDOBOTH);
  EXPECT_EQ(Shown().count(1), 0u);
  KWPAPD(h, ppcb, FNOVER, LDOBOTH | LNOLEV);
  EXPECT_EQ(Shown().count(1), 1u);
}

TEST_F(PassTest, FieldMapRecordsEachFieldsIndexAfterAClear) {
  h->usLevelMax = 9;
  KWPCLEAR(h);
  ASSERT_EQ(h->usFmapBase, 1);
  KWPAPD(h, ppcb, FNOVER, LDOBOTH);
  for (int i = 0; i < 5; ++i) {
    // Each field covers columns 2 to 5, so the first and last columns are probed here and column 6
    // below must be empty.
    EXPECT_EQ(KWPAGFLN(h, 2, int16_t(i + 1)), i + 1) << i;
    EXPECT_EQ(KWPAGFLN(h, 5, int16_t(i + 1)), i + 1) << i;
  }
  EXPECT_EQ(KWPAGFLN(h, 6, 1), 0);
  // The pass switched recording off: a later display records nothing.
  EXPECT_EQ(h->usFmapBase, 0);
  EXPECT_EQ(h->iFieldCur, 0);
  TestField& late = Add({20, 10, 4, 1, 1, FS_SHOW, 1});
  KWPAFD(h, &late.fcb, FNOVER);
  EXPECT_EQ(KWPAGFLN(h, 20, 10), 0);
}

TEST_F(PassTest, FieldMapIndexesFollowTheListWithItsBase) {
  h->usLevelMax = 9;
  KWPCLEAR(h);
  // An entry is recorded as its place in the list plus the base minus 1, so panel field 3, second
  // here, becomes 12.
  h->usFmapBase = 11;  // the fields of this list are numbered from 11
  FCB* list[] = {ppcb->apfcb[0], ppcb->apfcb[2], nullptr};
  KWPALD(h, list, FNOVER, LDOBOTH);
  EXPECT_EQ(KWPAGFLN(h, 2, 1), 11);
  EXPECT_EQ(KWPAGFLN(h, 2, 3), 12);
}

TEST_F(PassTest, TakingAFieldAwayPutsItsFieldMapValuesBack) {
  h->usLevelMax = 9;
  KWPCLEAR(h);
  KWPAPD(h, ppcb, FNOVER, LDOBOTH);  // records 1 to 5
  TestField& pop = Add({1, 2, 6, 1, 4, FS_SHOW, 1});
  // The panel pass left the base at 0, so recording has to be switched on again for the pop-up,
  // which covers all of field 2.
  h->usFmapBase = 7;
  KWPAFD(h, &pop.fcb, DEFAULT);
  EXPECT_EQ(KWPAGFLN(h, 3, 2), 6);  // iFieldCur 0 + base 7 - 1
  KWPAFUF(h, &pop.fcb, DEFAULT);
  EXPECT_EQ(KWPAGFLN(h, 3, 2), 2);
}

struct PaintCase {
  const char* name;
  uint16_t fsPaint;
  bool panel;  // KWPAPD, else KWPAFD
  bool shown;
};

class DisplayPaintTest : public PassTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(DisplayPaintTest, PaintsUnderThePaintMask) {
  const PaintCase& c = GetParam();
  h->usLevelMax = 9;
  h->fsPaint = c.fsPaint;
  memdrv::ClearCounters();
  if (c.panel) {
    KWPAPD(h, ppcb, FNOVER, LDOBOTH);
  } else {
    KWPAFD(h, ppcb->apfcb[0], FNOVER);
  }
  // RowText reads what has reached the driver, while Shown reads the virtual screen. The forced
  // paint below proves that text not yet painted was only waiting.
  EXPECT_EQ(memdrv::RowText(1, 2, 2) == "F1", c.shown);
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(memdrv::RowText(1, 2, 2), "F1");
}

INSTANTIATE_TEST_SUITE_P(
    Masks, DisplayPaintTest,
    ::testing::Values(PaintCase{"FieldEventPaintsAField", PAINT_FIELD, false, true},
                      PaintCase{"ListEventDoesNotPaintAField", PAINT_LIST, false, false},
                      PaintCase{"ListEventPaintsAPanel", PAINT_LIST, true, true},
                      PaintCase{"FieldEventPaintsEachFieldOfAPanel", PAINT_FIELD, true, true},
                      PaintCase{"CursorOnlyMaskWaits", PAINT_CURSOR, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassTest, PanelDisplayPaintsOnceAfterThePass) {
  h->usLevelMax = 9;
  h->fsPaint = PAINT_LIST;
  memdrv::ClearCounters();
  KWPAPD(h, ppcb, FNOVER, LDOBOTH);
  // Five fields are drawn, but with only the list event in the mask they reach the driver in a
  // single flush.
  EXPECT_EQ(memdrv::FlushCount(), 1);
}

TEST_F(PassTest, ByNameAndByNumber) {
  h->usLevelMax = 9;
  // achName is eight characters padded with blanks, without a NUL. The lookup of "second" below
  // succeeds, so case does not matter.
  std::memcpy(fields_[1].fcb.achName, "SECOND  ", 8);
  EXPECT_EQ(KWPAND(h, ppcb, "NOSUCH", FNOVER), KWPERR_NOFIELD);
  // Fields are numbered from 1, so 0 and 6 are the nearest numbers outside this panel of five.
  EXPECT_EQ(KWPAXD(h, ppcb, 0, FNOVER), KWPERR_NOFIELD);
  EXPECT_EQ(KWPAXD(h, ppcb, 6, FNOVER), KWPERR_NOFIELD);
  EXPECT_EQ(KWPAXUF(h, ppcb, 6, DEFAULT), KWPERR_NOFIELD);
  EXPECT_EQ(KWPANUF(h, ppcb, "NOSUCH", DEFAULT), KWPERR_NOFIELD);
  EXPECT_EQ(Shown(), (std::set<int>{}));
  ASSERT_EQ(KWPAND(h, ppcb, "second", FNOVER), 0);
  ASSERT_EQ(KWPAXD(h, ppcb, 1, FNOVER), 0);
  ASSERT_EQ(KWPAXD(h, ppcb, 5, FNOVER), 0);
  EXPECT_EQ(Shown(), (std::set<int>{1, 2, 5}));
}

TEST_F(PassTest, LowerCaseFormsUseTheApplicationsHandle) {
  HKWP hKWP = h;
  hKWP->usLevelMax = 9;
  ASSERT_EQ(papd(ppcb, FNOVER, LDOBOTH), 0);
  EXPECT_EQ(Shown(), (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(KWPafd(hKWP, ppcb->apfcb[0], DEFAULT), 0);
  EXPECT_EQ(pafuf(ppcb->apfcb[0], DEFAULT), KWPERR_NOSLOT);  // level 0 was not saved
}

TEST_F(PassTest, FillToBlanksTakesInputFieldsByDefault) {
  h->usLevelMax = 9;
  for (TestField& f : fields_) {
    f.fcb.chFill = '_';
    SetLine(f, 0, "ab__");
  }
  // With no kind flags only field 5, the input field, is converted: its trailing fill characters
  // turn into blanks, "ab__" to "ab  ".
  ASSERT_EQ(KWPAPFB(h, ppcb, DEFAULT, 0), 0);
  EXPECT_EQ(LineOf(fields_[4], 0).substr(0, 4), "ab  ");
  EXPECT_EQ(LineOf(fields_[0], 0).substr(0, 4), "ab__");
  ASSERT_EQ(KWPAPFB(h, ppcb, DEFAULT, LDONOIN), 0);  // the caller's kinds replace the default
  EXPECT_EQ(LineOf(fields_[0], 0).substr(0, 4), "ab  ");
}

TEST_F(PassTest, StopFlagEndsThePassAtTheFirstFailure) {
  // Completeness check: the third and fifth fields are mandatory and empty.
  for (int i : {2, 4}) {
    // Field 3 was set up without FS_INPUT and gets it here; field 5 already has it.
    fields_[size_t(i)].fcb.fs |= FS_MANDATORY | FS_INPUT;
    SetLine(fields_[size_t(i)], 0, "    ");
  }
  h->usLevelMax = 9;
  // The check returns the number of the first failing field, or 0 when all pass, so filling field
  // 3 moves the result on to 5.
  EXPECT_EQ(KWPAPCM(h, ppcb, DEFAULT, 0), 3);
  EXPECT_EQ(h->iFieldStop, 3);
  SetLine(fields_[2], 0, "ok  ");
  EXPECT_EQ(KWPAPCM(h, ppcb, DEFAULT, 0), 5);
  SetLine(fields_[4], 0, "ok  ");
  EXPECT_EQ(KWPAPCM(h, ppcb, DEFAULT, 0), 0);
  FCB* list[] = {ppcb->apfcb[4], nullptr};
  SetLine(fields_[4], 0, "    ");
  // The result is the place in the list given: panel field 5 is entry 1 here.
  EXPECT_EQ(KWPALCM(h, list, DEFAULT, 0), 1);
}

}  // namespace
