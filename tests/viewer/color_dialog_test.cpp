// The Set Colors dialog on the memory driver: the palette, the slots shown
// and edited, Ok writing tavro.ini, Cancel writing nothing, and a write that
// fails told on the error panel with the chosen colours kept.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "digest.h"
#include "prefs.h"
#include "tvrcolor.h"

namespace {

using namespace dialogtest;

// Runs ColorDialog on the memory driver, types keys into it and then checks three places: the
// colour slots in memory, the bytes of tavro.ini and the cells on the screen. The slots are shared
// by the whole process, so the fixture sets them to this list before and after each test. The file
// lies in the fixture's private directory, which is the current directory while a test runs.
// Screen contents have to be copied while the dialog is up; slots and file are checked after Run
// returns, when the dialog's thread has ended.
const std::vector<uint8_t> kDefaults = {1, 1, 1, 199, 5, 209, 199, 5, 199, 209, 5, 199, 199, 199, 123, 123, 62};

// A missing file reads as an empty string, so a test that expects bytes fails on the comparison
// rather than here.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Builds the expected file: the bytes 3 and 0, then one byte for each slot, 19 bytes for the 17
// defaults. The braces make a string of two characters, the zero included.
std::string IniBytes(const std::vector<uint8_t>& slots) {
  std::string s = {3, 0};
  for (uint8_t b : slots) s += char(b);
  return s;
}

class ColorDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Reads kDefaults up to NUMCOLORS, so the list must have at least that many values.
    for (int i = 0; i < NUMCOLORS; ++i) ColorSet(i, kDefaults[size_t(i)]);
  }
  void TearDown() override {
    for (int i = 0; i < NUMCOLORS; ++i) ColorSet(i, kDefaults[size_t(i)]);
    DialogTest::TearDown();
  }
  // Waits until "Menu cursor:" is on the screen, calls whileShown and then pushes the keys. Tests
  // that type text pass no keys and push the closing key themselves, after the text.
  void Run(std::initializer_list<uint16_t> keys, const std::function<void()>& whileShown = nullptr) {
    RunWhileShown([] { ColorDialog(); }, "Menu cursor:", keys, whileShown);
  }
  std::string Ini() const { return dir_.path() + "/" + TVR_INI_FILENAME; }
};

TEST_F(ColorDialogTest, OkWritesTheSlotsAsTheyStand) {
  Run({kPadEnter});
  EXPECT_EQ(ReadAll(Ini()), IniBytes(kDefaults));
}

// The palette runs down 12 rows from row 2, and each next column of numbers is 4 cells to the
// right, starting at column 4. Column 72 is thus the 18th and starts at 17 * 12 = 204; row 9 in it
// is 204 + 7 = 211. Each number must be drawn with the attribute that the map holds for it.
TEST_F(ColorDialogTest, ShowsThePaletteEachNumberInItsOwnColour) {
  std::vector<std::string> cells;
  std::vector<uint8_t> attrs;
  Run({kEsc}, [&] {
    struct At {
      int row, col;
    } at[] = {{2, 4}, {13, 4}, {2, 8}, {9, 72}, {2, 72}};
    for (auto a : at) {
      cells.push_back(memdrv::RowText(a.row, a.col, 3));
      attrs.push_back(memdrv::AttrAt(a.row, a.col));
    }
  });
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[0], "000");
  EXPECT_EQ(cells[1], "011");
  EXPECT_EQ(cells[2], "012");
  EXPECT_EQ(cells[3], "211");
  EXPECT_EQ(cells[4], "204");
  const uint8_t* map = hKWP->ptd->pbAttrMap;
  EXPECT_EQ(attrs[0], map[0]);
  EXPECT_EQ(attrs[2], map[12]);
  EXPECT_EQ(attrs[4], map[204]);
}

TEST_F(ColorDialogTest, ASlotTypedOverIsStoredAndWritten) {
  std::string before;
  Run({}, [&] {
    // Kept for the failure message alone, to show what stood in the field before typing.
    before = memdrv::RowText(15, 20, 3);
    TypeText("42");
    memdrv::PushKeyCode(kPadEnter);
  });
  std::vector<uint8_t> expected = kDefaults;
  expected[0] = 42;
  EXPECT_EQ(ColorGet(0), 42) << "field showed [" << before << "]";
  EXPECT_EQ(ReadAll(Ini()), IniBytes(expected));
}

// A number shorter than the one shown replaces it: typing 7 over 199 is 7,
// not 799 (which would be stored as 31).
TEST_F(ColorDialogTest, AShorterNumberTypedOverReplacesTheWholeNumber) {
  // The default of slot 0 has one digit, which "7" would cover completely; three digits are needed
  // to see whether any are left over.
  ColorSet(0, 199);
  Run({}, [&] {
    TypeText("7");
    memdrv::PushKeyCode(kPadEnter);
  });
  EXPECT_EQ(ColorGet(0), 7);
}

TEST_F(ColorDialogTest, CancelChangesNeitherTheSlotsNorTheFile) {
  { std::ofstream(Ini(), std::ios::binary) << "old"; }
  Run({}, [&] {
    TypeText("42");
    memdrv::PushKeyCode(kEsc);
  });
  EXPECT_EQ(ColorGet(0), kDefaults[0]);
  EXPECT_EQ(ReadAll(Ini()), "old");
}

// Both ways of failing are undone before the checks. The old bytes must survive in full, so a
// dialog that wrote over tavro.ini in place would fail the last check.
TEST_F(ColorDialogTest, AFailedWriteKeepsTheOldFileAndTheChosenColours) {
  { std::ofstream(Ini(), std::ios::binary) << IniBytes(kDefaults); }
  // The new file cannot be written: the directory is read-only, and for
  // root, who writes there anyway, the disk is "full".
  const bool fRoot = geteuid() == 0;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  if (fRoot) {
    rlimit tiny = old;
    tiny.rlim_cur = 4;
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it lets the write return an error; 4 bytes is less than the 19 the file needs.
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  } else {
    ASSERT_EQ(chmod(dir_.path().c_str(), 0500), 0);
  }
  std::string message;
  Run({}, [&] {
    TypeText("42");
    memdrv::PushKeyCode(kPadEnter);
    // The error panel appears after the write has failed, so the test polls for it, for about five
    // seconds at most. The screen is copied before Enter closes the panel.
    for (int i = 0; i < 500 && memdrv::ScreenText().find("unable to save") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    message = memdrv::ScreenText();
    memdrv::PushKeyCode(kEnter);
  });
  if (fRoot) setrlimit(RLIMIT_FSIZE, &old);
  else chmod(dir_.path().c_str(), 0700);
  EXPECT_NE(message.find("Tavro is unable to save the colors in tavro.ini"), std::string::npos)
      << message;
  EXPECT_EQ(ColorGet(0), 42);
  EXPECT_EQ(ReadAll(Ini()), IniBytes(kDefaults));
}

// The count is taken after a first run, so whatever that run leaves in use is the baseline. Three
// more runs must not raise it; a dialog that failed to give back its save slot would.
TEST_F(ColorDialogTest, OpenedThreeTimesKeepsTheSaveSlotCount) {
  Run({kEsc});
  const uint16_t used = h->cSaveUsed;
  for (int i = 0; i < 3; ++i) Run({kEsc});
  EXPECT_EQ(h->cSaveUsed, used);
}

}  // namespace
