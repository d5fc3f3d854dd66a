// The write services, the current attribute, positions, the dirty ranges,
// the field map and reading rows back.
#include <functional>

#include "screen_fixture.h"

namespace {

using screentest::ScreenTest;

// One row of the write table. The callback makes a single service call at (x, y), and the test
// needs the rest of the row to stay blank, so a call that should change nothing has an empty
// expected text.
struct WriteCase {
  const char* name;
  int x, y;
  std::function<void(HKWP)> write;
  int xFrom;             // where the expected text starts
  const char* expected;  // the cells from xFrom that changed
  int xCurAfter;
};

class WriteServiceTest : public ScreenTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteServiceTest, ChangesCellsAndAdvancesTheCursor) {
  const WriteCase& c = GetParam();
  // With fsPaint zero the writes stay pending, as the dirty range test shows by painting
  // explicitly, so the checks look at the virtual screen alone.
  h->fsPaint = 0;
  KWPAHTYP(h, 5);
  KWPASBAD(h, int16_t(c.x), int16_t(c.y));
  c.write(h);
  const std::string expected = c.expected;
  EXPECT_EQ(VirtualRow(c.y).substr(size_t(c.xFrom), expected.size()), expected);
  for (size_t i = 0; i < expected.size(); ++i) {
    // A cell holds its attribute in the high byte and its character in the low one, hence the
    // shift before comparing with what index 5 stands for.
    EXPECT_EQ(VirtualCell(c.xFrom + int(i), c.y) >> 8, Attr(5)) << "cell " << i;
  }
  // Nothing beyond the expected text changed.
  const std::string row = VirtualRow(c.y);
  EXPECT_EQ(row.substr(0, size_t(c.xFrom)), std::string(size_t(c.xFrom), ' '));
  // For Sout this is 80 - 20 - 5 = 55 blanks. For the string clipped at column 78 it is 80 - 78 -
  // 2 = 0, and substr at position 80 of an 80-character row is still valid and gives an empty
  // string.
  EXPECT_EQ(row.substr(c.xFrom + expected.size()), std::string(80 - c.xFrom - expected.size(), ' '));
  EXPECT_EQ(h->xCur, c.xCurAfter);
  EXPECT_EQ(h->yCur, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Services, WriteServiceTest,
    ::testing::Values(
        WriteCase{"Cout", 5, 2, [](HKWP k) { KWPACOUT(k, 'A'); }, 5, "A", 6},
        WriteCase{"Nout", 10, 3, [](HKWP k) { KWPANOUT(k, "abcdef", 3); }, 10, "abc", 13},
        WriteCase{"Mout", 0, 4, [](HKWP k) { KWPAMOUT(k, 'x', 4); }, 0, "xxxx", 4},
        WriteCase{"Sout", 20, 5, [](HKWP k) { KWPASOUT(k, "Hello"); }, 20, "Hello", 25},
        // A string at column 78 keeps its first two characters; the cursor
        // stays on the last column.
        WriteCase{"SoutClippedAtRowEnd", 78, 6, [](HKWP k) { KWPASOUT(k, "Hello"); }, 78, "He", 79},
        WriteCase{"NoutClippedAtRowEnd", 77, 7, [](HKWP k) { KWPANOUT(k, "wxyz", 4); }, 77, "wxy",
                  79},
        WriteCase{"MoutCountZero", 9, 8, [](HKWP k) { KWPAMOUT(k, 'q', 0); }, 9, "", 9},
        WriteCase{"NoutNegativeCount", 9, 9, [](HKWP k) { KWPANOUT(k, "abc", -3); }, 9, "", 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, CountZeroMarksNothingDirty) {
  h->fsPaint = 0;
  // Checked first, so that a range left over from the set-up can't be mistaken for one made by the
  // empty writes.
  ASSERT_TRUE(AllClean());
  KWPASBAD(h, 3, 3);
  KWPAMOUT(h, 'q', 0);
  KWPANOUT(h, "abc", 0);
  EXPECT_TRUE(AllClean());
}

TEST_F(ScreenTest, DirtyRangesWidenOverEveryWriteUntilPainted) {
  h->fsPaint = 0;
  Put(10, 4, "abc");
  Put(30, 4, "de");
  Put(5, 9, "z");
  EXPECT_EQ(h->pxDirtyFirst[4], 10);
  // Each row keeps one span, not a list: "abc" covers 10 to 12 and "de" 30 to 31, so the span is
  // 10 to 31 and takes in the untouched cells between.
  EXPECT_EQ(h->pxDirtyLast[4], 31);
  EXPECT_EQ(h->pxDirtyFirst[9], 5);
  EXPECT_EQ(h->pxDirtyLast[9], 5);
  // The row span 4 to 9 also encloses rows that were never written. Those keep the "none" marker,
  // so being inside yDirtyFirst..yDirtyLast doesn't make a row dirty.
  EXPECT_EQ(h->pxDirtyFirst[5], DIRTY_NONE_FIRST);
  EXPECT_EQ(h->yDirtyFirst, 4);
  EXPECT_EQ(h->yDirtyLast, 9);
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_TRUE(AllClean());
}

struct AttrCase {
  uint16_t iAttr;
  bool sevenBitTest;  // fbTerm 0x80
  uint16_t expected;
};

class HtypTest : public ScreenTest, public ::testing::WithParamInterface<AttrCase> {};

TEST_P(HtypTest, SetsTheIndexOrZeroOutsideTheMap) {
  const AttrCase& c = GetParam();
  if (c.sevenBitTest) h->fbTerm |= FBTERM_ATTR7BIT;
  // Starting from index 3 shows that a refused index resets the current one to 0 instead of
  // leaving it as it was.
  KWPAHTYP(h, 3);
  KWPAHTYP(h, c.iAttr);
  EXPECT_EQ(h->iAttrCur, c.expected);
}

// Without the flag, 210 is the last index taken and 211 the first refused. With it, 0xFF (255) is
// kept although it is above that limit.
INSTANTIATE_TEST_SUITE_P(Indexes, HtypTest,
                         ::testing::Values(AttrCase{5, false, 5}, AttrCase{210, false, 210},
                                           AttrCase{211, false, 0}, AttrCase{300, false, 0},
                                           AttrCase{0x80 | 5, true, 0x85},
                                           AttrCase{0xFF, true, 0xFF},
                                           // Passes the test without bit 7 but lies past
                                           // the allocated map.
                                           AttrCase{0x105, true, 0}));

struct PositionCase {
  int16_t x, y;
  int16_t xExpected, yExpected;
};

class PositionTest : public ScreenTest, public ::testing::WithParamInterface<PositionCase> {};

// Read as unsigned, -1 becomes 65535 and so clips to the last column or row (79 or 24), not to 0.
TEST_P(PositionTest, SbadAndCursClipAsUnsigned) {
  const PositionCase& c = GetParam();
  EXPECT_EQ(KWPASBAD(h, c.x, c.y), c.yExpected);
  EXPECT_EQ(h->xCur, c.xExpected);
  EXPECT_EQ(h->yCur, c.yExpected);
  // Moves the position away, so that the checks below can't pass on what KWPASBAD left behind.
  KWPASBAD(h, 0, 0);
  KWPACURS(h, c.x, c.y);
  EXPECT_EQ(h->xCur, c.xExpected);
  EXPECT_EQ(h->yCur, c.yExpected);
  EXPECT_EQ(memdrv::Cursor().col, c.xExpected);
  EXPECT_EQ(memdrv::Cursor().row, c.yExpected);
}

INSTANTIATE_TEST_SUITE_P(Positions, PositionTest,
                         ::testing::Values(PositionCase{12, 7, 12, 7}, PositionCase{-1, 3, 79, 3},
                                           PositionCase{4, -1, 4, 24},
                                           PositionCase{200, 90, 79, 24},
                                           PositionCase{79, 24, 79, 24}));

TEST_F(ScreenTest, WritesRecordTheFieldWhileRecordingIsOn) {
  h->fsPaint = 0;
  h->usFmapBase = 1;
  h->iFieldCur = 3;
  Put(10, 2, "abcd");
  h->usFmapBase = 5;  // a base above 1 offsets the recorded number
  h->iFieldCur = 2;
  Put(20, 2, "ef");
  h->usFmapBase = 0;
  h->iFieldCur = 9;
  Put(11, 2, "X");  // recording off: the map keeps field 3
  h->usFmapBase = 1;
  KwsMarkDirty(h, 30, 2, 4);  // marking records nothing
  for (int x = 10; x < 14; ++x) EXPECT_EQ(KWPAGFLN(h, int16_t(x), 2), 3) << x;
  // The recorded number is base - 1 + field: 5 - 1 + 2 = 6 here, while base 1 stores field 3
  // unchanged.
  EXPECT_EQ(KWPAGFLN(h, 20, 2), 6);
  EXPECT_EQ(KWPAGFLN(h, 21, 2), 6);
  EXPECT_EQ(KWPAGFLN(h, 9, 2), 0);
  EXPECT_EQ(KWPAGFLN(h, 30, 2), 0);
  EXPECT_EQ(KWPAGFLN(h, -1, 2), 0);
  // Rows run from 0 to 24, so 25 is the first one outside; like column -1 it reads as field 0.
  EXPECT_EQ(KWPAGFLN(h, 10, 25), 0);
}

TEST_F(ScreenTest, ClearZeroesTheFieldMapAndSwitchesRecordingOn) {
  h->usFmapBase = 1;
  h->iFieldCur = 4;
  Put(0, 0, "abc");
  // Recording is turned off before the clear, so the 1 found afterwards must come from FUNC_CLEAR
  // itself.
  h->usFmapBase = 0;
  ASSERT_EQ(KWPAGFLN(h, 1, 0), 4);
  KWPAFUNC(h, FUNC_CLEAR);
  EXPECT_EQ(KWPAGFLN(h, 1, 0), 0);
  EXPECT_EQ(h->usFmapBase, 1);
  EXPECT_EQ(h->iFieldCur, 0);
  EXPECT_EQ(VirtualRow(0), std::string(80, ' '));
  EXPECT_EQ(h->xCur, 0);
  EXPECT_EQ(h->yCur, 0);
}

TEST_F(ScreenTest, VslnCopiesARowOrGivesHyphensOutside) {
  Put(3, 1, "row one");
  EXPECT_EQ(VirtualRow(1), "   row one" + std::string(70, ' '));
  for (int y : {-1, 25, 1000}) {
    std::string buf(100, 'Z');
    KWPAVSLN(h, buf.data(), int16_t(y));
    EXPECT_EQ(buf.substr(0, 80), std::string(80, '-')) << y;
    EXPECT_EQ(buf[80], '\0') << y;
    // A row takes 81 bytes, 80 characters and the terminating null, so the caller's buffer must
    // hold that many. The surviving 'Z' shows that the next byte is left alone.
    EXPECT_EQ(buf[81], 'Z') << y;
  }
}

}  // namespace
