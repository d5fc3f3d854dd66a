// The directory dialog on the memory driver: the current directory shown
// when it fits the field, the entry given back, cancel.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dialog_fixture.h"
#include "tvropen.h"

namespace {

using namespace dialogtest;

constexpr int kNameRow = 7;
constexpr int kNameCol = 8;
constexpr int kNameWidth = 63;

class DirectoryDialogTest : public DialogTest {
 protected:
  uint16_t Run(char* pszPath, uint16_t cbPath, const std::function<void()>& whileShown) {
    uint16_t rc = 99;
    RunWhileShown([&] { rc = DirectoryDialog(pszPath, cbPath); }, "Specify the drive and path",
                  {}, whileShown);
    return rc;
  }
};

TEST_F(DirectoryDialogTest, ShowsTheCurrentDirectoryAndGivesBackWhatWasTyped) {
  char szPath[260] = "stale";
  std::string shown;
  const uint16_t rc = Run(szPath, sizeof szPath, [&] {
    shown = Shown(kNameRow, kNameCol, kNameWidth);
    TypeText("/usr/share");
    memdrv::PushKeyCode(kPadEnter);
  });
  EXPECT_EQ(shown, dir_.path());
  EXPECT_EQ(rc, 0);
  EXPECT_STREQ(szPath, "/usr/share");
}

TEST_F(DirectoryDialogTest, ADirectoryLongerThanTheFieldLeavesItEmpty) {
  std::string deep = dir_.path();
  while (deep.size() <= size_t(kNameWidth)) {
    deep += "/deeper-directory";
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  ASSERT_EQ(chdir(deep.c_str()), 0);
  char szPath[260] = "stale";
  std::string shown = "unread";
  const uint16_t rc = Run(szPath, sizeof szPath, [&] {
    shown = Shown(kNameRow, kNameCol, kNameWidth);
    memdrv::PushKeyCode(kPadEnter);
  });
  EXPECT_EQ(shown, "");
  EXPECT_EQ(rc, 0);
  EXPECT_STREQ(szPath, "");  // an empty entry, which changes nothing
}

// The system's names are UTF-8; the field holds the screen's characters.
TEST_F(DirectoryDialogTest, ADirectoryNamedInUtf8IsShownInTheScreensCharacters) {
  const std::string accented = dir_.path() + "/\xc3\xa9t\xc3\xa9";
  ASSERT_EQ(mkdir(accented.c_str(), 0700), 0);
  ASSERT_EQ(chdir(accented.c_str()), 0);
  char szPath[260] = "stale";
  std::string shown;
  Run(szPath, sizeof szPath, [&] {
    shown = Shown(kNameRow, kNameCol, kNameWidth);
    memdrv::PushKeyCode(kPadEnter);
  });
  EXPECT_EQ(shown, dir_.path() + "/\x82t\x82");
  EXPECT_EQ(std::string(szPath), dir_.path() + "/\x82t\x82");
}

// A name the screen cannot show whole would be read back as another path.
TEST_F(DirectoryDialogTest, ADirectoryTheScreenCannotShowLeavesTheFieldEmpty) {
  const std::string foreign = dir_.path() + "/\xe6\x97\xa5";
  ASSERT_EQ(mkdir(foreign.c_str(), 0700), 0);
  ASSERT_EQ(chdir(foreign.c_str()), 0);
  char szPath[260] = "stale";
  std::string shown = "unread";
  Run(szPath, sizeof szPath, [&] {
    shown = Shown(kNameRow, kNameCol, kNameWidth);
    memdrv::PushKeyCode(kPadEnter);
  });
  EXPECT_EQ(shown, "");
  EXPECT_STREQ(szPath, "");
}

TEST_F(DirectoryDialogTest, CancelGivesOneAndLeavesTheBuffer) {
  char szPath[260] = "kept";
  EXPECT_EQ(Run(szPath, sizeof szPath, [] { memdrv::PushKeyCode(kEsc); }), 1);
  EXPECT_STREQ(szPath, "kept");
}

TEST_F(DirectoryDialogTest, OpenedThreeTimesKeepsTheSaveSlotCount) {
  char szPath[260];
  Run(szPath, sizeof szPath, [] { memdrv::PushKeyCode(kEsc); });
  const uint16_t used = h->cSaveUsed;
  for (int i = 0; i < 3; ++i) Run(szPath, sizeof szPath, [] { memdrv::PushKeyCode(kEsc); });
  EXPECT_EQ(h->cSaveUsed, used);
}

std::string CurrentDirectory() {
  char buf[4096];
  return getcwd(buf, sizeof buf) != nullptr ? buf : "";
}

// Making a directory current: the directory part of the path (up to its
// last "/"; a file name after it is ignored), relative or absolute, typed
// in the screen's characters.
TEST_F(DirectoryDialogTest, DirectoryChangeMakesTheDirectoryPartCurrent) {
  const std::string top = dir_.path();
  ASSERT_EQ(mkdir((top + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((top + "/\xc3\xa9t\xc3\xa9").c_str(), 0700), 0);
  struct Case {
    std::string path;
    uint16_t rc;
    std::string cwd;  // the current directory afterwards
  } cases[] = {
      {top + "/sub/", 0, top + "/sub"},
      {top + "/sub/digest.tdg", 0, top + "/sub"},
      {"sub/", 0, top + "/sub"},
      {top + "/\x82t\x82/", 0, top + "/\xc3\xa9t\xc3\xa9"},
      {"/", 0, "/"},
      {top + "/missing/", 1, top},
      {top + "/sub", 0, top},  // "sub" is the name part: the directory is top
      {"sub", 1, top},         // no directory part at all
      {"", 1, top},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(chdir(top.c_str()), 0);
    EXPECT_EQ(DirectoryChange(c.path.c_str()), c.rc) << c.path;
    EXPECT_EQ(CurrentDirectory(), c.cwd) << c.path;
  }
}

}  // namespace
