// The quick help, the About panel and the keyword list on the memory
// driver: what they show, how they are left, and what a keyword chosen
// asks the reader to open.
#include "reader_fixture.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "tvrabout.h"
#include "tvrhelp.h"
#include "tvridx.h"
#include "tvrstate.h"

namespace {

using namespace readertest;

// ---------------------------------------------------------------- the card

bool IsUnderline(const std::string& s) {
  return !s.empty() && s.find_first_not_of('-') == std::string::npos;
}

TEST(HelpCard, HasFourUnderlinedSectionsSeparatedByEmptyLines) {
  std::vector<std::string> headings;
  for (int i = 0; i + 1 < HELP_LINES; ++i) {
    const std::string line = apszHelpLines[i], next = apszHelpLines[i + 1];
    if (!IsUnderline(next)) continue;
    EXPECT_EQ(next.size(), line.size()) << "the underline of " << line;
    if (i > 0) {
      EXPECT_STREQ(apszHelpLines[i - 1], "") << "before " << line;
    }
    headings.push_back(line);
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"TAVRO QUICK HELP", "MOVING THE CURSOR",
                                                "QUICK KEYS", "MENU ITEMS"}));
  EXPECT_EQ(std::string(apszHelpLines[0]), "TAVRO QUICK HELP");
}

// Every line is empty, a heading or its underline, text of its own, an entry
// (a name, dots up to the blank before the description column, the
// description), or a description's next line (indented to that column).
TEST(HelpCard, EntriesPadTheirNamesWithDotsAndIndentTheirContinuations) {
  const int c = HELP_DESCRIPTION_COLUMN;
  int cEntries = 0;
  for (int i = 0; i < HELP_LINES; ++i) {
    const std::string s = apszHelpLines[i];
    EXPECT_LE(s.size(), 75u) << s;  // beside the list's scroll bar
    if (s.empty() || s[0] != ' ') {
      if (s.size() > size_t(c) && s[c - 1] == ' ' && s[c - 2] == '.') {
        const size_t dots = s.find_last_not_of('.', size_t(c - 2));
        EXPECT_NE(s[dots], ' ') << "a name before the dots: " << s;
        EXPECT_NE(s[c], ' ') << s;
        ++cEntries;
      }
      continue;
    }
    if (s.find_first_not_of(' ') == size_t(c)) continue;  // a continuation
    // A menu item: one blank before its name, then the same padding.
    ASSERT_GT(s.size(), size_t(c)) << s;
    EXPECT_EQ(s.substr(c - 2, 2), ". ") << s;
    EXPECT_NE(s[1], ' ') << s;
    ++cEntries;
  }
  EXPECT_GT(cEntries, 40);
}

// The card names each key and command the reader has.
TEST(HelpCard, NamesEveryKeyAndMenuItem) {
  // Each entry's line begins with its name (after one blank for a menu
  // item), then the padding; names may end in dots of their own.
  auto named = [](const std::string& name) {
    for (const char* psz : apszHelpLines) {
      std::string s = psz;
      if (s.size() <= size_t(HELP_DESCRIPTION_COLUMN) || s[HELP_DESCRIPTION_COLUMN - 1] != ' ')
        continue;
      if (!s.empty() && s[0] == ' ') s.erase(0, 1);
      if (s.rfind(name + ".", 0) == 0) return true;
    }
    return false;
  };
  for (const char* name :
       {"Enter", "Esc", "Up, Down", "PgUp, PgDn", "Home, End", "Mouse", "Links", "Tab",
        "Shift Tab", "F1", "+", "-", "Alt and menu letter", "Alt-C", "Alt-S", "Alt-X", "F", "N",
        "P", "T", "File", "Open...", "Directory...", "Print...", "eXit (Alt-X)", "Locate",
        "Keywords...", "Search... (Alt-S)", "Clear Search (Alt-C)", "Navigate",
        "Next Heading (N)", "Previous Heading (P)", "next Found Text (F)",
        "Table of Contents (T)", "Retrace (Esc)", "Options", "Colors...", "Sound off / on",
        "Tree", "expand All (Alt-E)", "expand Section (+)", "Collapse all (Alt-A)",
        "cOllapse section (-)", "Help", "General... (F1)", "About..."})
    EXPECT_TRUE(named(name)) << name;
  std::string intro;
  for (int i = 0; i < 12; ++i) intro += std::string(apszHelpLines[i]) + " ";
  EXPECT_NE(intro.find("the digest TAVRO.TDG"), std::string::npos);
  EXPECT_NE(intro.find("tavro.tdg"), std::string::npos);
  EXPECT_NE(intro.find("File, Directory"), std::string::npos);
  EXPECT_NE(intro.find("File, Open"), std::string::npos);
}

