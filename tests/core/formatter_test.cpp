// The text formatter: line breaking, the dropped leading blank, line feeds,
// link buttons and search hits in the groups of the body lines, the line
// capacity, and whole texts read from digests written by the writer.
#include <gtest/gtest.h>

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

struct Item {
  uint32_t kind;
  uint16_t col;
  uint16_t len;
  uint16_t attr;
  std::string target;
};

// Copies a group into plain values. A null group is a line without items and gives an empty list;
// the target is read only when the kind has LNSPIG_LINKBIT, and stays empty for a hit.
std::vector<Item> Items(const uint8_t* g) {
  std::vector<Item> items;
  if (!g) return items;
  for (int k = 0; k < lnspig::Count(g); ++k) {
    const uint8_t* it = lnspig::Item(g, k);
    items.push_back({lnspig::Kind(it), lnspig::Column(it), lnspig::Length(it), lnspig::Attr(it),
                     (lnspig::Kind(it) & LNSPIG_LINKBIT) ? lnspig::Target(it) : ""});
  }
  return items;
}

// The caller's line arrays, exactly as large as the formatter may use, so
// that a line past the capacity would be caught by the sanitizer.
struct Body {
  std::vector<char*> lines = std::vector<char*>(MAXBODYLINES, nullptr);
  std::vector<uint8_t*> groups = std::vector<uint8_t*>(MAXBODYLINES, nullptr);
  int16_t cLines = 0;
  int32_t cLinks = 0;
  int16_t cchWidest = 0;
  // -1 means that no line holds the current link.
  int16_t iCurrentLinkLine = -1;

  // FreeBodyLines sets the slots it releases to null, so this also works after a test has freed
  // the lines itself.
  ~Body() { FreeBodyLines(lines.data(), groups.data(), cLines); }

  // The text is taken by value because the formatter gets a writable pointer to it. The counters
  // go by address, so a second call adds its lines and link numbers after those of the first. A
  // paragraph number of -1 stands for text without links.
  void Paragraph(HDINF* p, int32_t iPara, std::string text) {
    FormatParagraph(p, iPara, lines.data(), groups.data(), &cLines, text.data(), &cLinks,
                    &cchWidest, &iCurrentLinkLine);
  }
  std::vector<std::string> Text() const {
    return std::vector<std::string>(lines.begin(), lines.begin() + cLines);
  }
};

class Formatter : public ::testing::Test {
 protected:
  // The search text and the current link are program-wide, and both change the groups a paragraph
  // gets. They are reset before and after each test, -1 meaning no current link.
  void SetUp() override {
    SetCoreSeam(CoreSeam{});
    SearchSetState("", "N");
    SetCurrentLink(-1);
  }
  void TearDown() override {
    SearchSetState("", "N");
    SetCurrentLink(-1);
  }
};

// Gives n words of eight equal letters, aaaaaaaa bbbbbbbb and so on, which makes 9n - 1
// characters: 89 for ten words.
std::string Words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += std::string(8, char('a' + i));
  }
  return s;
}

struct BreakCase {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
};

class Breaking : public Formatter, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(Breaking, MakesTheLines) {
  const BreakCase& c = GetParam();
  MemDigest d;
  Body b;
  b.Paragraph(d.Get(), -1, c.text);
  EXPECT_EQ(b.Text(), c.lines) << c.what;
  // Without links or a search text a line has no items, and then its group is null and not an
  // empty one.
  for (int16_t j = 0; j < b.cLines; ++j) EXPECT_EQ(b.groups[j], nullptr) << c.what;
}

