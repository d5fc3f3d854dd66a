// The open dialog on the memory driver: which files of a directory it lists,
// how its lines read, what choosing and cancelling give.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "dialog_fixture.h"
#include "digest.h"
#include "digestfixture.h"
#include "tsfkey.h"
#include "tvr.h"
#include "tvrdlg.h"
#include "tvropen.h"

namespace {

using namespace dialogtest;

// Fills a temporary directory with digests and with files that only resemble them, runs the open
// dialog there, and checks the rows listed, the name given back and the return code. This helper
// makes the bytes of a digest with a chosen description and major version, and the tests write
// them under the names they need. Keys go in before or during the blocking call, and rows are read
// while the dialog is still up.
std::vector<uint8_t> Digest(const std::string& description, uint16_t major = 1) {
  tdg::DigestSpec spec = fixture::SampleSpec();
  spec.textPart = {description};
  spec.major = major;
  return tdg::WriteDigest(spec).bytes;
}

class OpenDialogTest : public DialogTest {
 protected:
  // The first list rows as the display shows them.
  static std::vector<std::string> ShownRows(int cRows) {
    std::vector<std::string> rows;
    // The list begins at display row 5, column 7, and a row is read 65 columns wide.
    for (int r = 0; r < cRows; ++r) rows.push_back(Shown(5 + r, 7, 65));
    return rows;
  }
};

// Of the seven entries only two may be listed. The others fail by content, major version,
// extension or file type; a plain blocking open of the FIFO would wait for a writer and hang the
// test.
TEST_F(OpenDialogTest, ListsExactlyTheDigestsWithTheirDescriptionsAndReturnsTheChosenName) {
  dir_.Write("a.tdg", Digest("Alpha digest"));
  dir_.Write("X.TDG", Digest("Upper case name"));
  dir_.Write("junk.tdg", std::string("not a digest\n"));
  dir_.Write("newer.tdg", Digest("Another version", 2));
  dir_.Write("notes.txt", Digest("Not the pattern"));
  ASSERT_EQ(mkfifo((dir_.path() + "/f.tdg").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir_.path() + "/sub.tdg").c_str(), 0700), 0);

  char szName[CB_FILE_NAME] = "stale";
  std::vector<std::string> rows;
  // A start value the dialog does not give in these tests, which see 0 or -1, so a call that never
  // finished is noticed.
  int16_t rc = -2;
  RunWhileShown([&] { rc = FileOpenDialog(szName); }, "Alpha digest", {kDown, kEnter},
                [&] { rows = ShownRows(3); });
  ASSERT_EQ(rc, 0);
  ASSERT_EQ(rows.size(), 3u);
  // The directory's order is the listing's; find each line.
  std::vector<std::string> expected = {"a.tdg   Alpha digest", "X.TDG   Upper case name"};
  EXPECT_TRUE((rows[0] == expected[0] && rows[1] == expected[1]) ||
              (rows[0] == expected[1] && rows[1] == expected[0]))
      << rows[0] << "|" << rows[1];
  EXPECT_EQ(rows[2], "");
  // The down key moved to the second row, whose name ends at the first blank.
  const std::string second = rows[1].substr(0, rows[1].find(' '));
  EXPECT_EQ(std::string(szName), second);
  EXPECT_FALSE(DlgIsOpen());
}

// The list shows a UTF-8 name in the screen's characters, its width so
// counted; the name chosen is the file's own.
TEST_F(OpenDialogTest, AUtf8NameIsShownInTheScreensCharactersAndOpenedAsItIs) {
  const std::string name = "\xc3\xa9t\xc3\xa9.tdg";
  dir_.Write(name, Digest("Accented"));
  char szName[CB_FILE_NAME] = "stale";
  std::vector<std::string> rows;
  RunWhileShown([&] { FileOpenDialog(szName); }, "Accented", {kEnter},
                [&] { rows = ShownRows(1); });
  ASSERT_EQ(rows.size(), 1u);
  // The name has 9 bytes but 7 screen characters, so the description starts at column 10; counting
  // bytes would put it at 12.
  EXPECT_EQ(rows[0], "\x82t\x82.tdg   Accented");
  EXPECT_EQ(std::string(szName), name);
}

// The second argument is the description's column, 15 here: five characters are followed by ten
// blanks, twelve by three.
TEST_F(OpenDialogTest, DescriptionsStartThreeColumnsAfterTheLongestName) {
  EXPECT_EQ(OpenListLine("X.TDG", 12 + 3, "Desc"), "X.TDG          Desc");
  EXPECT_EQ(OpenListLine("LONGNAME.TDG", 12 + 3, "Desc"), "LONGNAME.TDG   Desc");
}

TEST_F(OpenDialogTest, CancelLeavesTheNameEmpty) {
  dir_.Write("a.tdg", Digest("Alpha"));
  memdrv::PushKeyCode(kEsc);
  char szName[CB_FILE_NAME] = "stale";
  // Cancelling returns 0 just as choosing does; only the empty name tells them apart.
  EXPECT_EQ(FileOpenDialog(szName), 0);
  EXPECT_STREQ(szName, "");
}

TEST_F(OpenDialogTest, WithoutAnyDigestTheErrorPanelSaysSo) {
  dir_.Write("junk.tdg", std::string("nothing here\n"));
  char szName[CB_FILE_NAME] = "stale";
  int16_t rc = -2;
  RunWhileShown([&] { rc = FileOpenDialog(szName); }, "unable to find any digests", {kEnter});
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(memdrv::ScreenText().find("unable to find"), std::string::npos);
  EXPECT_STREQ(szName, "");
}

TEST_F(OpenDialogTest, OpenedThreeTimesKeepsTheSaveSlotCount) {
  dir_.Write("a.tdg", Digest("Alpha"));
  char szName[CB_FILE_NAME];
  // The comma operator queues Esc before the call begins. This first opening sets the count the
  // next three are measured against.
  FileOpenDialog((memdrv::PushKeyCode(kEsc), szName));
  const uint16_t used = h->cSaveUsed;
  for (int i = 0; i < 3; ++i) {
    memdrv::PushKeyCode(kEsc);
    FileOpenDialog(szName);
  }
  EXPECT_EQ(h->cSaveUsed, used);
}

}  // namespace
