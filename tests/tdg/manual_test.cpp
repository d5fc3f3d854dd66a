// The reader's own manual, as the build compiled it: it loads, and every
// link and keyword leads to a heading with text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "digest.h"

namespace {

// Collects the ids of headings flagged as having text, then looks up each link's target in that
// set by name, while keywords point to their headings by entry index. The stream stays open until
// ReadText has fetched the title, and is closed after the digest is freed.
TEST(Manual, LoadsAndEveryLinkAndKeywordLeadsToAText) {
  std::FILE* f = std::fopen(TAVRO_MANUAL, "rb");
  ASSERT_NE(f, nullptr) << TAVRO_MANUAL << " (built by the target manual)";
  HDINF* p = LoadDigest(f, TAVRO_MANUAL);
  ASSERT_NE(p, nullptr);

  std::set<std::string> withText;
  for (uint16_t i = 0; i < p->uscEntries; ++i) {
    if (p->phdinfi[i].bKind == HK_HEADING && (p->phdinfi[i].flHead & HF_HASTEXT))
      withText.insert(p->paszHeadId[i]);
  }
  // Without a minimum, an empty table would pass the loop below unchecked.
  EXPECT_GT(p->lcLinks, 10u);
  for (uint32_t k = 0; k < p->lcLinks; ++k)
    EXPECT_TRUE(withText.count(p->plnkinfi[k].szTargetId)) << p->plnkinfi[k].szTargetId;
  EXPECT_GT(p->lcIndexEntries, 10u);
  for (uint32_t k = 0; k < p->lcIndexEntries; ++k) {
    uint16_t h = p->piin[k].iHeading;
    // Stops the test before an out-of-range index reaches phdinfi.
    ASSERT_LT(h, p->uscEntries);
    EXPECT_EQ(p->phdinfi[h].bKind, HK_HEADING);
    EXPECT_TRUE(p->phdinfi[h].flHead & HF_HASTEXT) << "keyword " << k;
  }
  ASSERT_GT(p->uscEntries, 0);
  char title[256];
  EXPECT_EQ(ReadText(f, title, sizeof title, p, 0, 0, 0), RT_OK);
  EXPECT_STREQ(title, "TAVRO User's Guide");
  FreeDigest(p);
  std::fclose(f);
}

}  // namespace
