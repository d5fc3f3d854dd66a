// The reader's menus on the memory driver: each bar on its screen, every
// pull-down under its bar item with its lines and colours, the Alt letters
// and the mouse, the commands the lines reach, the sound switch, the
// Directory command, and a bar change asked for while the menu runs.
#include <chrono>
#include <climits>
#include <functional>
#include <thread>
#include <cstdlib>
#include <unistd.h>

#include "reader_fixture.h"
#include "tvrmenu.h"
#include "tvrstate.h"

namespace {

using namespace readertest;

// Ctrl+B: the marker key of the test's own preprocessor.
constexpr uint16_t kMarker = 0x0002;

std::string Padded(const std::string& s, size_t width) {
  return s + std::string(width > s.size() ? width - s.size() : 0, ' ');
}

class MenuTest : public ReaderTest {
 protected:
  // Pushes the keys without waiting for the screen to settle.
  static void Push(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) memdrv::PushKeyCode(k);
  }
  // Waits until cond holds (false after 5 seconds).
  static bool WaitFor(const std::function<bool()>& cond) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!cond()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // The bar's words, as row 1 shows them.
  static std::string BarText() { return Trimmed(memdrv::RowText(1, 1, 78)); }
  static bool TitleIs(const std::string& title) {
    return WaitFor([&] { return Title() == title; });
  }
  static bool LinesAre(const std::vector<std::string>& lines) {
    return WaitFor([&] { return Lines() == lines; });
  }
  static bool Shows(int row, int col, const std::string& text) {
    return WaitFor([&] { return memdrv::RowText(row, col, int(text.size())) == text; });
  }
  // The rows of the contents list that hold text.
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int r = 3; r <= 22; ++r) {
      std::string s = ListRow(r);
      if (!s.empty()) lines.push_back(s);
    }
    return lines;
  }
};

// ---- Opening a digest from the File menu ---------------------------------

