// The search: the match with its wildcard and case option, the search state,
// and the search over a digest written by the writer (found flags, hit
// count, the heading to go to, the expanded branches).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coreseam.h"
#include "digest.h"
#include "digestfixture.h"
#include "../../fuzz/digest_exercise.h"
#include "memalloc.h"

namespace {

using fixture::AddHeading;
using fixture::AddParagraph;

std::vector<std::string> messages;
void Capture(const char* psz) { messages.push_back(psz); }

class Search : public ::testing::Test {
 protected:
  std::unique_ptr<fixture::TempFile> file;
  void SetUp() override {
    messages.clear();
    CoreSeam seam{};
    seam.ErrorMessage = Capture;
    SetCoreSeam(seam);
    SearchSetState("", "N");
  }
  void TearDown() override {
    CloseDigest();
    SearchSetState("", "N");
    SetCoreSeam(CoreSeam{});
  }
  void Open(const tdg::DigestSpec& spec) {
    file = std::make_unique<fixture::TempFile>(spec);
    ASSERT_EQ(OpenDigest(file->path().c_str()), 0);
  }
  std::vector<uint16_t> Found() const {
    std::vector<uint16_t> found;
    for (uint16_t i = 0; i < phdinf->uscEntries; ++i)
      if (phdinf->phdinfi[i].flHead & HF_FOUND) found.push_back(i);
    return found;
  }
};

struct MatchCase {
  const char* pattern;
  const char* text;
  const char* caseOption;
  int expected;  // position of the match, -1 for none
};

class Match : public Search, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(Match, FindsTheFirstOccurrence) {
  const MatchCase& c = GetParam();
  SearchSetState("", c.caseOption);
  std::string text = c.text;
  char* hit = SearchMatch(text.data(), c.pattern);
  EXPECT_EQ(hit ? int(hit - text.data()) : -1, c.expected)
      << c.pattern << " in " << c.text << " case " << c.caseOption;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, Match,
    ::testing::Values(MatchCase{"w?rd", "word", "N", 0}, MatchCase{"w?rd", "ward", "N", 0},
                      MatchCase{"w?rd", "wrd", "N", -1}, MatchCase{"w?rd", "a sword", "N", 3},
                      MatchCase{"?bc", "abc", "Y", 0},
                      MatchCase{"a?c", "xabc", "Y", 1},      // ends at the text's end
                      MatchCase{"ab?d", "xxab", "Y", -1},    // longer than the rest
                      MatchCase{"ab??", "zab", "Y", -1},
                      MatchCase{"abcd", "xab", "Y", -1},
                      MatchCase{"digest", "the DIGEST", "N", 4},
                      MatchCase{"digest", "Digest", "N", 0},
                      MatchCase{"DiGeSt", "d?gest digest", "N", 7},
                      MatchCase{"Digest", "digest", "Y", -1},
                      MatchCase{"Digest", "a Digest", "Y", 2},
                      MatchCase{"\x82t\x82", "\x90T\x90", "N", -1},  // accents as they are
                      MatchCase{"\x82t\x82", "\x82T\x82", "N", 0},
                      MatchCase{"", "anything", "N", -1},
                      MatchCase{"a", "", "N", -1},
                      // '?' patterns: the plain run found first may lie too
                      // early for a start, or fail beside its wildcards.
                      MatchCase{"?a", "aa", "Y", 0},
                      MatchCase{"?a", "a", "Y", -1},
                      MatchCase{"x?z", "xyxxz", "Y", 2},
                      MatchCase{"ab?d", "abxabcd", "Y", 3},
                      MatchCase{"ab?", "xabab", "Y", 1},
                      MatchCase{"ab?", "xab", "Y", -1},
                      MatchCase{"??", "a", "Y", -1},
                      MatchCase{"??", "ab", "Y", 0},
                      MatchCase{"?", "", "Y", -1},
                      MatchCase{"n??dle", "A NEEDLE", "N", 2},
                      MatchCase{"a?c", "xab", "Y", -1},
                      MatchCase{"needle", "a long haystack without it", "N", -1},
                      MatchCase{"\x82", "\x90\x82", "N", 1},
                      MatchCase{"e\x82?", "E\x82x", "N", 0}));

TEST_F(Search, CaseOffUpperCasesTheTextInPlace) {
  std::string text = "Mixed case, \x82t\x82";
  SearchSetState("", "N");
  SearchMatch(text.data(), "zzz");
  EXPECT_EQ(text, "MIXED CASE, \x82T\x82");
  SearchSetState("", "Y");
  text = "Mixed";
  SearchMatch(text.data(), "zzz");
  EXPECT_EQ(text, "Mixed");
}

TEST_F(Search, StateIsCutAndCleared) {
  const std::string longer(150, 's');
  SearchSetState(longer.c_str(), "Yes");
  EXPECT_EQ(std::string(SearchString()), longer.substr(0, 99));
  EXPECT_TRUE(SearchIsCaseSensitive());
  SearchSetState("x", "n");
  EXPECT_FALSE(SearchIsCaseSensitive());
  SearchClear(nullptr);
  EXPECT_STREQ(SearchString(), "");
}

// 0 paragraph before any heading; 1 A; 2, 3 paragraphs with hits; 4 B
// (collapsed); 5 paragraph; 6 C under B; 7 paragraph with a hit.
tdg::DigestSpec NeedleSpec() {
  tdg::DigestSpec spec;
  AddParagraph(spec, "a needle before every heading");
  AddHeading(spec, 0, "A");
  AddParagraph(spec, "one needle");
  AddParagraph(spec, "needle again");
  AddHeading(spec, 0, "B", HF_COLLAPSED | HF_HASCHILDREN | HF_FOUND);
  AddParagraph(spec, "nothing here");
  AddHeading(spec, 1, "C");
  AddParagraph(spec, "the NEEDLE at last");
  return spec;
}

TEST_F(Search, FlagsRevealsAndCounts) {
  Open(NeedleSpec());
  SearchSetState("needle", "N");
  int32_t lGoto = -5;
  const uint32_t before = MemTotal();
  EXPECT_EQ(SearchDigest(fIn, phdinf, &lGoto), 4);
  EXPECT_EQ(MemTotal(), before);  // the buffer went back
  EXPECT_EQ(Found(), (std::vector<uint16_t>{1, 6}));
  EXPECT_EQ(lGoto, 1);
  EXPECT_FALSE(phdinf->phdinfi[4].flHead & HF_COLLAPSED);  // C's branch is open
  EXPECT_TRUE(messages.empty());
}

TEST_F(Search, CaseSensitiveSearchFindsOnlyTheExactCase) {
  Open(NeedleSpec());
  SearchSetState("NEEDLE", "Y");
  int32_t lGoto = -5;
  EXPECT_EQ(SearchDigest(fIn, phdinf, &lGoto), 1);
  EXPECT_EQ(Found(), (std::vector<uint16_t>{6}));
  EXPECT_EQ(lGoto, 6);
}

TEST_F(Search, HitBeforeEveryHeadingCountsButFlagsNothing) {
  tdg::DigestSpec spec;
  AddParagraph(spec, "needle");
  AddHeading(spec, 0, "A");
  AddParagraph(spec, "hay");
  Open(spec);
  SearchSetState("needle", "N");
  int32_t lGoto = -5;
  EXPECT_EQ(SearchDigest(fIn, phdinf, &lGoto), 1);
  EXPECT_TRUE(Found().empty());
  EXPECT_EQ(lGoto, -5);
}

TEST_F(Search, NothingFoundClearsTheOldFlags) {
  Open(NeedleSpec());
  SearchSetState("absent", "N");
  int32_t lGoto = -5;
  EXPECT_EQ(SearchDigest(fIn, phdinf, &lGoto), 0);
  EXPECT_TRUE(Found().empty());
  EXPECT_EQ(lGoto, -5);
  EXPECT_TRUE(phdinf->phdinfi[4].flHead & HF_COLLAPSED);
}

TEST_F(Search, EmptyStringKeepsTheLastSearch) {
  Open(NeedleSpec());
  SearchSetState("", "N");
  int32_t lGoto = -5;
  EXPECT_EQ(SearchDigest(fIn, phdinf, &lGoto), 0);
  EXPECT_EQ(Found(), (std::vector<uint16_t>{4}));
}

TEST_F(Search, EmptyStringAfterASearchKeepsItsHighlights) {
  Open(NeedleSpec());
  SearchSetState("again", "N");
  int32_t lGoto = -5;
  ASSERT_EQ(SearchDigest(fIn, phdinf, &lGoto), 1);
  ASSERT_EQ(Found(), (std::vector<uint16_t>{1}));
  SearchSetState("", "N");
  lGoto = -5;
  EXPECT_EQ(SearchDigest(fIn, phdinf, &lGoto), 0);
  EXPECT_EQ(Found(), (std::vector<uint16_t>{1}));
  EXPECT_EQ(lGoto, -5);
}

TEST_F(Search, ClearRemovesEveryFoundFlag) {
  Open(NeedleSpec());
  SearchSetState("needle", "N");
  int32_t lGoto = -1;
  SearchDigest(fIn, phdinf, &lGoto);
  ASSERT_FALSE(Found().empty());
  SearchClear(phdinf);
  EXPECT_TRUE(Found().empty());
  EXPECT_STREQ(SearchString(), "");
}

TEST_F(Search, OnlyTheFirst10000BytesOfAParagraphAreSearched) {
  tdg::DigestSpec spec;
  AddHeading(spec, 0, "Early");
  AddParagraph(spec, std::string(9990, 'x') + "early" + std::string(20, 'x'));
  AddHeading(spec, 0, "Late");
  AddParagraph(spec, std::string(10005, 'x') + "late");
  Open(spec);
  messages.clear();
  SearchSetState("early", "N");
  int32_t lGoto = -1;
  EXPECT_EQ(SearchDigest(fIn, phdinf, &lGoto), 1);
  // A text longer than the buffer is a damaged one, reported once.
  EXPECT_EQ(messages.size(), 1u);
  SearchSetState("late", "N");
  EXPECT_EQ(SearchDigest(fIn, phdinf, &lGoto), 0);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Search, DamagedParagraphsAreReportedOncePerDigest) {
  tdg::DigestSpec spec = NeedleSpec();
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  for (size_t e : {size_t(2), size_t(7)})
    fixture::Poke16(wd.bytes, fixture::EntryTextAt(wd, e) + 2, 9000);
  fixture::TempFile f(wd);
  ASSERT_EQ(OpenDigest(f.path().c_str()), 0);
  SearchSetState("needle", "N");
  int32_t lGoto = -1;
  EXPECT_EQ(SearchDigest(fIn, phdinf, &lGoto), 2);  // entries 0 and 3
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("entry 2"), std::string::npos) << messages[0];
  // A damaged paragraph reads as empty and holds no hit; the sound ones are
  // still searched.
  EXPECT_EQ(Found(), (std::vector<uint16_t>{1}));
  // Searching again tells of no other damaged text of the same digest.
  SearchDigest(fIn, phdinf, &lGoto);
  SearchDigest(fIn, phdinf, &lGoto);
  EXPECT_EQ(messages.size(), 1u);
  // A digest opened afresh is told about again.
  ASSERT_EQ(OpenDigest(f.path().c_str()), 0);
  SearchDigest(fIn, phdinf, &lGoto);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[1].find("entry 2"), std::string::npos) << messages[1];
}

