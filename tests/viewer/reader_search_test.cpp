// What the reader does with a search already made (the search dialog sets
// it up the same way): hits centred in the text, F to the next hit, and
// Alt+C to clear the search.
#include "reader_fixture.h"
#include "tvrstate.h"

#include <string>

namespace {

using namespace readertest;

constexpr int kMiddleRow = 13;  // a line centred in the 20 rows of the text

// Three texts; the first and the third hold "needle" deep in their text.
tdg::DigestSpec HaystackSpec() {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Haystack");
  for (const char* name : {"First", "Second", "Third"}) {
    fixture::AddHeading(spec, 0, name);
    for (int k = 0; k < 20; ++k) fixture::AddParagraph(spec, "Hay " + std::to_string(k) + ".");
    if (std::string(name) != "Second") fixture::AddParagraph(spec, std::string("A needle in ") + name);
    for (int k = 0; k < 20; ++k) fixture::AddParagraph(spec, "Straw " + std::to_string(k) + ".");
  }
  return spec;
}

class SearchTest : public ReaderTest {
 protected:
  // Runs the search for pattern while the reader waits for a key, then
  // lets the contents be rebuilt as the search command does.
  void Search(const char* pattern) {
    SearchSetState(pattern, "N");
    SearchDigest(fIn, phdinf, &reader.lGotoHeading);
    Keys({kAltE});  // any contents command rebuilds the contents
  }
  static int RowShowing(const std::string& text) {
    for (int r = 3; r <= 22; ++r) {
      if (Row(r).find(text) != std::string::npos) return r;
    }
    return -1;
  }
};

TEST_F(SearchTest, AHitIsCentredWhenTheTextOpensAndFGoesOnToTheNextText) {
  fixture::TempFile file(HaystackSpec());
  Start(file.path());
  Search("needle");
  // Found headings are listed in the found-contents colour.
  EXPECT_EQ(Attr(5, 4), SlotAttr(14)) << "Third\n" << Screen();
  EXPECT_EQ(Attr(4, 4), SlotAttr(6)) << "Second\n" << Screen();
  Keys({kEnter});
  ASSERT_EQ(Title(), "First") << Screen();
  EXPECT_EQ(RowShowing("A needle in First"), kMiddleRow) << Screen();
  const int col = int(Row(kMiddleRow).find("needle"));
  EXPECT_EQ(Attr(kMiddleRow, col), SlotAttr(15)) << Screen();
  Keys({Typed('f')});
  EXPECT_EQ(Title(), "Third") << "the second text has no hit";
  EXPECT_EQ(RowShowing("A needle in Third"), kMiddleRow) << Screen();
  const int beeps = memdrv::BeepCount();
  Keys({Typed('F')});
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1) << "the last hit of the digest";
  EXPECT_EQ(Title(), "Third");
  EXPECT_EQ(RowShowing("A needle in Third"), kMiddleRow) << Screen();
  Keys({kEsc});
}

// F to the next found text starts it with no current link until it is
// formatted, and then its first button is current, whichever was current
// in the text left.
TEST_F(SearchTest, FToTheNextFoundTextMakesItsFirstButtonCurrent) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Buttons");
  for (const char* name : {"Front", "Back"}) {
    fixture::AddHeading(spec, 0, name, 0, name);
    const uint16_t para = fixture::AddParagraph(spec, std::string("A needle, see one and two."));
    fixture::AddLinkOver(spec, para, "one", "Front");
    fixture::AddLinkOver(spec, para, "two", "Back");
  }
  fixture::TempFile file(spec);
  Start(file.path());
  Search("needle");
  Keys({kEnter, kTab});
  ASSERT_EQ(Title(), "Front") << Screen();
  const int row = RowShowing("see one and two");
  ASSERT_GT(row, 0) << Screen();
  const int colOne = int(Row(row).find("one"));
  const int colTwo = int(Row(row).find("two"));
  ASSERT_EQ(Attr(row, colTwo), SlotAttr(10)) << Screen();
  Keys({Typed('f')});
  ASSERT_EQ(Title(), "Back") << Screen();
  EXPECT_EQ(Attr(row, colOne), SlotAttr(10)) << Screen();
  EXPECT_EQ(Attr(row, colTwo), SlotAttr(9)) << Screen();
  Keys({kEsc});
}

// One text with two hits far apart and no other text with one: F centres
// the second hit, then, with the last hit of the digest on screen, beeps
// and shows the first hit again.
TEST_F(SearchTest, FWithTheLastHitOnScreenBeepsAndShowsTheFirstHitAgain) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Two hits");
  fixture::AddHeading(spec, 0, "Only");
  for (int k = 0; k < 15; ++k) fixture::AddParagraph(spec, "Hay " + std::to_string(k) + ".");
  fixture::AddParagraph(spec, "The first needle.");
  for (int k = 0; k < 15; ++k) fixture::AddParagraph(spec, "Straw " + std::to_string(k) + ".");
  fixture::AddParagraph(spec, "The second needle.");
  for (int k = 0; k < 15; ++k) fixture::AddParagraph(spec, "Chaff " + std::to_string(k) + ".");
  fixture::AddHeading(spec, 0, "Other");
  fixture::AddParagraph(spec, "Nothing here.");
  fixture::TempFile file(spec);
  Start(file.path());
  Search("needle");
  Keys({kEnter});
  ASSERT_EQ(Title(), "Only") << Screen();
  struct Step {
    const char* shown;  // the hit centred after the key
    int beeps;          // beeps the key adds
  };
  EXPECT_EQ(RowShowing("The first needle."), kMiddleRow) << Screen();
  for (const Step& s : {Step{"The second needle.", 0}, Step{"The first needle.", 1},
                        Step{"The second needle.", 0}}) {
    const int beeps = memdrv::BeepCount();
    Keys({Typed('f')});
    EXPECT_EQ(Title(), "Only") << Screen();
    EXPECT_EQ(RowShowing(s.shown), kMiddleRow) << s.shown << "\n" << Screen();
    EXPECT_EQ(memdrv::BeepCount(), beeps + s.beeps) << s.shown;
  }
  Keys({kEsc});
}

TEST_F(SearchTest, AltCClearsTheSearchAndItsColours) {
  fixture::TempFile file(HaystackSpec());
  Start(file.path());
  Search("needle");
  ASSERT_EQ(Attr(5, 4), SlotAttr(14)) << Screen();
  Keys({kAltC});
  EXPECT_EQ(Attr(5, 4), SlotAttr(6)) << Screen();
  EXPECT_STREQ(SearchString(), "");
  Keys({kDown, kDown, kEnter});
  EXPECT_EQ(Title(), "Third");
  EXPECT_EQ(RowShowing("A needle in Third"), -1) << "no hit to centre on";
  Keys({kEsc});
}

}  // namespace
