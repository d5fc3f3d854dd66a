// The text screen on the memory driver: opening a text, its link buttons,
// following links and retracing them, the moves to other headings and the
// way back to the contents.
#include "reader_fixture.h"

#include <string>

#include "coreseam.h"
#include "tvrkeyex.h"
#include "tvrstate.h"

namespace {

using namespace readertest;

constexpr int kFirstBodyRow = 3;
constexpr int kMiddleRow = kFirstBodyRow + 10;  // a line centred in 20 rows

class TextTest : public ReaderTest {
 protected:
  // The screen row that shows text, or -1.
  static int RowShowing(const std::string& text) {
    for (int r = kFirstBodyRow; r <= 22; ++r) {
      if (Row(r).find(text) != std::string::npos) return r;
    }
    return -1;
  }
  // A row of the text field without the frame and the scroll bar.
  static std::string BodyRow(int r) { return Trimmed(memdrv::RowText(r, 1, 76)); }
  // The screen attribute of the first character of text on the screen.
  static int AttrOf(const std::string& text) {
    const int r = RowShowing(text);
    if (r < 0) return -1;
    return Attr(r, int(Row(r).find(text)));
  }
};

// A chain of texts A -> B -> C -> D: each text has 20 filler paragraphs,
// one with a link to the next text and 20 more, so that the link lies below
// the first window and a text centred on it shows it in the middle row.
tdg::DigestSpec ChainSpec() {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Chain");
  const char* names[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) {
    fixture::AddHeading(spec, 0, std::string("Text ") + names[i], 0, names[i]);
    for (int k = 0; k < 20; ++k) fixture::AddParagraph(spec, "Filler " + std::to_string(k) + ".");
    if (i < 3) {
      const std::string link = std::string("go to ") + names[i + 1];
      const uint16_t para = fixture::AddParagraph(spec, "Now " + link + " please.");
      fixture::AddLinkOver(spec, para, link, names[i + 1]);
    }
    for (int k = 0; k < 20; ++k) fixture::AddParagraph(spec, "More " + std::to_string(k) + ".");
  }
  return spec;
}

TEST_F(TextTest, OpeningATextWithLinksMakesItsFirstButtonCurrent) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Keys({kEnter});
  EXPECT_EQ(Title(), "Introduction") << Screen();
  EXPECT_EQ(BodyRow(kFirstBodyRow), "Welcome. See Details here.") << Screen();
  EXPECT_EQ(AttrOf("Details here"), SlotAttr(10)) << Screen();
  EXPECT_EQ(AttrOf("Welcome"), SlotAttr(8));
  EXPECT_EQ(Status(),
            "Tab to Move                 Enter to Select                  Esc to Retrace");
  Keys({kEsc});
  EXPECT_EQ(Title(), "CONTENTS - Sample Digest") << Screen();
  EXPECT_EQ(Status(),
            "Alt-X to Exit       +/- to Expand/Collapse Headings      Enter to Open Text");
}

// The text field lies over the contents field: while a text is shown no
// contents line shows through, and back in the contents no text line stays.
TEST_F(TextTest, OnlyOneOfTheTwoListsIsShownAtATime) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  ASSERT_GT(RowShowing("Chapter"), 0) << Screen();
  Keys({kEnter});
  ASSERT_EQ(Title(), "Introduction") << Screen();
  for (const char* line : {"Chapter", "End"})
    EXPECT_EQ(RowShowing(line), -1) << line << "\n" << Screen();
  for (int r = kFirstBodyRow + 1; r <= 22; ++r) EXPECT_EQ(BodyRow(r), "") << r << "\n" << Screen();
  Keys({kEsc});
  EXPECT_EQ(RowShowing("Welcome"), -1) << Screen();
  EXPECT_EQ(Trimmed(ListRow(3)), "Introduction") << Screen();
  EXPECT_EQ(Trimmed(ListRow(6)), "End") << Screen();
}