// A line is a margin blank and up to 75 characters of text; a shorter piece gets a blank at its
// end, and a line of one blank closes the paragraph. Eight words with their blanks take 72
// characters and the ninth would need 80, so the break comes before it. With 74 letters and three
// blanks, the first blank fills the line and the other two stay in front of bc; if just one is
// left over, it is dropped.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, Breaking,
    ::testing::Values(
        BreakCase{"80 characters without blanks", std::string(80, 'x'),
                  {" " + std::string(75, 'x'), " xxxxx ", " "}},
        BreakCase{"ten words: the break follows the eighth word's blank", Words(10),
                  {" " + Words(8) + " ", " " + Words(10).substr(72) + " ", " "}},
        BreakCase{"a line feed ends the line as a blank", "ab\nxy", {" ab ", " xy ", " "}},
        BreakCase{"a leading line feed gives an empty line first", "\nx", {" ", " x ", " "}},
        BreakCase{"two leading blanks of a line are kept", std::string(74, 'a') + "   bc",
                  {" " + std::string(74, 'a') + " ", "   bc ", " "}},
        BreakCase{"a single leading blank is dropped", std::string(74, 'a') + "  bc",
                  {" " + std::string(74, 'a') + " ", " bc ", " "}},
        BreakCase{"a line feed beyond the line lets the text flow across it",
                  std::string(74, 'a') + " b\nc\nd",
                  {" " + std::string(74, 'a') + " ", " b c ", " d ", " "}},
        BreakCase{"75 characters exactly get no added blank", std::string(75, 'y'),
                  {" " + std::string(75, 'y'), " "}},
        BreakCase{"an empty paragraph", "", {" ", " "}}));

// The result is the number of characters that stay on the line, including the blank at which it
// breaks: "ab cdefg" with room for 5 gives 3.
TEST_F(Formatter, FindBreakCutsAtTheLastWhitespace) {
  struct {
    uint16_t room;
    const char* text;
    uint16_t expected;
  } cases[] = {
      {5, "abcdefgh", 5},  // no whitespace: cut at the room
      {5, "abcde fgh", 5}, // the first character that does not fit is a blank
      {5, "ab cdefg", 3},  // the blank stays at the end of the line
      {5, " bcdefg", 5},   // position 0 is never a break
      {5, "a\tbcdefg", 2}, // any whitespace counts
      {8, "abc", 3},       // shorter than the room
  };
  for (const auto& c : cases) EXPECT_EQ(FindBreak(c.room, c.text), c.expected) << c.text;
}

TEST_F(Formatter, WidestLineCountsTextCharacters) {
  MemDigest d;
  Body b;
  b.Paragraph(d.Get(), -1, "short");
  // The margin blank is not counted. The value is a maximum over calls, so the second paragraph
  // raises it to its full line of 75.
  EXPECT_EQ(b.cchWidest, 6);  // "short" and the added blank
  b.Paragraph(d.Get(), -1, std::string(80, 'x'));
  EXPECT_EQ(b.cchWidest, 75);
}

TEST_F(Formatter, LinkAtTheEndOfALongLineIsPlacedWhole) {
  MemDigest d;
  uint16_t para = d.Paragraph();
  d.Link(para, 70, 12, "target");
  Body b;
  // The first line takes 72 characters, and the link starts at offset 70. Its button stands in
  // column 71 because of the margin, and keeps its length of 12 although the text under it ends
  // earlier.
  b.Paragraph(d.Get(), para, Words(10));
  ASSERT_EQ(b.cLines, 3);
  std::vector<Item> items = Items(b.groups[0]);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].kind, LNSPIG_LINK);
  EXPECT_EQ(items[0].col, 71);
  EXPECT_EQ(items[0].len, 12);
  EXPECT_EQ(items[0].attr, ColorGet(10));  // the first button becomes current
  EXPECT_EQ(items[0].target, "target");
  EXPECT_EQ(lnspig::FirstLink(b.groups[0]), 0);
  EXPECT_EQ(b.groups[1], nullptr);  // not repeated in the next line
  EXPECT_EQ(b.iCurrentLinkLine, 0);
  // No link was current before, so the first button placed takes that role and sets both the
  // program's number and the caller's line.
  EXPECT_EQ(CurrentLink(), 0);
  EXPECT_EQ(b.cLinks, 1);
}