// ---------------------------------------------------------------- on the screen

class DialogsTest : public ReaderTest {
 protected:
  // Opens the About box on the sample digest; returned turns true once the
  // box gives the reader back.
  void StartAbout(std::atomic<bool>& returned) {
    file_ = std::make_unique<fixture::TempFile>(fixture::SampleSpec());
    StartWith(
        file_->path(),
        [&returned] {
          AboutDialog();
          returned = true;
        },
        true);
  }

 private:
  std::unique_ptr<fixture::TempFile> file_;
};

TEST_F(DialogsTest, F1ShowsTheCardAndEscGivesTheContentsBack) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  const std::string contentsRow = Row(4);
  Keys({kF1});
  EXPECT_EQ(ListRow(3), "TAVRO QUICK HELP") << Screen();
  EXPECT_EQ(ListRow(4), "----------------");
  EXPECT_EQ(Attr(3, 2), SlotAttr(8)) << "the list in the text colour";
  Keys({kPgDn});
  EXPECT_NE(ListRow(3), "TAVRO QUICK HELP") << "the card scrolls";
  Keys({kEnd});
  EXPECT_NE(Screen().find("About..."), std::string::npos) << Screen();
  Keys({kEnter});  // a scroll-only list takes no choice
  EXPECT_NE(Screen().find("About..."), std::string::npos) << Screen();
  Keys({kEsc});
  EXPECT_EQ(Row(4), contentsRow) << Screen();
  EXPECT_FALSE(DlgIsOpen());
  EXPECT_EQ(Finish(), 0);
}

TEST_F(DialogsTest, F1WorksInATextAndLeavesTheTextShown) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Keys({kEnter});
  ASSERT_EQ(Title(), "Introduction") << Screen();
  Keys({kF1});
  EXPECT_EQ(ListRow(3), "TAVRO QUICK HELP") << Screen();
  Keys({kEsc});
  EXPECT_EQ(Title(), "Introduction") << Screen();
  EXPECT_NE(Screen().find("Welcome."), std::string::npos) << Screen();
  Keys({kEsc});
  EXPECT_EQ(Finish(), 0);
}

TEST(HelpCard, TheF1EntryNamesWhereF1Works) {
  const auto at = std::find_if(std::begin(apszHelpLines), std::end(apszHelpLines),
                               [](const char* psz) { return std::strncmp(psz, "F1....", 6) == 0; });
  ASSERT_NE(at, std::end(apszHelpLines));
  const std::string entry = *at;
  EXPECT_NE(entry.find("contents"), std::string::npos) << entry;
  EXPECT_NE(entry.find("text"), std::string::npos) << entry;
}

// What the card's F1 entry promises: in a dialog F1 brings no card, so the
// Esc after it closes the dialog itself.
TEST_F(DialogsTest, F1InADialogShowsNoCard) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  const std::string screen = Screen();
  Keys({0x2100, Typed('d')});  // Alt+F, Directory...
  ASSERT_NE(Screen().find("[ Set File Directory ]"), std::string::npos) << Screen();
  Keys({kF1});
  EXPECT_EQ(Screen().find("TAVRO QUICK HELP"), std::string::npos) << Screen();
  Keys({kEsc});
  EXPECT_EQ(Screen(), screen);
  EXPECT_EQ(Finish(), 0);
}