TEST_F(TextTest, ATextWithoutLinksNamesTheMovesInTheStatusLineAndEnterReturns) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Keys({kDown, kDown, kDown, kEnter});  // End
  EXPECT_EQ(Title(), "End") << Screen();
  EXPECT_EQ(Status(),
            "Esc to Contents      P/N to Prev/Next Heading      PgUp/PgDn to Scroll Text");
  Keys({kEnter});
  EXPECT_EQ(Title(), "CONTENTS - Sample Digest") << Screen();
  EXPECT_EQ(ListRow(6), "  End");
  EXPECT_EQ(Attr(6, 3), SlotAttr(7)) << "the cursor stays on End";
}

TEST_F(TextTest, ThreeLinksFollowedAndFourEscRetraceInReverseOrderThenReturn) {
  fixture::TempFile file(ChainSpec());
  Start(file.path());
  Keys({kEnter});
  EXPECT_EQ(Title(), "Text A");
  EXPECT_EQ(BodyRow(kFirstBodyRow), "Filler 0.") << "not centred when opened";
  Keys({kEnter, kEnter, kEnter});
  EXPECT_EQ(Title(), "Text D") << Screen();
  const char* expected[] = {"C", "B", "A"};
  for (const char* name : expected) {
    Keys({kEsc});
    EXPECT_EQ(Title(), std::string("Text ") + name) << Screen();
    // Centred on the link that was followed from it, which is current.
    const std::string link = std::string("go to ") + char(name[0] + 1);
    EXPECT_EQ(RowShowing(link), kMiddleRow) << Screen();
    EXPECT_EQ(AttrOf(link), SlotAttr(10)) << Screen();
  }
  Keys({kEsc});
  EXPECT_EQ(Title(), "CONTENTS - Chain") << Screen();
  EXPECT_EQ(Attr(3, 3), SlotAttr(7)) << "the cursor on Text A";
}

// The reader's state is reset as a whole at start: a run that ended inside
// a linked text leaves no retrace path and no silenced beep to the next.
TEST_F(TextTest, AStartAfterAnEndInsideALinkedTextBeginsAfresh) {
  fixture::TempFile file(ChainSpec());
  Start(file.path());
  Keys({kEnter, kEnter});
  ASSERT_EQ(Title(), "Text B") << Screen();
  reader.fSound = 0;
  EXPECT_EQ(Finish(), 0);

  Start(file.path());
  Keys({kEnter});
  ASSERT_EQ(Title(), "Text A") << Screen();
  const int beeps = memdrv::BeepCount();
  Keys({Typed('p')});  // no heading before Text A
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1);
  Keys({kEsc});
  EXPECT_EQ(Title(), "CONTENTS - Chain") << Screen();
}

TEST_F(TextTest, TInALinkedTextReturnsAtOnceAndThePathIsGone) {
  fixture::TempFile file(ChainSpec());
  Start(file.path());
  Keys({kEnter, kEnter});
  EXPECT_EQ(Title(), "Text B");
  Keys({Typed('t')});
  EXPECT_EQ(Title(), "CONTENTS - Chain") << Screen();
  EXPECT_EQ(Attr(4, 3), SlotAttr(7)) << "the cursor on Text B\n" << Screen();
  Keys({kEnter});
  EXPECT_EQ(Title(), "Text B");
  Keys({kEsc});
  EXPECT_EQ(Title(), "CONTENTS - Chain") << "nothing left to retrace";
}

TEST_F(TextTest, TabWrapsFromTheLastLinkToTheFirstAndShiftTabBack) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Links");
  fixture::AddHeading(spec, 0, "Three", 0, "three");
  const uint16_t para = fixture::AddParagraph(spec, "one two three");
  fixture::AddLinkOver(spec, para, "one", "three");
  fixture::AddLinkOver(spec, para, "two", "three");
  fixture::AddLinkOver(spec, para, "three", "three");
  fixture::TempFile file(spec);
  Start(file.path());
  Keys({kEnter});
  auto current = [&] {
    std::string s;
    for (const char* w : {"one", "two", "three"}) s += AttrOf(std::string(" ") + w) == -1 ? "?" : "";
    const int r = RowShowing("one two three");
    const int c = int(Row(r).find("one two three"));
    for (int off : {0, 4, 8}) s += Attr(r, c + off) == SlotAttr(10) ? "*" : "-";
    return s;
  };
  EXPECT_EQ(current(), "*--") << Screen();
  Keys({kTab});
  EXPECT_EQ(current(), "-*-");
  Keys({kTab, kTab});
  EXPECT_EQ(current(), "*--") << "Tab on the last wraps to the first";
  Keys({kBackTab});
  EXPECT_EQ(current(), "--*") << "Shift+Tab on the first goes to the last";
  Keys({kEsc});
}