// A file that passes the open dialog's check (its text part and version)
// and fails the load: the digest shown was closed first, so the contents
// are emptied, as at a start without a digest, under the bar without a
// file, and the status line is empty.
TEST_F(MenuTest, OpeningADigestThatFailsToLoadLeavesNoDigestAndTheNoFileBar) {
  fixture::TempFile shown(fixture::SampleSpec());
  fixture::TempDir dir;
  tdg::WrittenDigest cut = tdg::WriteDigest(fixture::SampleSpec());
  cut.bytes.resize(cut.entryTableAt);  // the tables end after the entry count
  dir.Write("cut.tdg", cut.bytes);
  char szWas[PATH_MAX];
  ASSERT_NE(getcwd(szWas, sizeof szWas), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  Start(shown.path());
  ASSERT_EQ(Title(), "CONTENTS - Sample Digest") << Screen();
  Push({kAltF, Typed('o')});
  EXPECT_TRUE(WaitFor([] { return Screen().find("cut.tdg") != std::string::npos; })) << Screen();
  Push({kEnter});
  EXPECT_TRUE(WaitFor([] { return Screen().find("damaged or incomplete") != std::string::npos; }))
      << Screen();
  Push({kEnter});
  EXPECT_TRUE(WaitFor([] { return BarText() == "File    Options    Help"; })) << Screen();
  EXPECT_TRUE(WaitFor([] { return Lines().empty(); })) << Screen();
  EXPECT_EQ(Status(), "") << Screen();
  EXPECT_EQ(Title(), "") << Screen();
  EXPECT_EQ(fIn, nullptr);
  Keys({kEsc, kEnter, Typed('+')});  // nothing to act on
  EXPECT_TRUE(Lines().empty()) << Screen();
  EXPECT_EQ(Finish(), 0);
  EXPECT_EQ(chdir(szWas), 0);
}

// Print in the text screen prints the lines of the text shown.
TEST_F(MenuTest, PrintInATextPrintsTheTextShown) {
  fixture::TempFile shown(fixture::SampleSpec());
  fixture::TempDir dir;
  char szWas[PATH_MAX];
  ASSERT_NE(getcwd(szWas, sizeof szWas), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  Start(shown.path());
  Keys({kEnter});
  ASSERT_EQ(Title(), "Introduction") << Screen();
  Push({kAltF, Typed('p')});
  EXPECT_TRUE(WaitFor([] { return Screen().find("Printer device:") != std::string::npos; }))
      << Screen();
  for (char c : std::string("out.txt")) Push({Typed(c)});
  Push({kEnter});
  const std::string out = dir.path() + "/out.txt";
  auto printed = [&] {
    FILE* f = std::fopen(out.c_str(), "rb");
    std::string text;
    if (f == nullptr) return text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    return text;
  };
  EXPECT_TRUE(WaitFor([&] { return printed().find("Details here.") != std::string::npos; }))
      << printed();
  EXPECT_TRUE(WaitFor([] { return Screen().find("Printer device:") == std::string::npos; }))
      << Screen();
  EXPECT_NE(printed().find("\r\n Welcome. See Details here. \r\n"), std::string::npos) << printed();
  EXPECT_EQ(printed().find("Chapter"), std::string::npos) << "no contents line\n" << printed();
  EXPECT_EQ(Title(), "Introduction") << Screen();
  EXPECT_EQ(Finish(), 0);
  EXPECT_EQ(chdir(szWas), 0);
}

// ---- Bars and pull-downs ----------------------------------------------

TEST_F(MenuTest, EachScreenHasItsBar) {
  Start("");
  EXPECT_EQ(BarText(), "File    Options    Help") << Screen();
  Finish();
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  EXPECT_EQ(BarText(), "File    Locate    Options    Tree    Help") << Screen();
  EXPECT_EQ(Attr(1, 1), SlotAttr(3));
  EXPECT_EQ(Attr(1, 3), SlotAttr(5)) << "the F of File";
  EXPECT_EQ(Attr(1, 4), SlotAttr(3));
  EXPECT_EQ(Attr(1, 32), SlotAttr(5)) << "the T of Tree";
  Keys({kEnter});
  ASSERT_EQ(Title(), "Introduction");
  EXPECT_EQ(BarText(), "File    Navigate    Options    Help") << Screen();
  EXPECT_EQ(Attr(1, 11), SlotAttr(5)) << "the N of Navigate";
  Keys({kEsc});
  EXPECT_EQ(BarText(), "File    Locate    Options    Tree    Help") << Screen();
  // Set up again from its own text: an open item's highlight still has a
  // blank either side of the word.
  Push({kAltF});
  ASSERT_TRUE(Shows(3, 2, " Open...")) << Screen();
  EXPECT_EQ(Attr(1, 1), SlotAttr(3));
  for (int col = 2; col <= 7; ++col) EXPECT_EQ(Attr(1, col), SlotAttr(4)) << col;
  EXPECT_EQ(Attr(1, 8), SlotAttr(3));
  Push({kEsc});
}

struct PullDownCase {
  const char* name;
  int screen;  // 0 no digest, 1 contents, 2 text
  uint16_t key;
  int col;  // the pull-down's column
  std::vector<std::string> lines;
  size_t width;
};

TEST_F(MenuTest, PullDownsOpenUnderTheirItemsWithTheirLines) {
  const PullDownCase cases[] = {
      {"File", 1, kAltF, 2,
       {" Open...", " Directory...", " Print...", " eXit          Alt+X"}, 21},
      {"Locate", 1, kAltL, 10,
       {" Keywords...", " Search...      Alt+S", " Clear Search   Alt+C"}, 22},
      {"Options", 1, kAltO, 20, {" Colors...", " Sound off "}, 11},
      {"Tree", 1, kAltT, 31,
       {" expand All        Alt+E", " expand Section    +", " Collapse all      Alt+A",
        " cOllapse section  -"}, 25},
      {"Help", 1, kAltH, 39, {" General...  F1", " About..."}, 16},
      {"File of the text", 2, kAltF, 2, {" Print...", " eXit          Alt+X"}, 21},
      {"Navigate", 2, kAltN, 10,
       {" Next Heading       N", " Previous Heading   P", " next Found Text    F",
        " Table of Contents  T", " Retrace            Esc"}, 24},
      {"Options of the text", 2, kAltO, 22, {" Colors...", " Sound off "}, 11},
      {"Help of the text", 2, kAltH, 33, {" General...  F1", " About..."}, 16},
      {"File without a digest", 0, kAltF, 2,
       {" Open...", " Directory...", " eXit          Alt+X"}, 21},
      {"Options without a digest", 0, kAltO, 10, {" Colors...", " Sound off "}, 11},
      {"Help without a digest", 0, kAltH, 21, {" General...  F1", " About..."}, 16},
  };
  fixture::TempFile file(fixture::SampleSpec());
  int screen = -1;
  for (const PullDownCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.screen != screen) {
      if (screen >= 0) Finish();
      screen = c.screen;
      Start(c.screen == 0 ? "" : file.path());
      if (c.screen == 2) Keys({kEnter});
    }
    std::vector<std::string> before;
    for (size_t l = 0; l < c.lines.size(); ++l) {
      before.push_back(memdrv::RowText(3 + int(l), c.col, int(c.width)));
    }
    Push({c.key});
    for (size_t l = 0; l < c.lines.size(); ++l) {
      EXPECT_TRUE(Shows(3 + int(l), c.col, Padded(c.lines[l], c.width))) << l << "\n" << Screen();
    }
    EXPECT_EQ(Attr(3, c.col), SlotAttr(4)) << "the cursor bar on the first line";
    EXPECT_EQ(Attr(4, c.col), SlotAttr(3));
    const size_t hot = c.lines[1].find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(Attr(4, c.col + int(hot)), SlotAttr(5)) << "the hot key of the second line";
    Push({kEsc});
    for (size_t l = 0; l < c.lines.size(); ++l) {
      EXPECT_TRUE(Shows(3 + int(l), c.col, before[l])) << "taken away\n" << Screen();
    }
  }
  Finish();
}

TEST_F(MenuTest, APressOnABarWordOpensItsPullDown) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path(), true);
  Click(1, 33);  // Tree
  EXPECT_EQ(memdrv::RowText(3, 31, 25), Padded(" expand All        Alt+E", 25)) << Screen();
  Click(5, 34);  // Collapse all
  EXPECT_EQ(Lines(), (std::vector<std::string>{"  Introduction", "\x1F Chapter", "  End"}))
      << Screen();
  Click(1, 41);  // Help
  EXPECT_EQ(memdrv::RowText(3, 39, 16), Padded(" General...  F1", 16)) << Screen();
  Click(20, 60);  // outside: the menu closes
  EXPECT_EQ(ListRow(3), "  Introduction") << Screen();
  EXPECT_EQ(Finish(), 0);
}

