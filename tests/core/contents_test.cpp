// The Table of Contents built from digests written by the writer: lines,
// triangles, the heading with the title, collapse and hidden headings, the
// line limit, found-heading groups, the contents line of an entry, and the
// expansion of the headings above an entry.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "coreseam.h"
#include "digest.h"
#include "digestfixture.h"
#include "lnspig.h"
#include "memalloc.h"
#include "memdigest.h"

namespace {

using fixture::AddHeading;
using fixture::AddParagraph;
using fixture::AddTitle;

std::vector<std::string> messages;
std::string shownTitle;

// The seam callbacks cannot reach the fixture, so they leave what they receive in these two
// variables. SetUp empties both, or a test would see the messages and title of the one before it.
void Capture(const char* psz) { messages.push_back(psz); }
void ShowTitle(const char* psz) { shownTitle = psz; }

class Contents : public ::testing::Test {
 protected:
  // A null slot means that nothing is held there. FreeAll depends on this in both arrays, because
  // it walks every slot and not just the counted ones.
  std::vector<char*> lines = std::vector<char*>(MAXLINES, nullptr);
  std::vector<uint8_t*> groups = std::vector<uint8_t*>(MAXLINES, nullptr);
  char szHeading[CB_CONTENTS_HEADING] = "";
  std::unique_ptr<fixture::TempFile> file;

