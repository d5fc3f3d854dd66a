// Print output: the pages of a printout, files, the spooler and failures.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "digestfixture.h"
#include "printout.h"

namespace {

// Counts from 1, so a test can rebuild the expected text of a row from a running counter; a count
// of 0 gives an empty list.
std::vector<std::string> Numbered(int c) {
  std::vector<std::string> v;
  for (int i = 1; i <= c; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

std::string Pages(const std::vector<std::string>& lines, int32_t lpp, bool ff,
                  const char* title = "T") {
  std::vector<const char*> p;
  // The pointers borrow the strings of lines, which must stay unchanged until PrintPages returns.
  for (const auto& s : lines) p.push_back(s.c_str());
  return PrintPages(p.data(), uint32_t(p.size()), lpp, ff, title);
}

// The printed lines of each page, without the 3 empty lines and the header.
std::vector<std::vector<std::string>> PageBodies(const std::string& out) {
  std::vector<std::vector<std::string>> pages;
  size_t start = 0;
  while (start < out.size()) {
    size_t ff = out.find('\f', start);
    std::string page = out.substr(start, ff == std::string::npos ? std::string::npos : ff - start);
    // Steps over the form feed; the last page may have none, and then start lands on the end and
    // stops the loop.
    start = ff == std::string::npos ? out.size() : ff + 1;
    std::vector<std::string> rows;
    for (size_t i = 0; i < page.size();) {
      size_t e = page.find("\r\n", i);
      EXPECT_NE(e, std::string::npos) << "every line ends with CR LF";
      // EXPECT_NE lets the function run on, so this break is needed: npos + 2 wraps round to 1,
      // and the loop could go over the same rows for ever.
      if (e == std::string::npos) break;
      rows.push_back(page.substr(i, e - i));
      i = e + 2;
    }
    // A form feed with nothing before it, as in the output "\f" alone, counts as no page.
    if (rows.empty()) continue;
    EXPECT_GE(rows.size(), size_t(8));
    // The first 8 rows of a page are its head, so 59 lines per page leave 59 - 8 = 51 for text.
    // That is why 100 lines split into 51 and 49, and a 52nd line starts a second page.
    pages.emplace_back(rows.begin() + 8, rows.end());
  }
  return pages;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using fixture::TempDir;

TEST(PrintPages, SplitsIntoPagesAsTheLinesPerPageSay) {
  struct Case {
    int cLines;
    int32_t lpp;
    std::vector<int> perPage;
  } cases[] = {
      {100, 59, {51, 49}},
      {51, 59, {51}},
      {52, 59, {51, 1}},
      {3, 8, {1, 1, 1}},  // 8 or less: each line on a page of its own
      {2, 1, {1, 1}},
      {2, -5, {1, 1}},
  };
  for (const auto& c : cases) {
    auto pages = PageBodies(Pages(Numbered(c.cLines), c.lpp, false));
    // Must be an ASSERT, as the loop below uses the page number as an index into perPage.
    ASSERT_EQ(pages.size(), c.perPage.size()) << c.cLines << " lines at " << c.lpp;
    // The counter runs on across the pages, so a line lost, doubled or moved at a page break makes
    // the rows after it fail too.
    int next = 1;
    for (size_t i = 0; i < pages.size(); ++i) {
      ASSERT_EQ(int(pages[i].size()), c.perPage[i]);
      for (const auto& row : pages[i]) EXPECT_EQ(row, "line " + std::to_string(next++));
    }
  }
}

// 100 lines at 59 make two pages: one form feed between them, and a second at the end when asked
// for. With no lines there is not even a header, just the closing form feed if wanted.
TEST(PrintPages, FormFeedsOnlyBetweenPagesAndWhenAskedAtTheEnd) {
  std::string out = Pages(Numbered(100), 59, false);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 1);
  EXPECT_NE(out.back(), '\f');
  out = Pages(Numbered(100), 59, true);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 2);
  EXPECT_EQ(out.back(), '\f');
  EXPECT_EQ(Pages({}, 59, false), "");
  EXPECT_EQ(Pages({}, 59, true), "\f");
}

TEST(PrintPages, HeaderWithTitleOrTheDefaultTitle) {
  std::string out = Pages({"a"}, 59, false, "My Digest");
  // 6 characters for three empty CR LF lines, 9 for the title and 2 for its own CR LF. The default
  // title below has 16 characters, hence 18 with its line end.
  EXPECT_EQ(out.substr(0, 6 + 9 + 2), "\r\n\r\n\r\nMy Digest\r\n");
  out = Pages({"a"}, 59, false, "");
  EXPECT_EQ(out.substr(6, 18), "MorvayNet Digest\r\n");
  out = Pages({"a"}, 59, false, nullptr);
  EXPECT_EQ(out.substr(6, 18), "MorvayNet Digest\r\n");
}

TEST(PrintPages, MarksBecomePlusAndMinusAndLongLinesAreCut) {
  // The mark is found behind leading spaces, which stay; the second one at the end of the line
  // shows that a later mark is printed as it is.
  const std::string marked = std::string("  \x1F Collapsed \x1F") ;
  const std::string open = std::string("\x1E Open");
  const std::string longLine(300, 'x');
  auto pages = PageBodies(Pages({marked, open, longLine}, 59, false));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0][0], "  + Collapsed \x1F");  // only the first mark
  EXPECT_EQ(pages[0][1], "- Open");
  EXPECT_EQ(pages[0][2], std::string(250, 'x'));
}