TEST_F(Formatter, HitsComeBeforeButtonsAndNumbersContinue) {
  // Line 0 holds link 0; line 1 holds links 1 and 2 and a hit of "here".
  MemDigest d;
  uint16_t para = d.Paragraph();
  // The first line ends after 75 characters, with the blank that follows the b's. The second
  // starts at "see", so alpha at offset 4 stands in column 5, beta in 15 and here in 20.
  const std::string text = std::string(60, 'a') + " first " + std::string(7, 'b') +
                           " see alpha and beta here";
  d.Link(para, 61, 5, "one");
  d.Link(para, uint16_t(text.find("alpha")), 5, "two");
  d.Link(para, uint16_t(text.find("beta")), 4, "three");
  SearchSetState("here", "N");
  SetCurrentLink(1);
  Body b;
  b.Paragraph(d.Get(), para, text);
  ASSERT_EQ(b.Text()[1], " see alpha and beta here ");
  EXPECT_EQ(lnspig::FirstLink(b.groups[0]), 0);
  std::vector<Item> items = Items(b.groups[1]);
  ASSERT_EQ(items.size(), 3u);
  // The group's number is that of its first button. The hit in front of the buttons takes no
  // number, so "two" is link 1 and gets the colour of the current link.
  EXPECT_EQ(lnspig::FirstLink(b.groups[1]), 1);
  EXPECT_EQ(items[0].kind, LNSPIG_FOUND);
  EXPECT_EQ(items[0].col, 20);
  EXPECT_EQ(items[0].len, 4);
  EXPECT_EQ(items[0].attr, ColorGet(15));
  EXPECT_EQ(items[1].kind, LNSPIG_LINK);
  EXPECT_EQ(items[1].target, "two");
  EXPECT_EQ(items[1].col, 5);
  EXPECT_EQ(items[1].attr, ColorGet(10));  // link number 1 is current
  EXPECT_EQ(items[2].target, "three");
  EXPECT_EQ(items[2].col, 15);
  EXPECT_EQ(items[2].attr, ColorGet(9));
  EXPECT_EQ(b.iCurrentLinkLine, 1);
  EXPECT_EQ(b.cLinks, 3);
}

TEST_F(Formatter, HitAndButtonOverTheSameTextOverlap) {
  MemDigest d;
  uint16_t para = d.Paragraph();
  d.Link(para, 4, 5, "t");
  // The search ignores case: the capitals find both places, in columns 5 and 18, and the line is
  // stored as it was written.
  SearchSetState("ALPHA", "N");
  Body b;
  b.Paragraph(d.Get(), para, "see alpha twice, alpha");
  EXPECT_EQ(b.Text()[0], " see alpha twice, alpha ");  // the line keeps its case
  std::vector<Item> items = Items(b.groups[0]);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].kind, LNSPIG_FOUND);
  EXPECT_EQ(items[0].col, 5);
  EXPECT_EQ(items[1].kind, LNSPIG_FOUND);
  EXPECT_EQ(items[1].col, 18);
  EXPECT_EQ(items[2].kind, LNSPIG_LINK);
  EXPECT_EQ(items[2].col, 5);
  EXPECT_EQ(items[2].len, 5);
}

TEST_F(Formatter, OverlappingHitsAreAllFound) {
  MemDigest d;
  // With "Y" the question mark stands for any character. After a hit the search goes on one
  // character further, not behind the hit, and so finds offsets 0 and 2 of "ababa".
  SearchSetState("a?a", "Y");
  Body b;
  b.Paragraph(d.Get(), -1, "ababa");
  std::vector<Item> items = Items(b.groups[0]);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].col, 1);
  EXPECT_EQ(items[1].col, 3);
}