// A digest larger than what the search reads of the file at once, whose
// paragraphs are shared out among threads: the results are those of reading
// one paragraph after the other, also where entries point at records out of
// the file's order or at a record the file cuts short. (A record that
// begins past the end of the file is refused when the digest is loaded.)
TEST_F(Search, FastSearchAgreesWithTheOneByOneSearch) {
  tdg::DigestSpec spec;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  const char* apszWords[] = {"hay", "straw", "needle", "Needle", "chaff", "e\x82t\x82", "bale",
                             "barn", "field", "th\x01is"};
  for (int h = 0; h < 130; ++h) {
    AddHeading(spec, uint8_t(h % 3), "Heading " + std::to_string(h),
               h % 3 == 0 ? HF_HASCHILDREN | HF_COLLAPSED : 0);
    for (int k = 0; k < 6; ++k) {
      std::string text;
      const size_t cch = next() % 5 == 0 ? 9990 + next() % 20 : 200 + next() % 3000;
      while (text.size() < cch) text.append(apszWords[next() % 7 + (h % 5 == 0 ? 3 : 0)]).append(" ");
      AddParagraph(spec, text.substr(0, cch));
    }
  }
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  ASSERT_GT(wd.bytes.size() - wd.textBase, size_t(1) << 20) << "several of the windows the search reads at once";
  auto pokeText = [&wd](size_t entry, uint32_t loff) {
    fixture::Poke32(wd.bytes, wd.entryTableAt + 12 * uint32_t(entry) + 6, loff);
  };
  // Entries 1 and 700 change records; entry 8 reads the last bytes of the
  // file as a record that runs past its end.
  pokeText(1, wd.entryTextOffset[700]);
  pokeText(700, wd.entryTextOffset[1]);
  pokeText(8, uint32_t(wd.bytes.size() - wd.textBase - 6));
  fixture::TempFile f(wd);
  ASSERT_EQ(OpenDigest(f.path().c_str()), 0);
  struct Kind {
    const char* pszPattern;
    const char* pszCase;
  };
  for (const Kind& k : {Kind{"needle", "N"}, Kind{"n??dle", "Y"}, Kind{":is", "Y"}, Kind{"?", "N"},
                        Kind{"absent", "N"}, Kind{"E\x82?", "N"}})
    EXPECT_EQ(digest_exercise::CompareSearches(fIn, phdinf, k.pszPattern, k.pszCase, {1u, 3u, 8u}), "");
}

}  // namespace