TEST(PrintDevice, WritesAFileCreatedOrReplaced) {
  TempDir dir;
  const std::string file = dir.path() + "/out.txt";
  {
    // The unnamed stream closes at the end of the statement, so the old contents are on disk
    // before Open. Being longer than the new ones, they would leave a tail behind if the file were
    // overwritten but not cut.
    std::ofstream(file) << "old contents that are longer than the new";
  }
  PrintDevice dev;
  ASSERT_TRUE(dev.Open(file.c_str())) << dev.Error();
  ASSERT_TRUE(dev.Write("new\r\n"));
  ASSERT_TRUE(dev.Close());
  EXPECT_EQ(ReadAll(file), "new\r\n");
}

TEST(PrintDevice, ReportsWhatCannotBeOpenedOrWritten) {
  TempDir dir;
  PrintDevice dev;
  EXPECT_FALSE(dev.Open((dir.path() + "/no/such/dir/file").c_str()));
  EXPECT_NE(dev.Error().find("No such file"), std::string::npos) << dev.Error();
  // The same device is opened again after a failure, so a failed Open must leave it usable.
  EXPECT_FALSE(dev.Open(dir.path().c_str()));  // a directory
  EXPECT_FALSE(dev.Error().empty());

  // A full device: the write fails and says why.
  PrintDevice full;
  ASSERT_TRUE(full.Open("/dev/full"));
  // The failure has to come from Write itself; the result of Close is not looked at here.
  EXPECT_FALSE(full.Write(std::string(100000, 'x')));
  EXPECT_NE(full.Error().find("No space"), std::string::npos) << full.Error();
  full.Close();
}

// The printout is plain text of the digest: on a terminal it would write
// over the reader's screen, and the digest's bytes would reach it as they
// are (an escape byte among them starts a control sequence).
TEST(PrintDevice, ATerminalIsRefusedAndGetsNothing) {
  // O_NOCTTY keeps the terminal from becoming the controlling one of the test process. O_NONBLOCK
  // lets the read at the end return -1 at once when nothing has arrived, where it would otherwise
  // wait.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  // The other side can be opened only after grantpt and unlockpt; without them Open could fail for
  // a reason other than the refusal under test.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave = ptsname(master);
  PrintDevice dev;
  EXPECT_FALSE(dev.Open(slave.c_str()));
  EXPECT_NE(dev.Error().find("terminal"), std::string::npos) << dev.Error();
  EXPECT_FALSE(dev.Write("\x1b[2J"));
  char buf[16];
  EXPECT_EQ(read(master, buf, sizeof buf), -1) << "nothing was written to the terminal";
  close(master);
}

// Puts a directory of the test's own on PATH so that the device runs a script named lp from there.
// PATH belongs to the whole process, so it is saved before the test and put back after it, or
// later tests would look for programs in a removed directory.
class Spooler : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* p = std::getenv("PATH");
    oldPath_ = p ? p : "";
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }
  // A stand-in lp on PATH that records its arguments and its input.
  void InstallLp(int status) {
    const std::string script = dir_.path() + "/lp";
    // The script stores its arguments and its whole input, prints a line on its standard output
    // and ends with the given status. The stream must be closed before the script is run, which
    // the unnamed object sees to.
    std::ofstream(script) << "#!/bin/sh\necho \"$@\" > '" << dir_.path() << "/args'\ncat > '"
                          << dir_.path() << "/input'\necho request id is x-1\nexit " << status
                          << "\n";
    chmod(script.c_str(), 0755);
    // The directory goes first, so this lp is found before an installed one; the old PATH stays
    // behind it because the script needs cat. Building on oldPath_ keeps PATH from growing when a
    // test installs the script repeatedly.
    setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
  }
  TempDir dir_;
  std::string oldPath_;
};