  // cHeadLines belongs to the program and outlives a test. It must be 0 before the first build,
  // because the arrays of a new fixture hold no lines that an older count could refer to.
  void SetUp() override {
    messages.clear();
    shownTitle.clear();
    CoreSeam seam{};
    seam.ErrorMessage = Capture;
    seam.ShowContentsTitle = ShowTitle;
    SetCoreSeam(seam);
    cHeadLines = 0;
  }
  // The lines and groups come from the program's allocator, so destroying the vectors would not
  // release them. The empty seam at the end keeps later tests from calling Capture and ShowTitle.
  void TearDown() override {
    FreeAll();
    CloseDigest();
    SetCoreSeam(CoreSeam{});
  }
  void FreeAll() {
    // Runs over the whole capacity instead of cHeadLines, so that a line or group a build left
    // beyond its count is released too. The slots are set to null, which makes a second call
    // harmless.
    for (int j = 0; j < MAXLINES; ++j) {
      if (lines[j]) MemFree(lines[j]);
      if (groups[j]) MemFree(groups[j]);
      lines[j] = nullptr;
      groups[j] = nullptr;
    }
    cHeadLines = 0;
  }
  // The temporary file is kept in a member so that it lasts as long as the digest is open. A
  // failed assertion returns from this helper only; the calling test goes on.
  void Open(const tdg::DigestSpec& spec) {
    file = std::make_unique<fixture::TempFile>(spec);
    ASSERT_EQ(OpenDigest(file->path().c_str()), 0) << (messages.empty() ? "" : messages[0]);
  }
  // The count goes in and out through cHeadLines: a rebuild finds the previous number of lines
  // there and leaves the new one for Lines and Map.
  void Build() {
    EXPECT_EQ(BuildContents(phdinf, fIn, lines.data(), groups.data(), MAXLINES, &cHeadLines,
                            CB_CONTENTS_HEADING, szHeading),
              0);
  }
  // Each counted slot must hold a line, since a std::string cannot be made from a null pointer.
  std::vector<std::string> Lines() const {
    return std::vector<std::string>(lines.begin(), lines.begin() + cHeadLines);
  }
  // Gives the digest entry behind each contents line. It needs an open digest, because the map
  // hangs on phdinf.
  std::vector<uint16_t> Map() const {
    return std::vector<uint16_t>(phdinf->pHeadMap, phdinf->pHeadMap + cHeadLines);
  }
};

// The title takes entry 0, so A is entry 1, A1 is 2, B is 3 and B1 is 4. The maps expected below
// use these numbers.
tdg::DigestSpec GuideSpec() {
  tdg::DigestSpec spec;
  AddTitle(spec, "Guide");
  AddHeading(spec, 0, "A", HF_COLLAPSED | HF_HASCHILDREN);
  AddHeading(spec, 1, "A1");
  AddHeading(spec, 0, "B", HF_HASCHILDREN);
  AddHeading(spec, 1, "B1");
  return spec;
}

TEST_F(Contents, GuideExample) {
  Open(GuideSpec());
  Build();
  EXPECT_STREQ(szHeading, "CONTENTS - Guide");
  EXPECT_EQ(shownTitle, "CONTENTS - Guide");
  EXPECT_STREQ(szDigestTitle, "Guide");
  // Each level indents by two blanks, then come a mark and a blank, or two blanks for a heading
  // without subheadings. 1F marks a collapsed heading and 1E an expanded one. B1 at level 1 gets 2
  // + 2 blanks, and with its two letters that makes the widest line, 6 characters. A1 is missing
  // because A is collapsed.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\x1F A", "\x1E B", "    B1"}));
  EXPECT_EQ(Map(), (std::vector<uint16_t>{1, 3, 4}));
  // Three lines fill map slots 0 to 2, so slot 3 is the first one behind the list and must be 0.
  EXPECT_EQ(phdinf->pHeadMap[3], 0);
  EXPECT_EQ(phdinf->uscbWidestHeadLine, 6);
  for (int j = 0; j < cHeadLines; ++j) EXPECT_EQ(groups[j], nullptr);
  EXPECT_TRUE(messages.empty());
}

// A build of fewer lines leaves the map 0 from its last line on, whatever
// count the caller held before it (the reader's own, or none).
TEST_F(Contents, ARebuildOfFewerLinesLeavesTheRestOfTheMapZero) {
  Open(GuideSpec());
  // Expanding A by its flag gives four lines, so the first build fills four map slots.
  phdinf->phdinfi[1].flHead &= ~HF_COLLAPSED;
  Build();
  EXPECT_EQ(Map(), (std::vector<uint16_t>{1, 2, 3, 4}));
  // With A and B both collapsed only two lines remain. Slots 2 and 3 held entries 3 and 4 after
  // the first build, and these are the values that must not survive.
  for (uint16_t i : {1, 3}) phdinf->phdinfi[i].flHead |= HF_COLLAPSED;
  FreeAll();  // the count starts from 0 again
  Build();
  EXPECT_EQ(Map(), (std::vector<uint16_t>{1, 3}));
  // The map is checked up to the number of digest entries, here five, and not just up to the
  // previous count of lines.
  for (int j = cHeadLines; j < phdinf->uscEntries; ++j) EXPECT_EQ(phdinf->pHeadMap[j], 0) << j;
}

struct TitleCase {
  const char* what;
  std::vector<std::string> titles;  // the title entries, in order
  std::string heading;
  std::string digestTitle;
};

class Titles : public Contents, public ::testing::WithParamInterface<TitleCase> {};

// The heading and the digest title are compared separately because they are cut separately: the
// heading loses room to its prefix, the title does not.
TEST_P(Titles, MakeTheHeading) {
  const TitleCase& c = GetParam();
  tdg::DigestSpec spec;
  for (const std::string& t : c.titles) AddTitle(spec, t);
  AddHeading(spec, 0, "Only");
  Open(spec);
  Build();
  EXPECT_EQ(std::string(szHeading), c.heading) << c.what;
  EXPECT_EQ(std::string(DigestTitleGet()), c.digestTitle) << c.what;
  EXPECT_EQ(shownTitle, c.heading) << c.what;
}

// Works on the stored title alone, without a digest. Each call replaces the previous title, and
// the last one leaves it empty.
TEST(DigestTitle, KeepsAtMost80CharactersOfTheLastTitleSet) {
  DigestTitleSet(std::string(100, 'x').c_str());
  EXPECT_EQ(std::string(DigestTitleGet()), std::string(80, 'x'));
  DigestTitleSet("Short");
  EXPECT_STREQ(DigestTitleGet(), "Short");
  DigestTitleSet("");
  EXPECT_STREQ(DigestTitleGet(), "");
}

// The prefix "CONTENTS - " has 11 bytes, so a title of 69 bytes fills a heading of 80 exactly.
const std::string k69(69, 't');
// The differing last letter shows which byte is lost: the heading ends before the u, while the
// digest title still has it.
const std::string k70 = std::string(69, 't') + "u";
const std::string k200 = std::string(90, 'v') + std::string(110, 'w');

// In the last case "CONTENTS - One - " takes 17 bytes, which leaves 63 for the start of the second
// title. The digest title does not join the two entries; it holds the last one, cut to 80.
INSTANTIATE_TEST_SUITE_P(
    Entries, Titles,
    ::testing::Values(
        TitleCase{"no title entry", {}, "CONTENTS", ""},
        TitleCase{"an empty title", {""}, "CONTENTS", ""},
        TitleCase{"69 bytes fit exactly", {k69}, "CONTENTS - " + k69, k69},
        TitleCase{"70 bytes: the heading is cut to 80", {k70}, "CONTENTS - " + k69, k70},
        TitleCase{"a long title is cut in both", {k200}, "CONTENTS - " + k200.substr(0, 69),
                  k200.substr(0, 80)},
        TitleCase{"a second title is appended, bounded", {"One", k200},
                  ("CONTENTS - One - " + k200).substr(0, 80), k200.substr(0, 80)}));

TEST_F(Contents, SmallHeadingBufferIsNeverOverrun) {
  tdg::DigestSpec spec;
  AddTitle(spec, "A title longer than the buffer");
  Open(spec);
  char sz[16];
  std::memset(sz, 'x', sizeof sz);
  // The size passed is 13 although the array has 16 bytes. "CONTENTS - A" needs 12 and its
  // terminator the thirteenth, so sz[13] must still hold the fill character.
  BuildContents(phdinf, fIn, lines.data(), groups.data(), MAXLINES, &cHeadLines, 13, sz);
  EXPECT_STREQ(sz, "CONTENTS - A");
  EXPECT_EQ(sz[13], 'x');
}

TEST_F(Contents, AtMostMaxLinesLessOneLines) {
  tdg::DigestSpec spec;
  AddTitle(spec, "Many");
  for (int k = 0; k < 1200; ++k) AddHeading(spec, 0, "Heading " + std::to_string(k));
  Open(spec);
  Build();
  // The last slot of the arrays stays unused, so 1200 headings give 999 lines. Heading k stands on
  // line k but is entry k + 1 after the title, hence map slot 998 holds 999 and slot 999 is 0.
  ASSERT_EQ(cHeadLines, 999);
  EXPECT_EQ(lines[998], std::string("  Heading 998"));
  EXPECT_EQ(lines[999], nullptr);
  EXPECT_EQ(phdinf->pHeadMap[998], 999);
  EXPECT_EQ(phdinf->pHeadMap[999], 0);
}

struct VisibilityCase {
  const char* what;
  std::vector<tdg::WEntry> headings;  // kind, level, flags, text
  std::vector<std::string> lines;
};

class Visibility : public Contents, public ::testing::WithParamInterface<VisibilityCase> {};

// These digests have no title entry, so the first heading is entry 0.
TEST_P(Visibility, ShowsTheVisibleHeadings) {
  const VisibilityCase& c = GetParam();
  tdg::DigestSpec spec;
  for (const tdg::WEntry& e : c.headings) spec.entries.push_back(e);
  Open(spec);
  Build();
  EXPECT_EQ(Lines(), c.lines) << c.what;
}

// A collapsed heading carries both flags here, because the triangle belongs to headings with
// subheadings.
constexpr uint32_t kCollapsed = HF_COLLAPSED | HF_HASCHILDREN;

tdg::WEntry H(uint8_t level, uint32_t flags, const char* text) {
  return tdg::WEntry{HK_HEADING, level, flags, text, "", 0};
}
tdg::WEntry P(const char* text) { return tdg::WEntry{HK_PARAGRAPH, 0, 0, text, "", 0}; }

// A collapse at level n hides the headings that follow with a level above n and ends at the next
// visible one of level n or less. In the nested case A1 at level 1 hides A1a, and A2 at level 1
// ends that, so A2a shows with 4 + 2 blanks. A hidden heading is passed over before this test: X
// at level 0 does not end the collapse of A, or A1 would be listed.
INSTANTIATE_TEST_SUITE_P(
    Entries, Visibility,
    ::testing::Values(
        VisibilityCase{"a hidden heading inside a collapse does not end it",
                       {H(0, kCollapsed, "A"), H(0, HF_HIDDEN, "X"), H(1, 0, "A1"),
                        H(0, 0, "B")},
                       {"\x1F A", "  B"}},
        VisibilityCase{"a collapse hides every deeper level",
                       {H(0, kCollapsed, "A"), H(1, HF_HASCHILDREN, "A1"), H(2, 0, "A1a"),
                        H(1, 0, "A2"), H(0, 0, "B"), H(1, 0, "B1")},
                       {"\x1F A", "  B", "    B1"}},
        VisibilityCase{"a nested collapse lifts at an expanded heading of its level",
                       {H(0, HF_HASCHILDREN, "A"), H(1, kCollapsed, "A1"), H(2, 0, "A1a"),
                        H(1, 0, "A2"), H(2, 0, "A2a")},
                       {"\x1E A", "  \x1F A1", "    A2", "      A2a"}},
        VisibilityCase{"paragraphs and hidden headings are not lines",
                       {H(0, HF_HASTEXT, "A"), P("text"), H(0, HF_HIDDEN, "X"), H(3, 0, "Deep")},
                       {"  A", "        Deep"}},
        VisibilityCase{"entries of other kinds are skipped",
                       {H(0, 0, "A"), tdg::WEntry{7, 0, 0, "odd", "", 0}, H(0, 0, "B")},
                       {"  A", "  B"}}));

TEST_F(Contents, FoundHeadingsGetAWholeLineGroup) {
  tdg::DigestSpec spec;
  AddHeading(spec, 0, "A");
  AddHeading(spec, 0, "B", HF_FOUND);
  Open(spec);
  Build();
  ASSERT_EQ(cHeadLines, 2);
  // A heading without HF_FOUND gets no group at all, so readers of the array have to expect null.
  EXPECT_EQ(groups[0], nullptr);
  ASSERT_NE(groups[1], nullptr);
  const uint8_t* g = groups[1];
  EXPECT_EQ(lnspig::Count(g), 1);
  const uint8_t* it = lnspig::Item(g, 0);
  EXPECT_EQ(lnspig::Kind(it), LNSPIG_WHOLELINE);
  EXPECT_EQ(lnspig::Column(it), 0);
  EXPECT_EQ(lnspig::Length(it), 999);
  EXPECT_EQ(lnspig::Attr(it), ColorGet(14));
}

TEST_F(Contents, RebuildFreesThePreviousBuild) {
  tdg::DigestSpec spec;
  AddHeading(spec, 0, "A", kCollapsed);
  AddHeading(spec, 1, "A1", HF_FOUND);
  AddHeading(spec, 1, "A2", HF_FOUND);
  Open(spec);
  // With A expanded the first build has three lines, two of them with groups, which gives the next
  // build something to release.
  phdinf->phdinfi[0].flHead &= ~HF_COLLAPSED;
  Build();
  ASSERT_EQ(cHeadLines, 3);
  const uint32_t held = MemTotal();
  phdinf->phdinfi[0].flHead |= HF_COLLAPSED;
  // FreeAll is not called in between: BuildContents itself has to release the three old lines and
  // both groups, guided by the count it is handed.
  Build();
  ASSERT_EQ(cHeadLines, 1);
  EXPECT_EQ(groups[1], nullptr);
  EXPECT_EQ(groups[2], nullptr);
  EXPECT_EQ(lines[1], nullptr);
  EXPECT_LT(MemTotal(), held);
  phdinf->phdinfi[0].flHead &= ~HF_COLLAPSED;
  Build();
  // The same state must cost the same memory as the first time; a higher total would mean that a
  // rebuild kept something.
  EXPECT_EQ(MemTotal(), held);
}

TEST_F(Contents, NoDigestLeavesAnEmptyList) {
  Open(GuideSpec());
  Build();
  ASSERT_EQ(cHeadLines, 3);
  // Without a digest the call still releases the old lines, sets the count to 0, and falls back to
  // the bare heading and an empty title.
  EXPECT_EQ(BuildContents(nullptr, nullptr, lines.data(), groups.data(), MAXLINES, &cHeadLines,
                          CB_CONTENTS_HEADING, szHeading),
            0);
  EXPECT_EQ(cHeadLines, 0);
  EXPECT_EQ(lines[0], nullptr);
  EXPECT_STREQ(szHeading, "CONTENTS");
  EXPECT_STREQ(szDigestTitle, "");
}

TEST_F(Contents, DamagedTextIsReportedOnceAndShownEmpty) {
  tdg::DigestSpec spec;
  AddTitle(spec, "Guide");
  AddHeading(spec, 0, "Alpha");
  AddHeading(spec, 0, "Beta");
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  // Both headings claim more bytes than their records hold.
  for (size_t e : {size_t(1), size_t(2)})
    fixture::Poke16(wd.bytes, fixture::EntryTextAt(wd, e) + 2, 200);
  fixture::TempFile f(wd);
  ASSERT_EQ(OpenDigest(f.path().c_str()), 0);
  Build();
  EXPECT_EQ(cHeadLines, 2);
  // Both texts are damaged, but just the first one met, entry 1, is reported.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("entry 1"), std::string::npos) << messages[0];
  // The lines stay, with their indentation but without the damaged texts.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  ", "  "}));
  EXPECT_STREQ(szDigestTitle, "Guide");
  // A rebuild (a heading expanded, a text closed) tells of no other damaged
  // text of the same digest: one message is enough for a damaged file.
  Build();
  Build();
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Contents, FindContentsLine) {
  Open(GuideSpec());
  Build();
  EXPECT_EQ(FindContentsLine(phdinf, 1), 0);
  EXPECT_EQ(FindContentsLine(phdinf, 4), 2);
  EXPECT_EQ(FindContentsLine(phdinf, 2), -1);  // under the collapsed A
  EXPECT_EQ(FindContentsLine(phdinf, 0), -1);  // the title, though the map holds zeros
  EXPECT_EQ(FindContentsLine(phdinf, 60), -1);
  EXPECT_EQ(FindContentsLine(nullptr, 1), -1);
}

// RevealHeading on tables in memory: which headings end up collapsed.
struct RevealCase {
  const char* what;
  std::vector<std::pair<uint8_t, uint32_t>> headings;  // level, flags
  // An index into headings, counted from 0, as is each place in collapsedAfter.
  uint16_t reveal;
  std::vector<bool> collapsedAfter;
};

class Reveal : public ::testing::TestWithParam<RevealCase> {};

TEST_P(Reveal, ExpandsTheHeadingsAbove) {
  const RevealCase& c = GetParam();
  MemDigest d;
  for (auto [level, flags] : c.headings) d.Heading(level, flags);
  HDINF* p = d.Get();
  EXPECT_EQ(RevealHeading(p->phdinfi, c.reveal), 0);
  std::vector<bool> collapsed;
  // The result is read from the entries of the MemDigest, because RevealHeading changes the flags
  // in the table it is given and returns just a code.
  for (const HDINFI& e : d.entries) collapsed.push_back(e.flHead & HF_COLLAPSED);
  EXPECT_EQ(collapsed, c.collapsedAfter) << c.what;
}

// The walk goes back from the revealed entry and expands a heading when its level is lower than
// the lowest seen so far. Revealing entry 3 with levels 0, 1, 2, 2 leaves entry 2 alone, then
// expands entry 1 and entry 0. With levels 0, 0, 1 it expands entry 1 and stops there, so entry 0
// stays collapsed.
INSTANTIATE_TEST_SUITE_P(
    Tables, Reveal,
    ::testing::Values(
        RevealCase{"parent collapsed, earlier sibling without subheadings",
                   {{0, kCollapsed}, {1, 0}, {1, 0}}, 2, {false, false, false}},
        RevealCase{"parent collapsed, earlier sibling with subheadings",
                   {{0, kCollapsed}, {1, kCollapsed}, {2, 0}, {1, 0}}, 3,
                   {false, true, false, false}},
        RevealCase{"every ancestor, not the siblings",
                   {{0, kCollapsed}, {1, kCollapsed}, {2, kCollapsed}, {2, 0}}, 3,
                   {false, false, true, false}},
        RevealCase{"the entry itself is expanded", {{0, 0}, {1, kCollapsed}, {2, 0}}, 1,
                   {false, false, false}},
        RevealCase{"the walk ends after level 0",
                   {{0, kCollapsed}, {0, kCollapsed}, {1, 0}}, 2, {true, false, false}},
        RevealCase{"a hidden heading is no ancestor",
                   {{0, kCollapsed}, {0, kCollapsed | HF_HIDDEN}, {1, 0}}, 2,
                   {false, true, false}}));

TEST_F(Contents, RevealedHeadingIsListedAfterARebuild) {
  tdg::DigestSpec spec;
  AddHeading(spec, 0, "P", kCollapsed);
  AddHeading(spec, 1, "S1", kCollapsed);
  AddHeading(spec, 2, "S1a");
  uint16_t s2 = AddHeading(spec, 1, "S2");
  Open(spec);
  Build();
  EXPECT_EQ(FindContentsLine(phdinf, s2), -1);
  // Revealing changes flags only; the lines and the map follow with the next build. S1 is a
  // sibling of S2 and stays collapsed, so S1a is still not listed.
  RevealHeading(phdinf->phdinfi, s2);
  Build();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"\x1E P", "  \x1F S1", "    S2"}));
  EXPECT_EQ(FindContentsLine(phdinf, s2), 2);
}

