// The next/previous walks over an entry table held in memory.
#include <gtest/gtest.h>

#include "digest.h"
#include "memdigest.h"

namespace {

// 0 title; 1 A (0, text); 2 paragraph; 3 A1 (1, text); 4 paragraph;
// 5 A2 (1, hidden); 6 B (0); 7 C (0, text, found); 8 paragraph.
MemDigest Table() {
  // The order of these calls fixes the indexes, 0 to 8, that the cases use as start and expected
  // values.
  MemDigest d;
  d.Add(HK_TITLE, 0);
  d.Heading(0, HF_HASTEXT | HF_HASCHILDREN);
  d.Paragraph();
  d.Heading(1, HF_HASTEXT);
  d.Paragraph();
  // It has text as well, so only the hidden flag can keep this entry from being chosen.
  d.Heading(1, HF_HIDDEN | HF_HASTEXT);
  d.Heading(0);
  d.Heading(0, HF_HASTEXT | HF_FOUND);
  d.Paragraph();
  return d;
}

// expected is an entry index, or -1 when the walk finds nothing; the start entry itself is never
// the answer.
struct WalkCase {
  const char* what;
  bool fNext;
  uint16_t start;
  uint8_t kind;
  uint16_t options;
  uint32_t mask;
  int32_t expected;
};

class Walk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walk, FindsTheEntryOrFails) {
  const WalkCase& c = GetParam();
  MemDigest d = Table();
  // The record points into the vectors of d, so d has to stay alive and unchanged while p is in
  // use.
  HDINF* p = d.Get();
  int32_t got = c.fNext ? FindNextHeading(p, c.start, c.kind, c.options, c.mask)
                        : FindPrevHeading(p, c.start, c.kind, c.options, c.mask);
  EXPECT_EQ(got, c.expected) << c.what;
}

// With FH_SAMELEVEL a walk ends at a heading of another level: from 1 it meets 3, which is deeper,
// and gives -1 although 6 would match. From 3 it passes hidden 5 and fails at the shallower 6. For
// the mask HF_HASTEXT | HF_FOUND from 1, entry 3 has only text, 5 is hidden, 6 has neither bit,
// and 7 has both. The table has nine entries, so starts 9 and 40 lie outside it.
INSTANTIATE_TEST_SUITE_P(
    Entries, Walk,
    ::testing::Values(
        WalkCase{"next heading, any level", true, 1, HK_HEADING, 0, 0, 3},
        WalkCase{"same level stops at a subheading", true, 1, HK_HEADING, FH_SAMELEVEL, 0, -1},
        WalkCase{"same level passes a hidden one, then fails on a shallower", true, 3,
                 HK_HEADING, FH_SAMELEVEL, 0, -1},
        WalkCase{"same level next", true, 6, HK_HEADING, FH_SAMELEVEL, 0, 7},
        WalkCase{"hidden entries are never chosen", true, 3, HK_HEADING, 0, 0, 6},
        WalkCase{"every bit of the mask must be set", true, 1, HK_HEADING, 0,
                 HF_HASTEXT | HF_FOUND, 7},
        WalkCase{"mask passes entries without the bits", true, 1, HK_HEADING, 0, HF_FOUND, 7},
        WalkCase{"next paragraph", true, 1, HK_PARAGRAPH, 0, 0, 2},
        WalkCase{"next from the last entry", true, 8, HK_HEADING, 0, 0, -1},
        WalkCase{"next with nothing of the kind left", true, 7, HK_HEADING, 0, 0, -1},
        WalkCase{"hidden start fails with option 0x04", true, 5, HK_HEADING, FH_FAILHIDDEN, 0,
                 -1},
        WalkCase{"hidden start walks without option 0x04", true, 5, HK_HEADING, 0, 0, 6},
        WalkCase{"start past the table", true, 9, HK_HEADING, 0, 0, -1},
        WalkCase{"previous from entry 0", false, 0, HK_TITLE, 0, 0, -1},
        WalkCase{"previous same level", false, 7, HK_HEADING, FH_SAMELEVEL, 0, 6},
        WalkCase{"previous same level stops at a subheading", false, 6, HK_HEADING,
                 FH_SAMELEVEL, 0, -1},
        WalkCase{"previous any level passes the hidden one", false, 6, HK_HEADING, 0, 0, 3},
        WalkCase{"previous with mask", false, 7, HK_HEADING, 0, HF_HASCHILDREN, 1},
        WalkCase{"previous title", false, 4, HK_TITLE, 0, 0, 0},
        WalkCase{"previous from a hidden start with option 0x04", false, 5, HK_HEADING,
                 FH_FAILHIDDEN | FH_SAMELEVEL, 0, -1},
        WalkCase{"previous start past the table", false, 40, HK_HEADING, 0, 0, -1}));

TEST(Walk, EmptyTableAndNoDigestFindNothing) {
  // With no entries even start 0 is past the end, so both directions must answer -1 without
  // reading an entry.
  MemDigest d;
  EXPECT_EQ(FindNextHeading(d.Get(), 0, HK_HEADING, 0, 0), -1);
  EXPECT_EQ(FindPrevHeading(d.Get(), 0, HK_HEADING, 0, 0), -1);
  EXPECT_EQ(FindNextHeading(nullptr, 0, HK_HEADING, 0, 0), -1);
}

}  // namespace
