// The search dialog on the memory driver: its layout, a search typed and
// completed, cancelling, an empty string, "Nothing found", the case option,
// and the keys that must not act while it is up.
#include "reader_fixture.h"

#include <string>
#include <vector>

#include "tvrstate.h"

namespace {

using namespace readertest;

// 0 the title; 1 A, 2 its paragraph with the word; 3 B (collapsed, with
// children), 4 its paragraph without; 5 C under B, 6 its paragraph with the
// word in capitals.
tdg::DigestSpec NeedleSpec() {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Needles");
  fixture::AddHeading(spec, 0, "A");
  fixture::AddParagraph(spec, "one needle");
  fixture::AddHeading(spec, 0, "B", HF_COLLAPSED | HF_HASCHILDREN);
  fixture::AddParagraph(spec, "nothing here");
  fixture::AddHeading(spec, 1, "C");
  fixture::AddParagraph(spec, "the NEEDLE at last");
  return spec;
}

class SearchDialogTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    file_ = std::make_unique<fixture::TempFile>(NeedleSpec());
  }
  void StartOnNeedles() { Start(file_->path()); }
  // Types the text (or presses key count times) in one go, then waits for
  // the reader to settle once.
  void TypeText(const std::string& text) {
    for (char c : text) memdrv::PushKeyCode(Typed(c));
    Settle();
  }
  void Press(uint16_t key, int count) {
    for (int i = 0; i < count; ++i) memdrv::PushKeyCode(key);
    Settle();
  }
  static std::vector<uint16_t> Found() {
    std::vector<uint16_t> found;
    for (uint16_t i = 0; i < phdinf->uscEntries; ++i)
      if (phdinf->phdinfi[i].flHead & HF_FOUND) found.push_back(i);
    return found;
  }
  static bool Shows(const std::string& text) { return Screen().find(text) != std::string::npos; }
  std::unique_ptr<fixture::TempFile> file_;
};

TEST_F(SearchDialogTest, ShowsTheStringAndTheCaseOptionOfTheLastSearch) {
  StartOnNeedles();
  SearchSetState("straw", "Y");  // as a search made before
  Keys({kAltS});
  for (const char* text : {"[ Search ]", "Enter the text to search for:", "String:",
                           "(? matches any character)", "Case sensitive (Y/N):"})
    EXPECT_TRUE(Shows(text)) << text << "\n" << Screen();
  EXPECT_TRUE(DlgIsOpen());
  // The inputs hold the state: the string at column 24 of row 8, "Y" at
  // column 38 of row 11.
  EXPECT_EQ(memdrv::RowText(8, 24, 5), "straw") << Screen();
  EXPECT_EQ(memdrv::RowText(11, 38, 1), "Y") << Screen();
  EXPECT_FALSE(Shows("Search in progress")) << "the wait box is not part of the dialog";
  EXPECT_FALSE(Shows("Nothing found"));
  Keys({kEsc});
  EXPECT_FALSE(DlgIsOpen());
  EXPECT_STREQ(SearchString(), "straw");
}

TEST_F(SearchDialogTest, AWordAndEnterFlagsColoursAndGoesToTheFirstFoundHeading) {
  StartOnNeedles();
  Keys({kDown, kAltS});
  TypeText("needle");
  Keys({kEnter});
  EXPECT_FALSE(DlgIsOpen()) << Screen();
  EXPECT_EQ(Found(), (std::vector<uint16_t>{1, 5}));
  EXPECT_STREQ(SearchString(), "needle");
  // C is listed (B's branch expanded), both found headings in the found
  // colour, and the cursor bar on A, the first of them. The lines: A on
  // row 3, B on row 4, C on row 5 (indented one level).
  ASSERT_EQ(memdrv::RowText(5, 6, 1), "C") << Screen();
  EXPECT_EQ(Attr(5, 6), SlotAttr(14)) << Screen();
  EXPECT_EQ(Attr(4, 4), SlotAttr(6)) << Screen();
  EXPECT_EQ(Attr(3, 4), SlotAttr(7)) << "the cursor bar\n" << Screen();
  Keys({kEnter});
  EXPECT_EQ(Title(), "A") << Screen();
  const int row = RowOf("one needle");
  ASSERT_GT(row, 0) << Screen();
  const int col = int(memdrv::RowText(row).find("needle"));
  EXPECT_EQ(Attr(row, col), SlotAttr(15)) << Screen();
  EXPECT_NE(Attr(row, col - 2), SlotAttr(15)) << Screen();
  Keys({kEsc});
}