TEST(ColorSlots, DefaultsAndLowByteStores) {
  const uint8_t defaults[NUMCOLORS] = {1,   1,   1,   199, 5,   209, 199, 5,  199,
                                       209, 5,   199, 199, 199, 123, 123, 62};
  for (int i = 0; i < NUMCOLORS; ++i) EXPECT_EQ(ColorGet(i), defaults[i]) << i;
  // Only the low byte of 0x1FF is stored. The slots are shared by the whole program, so the
  // default is put back afterwards.
  ColorSet(16, 0x1FF);
  EXPECT_EQ(ColorGet(16), 0xFF);
  ColorSet(16, defaults[16]);
}

TEST(ColorSlotsDeathTest, SlotOutOfRangeIsAnAssertion) {
  // Each statement runs in a child process, so the failed assertion does not end the test program.
  // NUMCOLORS is the first index past the table.
  EXPECT_DEATH(ColorGet(NUMCOLORS), "Assertion failed: \\(USHORT\\) iColor < NUMCOLORS");
  EXPECT_DEATH(ColorSet(-1, 0), "Assertion failed: iColor >= 0");
}

TEST_F(Contents, FoundGroupTakesTheFoundContentsSlot) {
  tdg::DigestSpec spec;
  AddHeading(spec, 0, "A", HF_FOUND);
  Open(spec);
  const uint8_t saved = ColorGet(14);
  ColorSet(14, 0x42);
  Build();
  // The slot is restored before the assertion, which could leave the test early. The group still
  // has 0x42, because the colour is copied into it when it is built.
  ColorSet(14, saved);
  ASSERT_NE(groups[0], nullptr);
  EXPECT_EQ(lnspig::Attr(lnspig::Item(groups[0], 0)), 0x42);
}

}  // namespace
