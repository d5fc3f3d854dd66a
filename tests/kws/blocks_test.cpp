// Working copies of field control blocks (import and export), look-up of
// fields by name, and the splitter of delimited strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kwscreen.h"

namespace {

// The name field is eight bytes filled up with blanks, with no terminating null: "SCH" is followed
// by five blanks, and a longer name is cut at eight. What is not set here stays zero.
FCB MakeBlock(const char* name, uint16_t fs = FS_SHOW) {
  FCB fcb{};
  fcb.fs = fs;
  std::memset(fcb.achName, ' ', 8);
  std::memcpy(fcb.achName, name, std::min<size_t>(8, std::strlen(name)));
  return fcb;
}

// The handle's origin is added to the block's position: 10 + 3 = 13 across, 5 + 2 = 7 down. The
// block's initialiser goes by position, so reordering the members of FCB upsets the expected
// values.
TEST(Import, CopiesTheBlockAddsTheOriginAndClearsTheWorkState) {
  KWPS h{};
  h.xOrigin = 3;
  h.yOrigin = 2;
  char buffer[8] = "abc";
  FEXT ext{};
  FCB fcb{10, 5, 20, 2, '_', 4, 0x4050, 0, 7, 9, 8, 1, buffer, 2, 1, &ext, 1, 0, 3, 1, {}};
  FI fi;
  // A pattern instead of zeros, so that a member the import does not write shows as 0xA5 bytes.
  // The checks for a cleared work state depend on it.
  std::memset(&fi, 0xA5, sizeof fi);
  EXPECT_EQ(KWPANIMP(&h, &fi, &fcb), 0);
  EXPECT_EQ(fi.x, 13);
  EXPECT_EQ(fi.y, 7);
  EXPECT_EQ(fi.cx, 20);
  EXPECT_EQ(fi.cy, 2);
  EXPECT_EQ(fi.chFill, '_');
  EXPECT_EQ(fi.usLevel, 4);
  EXPECT_EQ(fi.fs, 0x4050);
  EXPECT_EQ(fi.iAttr, 7);
  EXPECT_EQ(fi.iAttrAlt, 9);
  EXPECT_EQ(fi.cbLine, 8);
  EXPECT_EQ(fi.cLines, 1);
  EXPECT_EQ(fi.usType, 2);
  EXPECT_EQ(fi.usSubType, 1);
  EXPECT_EQ(fi.xCur, 1);
  EXPECT_EQ(fi.yCur, 0);
  EXPECT_EQ(fi.xOrg, 3);
  EXPECT_EQ(fi.yOrg, 1);
  EXPECT_EQ(fi.pchText, buffer);
  EXPECT_EQ(fi.pext, &ext);
  EXPECT_EQ(fi.xFirst | fi.xEnd | fi.chIn | fi.chOut | fi.keyNext | fi.keyLast, 0);
  EXPECT_EQ(fi.usOption | fi.iAttrLine | fi.yLine | fi.iField, 0);
  EXPECT_EQ(fi.papfcbList, nullptr);
  // The changed status belongs to the caller's copy.
  EXPECT_EQ(fi.usChanged, 0xA5A5);
}

// A short block as an application defines it, followed by bytes that are
// not the block's: neither import nor export may touch them.
struct ShortBlockInMemory {
  FCBSHORT fcb;
  // Room for what a short block does without: four one-byte cursor and origin fields and the eight
  // bytes of the name, 4 + 8 = 12.
  uint8_t abAfter[12];
};

// The bytes behind the block hold 7, so an import that took its cursor from there would give 7
// instead of 0. The width comes from sl.
TEST(Import, ShortBlockHasNoCursorBytes) {
  KWPS h{};
  ShortBlockInMemory mem{};
  mem.fcb.fs = FS_SHORT | FS_SHOW;
  mem.fcb.sl = 5;
  std::memset(mem.abAfter, 7, sizeof mem.abAfter);
  FI fi{};
  // Short and full blocks go through the same pointer type. FS_SHORT in fs tells them apart, so it
  // has to be set before the call.
  KWPANIMP(&h, &fi, reinterpret_cast<FCB*>(&mem.fcb));
  EXPECT_EQ(fi.cx, 5);
  EXPECT_EQ(fi.xCur | fi.yCur | fi.xOrg | fi.yOrg, 0);
}

// The fi also holds an x of 50 and an iAttr of 9, unlike the block's 4 and 6: an export that wrote
// back more than the state would show there.
TEST(Export, WritesOnlyTheStateFields) {
  FCB fcb = MakeBlock("FIELD");
  fcb.x = 4;
  fcb.bAttr = 6;
  FI fi{};
  fi.x = 50;
  fi.iAttr = 9;
  fi.usLevel = 0x83;
  fi.iAttrAlt = 12;
  fi.usChanged = 0x0101;
  fi.xCur = 0x1FF;  // truncated to 8 bits
  fi.yCur = 2;
  fi.xOrg = 3;
  fi.yOrg = 4;
  KWPANEXP(&fcb, &fi);
  EXPECT_EQ(fcb.bLevel, 0x83);
  EXPECT_EQ(fcb.bAttrAlt, 12);
  EXPECT_EQ(fcb.usChanged, 0x0101);
  EXPECT_EQ(fcb.xCur, 0xFF);
  EXPECT_EQ(fcb.yCur, 2);
  EXPECT_EQ(fcb.xOrg, 3);
  EXPECT_EQ(fcb.yOrg, 4);
  EXPECT_EQ(fcb.x, 4);
  EXPECT_EQ(fcb.bAttr, 6);
}

// The four positions are 9 and the bytes behind the block 7, so a position written past the short
// block's end is seen.
TEST(Export, ShortBlockLeavesTheBytesAfterItsEndAlone) {
  ShortBlockInMemory mem{};
  mem.fcb.fs = FS_SHORT;
  std::memset(mem.abAfter, 7, sizeof mem.abAfter);
  FI fi{};
  fi.usLevel = 2;
  fi.xCur = fi.yCur = fi.xOrg = fi.yOrg = 9;
  KWPANEXP(reinterpret_cast<FCB*>(&mem.fcb), &fi);
  EXPECT_EQ(mem.fcb.bLevel, 2);
  for (uint8_t b : mem.abAfter) EXPECT_EQ(b, 7);
}

TEST(Export, ImportThenExportKeepsTheBlock) {
  KWPS h{};
  char buffer[4] = "ab";
  FCB fcb{1, 2, 3, 1, ' ', 5, FS_SHOW, 1, 4, 0, 4, 1, buffer, 0, 0, nullptr, 1, 0, 0, 0, {}};
  const FCB before = fcb;
  FI fi;
  // The import leaves usChanged alone and the export writes it back, so the caller carries it over
  // first. Without this line an uninitialised value would land in the block.
  fi.usChanged = fcb.usChanged;
  KWPANIMP(&h, &fi, &fcb);
  KWPANEXP(&fcb, &fi);
  EXPECT_EQ(std::memcmp(&before, &fcb, sizeof fcb), 0);
}

struct NameCase {
  const char* query;
  int expected;
};

class FieldNameTest : public ::testing::TestWithParam<NameCase> {};

// A query matches in either case, ends at its first blank and counts for eight characters: "SCH
// STRNG" is looked up as "SCH" and gives 2, "SCHSTRNGX" as "SCHSTRNG" and gives 1. The count of 0
// sets no limit; the null entry ends the list.
TEST_P(FieldNameTest, FindsTheNormalisedName) {
  FCB a = MakeBlock("BORDER");
  FCB b = MakeBlock("SCHSTRNG");
  FCB c = MakeBlock("SCH");
  FCB hidden = MakeBlock("HIDDEN", FS_SHORT);
  FCB* list[] = {&a, &b, &c, &hidden, nullptr};
  EXPECT_EQ(KWPFNAME(list, 0, GetParam().query), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, FieldNameTest,
                         ::testing::Values(NameCase{"BORDER  ", 0}, NameCase{"BORDER", 0},
                                           NameCase{"schstrng", 1}, NameCase{"SchStrng", 1},
                                           NameCase{"SCH STRNG", 2}, NameCase{"sch", 2},
                                           NameCase{"SCHSTRNGX", 1}, NameCase{"HIDDEN", -1},
                                           NameCase{"NOSUCH", -1}, NameCase{"", -1}));

TEST(FieldName, CountLimitsTheSearch) {
  FCB a = MakeBlock("ONE");
  FCB b = MakeBlock("TWO");
  FCB* list[] = {&a, &b, nullptr};
  EXPECT_EQ(KWPFNAME(list, 1, "TWO"), -1);
  EXPECT_EQ(KWPFNAME(list, 2, "TWO"), 1);
  EXPECT_EQ(KWPFNAME(list, 9, "TWO"), 1);  // the null entry still ends it
}

TEST(FieldName, ShortBlockIsNeverFoundWhateverItsBytes) {
  // The bytes where a name would be hold "SHORT   " but the block is short.
  FCB s = MakeBlock("SHORT", FS_SHORT);
  FCB* list[] = {&s, nullptr};
  EXPECT_EQ(KWPFNAME(list, 0, "SHORT"), -1);
}

struct SplitCase {
  const char* source;
  std::vector<std::string> items;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// The source's first character names the delimiter, and each later one ends an item. In "......."
// the first dot names it and the other six end six empty items; "x" names one and has no item.
TEST_P(SplitTest, GivesTheItemsEndedByTheDelimiter) {
  const SplitCase& c = GetParam();
  char buffer[64];
  AXAST xast{};
  xast.pszSource = c.source;
  xast.pchDest = buffer;
  xast.cbDest = sizeof buffer;
  ASSERT_EQ(KWPAXAST(&xast), int16_t(c.items.size()));
  ASSERT_EQ(xast.cItems, c.items.size());
  for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(xast.apszItem[i], c.items[i]) << i;
  for (size_t i = c.items.size(); i < AXAST_MAXITEMS; ++i) EXPECT_EQ(xast.apszItem[i], nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, SplitTest,
    ::testing::Values(SplitCase{".......", {"", "", "", "", "", ""}},
                      SplitCase{"///X/+[ Print ]/", {"", "", "X", "+[ Print ]"}},
                      SplitCase{"////+[ TAVRO ]/", {"", "", "", "+[ TAVRO ]"}},
                      SplitCase{"\\Y\\N\\", {"Y", "N"}},
                      SplitCase{"/a/b", {"a"}},  // text after the last delimiter is no item
                      SplitCase{"/", {}}, SplitCase{"", {}}, SplitCase{"x", {}}));

// Forty items are offered and those from "32" on are dropped. Slot 31 must read "31", not
// "31/32/", so the last item taken is cut at its delimiter too.
TEST(Split, AtMost32ItemsEachEndedAtItsDelimiter) {
  std::string source = "/";
  for (int i = 0; i < 40; ++i) source += std::to_string(i) + "/";
  AXAST xast{};
  xast.pszSource = source.c_str();
  ASSERT_EQ(KWPAXAST(&xast), 32);
  EXPECT_STREQ(xast.apszItem[0], "0");
  EXPECT_STREQ(xast.apszItem[31], "31");
  KWPFREE(xast.pchDest);
}

// The source has 1 + 100 + 1 + 1 + 1 = 104 characters; cbDest reports 105, with the terminating
// null. The caller releases the copy with KWPFREE.
TEST(Split, AllocatesTheCopyWhenNoDestinationIsGiven) {
  const std::string source = "/" + std::string(100, 'a') + "/b/";
  AXAST xast{};
  xast.pszSource = source.c_str();
  ASSERT_EQ(KWPAXAST(&xast), 2);
  ASSERT_NE(xast.pchDest, nullptr);
  EXPECT_EQ(xast.cbDest, source.size() + 1);
  EXPECT_EQ(std::string(xast.apszItem[0]), std::string(100, 'a'));
  EXPECT_STREQ(xast.apszItem[1], "b");
  EXPECT_STREQ(source.c_str(), ("/" + std::string(100, 'a') + "/b/").c_str());  // source kept
  KWPFREE(xast.pchDest);
}

TEST(Split, ASmallDestinationCutsTheCopy) {
  char buffer[6];
  AXAST xast{};
  xast.pszSource = "/ab/cd/ef/";
  xast.pchDest = buffer;
  xast.cbDest = sizeof buffer;
  // The copy is "/ab/c": its second item has lost its delimiter.
  ASSERT_EQ(KWPAXAST(&xast), 1);
  EXPECT_STREQ(xast.apszItem[0], "ab");
}

}  // namespace

namespace {

// The items are cut inside the caller's own text, so the buffer must be writable. Nothing is
// allocated here, and nothing is freed.
TEST(Split, InPlaceWhenTheSourceIsTheDestination) {
  char buffer[] = "/FILESM/HELPM/";
  AXAST xast{};
  xast.pszSource = buffer;
  xast.pchDest = buffer;
  xast.cbDest = sizeof buffer;
  ASSERT_EQ(KWPAXAST(&xast), 2);
  EXPECT_STREQ(xast.apszItem[0], "FILESM");
  EXPECT_STREQ(xast.apszItem[1], "HELPM");
}

}  // namespace