TEST_F(TextTest, NAtTheLastHeadingOfItsLevelBeepsAndKeepsTheText) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Keys({kDown, kDown, kDown, kEnter});
  ASSERT_EQ(Title(), "End");
  const int beeps = memdrv::BeepCount();
  Keys({Typed('n')});
  EXPECT_EQ(Title(), "End") << Screen();
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1);
  Keys({kEsc});
}

// N takes the next heading of the same level only when no deeper heading
// comes first: before a subheading it beeps, and the text stays as it was,
// its current link included. P before a parent heading does the same.
TEST_F(TextTest, NBeforeASubheadingAndPBeforeAParentBeepAndKeepTheText) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Levels");
  fixture::AddHeading(spec, 0, "Upper", HF_HASCHILDREN, "upper");
  const uint16_t para = fixture::AddParagraph(spec, "See first and second.");
  fixture::AddLinkOver(spec, para, "first", "lower");
  fixture::AddLinkOver(spec, para, "second", "lower");
  fixture::AddHeading(spec, 1, "Lower", 0, "lower");
  fixture::AddParagraph(spec, "Lower text.");
  fixture::AddHeading(spec, 0, "Next", 0, "next");
  fixture::AddParagraph(spec, "Next text.");
  fixture::TempFile file(spec);
  Start(file.path());
  Keys({kEnter, kTab});
  ASSERT_EQ(Title(), "Upper") << Screen();
  ASSERT_EQ(AttrOf("second"), SlotAttr(10)) << Screen();
  int beeps = memdrv::BeepCount();
  Keys({Typed('n')});
  EXPECT_EQ(Title(), "Upper") << Screen();
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1);
  EXPECT_EQ(AttrOf("second"), SlotAttr(10)) << "the current link stays\n" << Screen();
  EXPECT_EQ(AttrOf("first"), SlotAttr(9)) << Screen();
  Keys({kEnter});
  ASSERT_EQ(Title(), "Lower") << Screen();
  beeps = memdrv::BeepCount();
  Keys({Typed('p')});
  EXPECT_EQ(Title(), "Lower") << Screen();
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1);
  Keys({kEsc});
  EXPECT_EQ(Title(), "Upper") << "the path was kept" << Screen();
  Keys({kEsc});
}

TEST_F(TextTest, NAndPMoveToTheNextAndPreviousHeadingOfTheLevel) {
  fixture::TempFile file(ChainSpec());
  Start(file.path(), true);
  Keys({kDown, kEnter});
  ASSERT_EQ(Title(), "Text B");
  // Both moves exist here, so both buttons are offered.
  EXPECT_NE(Row(23).find("[P=Prev]"), std::string::npos) << Screen();
  EXPECT_NE(Row(23).find("[N=Next]"), std::string::npos) << Screen();
  Keys({Typed('N')});
  EXPECT_EQ(Title(), "Text C");
  Keys({Typed('p'), Typed('p')});
  EXPECT_EQ(Title(), "Text A");
  EXPECT_EQ(Row(23).find("[P=Prev]"), std::string::npos) << "the first text has no previous";
  Keys({kEsc});
  EXPECT_EQ(Title(), "CONTENTS - Chain");
  EXPECT_EQ(Attr(3, 3), SlotAttr(7)) << "the cursor on the text shown last";
}