// ---- Commands ---------------------------------------------------------

TEST_F(MenuTest, TreeLinesExpandAndCollapse) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  const std::vector<std::string> all = {"  Introduction", "\x1E Chapter", "    Details", "  End"};
  const std::vector<std::string> folded = {"  Introduction", "\x1F Chapter", "  End"};
  ASSERT_EQ(Lines(), all) << Screen();
  Push({kAltT, Typed('c')});
  EXPECT_TRUE(LinesAre(folded)) << "Collapse all\n" << Screen();
  Push({kAltT, Typed('a')});
  EXPECT_TRUE(LinesAre(all)) << "expand All\n" << Screen();
  Push({kDown, kAltT, Typed('o')});
  EXPECT_TRUE(LinesAre(folded)) << "cOllapse section\n" << Screen();
  Push({kAltT, Typed('s')});
  EXPECT_TRUE(LinesAre(all)) << "expand Section\n" << Screen();
}

// Three texts in a row: One, Two, Three.
tdg::DigestSpec RowSpec() {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Row");
  for (const char* name : {"One", "Two", "Three"}) {
    fixture::AddHeading(spec, 0, name, 0, name);
    fixture::AddParagraph(spec, std::string("Text of ") + name + ".");
  }
  return spec;
}

TEST_F(MenuTest, NavigateLines) {
  fixture::TempFile row(RowSpec());
  Start(row.path());
  Push({kEnter, kAltN, Typed('n')});
  EXPECT_TRUE(TitleIs("Two")) << "Next Heading\n" << Screen();
  Push({kAltN, Typed('p')});
  EXPECT_TRUE(TitleIs("One")) << "Previous Heading\n" << Screen();
  Settle();
  const int beeps = memdrv::BeepCount();
  Keys({kAltN, Typed('f')});
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1) << "next Found Text: there is no hit";
  EXPECT_EQ(Title(), "One");
  Push({kAltN, Typed('t')});
  EXPECT_TRUE(TitleIs("CONTENTS - Row")) << "Table of Contents\n" << Screen();
  Finish();
  // Follow the link to Details, then retrace it from the menu.
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Push({kEnter, kTab, kEnter});
  ASSERT_TRUE(TitleIs("Details")) << Screen();
  Push({kAltN, Typed('r')});
  EXPECT_TRUE(TitleIs("Introduction")) << "Retrace\n" << Screen();
  Push({kAltN, Typed('r')});
  EXPECT_TRUE(TitleIs("CONTENTS - Sample Digest")) << "Retrace with nothing to retrace\n"
                                                   << Screen();
}