// Every button lies under its own link text, also in lines whose single
// leading blank was dropped, and in the lines after them.
TEST_F(Formatter, ButtonsLieUnderTheirText) {
  MemDigest d;
  uint16_t para = d.Paragraph();
  // Link offsets count from the start of the paragraph. A dropped blank is missing from the line
  // but not from those offsets, so if it were not accounted for, the buttons of this line and of
  // later ones would be one column off.
  const std::string text = std::string(74, 'a') + "  link" + std::string(68, 'b') +
                           " cc  next here tail";
  for (const char* word : {"link", "next", "tail"})
    d.Link(para, uint16_t(text.find(word)), 4, word);
  Body b;
  b.Paragraph(d.Get(), para, text);
  std::vector<std::string> found;
  // Cuts the text under each button out of its line, so a wrong column shows up as a wrong word.
  for (int16_t j = 0; j < b.cLines; ++j)
    for (const Item& it : Items(b.groups[j]))
      found.push_back(std::string(b.lines[j]).substr(it.col, it.len));
  EXPECT_EQ(found, (std::vector<std::string>{"link", "next", "tail"}));
  EXPECT_EQ(b.Text()[1].substr(0, 6), " link" + std::string(1, 'b'));
}

TEST_F(Formatter, ManyLinksAtOneOffsetAllGetButtons) {
  MemDigest d;
  uint16_t para = d.Paragraph();
  // 300 is more than a single byte can count, so the number of items in a group must not be held
  // in one.
  for (int k = 0; k < 300; ++k) d.Link(para, 2, 3, "many");
  Body b;
  b.Paragraph(d.Get(), para, "a link b");
  std::vector<Item> items = Items(b.groups[0]);
  ASSERT_EQ(items.size(), 300u);
  for (const Item& it : items) EXPECT_EQ(it.col, 3);
  EXPECT_EQ(b.cLinks, 300);
}

TEST_F(Formatter, LinksPastTheTextKeepTheLaterNumbers) {
  // A damaged table: the second link of paragraph 0 lies past its text. It
  // gets no button, but the button of paragraph 1 keeps number 2, its place
  // among the text's links.
  MemDigest d;
  uint16_t p0 = d.Paragraph();
  uint16_t p1 = d.Paragraph();
  d.Link(p0, 0, 3, "a");
  d.Link(p0, 500, 3, "b");
  d.Link(p1, 0, 3, "c");
  Body b;
  b.Paragraph(d.Get(), p0, "one");
  b.Paragraph(d.Get(), p1, "two");
  ASSERT_EQ(b.cLines, 4);
  EXPECT_EQ(Items(b.groups[0]).size(), 1u);
  EXPECT_EQ(lnspig::FirstLink(b.groups[2]), 2);
  EXPECT_EQ(Items(b.groups[2])[0].target, "c");
  // The link without a button is counted as well; that is what keeps the later numbers in step
  // with the link records.
  EXPECT_EQ(b.cLinks, 3);
}

TEST_F(Formatter, StopsAtTheLineCapacity) {
  MemDigest d;
  std::string text;
  for (int k = 0; k < 6000; ++k) text += "a\n";
  Body b;
  b.Paragraph(d.Get(), -1, text);
  EXPECT_EQ(b.cLines, MAXBODYLINES);
  // The limit cuts the text wherever it happens to be, so the last line is an ordinary one and no
  // closing blank line follows.
  EXPECT_EQ(b.Text().back(), " a ");
  b.Paragraph(d.Get(), -1, "more");  // a further paragraph adds nothing
  EXPECT_EQ(b.cLines, MAXBODYLINES);
}

TEST_F(Formatter, FreeBodyLinesGivesBackEverything) {
  const uint32_t before = MemTotal();
  {
    MemDigest d;
    uint16_t para = d.Paragraph();
    d.Link(para, 0, 4, "x");
    SearchSetState("text", "N");
    Body b;
    b.Paragraph(d.Get(), para, "text " + std::string(200, 'q'));
    EXPECT_GT(MemTotal(), before);
    FreeBodyLines(b.lines.data(), b.groups.data(), b.cLines);
    // The MemDigest is still alive here, so the equal totals concern the body lines and groups
    // alone.
    EXPECT_EQ(MemTotal(), before);
    // cLines keeps its value after the release. The destructor of Body will visit the same slots
    // again and has to find null in them.
    for (int16_t j = 0; j < b.cLines; ++j) {
      EXPECT_EQ(b.lines[j], nullptr);
      EXPECT_EQ(b.groups[j], nullptr);
    }
  }
}

