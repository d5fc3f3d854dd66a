// Start-up and shutdown of the reader on the memory driver.
#include "reader_fixture.h"

#include <unistd.h>

#include <vector>

#include "tvrmenu.h"

namespace {

using namespace readertest;

class ReaderStartTest : public ReaderTest {};

TEST_F(ReaderStartTest, WithoutADigestTheContentsAndTheStatusLineAreEmpty) {
  Start("");
  EXPECT_NE(Row(0).find("[ TAVRO ]"), std::string::npos) << Screen();
  EXPECT_EQ(Title(), "");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(MenuBar(), SAB_CONTENTSNOFILE);
  // Rows 3 to 22 are the 20 rows of the list field, so a stray line in any of them fails the test.
  for (int r = 3; r <= 22; ++r) EXPECT_EQ(ListRow(r), "") << Screen();
  // Esc and Enter change nothing without a digest.
  Keys({kEsc, kEnter, Typed('+')});
  EXPECT_EQ(ListRow(3), "");
  EXPECT_EQ(Finish(), 0);
}

TEST_F(ReaderStartTest, WithADigestShowsItsContentsTitleLinesAndStatusLine) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  EXPECT_EQ(Title(), "CONTENTS - Sample Digest") << Screen();
  EXPECT_EQ(Status(),
            "Alt-X to Exit       +/- to Expand/Collapse Headings      Enter to Open Text");
  EXPECT_EQ(Trimmed(ListRow(3)), "Introduction") << Screen();
  // One character stands before " Chapter"; substr(1) drops it, so the test does not depend on
  // which mark is drawn. On an empty row substr(1) would throw, which also fails the test.
  EXPECT_EQ(Trimmed(ListRow(4)).substr(1), " Chapter") << Screen();
  EXPECT_EQ(Trimmed(ListRow(5)), "Details") << Screen();
  EXPECT_EQ(Trimmed(ListRow(6)), "End") << Screen();
  // The cursor bar is on the first line, in the contents cursor colour.
  EXPECT_EQ(Attr(3, 4), SlotAttr(7));
  EXPECT_EQ(Attr(4, 10), SlotAttr(6));
  EXPECT_EQ(MenuBar(), SAB_CONTENTS);
  Keys({kEnter});
  EXPECT_EQ(MenuBar(), SAB_TEXT) << "while the text list runs";
  Keys({kEsc});
  EXPECT_EQ(MenuBar(), SAB_CONTENTS);
  EXPECT_EQ(Finish(), 0);
}

