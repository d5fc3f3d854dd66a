// The File and Options dialogs in a real pseudo-terminal, read by libvterm:
// printing to a file, opening another digest of the directory, and colours
// that last until the next start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "digestfixture.h"
#include "ptyterm.h"

namespace {

using ptyterm::PtyTerm;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> OtherDigest() {
  tdg::DigestSpec spec;
  spec.textPart = {"The other digest"};
  fixture::AddTitle(spec, "Other Title");
  fixture::AddHeading(spec, 0, "Only heading of the other");
  fixture::AddParagraph(spec, "Its text.");
  return tdg::WriteDigest(spec).bytes;
}

// Each journey runs the reader in a directory of its own, where it finds
// its digests and writes tavro.ini and the printout.
class DialogsInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    sample_ = dir_.Write("sample.tdg", tdg::WriteDigest(fixture::SampleSpec()).bytes);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override { EXPECT_EQ(chdir(oldDir_.c_str()), 0); }

  void Start(PtyTerm& term) {
    ASSERT_TRUE(term.Start({TAVRO_TVR, "sample.tdg"}));
    ASSERT_TRUE(term.WaitForText("File    Locate    Options    Tree    Help")) << term.ScreenText();
  }
  void Finish(PtyTerm& term) {
    term.Send("\x1b" "x");
    ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
  }

  fixture::TempDir dir_;
  std::string oldDir_;
  std::string sample_;
};

TEST_F(DialogsInTerminal, FilePrintWritesTheContentsToAFile) {
  PtyTerm term;
  Start(term);
  term.Send("\x1b" "f");
  ASSERT_TRUE(term.WaitForText(" Print...")) << term.ScreenText();
  term.Send("p");
  ASSERT_TRUE(term.WaitForText("Printer device:")) << term.ScreenText();
  term.Send("out.txt\r");
  const std::string out = dir_.path() + "/out.txt";
  ASSERT_TRUE(term.WaitFor([&] { return ReadAll(out).find("End\r\n") != std::string::npos; }))
      << term.ScreenText();
  // The dialog closes once the printing is done: the file may be complete
  // a moment before the screen says so.
  EXPECT_TRUE(term.WaitFor([&] { return !term.ScreenContains("Printer device:"); }))
      << term.ScreenText();
  const std::string text = ReadAll(out);
  EXPECT_EQ(text.rfind("\r\n\r\n\r\nSample Digest\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("Introduction\r\n"), std::string::npos) << text;
  Finish(term);
}

TEST_F(DialogsInTerminal, FileOpenReplacesTheContentsWithTheChosenDigest) {
  dir_.Write("other.tdg", OtherDigest());
  dir_.Write("junk.tdg", std::string("not a digest\n"));
  PtyTerm term;
  Start(term);
  term.Send("\x1b" "f");
  ASSERT_TRUE(term.WaitForText(" Open...")) << term.ScreenText();
  term.Send("o");
  ASSERT_TRUE(term.WaitForText("The other digest")) << term.ScreenText();
  EXPECT_FALSE(term.ScreenContains("junk.tdg")) << term.ScreenText();
  // The listing's order is the directory's: go down to the other digest's line.
  int row = -1;
  for (int r = 0; r < term.Rows(); ++r) {
    if (term.RowText(r).find("The other digest") != std::string::npos) row = r;
  }
  ASSERT_GT(row, 0);
  const bool fSecond = term.RowText(row - 1).find("sample.tdg") != std::string::npos;
  term.Send(fSecond ? "\x1b[B\r" : "\r");
  ASSERT_TRUE(term.WaitForText("Only heading of the other")) << term.ScreenText();
  EXPECT_FALSE(term.ScreenContains("Introduction")) << term.ScreenText();
  Finish(term);
}

TEST_F(DialogsInTerminal, ColoursChosenWithOkShowAtTheNextStart) {
  ptyterm::CellInfo before;
  {
    PtyTerm term;
    Start(term);
    before = term.Cell(0, 0);
    term.Send("\x1b" "o");
    ASSERT_TRUE(term.WaitForText(" Colors...")) << term.ScreenText();
    term.Send("c");
    ASSERT_TRUE(term.WaitForText("Borders:")) << term.ScreenText();
    term.Send("42\r");  // the first slot, Borders
    ASSERT_TRUE(term.WaitFor([&] { return !term.ScreenContains("Borders:"); })) << term.ScreenText();
    Finish(term);
  }
  const std::string ini = ReadAll(dir_.path() + "/tavro.ini");
  ASSERT_EQ(ini.size(), 19u);
  EXPECT_EQ(ini.substr(0, 3), std::string("\x03\x00\x2A", 3));
  PtyTerm term;
  Start(term);
  const ptyterm::CellInfo after = term.Cell(0, 0);
  EXPECT_TRUE(ptyterm::Describe(after.fg) != ptyterm::Describe(before.fg) ||
              ptyterm::Describe(after.bg) != ptyterm::Describe(before.bg))
      << ptyterm::Describe(after.fg) << " on " << ptyterm::Describe(after.bg);
  Finish(term);
}

}  // namespace