TEST_F(DialogsTest, AboutNamesTheProgramAndItsVersionUntilDismissed) {
  std::atomic<bool> fReturned{false};
  StartAbout(fReturned);
  const std::string screen = Screen();
  EXPECT_NE(screen.find("[ About TAVRO ]"), std::string::npos) << screen;
  const size_t at = screen.find("TAVRO version ");
  ASSERT_NE(at, std::string::npos) << screen;
  EXPECT_TRUE(std::isdigit(uint8_t(screen[at + 14]))) << screen;
  EXPECT_NE(screen.find("A full-screen reader for compressed"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[Cancel]"), std::string::npos) << screen;
  Keys({Typed('x'), kDown});
  EXPECT_FALSE(fReturned) << "only a dismissing key ends it";
  Keys({kEnter});
  EXPECT_TRUE(fReturned);
}

TEST_F(DialogsTest, AboutIsDismissedByItsCancelButton) {
  std::atomic<bool> fReturned{false};
  StartAbout(fReturned);
  const int row = 19, col = int(memdrv::RowText(row).find("[Cancel]"));
  ASSERT_GE(col, 0) << Screen();
  Click(row, col + 2);
  EXPECT_TRUE(fReturned) << Screen();
}

// ---------------------------------------------------------------- keywords

class KeywordsTest : public ReaderTest {
 protected:
  // Runs the keyword dialog on the digest with the keys; the entry it asked
  // for (-1: none; -2: the dialog has not returned). before runs first on
  // the reader's thread.
  int32_t Choose(const tdg::DigestSpec& spec, std::initializer_list<uint16_t> keys,
                 std::function<void()> before = [] {}) {
    file_ = std::make_unique<fixture::TempFile>(spec);
    StartWith(file_->path(), [this, before] {
      before();
      flagsBefore_ = Flags();
      KeywordDialog(fIn, phdinf);
      flagsAfter_ = Flags();
      lChosen_ = reader.lKeywordHeading;
    });
    screenWhileUp_ = Screen();
    Keys(keys);
    return lChosen_;
  }
  static std::vector<uint32_t> Flags() {
    std::vector<uint32_t> fl;
    for (uint16_t i = 0; i < phdinf->uscEntries; ++i) fl.push_back(phdinf->phdinfi[i].flHead);
    return fl;
  }
  // A row of the screen as it was while the dialog was up.
  std::string RowWhileUp(int row) const {
    size_t at = 0;
    for (int r = 0; r < row && at != std::string::npos; ++r) at = screenWhileUp_.find('\n', at) + 1;
    return screenWhileUp_.substr(at, screenWhileUp_.find('\n', at) - at);
  }
  std::unique_ptr<fixture::TempFile> file_;
  std::atomic<int32_t> lChosen_{-2};
  std::vector<uint32_t> flagsBefore_, flagsAfter_;
  std::string screenWhileUp_;
};

tdg::DigestSpec SampleWithDeepKeyword() {
  tdg::DigestSpec spec = fixture::SampleSpec();
  fixture::AddKeyword(spec, 2, "deeper", 10);
  return spec;
}

TEST_F(KeywordsTest, ListsTheKeywordsIndentedInTheirOrder) {
  EXPECT_EQ(Choose(SampleWithDeepKeyword(), {kEsc}), -1);
  const std::string& s = screenWhileUp_;
  EXPECT_NE(s.find("[ Keywords ]"), std::string::npos) << s;
  // The list shows inside its box, from column 7 of row 4.
  EXPECT_EQ(RowWhileUp(4).substr(7, 10), "details   ") << s;
  EXPECT_EQ(RowWhileUp(5).substr(7, 10), "  more    ") << s;
  EXPECT_EQ(RowWhileUp(6).substr(7, 10), "end       ") << s;
  EXPECT_EQ(RowWhileUp(7).substr(7, 10), "    deeper") << "four blanks for level 2\n" << s;
}

TEST_F(KeywordsTest, TheCursorBarIsInTheContentsCursorColour) {
  fixture::TempFile file(fixture::SampleSpec());
  StartWith(file.path(), [] { KeywordDialog(fIn, phdinf); });
  EXPECT_EQ(Attr(4, 7), SlotAttr(7)) << Screen();
  EXPECT_EQ(Attr(5, 7), SlotAttr(8)) << Screen();
  Keys({kDown});
  EXPECT_EQ(Attr(5, 7), SlotAttr(7)) << Screen();
  Keys({kEsc});
}

TEST_F(KeywordsTest, ChoosingTheThirdLineAsksForItsEntry) {
  EXPECT_EQ(Choose(SampleWithDeepKeyword(), {kDown, kDown, kEnter}), 9);
}

TEST_F(KeywordsTest, CancelLeavesTheRequestAlone) {
  EXPECT_EQ(Choose(fixture::SampleSpec(), {kDown, kEsc}), -1);
}

TEST_F(KeywordsTest, AnEmptyIndexListsNothingAndEnterChoosesNothing) {
  tdg::DigestSpec spec;
  fixture::AddHeading(spec, 0, "Alone");
  fixture::AddParagraph(spec, "Text.");
  EXPECT_EQ(Choose(spec, {kEnter}), -1);
  EXPECT_NE(screenWhileUp_.find("[ Keywords ]"), std::string::npos) << screenWhileUp_;
}

TEST_F(KeywordsTest, AtMostAThousandLinesAreListed) {
  tdg::DigestSpec spec;
  fixture::AddHeading(spec, 0, "Many");
  fixture::AddParagraph(spec, "Text.");
  for (int k = 0; k < 1200; ++k) fixture::AddKeyword(spec, 0, "keyword " + std::to_string(k), 0);
  const int32_t lChosen = Choose(spec, {kEnd});
  EXPECT_NE(Screen().find("keyword 999 "), std::string::npos) << Screen();
  EXPECT_EQ(Screen().find("keyword 1000"), std::string::npos) << Screen();
  Keys({kEsc});
  EXPECT_EQ(lChosen, -2) << "still running when looked at";
}

TEST_F(KeywordsTest, AnEntryTheDigestDoesNotHaveIsReported) {
  const int32_t lChosen =
      Choose(fixture::SampleSpec(), {kEnter}, [] { phdinf->piin[0].iHeading = 999; });
  EXPECT_EQ(lChosen, -2) << "the error panel waits";
  EXPECT_NE(Screen().find("entry 999"), std::string::npos) << Screen();
  Keys({kEnter});
}

// While the list runs, the keys of the contents do nothing to the hidden
// contents list or the search.
TEST_F(KeywordsTest, ContentsKeysDoNothingWhileTheListRuns) {
  EXPECT_EQ(Choose(fixture::SampleSpec(), {kAltA, Typed('+'), kAltE, kAltC, kEsc},
                   [] {
                     SearchSetState("details", "N");
                     int32_t lGoto = -1;
                     SearchDigest(fIn, phdinf, &lGoto);
                   }),
            -1);
  EXPECT_EQ(flagsAfter_, flagsBefore_);
  EXPECT_STREQ(SearchString(), "details");
}

}  // namespace

namespace {

using namespace readertest;

// Through the Locate menu: Esc leaves the contents as they were (the
// choice opening its text is a menu test).
TEST_F(DialogsTest, EscInTheKeywordListLeavesTheContentsAsTheyWere) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Keys({kDown});
  const std::string before = Screen();
  Keys({kAltL, Typed('k'), kDown, kEsc});
  EXPECT_EQ(Screen(), before);
}

}  // namespace