TEST_F(MenuTest, ClearSearchLine) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  SearchSetState("details", "N");
  SearchDigest(fIn, phdinf, &reader.lGotoHeading);
  Keys({kAltE});  // any contents command rebuilds the contents
  ASSERT_EQ(Attr(5, 4), SlotAttr(14)) << "Details was found\n" << Screen();
  Keys({kAltL, Typed('c')});
  EXPECT_STREQ(SearchString(), "");
  EXPECT_EQ(Attr(5, 4), SlotAttr(6)) << Screen();
}

TEST_F(MenuTest, LinesReachTheirDialogs) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  const std::string screen = Screen();
  struct Line {
    uint16_t key;
    char letter;
    const char* title;  // a text of the dialog's box
  };
  // Open shows its list, or says that the directory holds no digest.
  for (const Line& l : {Line{kAltF, 'o', "[ Open Digest ]|[ TAVRO Error ]"},
                        Line{kAltF, 'd', "[ Set File Directory ]"}, Line{kAltF, 'p', "[ Print ]"},
                        Line{kAltL, 's', "[ Search ]"}, Line{kAltO, 'c', "[ Set Colors ]"}}) {
    SCOPED_TRACE(l.title);
    const std::string titles = l.title;
    const std::string first = titles.substr(0, titles.find('|'));
    const std::string second = titles.find('|') == std::string::npos
                                   ? first
                                   : titles.substr(titles.find('|') + 1);
    Push({l.key, Typed(l.letter)});
    EXPECT_TRUE(WaitFor([&] {
      const std::string now = Screen();
      return now.find(first) != std::string::npos || now.find(second) != std::string::npos;
    })) << Screen();
    Push({kEsc});
    EXPECT_TRUE(WaitFor([&] { return Screen() == screen; })) << Screen();
  }
  EXPECT_EQ(Finish(), 0) << "no pull-down or dialog was left open";
}