TEST_F(Spooler, PrinterNamesGoToTheSpoolerWhateverTheirCase) {
  for (const char* name : {"LPT1", "lpt2", "Prn"}) {
    InstallLp(0);
    PrintDevice dev;
    ASSERT_TRUE(dev.Open(name)) << name << ": " << dev.Error();
    ASSERT_TRUE(dev.Write("page\r\n\f"));
    ASSERT_TRUE(dev.Close()) << dev.Error();
    // Reading the file right after Close relies on Close waiting until the spooler has ended.
    EXPECT_EQ(ReadAll(dir_.path() + "/input"), "page\r\n\f") << name;
    // echo without arguments writes just a line feed.
    EXPECT_EQ(ReadAll(dir_.path() + "/args"), "\n") << "no arguments from the device name";
  }
  EXPECT_FALSE(IsPrinterName("LPT3"));
  EXPECT_FALSE(IsPrinterName("lp"));
}

TEST_F(Spooler, NoSpoolerInstalledIsAClearError) {
  // Without the old PATH an lp installed on the machine cannot be found either, and Open itself
  // must report that.
  setenv("PATH", dir_.path().c_str(), 1);  // empty directory
  PrintDevice dev;
  EXPECT_FALSE(dev.Open("LPT1"));
  EXPECT_NE(dev.Error().find("no print spooler"), std::string::npos) << dev.Error();
}

TEST_F(Spooler, ASpoolerThatFailsIsReported) {
  InstallLp(3);
  PrintDevice dev;
  ASSERT_TRUE(dev.Open("LPT1"));
  ASSERT_TRUE(dev.Write("x\r\n"));
  // The script reads all its input before it exits with 3, so Open and Write succeed and the
  // status first shows in Close.
  EXPECT_FALSE(dev.Close());
  EXPECT_NE(dev.Error().find("status 3"), std::string::npos) << dev.Error();
}

// The reader ignores SIGPIPE for its own writes; the spooler it starts has
// the default back, as any program started from a shell would.
TEST_F(Spooler, TheSpoolerStartsWithSigpipeAtItsDefault) {
  const std::string script = dir_.path() + "/lp";
  // The shell looks up its own process entry, where SigIgn is the hexadecimal mask of ignored
  // signals.
  std::ofstream(script) << "#!/bin/sh\nawk '/^SigIgn:/ {print $2}' /proc/$$/status > '"
                        << dir_.path() << "/ignored'\ncat > /dev/null\n";
  chmod(script.c_str(), 0755);
  setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
  // An ignored signal stays ignored across exec, so the spooler would inherit this unless it is
  // reset before the program starts.
  signal(SIGPIPE, SIG_IGN);
  PrintDevice dev;
  ASSERT_TRUE(dev.Open("LPT1")) << dev.Error();
  ASSERT_TRUE(dev.Write("x\r\n"));
  ASSERT_TRUE(dev.Close()) << dev.Error();
  const std::string mask = ReadAll(dir_.path() + "/ignored");
  ASSERT_FALSE(mask.empty());
  const unsigned long long ignored = std::stoull(mask, nullptr, 16);
  // Signal n has bit n - 1: SIGPIPE is 13 on Linux, so the bit tested is 0x1000.
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << "ignored signals " << mask;
}

TEST_F(Spooler, ASpoolerThatEndsEarlyGivesAWriteErrorNotASignal) {
  const std::string script = dir_.path() + "/lp";
  std::ofstream(script) << "#!/bin/sh\nexit 0\n";
  chmod(script.c_str(), 0755);
  // PATH can do without the old directories here, as the script uses nothing but the shell's
  // built-in exit.
  setenv("PATH", dir_.path().c_str(), 1);
  PrintDevice dev;
  ASSERT_TRUE(dev.Open("PRN"));
  // Gives the script time to end, so that the reading side of the pipe is gone before the first
  // write.
  usleep(100000);
  bool ok = true;
  // Up to 50 * 65536 = 3276800 bytes, far more than a pipe holds by default, so the writes cannot
  // all vanish into its buffer. The loop stops at the first failure, which keeps the error text of
  // that write.
  for (int i = 0; i < 50 && ok; ++i) ok = dev.Write(std::string(65536, 'x'));
  EXPECT_FALSE(ok);
  EXPECT_EQ(dev.Error(), "the print spooler ended");
  dev.Close();
}

}  // namespace
