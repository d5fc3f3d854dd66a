// The contents loop on the memory driver: Enter on headings, expanding and
// collapsing by key and by mouse, and digests at the edges.
#include "reader_fixture.h"

namespace {

using namespace readertest;

// Introduction (text), Chapter (collapsed, no text) with Sub A (text) and
// Sub B (text), End (text).
tdg::DigestSpec CollapsedSpec() {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Collapsed");
  fixture::AddHeading(spec, 0, "Introduction", 0, "intro");
  fixture::AddParagraph(spec, "Intro text.");
  fixture::AddHeading(spec, 0, "Chapter", HF_HASCHILDREN | HF_COLLAPSED, "chapter");
  fixture::AddHeading(spec, 1, "Sub A", 0, "suba");
  fixture::AddParagraph(spec, "Text of A.");
  fixture::AddHeading(spec, 1, "Sub B", 0, "subb");
  fixture::AddParagraph(spec, "Text of B.");
  fixture::AddHeading(spec, 0, "End", 0, "end");
  fixture::AddParagraph(spec, "The end.");
  return spec;
}

class ContentsTest : public ReaderTest {
 protected:
  // The rows of the contents list that hold text.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int r = 3; r <= 22; ++r) {
      std::string s = ListRow(r);
      if (!s.empty()) lines.push_back(s);
    }
    return lines;
  }
  // The row the cursor bar is on (its colour at the line's first column).
  int CursorRow() const {
    for (int r = 3; r <= 22; ++r) {
      if (Attr(r, 3) == SlotAttr(7)) return r;
    }
    return -1;
  }
};

TEST_F(ContentsTest, EnterOnACollapsedHeadingWithoutTextExpandsItAndMovesToItsFirstSubheading) {
  fixture::TempFile file(CollapsedSpec());
  Start(file.path());
  ASSERT_EQ(Lines(), (std::vector<std::string>{"  Introduction", "\x1F Chapter", "  End"}))
      << Screen();
  Keys({kDown, kEnter});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  Introduction", "\x1E Chapter", "    Sub A",
                                               "    Sub B", "  End"}))
      << Screen();
  EXPECT_EQ(CursorRow(), 5) << Screen();
  EXPECT_EQ(Title(), "CONTENTS - Collapsed");
}

TEST_F(ContentsTest, EnterOnAnExpandedHeadingWithoutTextOnlyMovesDown) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Keys({kDown, kEnter});
  EXPECT_EQ(CursorRow(), 5) << Screen();
  EXPECT_EQ(Lines().size(), 4u) << Screen();
  EXPECT_EQ(Title(), "CONTENTS - Sample Digest");
}

TEST_F(ContentsTest, MinusCollapsesAndPlusExpandsTheHeadingUnderTheCursor) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Keys({kDown, Typed('-')});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  Introduction", "\x1F Chapter", "  End"}))
      << Screen();
  EXPECT_EQ(CursorRow(), 4);
  Keys({Typed('+')});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  Introduction", "\x1E Chapter", "    Details",
                                               "  End"}))
      << Screen();
  EXPECT_EQ(CursorRow(), 4);
}

TEST_F(ContentsTest, AltACollapsesEveryHeadingAndAltEExpandsThemAll) {
  fixture::TempFile file(CollapsedSpec());
  Start(file.path());
  Keys({kAltE});
  EXPECT_EQ(Lines().size(), 5u) << Screen();
  Keys({kAltA});
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  Introduction", "\x1F Chapter", "  End"}))
      << Screen();
}

TEST_F(ContentsTest, ARebuildKeepsTheCursorLineOrGoesToTheLastLine) {
  fixture::TempFile file(CollapsedSpec());
  Start(file.path());
  Keys({kAltE, kDown, kDown, kDown, kDown});  // on End, the fifth line
  EXPECT_EQ(CursorRow(), 7) << Screen();
  Keys({kAltA});  // three lines are left: the cursor goes to the last
  EXPECT_EQ(CursorRow(), 5) << Screen();
  Keys({kEnter});
  EXPECT_EQ(Title(), "End") << Screen();
  Keys({kEsc});
}