TEST_F(MenuTest, HelpAboutAndKeywordLines) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Push({kAltH, Typed('g')});
  EXPECT_TRUE(WaitFor([] { return ListRow(3) == "TAVRO QUICK HELP"; })) << Screen();
  Push({kEsc});
  EXPECT_TRUE(WaitFor([] { return ListRow(3) == "  Introduction"; })) << Screen();
  Push({kAltH, Typed('a')});
  EXPECT_TRUE(WaitFor([] { return Screen().find("[ About TAVRO ]") != std::string::npos; }))
      << Screen();
  Push({kEsc});
  EXPECT_TRUE(WaitFor([] { return Screen().find("About TAVRO") == std::string::npos; }))
      << Screen();
  // The keyword list's choice opens its entry's text at once: "end".
  Push({kAltL, Typed('k')});
  EXPECT_TRUE(WaitFor([] { return Screen().find("[ Keywords ]") != std::string::npos; }))
      << Screen();
  Push({kDown, kDown, kEnter});
  EXPECT_TRUE(TitleIs("End")) << Screen();
  Push({kEsc});
  EXPECT_TRUE(TitleIs("CONTENTS - Sample Digest")) << Screen();
}

TEST_F(MenuTest, ExitLines) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Keys({kAltF});
  EXPECT_EQ(Finish(Typed('x')), 0);
  Start(file.path());
  Keys({kEnter, kAltF});
  EXPECT_EQ(Finish(Typed('x')), 0) << "from the text screen";
  Start("");
  Keys({kAltF});
  EXPECT_EQ(Finish(Typed('x')), 0) << "without a digest";
}

TEST_F(MenuTest, AltXEndsTheReaderOnlyWhileNoMenuIsOpen) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Keys({kAltF, kAltX});
  EXPECT_FALSE(Exited()) << "inside a pull-down Alt+X is not the exit";
  Keys({kEsc});
  EXPECT_EQ(Finish(kAltX), 0);
}

// ---- The sound switch -------------------------------------------------

TEST_F(MenuTest, SoundOffThenNAtTheLastHeadingIsSilent) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  Push({kDown, kDown, kDown, kEnter});
  ASSERT_TRUE(TitleIs("End"));
  // The reader's state is read once it has settled: its paint after the
  // choice orders the write before this read.
  Keys({kAltO, Typed('s')});
  EXPECT_EQ(reader.fSound, 0);
  const int beeps = memdrv::BeepCount();
  Keys({Typed('n')});
  EXPECT_EQ(Title(), "End");
  EXPECT_EQ(memdrv::BeepCount(), beeps) << "no next heading, and no beep";
  // Opening the pull-down again only opens it: the last choice is not run
  // again.
  Push({kAltO});
  EXPECT_TRUE(Shows(4, 22, " Sound on  ")) << Screen();
  EXPECT_EQ(reader.fSound, 0);
  Keys({Typed('s')});
  EXPECT_EQ(reader.fSound, 1);
  Push({kAltO});
  EXPECT_TRUE(Shows(4, 22, " Sound off ")) << Screen();
  Keys({kEsc, Typed('n')});
  EXPECT_EQ(memdrv::BeepCount(), beeps + 1);
}

// ---- The Directory command --------------------------------------------

std::string CurrentDirectory() {
  char sz[PATH_MAX];
  return getcwd(sz, sizeof sz) != nullptr ? sz : "";
}

TEST(DirectoryPath, OneSlashAtTheEnd) {
  EXPECT_EQ(DirectoryPathOf("/tmp"), "/tmp/");
  EXPECT_EQ(DirectoryPathOf("/tmp/"), "/tmp/");
  EXPECT_EQ(DirectoryPathOf("/"), "/");
  EXPECT_EQ(DirectoryPathOf("digests"), "digests/");
}

class DirectoryTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    cwd_ = CurrentDirectory();
  }
  void TearDown() override {
    MenuTest::TearDown();
    EXPECT_EQ(chdir(cwd_.c_str()), 0);
  }
  // Starts the reader without a digest and runs the command on its thread
  // before the contents loop.
  void StartDirectory(const std::string& path) {
    StartWith("", [path] {
      DirectoryCommand(path.c_str());
      ContentsLoop();
    });
  }
  fixture::TempDir dir_;
  std::string cwd_;
};