TEST_F(SearchDialogTest, EscAndF12CancelAndKeepTheEarlierSearch) {
  for (uint16_t key : {kEsc, kF12}) {
    StartOnNeedles();
    SearchSetState("one", "N");
    int32_t lGoto = -1;
    SearchDigest(fIn, phdinf, &lGoto);
    Keys({kAltS});
    Press(kDel, 3);
    TypeText("needle");
    Keys({key});
    EXPECT_FALSE(DlgIsOpen()) << Screen();
    EXPECT_STREQ(SearchString(), "one");
    EXPECT_EQ(Found(), (std::vector<uint16_t>{1}));
    EXPECT_EQ(Finish(), 0);
  }
}

TEST_F(SearchDialogTest, AnEmptyStringKeepsTheEarlierSearchAndItsHighlights) {
  StartOnNeedles();
  Keys({kAltS});
  TypeText("needle");
  Keys({kEnter});
  ASSERT_EQ(Found(), (std::vector<uint16_t>{1, 5}));
  Keys({kAltS});
  Press(kDel, 6);
  Keys({kEnter});
  EXPECT_FALSE(DlgIsOpen());
  EXPECT_FALSE(Shows("Nothing found"));
  EXPECT_EQ(Found(), (std::vector<uint16_t>{1, 5}));
  EXPECT_STREQ(SearchString(), "needle") << "the texts still mark the hits";
}

TEST_F(SearchDialogTest, NothingFoundWaitsForADismissingKeyAndClearsTheOldFlags) {
  StartOnNeedles();
  Keys({kAltS});
  TypeText("needle");
  Keys({kEnter, kAltS});
  Press(kDel, 6);
  TypeText("absent");
  Keys({kEnter});
  ASSERT_TRUE(Shows("Nothing found")) << Screen();
  Keys({Typed('x'), kDown, kAltX});
  EXPECT_TRUE(Shows("Nothing found")) << "only a dismissing key ends it";
  EXPECT_FALSE(Exited());
  Keys({kEnter});
  EXPECT_FALSE(Shows("Nothing found")) << Screen();
  EXPECT_FALSE(Shows("[ Search ]")) << Screen();
  EXPECT_FALSE(DlgIsOpen());
  EXPECT_TRUE(Found().empty());
}

TEST_F(SearchDialogTest, WithTheCaseOptionOnOnlyTheExactCaseIsFound) {
  StartOnNeedles();
  Keys({kAltS});
  TypeText("NEEDLE");
  Keys({kTab, kDel});
  TypeText("Y");
  Keys({kEnter});
  EXPECT_TRUE(SearchIsCaseSensitive());
  EXPECT_EQ(Found(), (std::vector<uint16_t>{5}));
}

TEST_F(SearchDialogTest, AltXAndContentsKeysDoNothingWhileItIsUp) {
  StartOnNeedles();
  Keys({kAltS, kAltX, kAltE, kAltC});
  EXPECT_FALSE(Exited());
  EXPECT_TRUE(DlgIsOpen());
  Keys({kEsc});
  EXPECT_NE(memdrv::RowText(5, 6, 1), "C") << "B stays collapsed\n" << Screen();
  EXPECT_EQ(Finish(), 0);
}

TEST_F(SearchDialogTest, FileOpenClearsTheSearch) {
  StartOnNeedles();
  Keys({kAltS});
  TypeText("needle");
  Keys({kEnter});
  ASSERT_FALSE(Found().empty());
  Keys({kAltF, Typed('o')});
  EXPECT_STREQ(SearchString(), "");
  EXPECT_TRUE(Found().empty());
  EXPECT_NE(Attr(5, 6), SlotAttr(14)) << Screen();
}

}  // namespace