TEST_F(ContentsTest, ClickingATriangleTogglesItsHeadingAndClickingTheCurrentLineOpensIt) {
  fixture::TempFile file(CollapsedSpec());
  Start(file.path(), true);
  Click(4, 2);  // the collapsed triangle of Chapter
  EXPECT_EQ(Lines().size(), 5u) << Screen();
  EXPECT_EQ(Title(), "CONTENTS - Collapsed");
  Click(4, 2);  // now the expanded one
  EXPECT_EQ(Lines().size(), 3u) << Screen();
  Click(3, 10);  // the text of the highlighted first line
  EXPECT_EQ(Title(), "Introduction") << Screen();
  Keys({kEsc});
  EXPECT_EQ(Title(), "CONTENTS - Collapsed") << Screen();
}

// A list wider than its field, scrolled sideways: a click takes the
// triangle drawn under the pointer, not the one the line would have there
// unscrolled.
TEST_F(ContentsTest, ATriangleClickedInAListScrolledSidewaysTogglesItsHeading) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Wide");
  fixture::AddHeading(spec, 0, std::string(100, 'W'), 0, "wide");
  fixture::AddParagraph(spec, "Wide text.");
  fixture::AddHeading(spec, 0, "Group", HF_HASCHILDREN, "group");
  fixture::AddHeading(spec, 1, "Branch", HF_HASCHILDREN, "branch");
  fixture::AddHeading(spec, 2, "Leaf", 0, "leaf");
  fixture::AddParagraph(spec, "Leaf text.");
  fixture::TempFile file(spec);
  Start(file.path(), true);
  Keys({kRight, kRight});
  ASSERT_EQ(ListRow(5), "\x1E Branch") << "Branch's triangle is drawn in the first column\n"
                                        << Screen();
  Click(5, 2);
  EXPECT_EQ(Trimmed(ListRow(5)), "\x1F Branch") << Screen();
  EXPECT_EQ(ListRow(6), "") << "Leaf is hidden under its collapsed heading\n" << Screen();
  EXPECT_EQ(Title(), "CONTENTS - Wide") << "no text was opened";
  EXPECT_EQ(Finish(), 0);
}

// A heading's text may hold the triangles' glyphs; a click there on the
// highlighted line opens the text, and only the triangle in front of the
// text expands or collapses.
TEST_F(ContentsTest, ATriangleGlyphInAHeadingsTextIsText) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Glyphs");
  fixture::AddHeading(spec, 0, "Up \x1E here", HF_HASCHILDREN, "up");
  fixture::AddParagraph(spec, "Up text.");
  fixture::AddHeading(spec, 1, "Down", 0, "down");
  fixture::AddParagraph(spec, "Down text.");
  fixture::TempFile file(spec);
  Start(file.path(), true);
  ASSERT_EQ(ListRow(3), "\x1E Up \x1E here") << Screen();
  Click(3, 7);  // the glyph in the text of the highlighted line
  EXPECT_EQ(Title(), "Up \x1E here") << Screen();
  Keys({kEsc});
  ASSERT_EQ(Title(), "CONTENTS - Glyphs") << Screen();
  EXPECT_EQ(ListRow(4), "    Down") << "nothing was collapsed\n" << Screen();
  Click(3, 2);  // the line's own triangle
  EXPECT_EQ(ListRow(3), "\x1F Up \x1E here") << Screen();
  EXPECT_EQ(ListRow(4), "") << Screen();
  EXPECT_EQ(Finish(), 0);
}

TEST_F(ContentsTest, ADigestWithoutEntriesIgnoresEnterPlusAndMinus) {
  tdg::DigestSpec spec;
  fixture::TempFile file(spec);
  Start(file.path());
  EXPECT_EQ(Title(), "CONTENTS") << Screen();
  Keys({kEnter, Typed('+'), Typed('-'), kAltE, kAltA, kEsc, kEnter});
  EXPECT_TRUE(Lines().empty()) << Screen();
  EXPECT_EQ(Finish(), 0);
}