TEST_F(Formatter, LinkInLineChecksTheTableAndTheLine) {
  MemDigest d;
  uint16_t para = d.Paragraph();
  d.Link(para, 10, 2, "x");
  HDINF* p = d.Get();
  // The end of the line is exclusive: a link at offset 10 belongs to a line that reaches to 11,
  // but not to one that reaches to 10.
  EXPECT_EQ(LinkInLine(0, para, 0, 11, p), 1);
  EXPECT_EQ(LinkInLine(0, para, 0, 10, p), 0);   // starts in the next line
  EXPECT_EQ(LinkInLine(0, para + 1, 0, 80, p), 0);
  EXPECT_EQ(LinkInLine(1, para, 0, 80, p), 0);   // past the table
  EXPECT_EQ(LinkInLine(-1, para, 0, 80, p), 0);
  EXPECT_EQ(FirstLinkOfParagraph(p, para), 0);
  EXPECT_EQ(FirstLinkOfParagraph(p, para + 1), -1);
  EXPECT_EQ(FirstLinkOfParagraph(p, -1), -1);
}

// Whole texts read from a digest written by the writer.
class WholeText : public Formatter {
 protected:
  // Destroyed with the fixture, after TearDown has closed the digest that reads from it.
  std::unique_ptr<fixture::TempFile> file;
  std::vector<char> textItem = std::vector<char>(CB_TEXTITEM);
  void TearDown() override {
    CloseDigest();
    SetCoreSeam(CoreSeam{});
    Formatter::TearDown();
  }
  void Open(const tdg::DigestSpec& spec) {
    file = std::make_unique<fixture::TempFile>(spec);
    ASSERT_EQ(OpenDigest(file->path().c_str()), 0);
  }
  // FormatTextItem takes no link counter from the caller, so cLinks of the Body stays 0 for whole
  // texts.
  void Format(Body& b, int32_t heading) {
    EXPECT_EQ(FormatTextItem(fIn, phdinf, heading, textItem.data(), CB_TEXTITEM, b.lines.data(),
                             &b.cLines, b.groups.data(), &b.cchWidest, &b.iCurrentLinkLine),
              0);
  }
};

// The fixture does not empty this list; a test that installs Report has to clear it first.
std::vector<std::string> reported;
void Report(const char* psz) { reported.push_back(psz); }

TEST_F(WholeText, ParagraphsFollowOneAnother) {
  tdg::DigestSpec spec;
  uint16_t h = fixture::AddHeading(spec, 0, "H");
  fixture::AddParagraph(spec, "one");
  fixture::AddParagraph(spec, "ab\nxy");
  Open(spec);
  Body b;
  Format(b, h);
  // A blank line closes each paragraph and so separates it from the next one.
  EXPECT_EQ(b.Text(), (std::vector<std::string>{" one ", " ", " ab ", " xy ", " "}));
  EXPECT_EQ(b.iCurrentLinkLine, -1);
}

TEST_F(WholeText, HeadingWithoutTextShowsNoOtherText) {
  tdg::DigestSpec spec;
  uint16_t empty = fixture::AddHeading(spec, 0, "Empty");
  uint16_t full = fixture::AddHeading(spec, 0, "Full");
  uint16_t para = fixture::AddParagraph(spec, "see there");
  fixture::AddLinkOver(spec, para, "there", "x");
  Open(spec);
  {
    Body b;
    Format(b, empty);
    // The heading is followed directly by another heading. It shows what an empty paragraph shows,
    // and neither the paragraph of "Full" nor its link.
    EXPECT_EQ(b.Text(), (std::vector<std::string>{" ", " "}));
    EXPECT_EQ(b.groups[0], nullptr);
    EXPECT_EQ(b.iCurrentLinkLine, -1);
    EXPECT_EQ(CurrentLink(), -1);
  }
  Body b;
  Format(b, full);
  EXPECT_EQ(b.Text(), (std::vector<std::string>{" see there ", " "}));
  ASSERT_NE(b.groups[0], nullptr);
  EXPECT_EQ(Items(b.groups[0])[0].col, 5);
  EXPECT_EQ(b.iCurrentLinkLine, 0);
}