// Start-up reads tavro.ini in the current directory before the main panel
// is shown: each part of the main panel takes the colour of its slot.
class ReaderColoursTest : public ReaderTest {
 protected:
  // The colours and the current directory belong to the whole process, so both are noted before
  // they change. Changing to dir_ makes its tavro.ini the one that Start reads.
  void SetUp() override {
    ReaderTest::SetUp();
    for (int i = 0; i < NUMCOLORS; ++i) saved_[i] = ColorGet(i);
    char sz[4096];
    ASSERT_NE(getcwd(sz, sizeof sz), nullptr);
    cwd_ = sz;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  // The process leaves the temporary directory here, before dir_ is destroyed with the fixture.
  // EXPECT rather than ASSERT lets the colours be put back even when chdir fails.
  void TearDown() override {
    ReaderTest::TearDown();
    EXPECT_EQ(chdir(cwd_.c_str()), 0);
    for (int i = 0; i < NUMCOLORS; ++i) ColorSet(i, saved_[i]);
  }
  fixture::TempDir dir_;

 private:
  uint8_t saved_[NUMCOLORS] = {};
  std::string cwd_;
};

TEST_F(ReaderColoursTest, TheMainPanelTakesItsColoursFromThePreferencesFile) {
  // Borders, title, status, contents, contents cursor and text, each its own.
  std::vector<uint8_t> ini = {3, 0, 0x1F, 0x2E, 0x4F, 199, 5, 209, 0x30, 0x5E, 0x71};
  // Two bytes come before the colours, so slot i lies at ini[2 + i]: slot 7, the cursor bar, is
  // ini[9], 0x5E. The nine colours above fill slots 0 to 8; the rest keep their present values, so
  // the file holds one for each slot.
  for (int i = 9; i < NUMCOLORS; ++i) ini.push_back(ColorGet(i));
  dir_.Write("tavro.ini", ini);
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  for (int i = 0; i < NUMCOLORS; ++i) EXPECT_EQ(ColorGet(i), ini[size_t(2 + i)]) << i;
  struct Cell {
    const char* what;
    int row, col, iSlot;
  };
  // Slots 4 and 5 have no cell here; only the ColorGet loop above checks them. The contents cell
  // is on row 5 because the cursor bar covers row 3.
  for (const Cell& c : {Cell{"frame", 0, 0, 0}, Cell{"menu bar", 1, 60, 3},
                        Cell{"title", 2, 40, 1}, Cell{"status line", 23, 40, 2},
                        Cell{"contents", 5, 40, 6}, Cell{"cursor bar", 3, 10, 7}}) {
    EXPECT_EQ(Attr(c.row, c.col), SlotAttr(c.iSlot)) << c.what << "\n" << Screen();
  }
  // If these two attributes were equal, the cells above could match even with the wrong slot in
  // use.
  EXPECT_NE(SlotAttr(1), SlotAttr(6)) << "the colours tell the parts apart";
  Keys({kEnter});
  ASSERT_EQ(Title(), "Introduction") << Screen();
  // This is the cell that had contents slot 6 above; with the text open it must have slot 8.
  EXPECT_EQ(Attr(5, 40), SlotAttr(8)) << "the text field\n" << Screen();
  Keys({kEsc});
  EXPECT_EQ(Finish(), 0);
}

// A name of 259 characters, the most the name buffer holds, reaches the
// digest whole: the file behind it is opened.
TEST_F(ReaderStartTest, ADigestNameOf259CharactersIsUsedWhole) {
  fixture::TempDir dir;
  const std::string prefix = dir.path() + "/";
  // Keeps the unsigned subtraction below from wrapping and leaves at least two letters before
  // ".tdg". A prefix of 20 characters gives 235 letters: 20 + 235 + 4 = 259.
  ASSERT_LT(prefix.size(), 259u - 4u - 1u);
  const std::string base = std::string(259 - prefix.size() - 4, 'd') + ".tdg";
  const std::string path = dir.Write(base, tdg::WriteDigest(fixture::SampleSpec()).bytes);
  ASSERT_EQ(path.size(), 259u);
  std::string prog = "tvr", arg = path;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  const CommandLine cl = ReadCommandLine(2, argv);
  ASSERT_EQ(cl.status, -1);
  // Start gets the name as ReadCommandLine returned it, not path, so a name cut short there would
  // miss the file.
  Start(cl.szDigestName);
  EXPECT_EQ(Title(), "CONTENTS - Sample Digest") << Screen();
  EXPECT_EQ(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  EXPECT_EQ(Finish(), 0);
}

// The name becomes the end of the test's name, where GoogleTest takes no signs such as "+" or "-",
// hence "AltX".
struct EndKey {
  const char* name;
  uint16_t key;
};

// GoogleTest finds PrintTo through the namespace of its argument, so it must stay in the same one
// as EndKey.
void PrintTo(const EndKey& k, std::ostream* os) { *os << k.name; }

class ReaderEndsWith : public ReaderTest, public ::testing::WithParamInterface<EndKey> {};

TEST_P(ReaderEndsWith, StatusZeroAndTheScreenGivenBack) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  EXPECT_TRUE(memdrv::IsOpen());
  EXPECT_EQ(Finish(GetParam().key), 0);
  EXPECT_FALSE(memdrv::IsOpen());
  EXPECT_EQ(hKWP, nullptr);
}

// Ends the reader from inside a text, without going back to the contents first. The mouse is on,
// as the buttons need it, and the count of 1 beforehand gives the later 0 its meaning.
TEST_P(ReaderEndsWith, InTheTextScreenWithItsButtonsUp) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path(), true);
  Keys({kEnter});
  ASSERT_EQ(FkaCount(), 1) << "the navigation buttons";
  EXPECT_EQ(Finish(GetParam().key), 0);
  EXPECT_EQ(FkaCount(), 0);
  EXPECT_FALSE(memdrv::IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Keys, ReaderEndsWith,
                         ::testing::Values(EndKey{"AltX", kAltX}, EndKey{"F3", kF3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A digest the reader cannot use, written into dir; its path.
struct BadDigest {
  const char* name;
  // A function rather than a path, because the directory exists only once the test runs.
  std::string (*make)(const fixture::TempDir& dir);
  const char* message;  // a part of the error panel's text
};

std::string Missing(const fixture::TempDir& dir) { return dir.path() + "/none.tdg"; }
std::string WrongVersion(const fixture::TempDir& dir) {
  tdg::DigestSpec spec = fixture::SampleSpec();
  spec.major = 9;
  return dir.Write("new.tdg", tdg::WriteDigest(spec).bytes);
}
// The cut falls five bytes into the entry table, so all that precedes the table stays whole.
std::string Truncated(const fixture::TempDir& dir) {
  tdg::WrittenDigest wd = tdg::WriteDigest(fixture::SampleSpec());
  wd.bytes.resize(wd.entryTableAt + 5);
  return dir.Write("cut.tdg", wd.bytes);
}
std::string NotADigest(const fixture::TempDir& dir) {
  return dir.Write("notes.tdg", "Just some notes, no form feed at all.\n");
}

void PrintTo(const BadDigest& d, std::ostream* os) { *os << d.name; }

class ReaderRefuses : public ReaderTest, public ::testing::WithParamInterface<BadDigest> {};

// After Enter dismisses the panel, the reader must be in the same state as when started with no
// digest at all.
TEST_P(ReaderRefuses, TheDigestOnTheErrorPanelAndGoesOnWithout) {
  fixture::TempDir dir;
  const std::string path = GetParam().make(dir);
  Start(path);
  EXPECT_NE(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find(GetParam().message), std::string::npos) << Screen();
  // An absolute count, so nothing else during start-up may beep.
  EXPECT_EQ(memdrv::BeepCount(), 1) << "the panel warns once";
  EXPECT_TRUE(memdrv::Cursor().hidden) << "no cursor while the message waits";
  Keys({kEnter});
  EXPECT_EQ(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  EXPECT_EQ(Title(), "");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(MenuBar(), SAB_CONTENTSNOFILE);
  Keys({kEnter, kEsc, Typed('+')});
  EXPECT_FALSE(Exited());
  EXPECT_EQ(Finish(), 0);
}

// The panel names the file in the screen's characters, as the list and the
// dialogs do, not as the bytes of its UTF-8 name.
TEST_F(ReaderTest, TheErrorPanelShowsAUtf8NameInTheScreensCharacters) {
  // No such file is written, so opening it fails and the panel shows its name. The two bytes C3 A9
  // are one é in UTF-8, and the screen must show the single byte 82 in their place.
  fixture::TempDir dir;
  Start(dir.path() + "/\xc3\xa9t\xc3\xa9.tdg");
  EXPECT_NE(Screen().find("/\x82t\x82.tdg"), std::string::npos) << Screen();
  EXPECT_EQ(Screen().find("\xc3\xa9"), std::string::npos) << Screen();
  Keys({kEnter});
  EXPECT_EQ(Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Digests, ReaderRefuses,
    ::testing::Values(BadDigest{"Missing", Missing, "can not open the digest file"},
                      BadDigest{"WrongVersion", WrongVersion, "not in the correct format"},
                      BadDigest{"Truncated", Truncated, "damaged"},
                      BadDigest{"NotADigest", NotADigest, "damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
