// The print dialog on the memory driver: printing to a file, the settings
// kept for the run, cancel, and the failures told on the error panel.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "digest.h"
#include "printout.h"
#include "tvrprint.h"
#include "tvrstate.h"

namespace {

using namespace dialogtest;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PrintDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    DigestTitleSet("");
    for (int i = 0; i < 70; ++i) lines_.push_back("Line " + std::to_string(i));
    for (auto& s : lines_) apsz_.push_back(s.c_str());
  }
  void Print() { PrintLines(apsz_.data(), uint32_t(apsz_.size())); }
  // Prints to device, typed over the device field, and completes the dialog.
  void PrintTo(const std::string& device, std::initializer_list<uint16_t> after = {}) {
    RunWhileShown([this] { Print(); }, "Printer device:", {}, [&] {
      TypeText(device);
      memdrv::PushKeyCode(kPadEnter);
      for (uint16_t k : after) memdrv::PushKeyCode(k);
    });
  }
  std::string Expected() {
    return PrintPages(apsz_.data(), uint32_t(apsz_.size()), 59, false, "");
  }
  std::vector<std::string> lines_;
  std::vector<const char*> apsz_;
};

TEST_F(PrintDialogTest, PrintsToAFileAndKeepsTheSettingsForTheNextPrint) {
  PrintTo("out.txt");
  EXPECT_EQ(ReadAll(dir_.path() + "/out.txt"), Expected());
  EXPECT_EQ(memdrv::ScreenText().find("Printing..."), std::string::npos);

  // The next dialog offers the same device.
  std::string shownDevice;
  RunWhileShown([this] { Print(); }, "Printer device:", {kEsc},
                [&] { shownDevice = Shown(9, 34, 33); });
  EXPECT_EQ(shownDevice, "out.txt");
}

// A file name typed with accents (the screen's characters) names the
// system's UTF-8 file.
TEST_F(PrintDialogTest, AFileNameTypedWithAccentsIsTheUtf8File) {
  PrintTo("r\x82sum\x82.txt");
  EXPECT_EQ(ReadAll(dir_.path() + "/r\xc3\xa9sum\xc3\xa9.txt"), Expected());
  EXPECT_EQ(memdrv::ScreenText().find("TAVRO Error"), std::string::npos);
}

// The lines per page and the form feed option are taken from the dialog: a
// shorter number typed over the one shown replaces it.
TEST_F(PrintDialogTest, TheLinesPerPageAndTheFormFeedTypedAreUsed) {
  RunWhileShown([this] { Print(); }, "Printer device:", {}, [&] {
    TypeText("pages.txt");
    memdrv::PushKeyCode(kTab);
    TypeText("9");
    memdrv::PushKeyCode(kTab);
    TypeText("Y");
    memdrv::PushKeyCode(kPadEnter);
  });
  const int32_t lLinesPerPage = reader.lLinesPerPage;
  const std::string formFeed = reader.szFormFeedOption;
  ResetReaderState();
  EXPECT_EQ(lLinesPerPage, 9);
  EXPECT_EQ(formFeed, "Y");
  EXPECT_EQ(ReadAll(dir_.path() + "/pages.txt"),
            PrintPages(apsz_.data(), uint32_t(apsz_.size()), 9, true, ""));
}

// Each page's header names the open digest.
TEST_F(PrintDialogTest, ThePageHeaderNamesTheDigestsTitle) {
  DigestTitleSet("The Guide");
  PrintTo("titled.txt");
  DigestTitleSet("");
  EXPECT_EQ(ReadAll(dir_.path() + "/titled.txt"),
            PrintPages(apsz_.data(), uint32_t(apsz_.size()), 59, false, "The Guide"));
}

// While the printout goes out, a box says so on its middle line, centred;
// it goes when the printing is done. A stand-in spooler holds the printout
// until the test has seen the box.
TEST_F(PrintDialogTest, PrintingShowsTheWaitBoxUntilTheOutputIsDone) {
  const std::string dir = dir_.path();
  const std::string script = dir + "/lp";
  std::ofstream(script) << "#!/bin/sh\nwhile [ ! -e '" << dir << "/go' ]; do sleep 0.01; done\n"
                        << "cat > '" << dir << "/spooled'\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  const char* pszPath = std::getenv("PATH");
  const std::string oldPath = pszPath ? pszPath : "";
  setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
  std::string middle, above;
  RunWhileShown([this] { Print(); }, "Printer device:", {}, [&] {
    TypeText("LPT1");
    memdrv::PushKeyCode(kPadEnter);
    testwait::Eventually([] { return memdrv::RowText(9, 22, 40).find("Printing") != std::string::npos; });
    middle = memdrv::RowText(9, 22, 40);
    above = memdrv::RowText(8, 22, 40);
    std::ofstream(dir + "/go") << "";
  });
  setenv("PATH", oldPath.c_str(), 1);
  const std::string expected = std::string(14, ' ') + "Printing..." + std::string(15, ' ');
  EXPECT_EQ(middle, expected);
  EXPECT_EQ(above, std::string(40, ' '));
  EXPECT_EQ(ReadAll(dir + "/spooled"), Expected());
  EXPECT_EQ(memdrv::ScreenText().find("Printing..."), std::string::npos);
  ResetReaderState();
}

TEST_F(PrintDialogTest, CancelPrintsNothing) {
  RunWhileShown([this] { Print(); }, "Printer device:", {}, [&] {
    TypeText("cancelled.txt");
    memdrv::PushKeyCode(kEsc);
  });
  EXPECT_EQ(access((dir_.path() + "/cancelled.txt").c_str(), F_OK), -1);
}

TEST_F(PrintDialogTest, AFailedOpenOrWriteIsToldWithTheDeviceAndTheReason) {
  struct Case {
    const char* device;
    const char* reason;
  } cases[] = {
      {"nodir/x.txt", "No such file"},
      {"/dev/full", "No space left"},
  };
  for (const auto& c : cases) {
    std::string message;
    RunWhileShown([this] { Print(); }, "Printer device:", {}, [&] {
      TypeText(c.device);
      memdrv::PushKeyCode(kPadEnter);
      for (int i = 0; i < 500 && memdrv::ScreenText().find("unable to print") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      message = memdrv::ScreenText();
      memdrv::PushKeyCode(kEnter);  // dismisses the error panel
    });
    EXPECT_NE(message.find(std::string("Tavro is unable to print to ") + c.device), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << c.device;
    EXPECT_EQ(memdrv::ScreenText().find("Printing..."), std::string::npos);
    EXPECT_EQ(memdrv::ScreenText().find("unable to print"), std::string::npos);
  }
}

TEST_F(PrintDialogTest, OpenedThreeTimesKeepsTheSaveSlotCount) {
  RunWhileShown([this] { Print(); }, "Printer device:", {kEsc});
  const uint16_t used = h->cSaveUsed;
  for (int i = 0; i < 3; ++i) RunWhileShown([this] { Print(); }, "Printer device:", {kEsc});
  EXPECT_EQ(h->cSaveUsed, used);
}

}  // namespace