TEST_F(WholeText, StopsAtTheLineCapacityAcrossParagraphs) {
  tdg::DigestSpec spec;
  uint16_t h = fixture::AddHeading(spec, 0, "Long");
  std::string lines;
  for (int k = 0; k < 2000; ++k) lines += "a\n";
  // Three paragraphs of 2000 line feeds ask for 6000 lines together, so the limit has to hold
  // across the whole text and not for each paragraph anew.
  for (int k = 0; k < 3; ++k) fixture::AddParagraph(spec, lines);
  Open(spec);
  Body b;
  Format(b, h);
  EXPECT_EQ(b.cLines, MAXBODYLINES);
}

TEST_F(WholeText, DamagedTextIsReportedOncePerFormat) {
  tdg::DigestSpec spec;
  uint16_t h = fixture::AddHeading(spec, 0, "H");
  fixture::AddParagraph(spec, "first");
  fixture::AddParagraph(spec, "second");
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  // The text now claims 3000 bytes, more than its record holds.
  fixture::Poke16(wd.bytes, fixture::EntryTextAt(wd, 1) + 2, 3000);
  fixture::Poke16(wd.bytes, fixture::EntryTextAt(wd, 2) + 2, 3000);
  fixture::TempFile f(wd);
  reported.clear();
  CoreSeam seam{};
  seam.ErrorMessage = Report;
  SetCoreSeam(seam);
  ASSERT_EQ(OpenDigest(f.path().c_str()), 0);
  Body b;
  Format(b, h);
  EXPECT_EQ(reported.size(), 1u);
  // Each damaged paragraph is an empty one.
  EXPECT_EQ(b.Text(), (std::vector<std::string>{" ", " ", " ", " "}));
}

// TextStats on tables in memory.
TEST_F(Formatter, TextStatsCountsTheParagraphsDirectlyAfterTheHeading) {
  // The entries get the numbers 0 to 7 in this order: a is 0, b is 1 with paragraphs 2 and 3, the
  // other kind is 4, the stray paragraph is 5, c is 6 and its paragraph 7.
  MemDigest d;
  uint16_t a = d.Heading(0);                         // no text
  uint16_t b = d.Heading(0, HF_HASTEXT);
  uint16_t b1 = d.Paragraph();
  uint16_t b2 = d.Paragraph();
  d.Add(7, 0);                                       // an entry of another kind
  uint16_t stray = d.Paragraph();
  uint16_t c = d.Heading(0, HF_HASTEXT);
  uint16_t c1 = d.Paragraph();
  d.Link(b1, 0, 1, "x");
  d.Link(b2, 0, 1, "y");
  d.Link(b2, 2, 1, "z");
  // This is link record 3. The entry of another kind ends the text of b before the stray
  // paragraph, so record 3 belongs to no heading, and the links of c begin at 4.
  d.Link(stray, 0, 1, "s");
  d.Link(c1, 0, 1, "w");
  HDINF* p = d.Get();
  struct {
    uint16_t heading;
    TEXTSTATS expected;
  } cases[] = {
      {a, {-1, 0, -1, 0}},
      {b, {b1, 2, 0, 3}},
      {c, {c1, 1, 4, 1}},
      {c1, {-1, 0, -1, 0}},  // the last entry
  };
  for (const auto& k : cases) {
    TEXTSTATS ts{};
    TextStats(p, k.heading, &ts);
    EXPECT_EQ(ts.lFirstParagraph, k.expected.lFirstParagraph) << k.heading;
    EXPECT_EQ(ts.lParagraphs, k.expected.lParagraphs) << k.heading;
    EXPECT_EQ(ts.lFirstLink, k.expected.lFirstLink) << k.heading;
    EXPECT_EQ(ts.lLinks, k.expected.lLinks) << k.heading;
  }
}