// Two texts of two links each: the second button made current in one text is
// not carried to the next; N and P show the new text with its first button.
TEST_F(TextTest, AfterNOrPTheFirstButtonOfTheNewTextIsCurrent) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Pairs");
  for (const char* name : {"Left", "Right"}) {
    fixture::AddHeading(spec, 0, name, 0, name);
    const std::string text = std::string(name) + " to Left or Right.";
    const uint16_t para = fixture::AddParagraph(spec, text);
    fixture::AddLinkOver(spec, para, "Left or", "Left");
    fixture::AddLinkOver(spec, para, "Right.", "Right");
  }
  fixture::TempFile file(spec);
  Start(file.path());
  struct Step {
    uint16_t key;
    const char* title;
    const char* current;  // the button in the selected-link colour
    const char* other;
  };
  Keys({kEnter});
  ASSERT_EQ(Title(), "Left") << Screen();
  for (const Step& s : {Step{kTab, "Left", "Right.", "Left or"},
                        Step{Typed('n'), "Right", "Left or", "Right."},
                        Step{kBackTab, "Right", "Right.", "Left or"},
                        Step{Typed('P'), "Left", "Left or", "Right."}}) {
    Keys({s.key});
    EXPECT_EQ(Title(), s.title) << Screen();
    EXPECT_EQ(AttrOf(s.current), SlotAttr(10)) << s.title << "\n" << Screen();
    EXPECT_EQ(AttrOf(s.other), SlotAttr(9)) << s.title << "\n" << Screen();
  }
  Keys({kEsc});
  EXPECT_EQ(Title(), "CONTENTS - Pairs") << "N and P push nothing to retrace";
}

TEST_F(TextTest, TabInATextWithoutLinksBeeps) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Keys({kDown, kDown, kDown, kEnter});
  const int beeps = memdrv::BeepCount();
  Keys({kTab});
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1);
  EXPECT_EQ(Title(), "End");
  Keys({kEsc});
}

TEST_F(TextTest, ReturningFromALinkedTextRevealsItsHiddenHeading) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Reveal");
  fixture::AddHeading(spec, 0, "Start", 0, "start");
  const uint16_t para = fixture::AddParagraph(spec, "See the deep part.");
  fixture::AddLinkOver(spec, para, "deep part", "deep");
  fixture::AddHeading(spec, 0, "Outer", HF_HASCHILDREN | HF_COLLAPSED, "outer");
  fixture::AddHeading(spec, 1, "Early", HF_HASCHILDREN, "early");
  fixture::AddHeading(spec, 2, "Early child", 0, "earlychild");
  fixture::AddParagraph(spec, "Early child text.");
  fixture::AddHeading(spec, 1, "Deep", 0, "deep");
  fixture::AddParagraph(spec, "Deep text.");
  fixture::TempFile file(spec);
  Start(file.path());
  ASSERT_EQ(RowOf("Deep"), -1) << Screen();
  Keys({kEnter, kEnter});
  EXPECT_EQ(Title(), "Deep") << Screen();
  Keys({Typed('T')});
  EXPECT_EQ(Title(), "CONTENTS - Reveal") << Screen();
  const int row = RowOf("Deep");
  ASSERT_GT(row, 0) << Screen();
  EXPECT_EQ(Attr(row, 5), SlotAttr(7)) << Screen();
}

class LinkWithoutTarget : public TextTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LinkWithoutTarget, BeepsAndTheTextStays) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Broken");
  fixture::AddHeading(spec, 0, "Only", 0, "only");
  const uint16_t para = fixture::AddParagraph(spec, "A link to nowhere.");
  fixture::AddLinkOver(spec, para, "nowhere", GetParam());
  fixture::TempFile file(spec);
  Start(file.path());
  Keys({kEnter});
  const int beeps = memdrv::BeepCount();
  Keys({kEnter});
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1);
  EXPECT_EQ(Title(), "Only") << Screen();
  Keys({kEsc});
  EXPECT_EQ(Title(), "CONTENTS - Broken") << "nothing was pushed to retrace";
}

// An id no entry has, and the empty id, which the title entry (and every
// other entry without an id) would otherwise match.
INSTANTIATE_TEST_SUITE_P(Targets, LinkWithoutTarget, ::testing::Values("missing", ""),
                         [](const auto& info) {
                           return std::string(info.param[0] ? "UnknownId" : "EmptyId");
                         });