TEST_F(DirectoryTest, ThePathBecomesTheCurrentDirectory) {
  char szReal[PATH_MAX];
  ASSERT_NE(realpath(dir_.path().c_str(), szReal), nullptr);
  StartDirectory(dir_.path());
  EXPECT_EQ(CurrentDirectory(), szReal);
  EXPECT_EQ(Screen().find("unable to switch"), std::string::npos) << Screen();
  Finish();
  ASSERT_EQ(chdir("/"), 0);
  StartDirectory(dir_.path() + "/");
  EXPECT_EQ(CurrentDirectory(), szReal);
  Finish();
}

// Typed in the screen's characters (as the terminal's UTF-8 arrives), the
// path names the system's UTF-8 directory.
TEST_F(DirectoryTest, APathTypedWithAccentsNamesTheUtf8Directory) {
  const std::string accented = dir_.path() + "/\xc3\xa9t\xc3\xa9";
  ASSERT_EQ(mkdir(accented.c_str(), 0700), 0);
  char szReal[PATH_MAX];
  ASSERT_NE(realpath(accented.c_str(), szReal), nullptr);
  StartDirectory(dir_.path() + "/\x82t\x82");
  EXPECT_EQ(CurrentDirectory(), szReal);
  const bool fRefused = Screen().find("unable to switch") != std::string::npos;
  EXPECT_FALSE(fRefused) << Screen();
  if (fRefused) Keys({kEnter});  // the panel takes no Alt+X
  EXPECT_EQ(Finish(), 0);
}

TEST_F(DirectoryTest, APathThatCannotBeMadeCurrentIsReported) {
  StartDirectory(dir_.path() + "/no such directory");
  EXPECT_NE(Screen().find("Tavro is unable to switch to the specified drive/path."),
            std::string::npos)
      << Screen();
  EXPECT_EQ(CurrentDirectory(), cwd_);
  Keys({kEnter});
  EXPECT_EQ(Screen().find("unable to switch"), std::string::npos) << Screen();
  EXPECT_EQ(Finish(), 0);
}

TEST_F(DirectoryTest, AnEmptyPathChangesNothing) {
  StartDirectory("");
  EXPECT_EQ(CurrentDirectory(), cwd_);
  EXPECT_EQ(Screen().find("unable to switch"), std::string::npos) << Screen();
  EXPECT_EQ(Finish(), 0);
}

// ---- A bar change while the menu runs -----------------------------------

// On the marker key, while the menu runs, asks for the bar without a
// digest, as opening a digest from the File menu asks for its bar.
uint16_t ChangeBarInMenu(HKWP, uint16_t* pusFunc) {
  if (*pusFunc != uint16_t(kMarker << 8) || reader.fInMenu != 1) return 0;
  SetMenuBar(SAB_CONTENTSNOFILE);
  return 1;
}

TEST_F(MenuTest, ABarAskedForInsideTheMenuIsInstalledAfterItAndTheMouseStillWorks) {
  fixture::TempFile file(fixture::SampleSpec());
  StartWith(
      file.path(),
      [] {
        KWPINSKPP(hKWP, ChangeBarInMenu);
        ContentsLoop();
      },
      true);
  Keys({kAltF, kMarker});
  EXPECT_EQ(memdrv::RowText(3, 2, 21), Padded(" Open...", 21)) << "the File pull-down runs on";
  Keys({kEsc});
  EXPECT_EQ(BarText(), "File    Options    Help") << Screen();
  Click(1, 12);  // Options of the new bar
  EXPECT_EQ(memdrv::RowText(3, 10, 11), " Colors... ") << Screen();
  Keys({kEsc});
  EXPECT_EQ(Finish(), 0);
}

}  // namespace