TEST_F(Formatter, CurrentLinkIndexNamesOnlyLinksOfTheText) {
  // Paragraphs 3 and 4 hold link records 5 and 6. Current link 1 is therefore record 5 + 1 = 6,
  // and 2 is already past the two links of the text.
  TEXTSTATS ts{3, 2, 5, 2};
  SetCurrentLink(-1);
  EXPECT_EQ(CurrentLinkIndex(&ts), -1);
  SetCurrentLink(1);
  EXPECT_EQ(CurrentLinkIndex(&ts), 6);
  SetCurrentLink(2);
  EXPECT_EQ(CurrentLinkIndex(&ts), -1);
  TEXTSTATS none{-1, 0, -1, 0};
  SetCurrentLink(0);
  EXPECT_EQ(CurrentLinkIndex(&none), -1);
}

TEST_F(Formatter, ItemsTakeTheirColourSlots) {
  MemDigest d;
  uint16_t para = d.Paragraph();
  d.Link(para, 0, 3, "one");
  d.Link(para, 4, 3, "two");
  const uint8_t saved[3] = {ColorGet(9), ColorGet(10), ColorGet(15)};
  ColorSet(9, 0x19);
  ColorSet(10, 0x1A);
  ColorSet(15, 0x1F);
  SearchSetState("one", "N");
  Body b;
  b.Paragraph(d.Get(), para, "one two");
  // The slots are restored before any assertion can leave the test. The items keep the colours
  // they were given while the paragraph was formatted.
  ColorSet(9, saved[0]);
  ColorSet(10, saved[1]);
  ColorSet(15, saved[2]);
  std::vector<Item> items = Items(b.groups[0]);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].attr, 0x1F);  // the hit
  EXPECT_EQ(items[1].attr, 0x1A);  // link 0, made current
  EXPECT_EQ(items[2].attr, 0x19);
}

// The button numbers of a whole text name its link records from lFirstLink
// on, so that following the current link takes the button's own target.
TEST_F(WholeText, ButtonNumbersMatchTheLinkRecords) {
  tdg::DigestSpec spec;
  fixture::AddHeading(spec, 0, "Before", 0, "before");
  uint16_t p0 = fixture::AddParagraph(spec, "to after");
  fixture::AddLinkOver(spec, p0, "after", "after");
  uint16_t h = fixture::AddHeading(spec, 0, "Middle", 0, "middle");
  // The long run of z pushes "two" to a later line, so the numbering has to continue over several
  // groups.
  uint16_t p1 = fixture::AddParagraph(spec, "one " + std::string(80, 'z') + " two");
  fixture::AddLinkOver(spec, p1, "one", "before");
  fixture::AddLinkOver(spec, p1, "two", "after");
  uint16_t p2 = fixture::AddParagraph(spec, "three");
  fixture::AddLinkOver(spec, p2, "three", "middle");
  fixture::AddHeading(spec, 0, "After", 0, "after");
  Open(spec);
  TEXTSTATS ts{};
  TextStats(phdinf, h, &ts);
  // Record 0 belongs to the first heading's paragraph, which puts the three links of this text at
  // records 1 to 3.
  ASSERT_EQ(ts.lFirstLink, 1);
  ASSERT_EQ(ts.lLinks, 3);
  Body b;
  Format(b, h);
  int cButtons = 0;
  for (int16_t j = 0; j < b.cLines; ++j) {
    // Starts at the group's own number and goes up by one for each item. This holds because no
    // search is set: the items are all buttons, with no hits between them.
    int32_t lNumber = b.groups[j] ? lnspig::FirstLink(b.groups[j]) : -1;
    for (const Item& it : Items(b.groups[j])) {
      SetCurrentLink(lNumber++);
      // Turns a button number into a link record by way of the text's first link: button 0 is
      // record 1. The target in the button must be the one in that record.
      const int32_t iRecord = CurrentLinkIndex(&ts);
      ASSERT_GE(iRecord, 0);
      EXPECT_EQ(it.target, phdinf->plnkinfi[iRecord].szTargetId);
      ++cButtons;
    }
  }
  EXPECT_EQ(cButtons, 3);
  EXPECT_EQ(b.iCurrentLinkLine, 0);  // button 0 was made current
}

}  // namespace