// A click on a button whose target no entry has beeps and leaves the text
// as drawn: the button shown as current stays the one Enter follows.
TEST_F(TextTest, AClickOnABrokenLinkKeepsTheCurrentButton) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Broken");
  fixture::AddHeading(spec, 0, "Start", 0, "start");
  const uint16_t para = fixture::AddParagraph(spec, "A good link and a bad link.");
  fixture::AddLinkOver(spec, para, "good link", "other");
  fixture::AddLinkOver(spec, para, "bad link", "missing");
  fixture::AddHeading(spec, 0, "Other", 0, "other");
  fixture::AddParagraph(spec, "The other text.");
  fixture::TempFile file(spec);
  Start(file.path(), true);
  Keys({kEnter});
  ASSERT_EQ(Title(), "Start") << Screen();
  const int r = RowShowing("bad link");
  const int beeps = memdrv::BeepCount();
  Click(r, int(Row(r).find("bad link")) + 1);
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1);
  EXPECT_EQ(Title(), "Start") << Screen();
  EXPECT_EQ(AttrOf("good link"), SlotAttr(10)) << Screen();
  EXPECT_EQ(AttrOf("bad link"), SlotAttr(9)) << Screen();
  Keys({kEnter});
  EXPECT_EQ(Title(), "Other") << "Enter follows the button shown as current\n" << Screen();
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1);
  Keys({kEsc});
  EXPECT_EQ(Title(), "Start") << Screen();
  Keys({kEsc});
}

TEST_F(TextTest, WithAMouseTheButtonsReplaceTheStatusLineAndAClickFollowsALink) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path(), true);
  Keys({kEnter});
  EXPECT_NE(Row(23).find("[Esc=Retrace]"), std::string::npos) << Screen();
  EXPECT_NE(Row(23).find("[T=Table of Contents]"), std::string::npos);
  EXPECT_EQ(Row(23).find("Tab to Move"), std::string::npos) << "no status line";
  const int r = RowShowing("Details");
  Click(r, int(Row(r).find("Details")) + 2);
  EXPECT_EQ(Title(), "Details") << Screen();
  Click(23, int(Row(23).find("[Esc=Retrace]")) + 1);
  EXPECT_EQ(Title(), "Introduction") << Screen();
  Click(23, int(Row(23).find("[T=Table")) + 1);
  EXPECT_EQ(Title(), "CONTENTS - Sample Digest") << Screen();
  EXPECT_EQ(Status(),
            "Alt-X to Exit       +/- to Expand/Collapse Headings      Enter to Open Text");
}

TEST_F(TextTest, ADamagedTextIsReportedOnceAndTheReaderGoesOn) {
  tdg::DigestSpec spec = fixture::SampleSpec();
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  // The text record of paragraph 2 claims more bytes than the file holds.
  const uint32_t at = fixture::EntryTextAt(wd, 2);
  fixture::Poke16(wd.bytes, at, 0xFFFF);
  fixture::TempFile file(wd);
  Start(file.path());
  Keys({kEnter});
  EXPECT_NE(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("damaged"), std::string::npos) << Screen();
  Keys({kEnter});
  EXPECT_EQ(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  EXPECT_EQ(Title(), "Introduction");
  Keys({kTab});  // formatted again: no second message
  EXPECT_EQ(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  Keys({kEsc});
  EXPECT_EQ(Title(), "CONTENTS - Sample Digest");
}

TEST_F(TextTest, RunningOutOfMemoryShowsTheMessageAndEndsWithStatusOne) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  MemFailAfter(1);
  memdrv::PushKeyCode(kEnter);
  Settle();
  EXPECT_NE(Screen().find("TAVRO is unable to allocate enough memory"), std::string::npos)
      << Screen();
  EXPECT_EQ(Finish(kEnter), 1);
}

}  // namespace

namespace {

using namespace readertest;

class SoundTest : public ReaderTest {};

TEST_F(SoundTest, WithTheSoundOffNeitherTheMovesNorTheErrorPanelBeep) {
  tdg::DigestSpec spec = fixture::SampleSpec();
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  fixture::Poke16(wd.bytes, fixture::EntryTextAt(wd, 10), 0xFFFF);  // the text of End
  fixture::TempFile file(wd);
  Start(file.path());
  reader.fSound = 0;
  const int beeps = memdrv::BeepCount();
  Keys({kDown, kDown, kDown, kEnter});
  EXPECT_NE(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  Keys({kEnter, Typed('n'), kTab});
  EXPECT_EQ(Title(), "End");
  EXPECT_EQ(memdrv::BeepCount(), beeps);
  reader.fSound = 1;
  Keys({Typed('n')});
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1);
  Keys({kEsc});
}

}  // namespace