TEST_F(ContentsTest, ALongDigestTitleOrHeadingIsCutToTheTitleLine) {
  tdg::DigestSpec longer;
  fixture::AddTitle(longer, std::string(90, 'T'));
  fixture::AddHeading(longer, 0, std::string(100, 'H'), 0, "only");
  fixture::AddParagraph(longer, "Text.");
  fixture::TempFile file(longer);
  Start(file.path());
  const std::string row = memdrv::RowText(2, 1, 78);
  // One column of the line stays free; the heading starts as the digest's.
  EXPECT_EQ(Trimmed(row).size(), 77u) << row;
  EXPECT_EQ(Trimmed(row).rfind("CONTENTS - TTTT", 0), 0u) << row;
  // A heading as wide is cut the same way above its text.
  Keys({kEnter});
  EXPECT_EQ(Title(), std::string(77, 'H')) << Screen();
  Keys({kEsc});
  EXPECT_EQ(Finish(), 0);
}

TEST_F(ContentsTest, BackFromATextFarBelowTheWindowTheCursorIsOnItsHeading) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Long");
  for (int k = 0; k < 30; ++k) {
    fixture::AddHeading(spec, 0, "Heading " + std::to_string(k), 0, "h" + std::to_string(k));
    const uint16_t para = fixture::AddParagraph(spec, "Read on far away.");
    fixture::AddLinkOver(spec, para, "far away", "h27");
  }
  fixture::TempFile file(spec);
  Start(file.path());
  Keys({kEnter, kEnter});
  ASSERT_EQ(Title(), "Heading 27") << Screen();
  Keys({Typed('t')});
  const int row = RowOf("Heading 27");
  ASSERT_GT(row, 0) << Screen();
  EXPECT_EQ(CursorRow(), row) << Screen();
  Keys({kUp});
  EXPECT_EQ(CursorRow(), row - 1) << Screen();
  EXPECT_EQ(Trimmed(ListRow(row - 1)), "Heading 26");
}

}  // namespace

namespace {

// Thirty headings, the last of them collapsed with one subheading, which
// the first heading's text links to and whose text holds a word no other
// text has.
tdg::DigestSpec LastBranchSpec() {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Last");
  for (int k = 0; k < 29; ++k) {
    fixture::AddHeading(spec, 0, "Heading " + std::to_string(k), 0, "h" + std::to_string(k));
    const uint16_t para = fixture::AddParagraph(spec, "Go to the last one.");
    if (k == 0) fixture::AddLinkOver(spec, para, "the last one", "last");
  }
  fixture::AddHeading(spec, 0, "Group", HF_HASCHILDREN | HF_COLLAPSED, "group");
  fixture::AddHeading(spec, 1, "Last", 0, "last");
  fixture::AddParagraph(spec, "The needle.");
  return spec;
}

// The cursor on the last line after a rebuild stands in the window's last
// row: the window is full of lines, none of them hidden above it while
// rows stay blank below.
class FullWindowTest : public ContentsTest,
                       public ::testing::WithParamInterface<std::vector<uint16_t>> {};

TEST_P(FullWindowTest, TheCursorOnTheLastLineLeavesNoRowBlank) {
  fixture::TempFile file(LastBranchSpec());
  Start(file.path());
  for (uint16_t key : GetParam()) Keys({key});
  ASSERT_EQ(Trimmed(ListRow(22)), "Last") << Screen();
  EXPECT_EQ(CursorRow(), 22) << Screen();
  EXPECT_EQ(Trimmed(ListRow(3)), "Heading 11") << Screen();
  Keys({kUp});
  EXPECT_EQ(CursorRow(), 21) << Screen();
  EXPECT_EQ(Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, FullWindowTest,
    ::testing::Values(
        // A search whose only hit lies under the collapsed last heading.
        std::vector<uint16_t>{kAltS, Typed('n'), Typed('e'), Typed('e'), Typed('d'), Typed('l'),
                              Typed('e'), kEnter},
        // A link followed to it, and back to the contents.
        std::vector<uint16_t>{kEnter, kEnter, Typed('t')}));

}  // namespace
