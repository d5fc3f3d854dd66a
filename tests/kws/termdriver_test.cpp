// The terminal driver's output as bytes. The driver writes to one end of a
// packet socket pair, so every write() it makes arrives as one packet and
// the paints can be counted as well as read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cp437.h"
#include "kwscreen.h"
#include "platform.h"
#include "termdriver.h"
#include "termpaint.h"
#include "termsgr.h"
#include "vtscreen.h"

namespace {

// The 80 x 25 picture of blanks (0x0720) with cell at the top left.
std::vector<uint16_t> PictureWith(uint16_t cell) {
  std::vector<uint16_t> picture(25 * 80, 0x0720);
  picture[0] = cell;
  return picture;
}

// Empty when the bytes alone, sent to a terminal full of other text, make
// it show the picture; else the first cell that differs.
std::string RepaintsWhole(const std::string& bytes, const std::vector<uint16_t>& picture) {
  ptyterm::VtScreen vt(25, 80);
  vt.Feed("\x1b[41;93m" + std::string(25 * 80, 'x'));
  vt.Feed(bytes);
  return ptyterm::Mismatch(vt, picture, 25, 80);
}

// What a terminal would take from the bytes: the control sequences the
// driver sent and the characters, each checked for being well formed.
struct Parsed {
  std::vector<std::string> sequences;  // "[...m", "[?25h", "[3 q" (without ESC)
  std::u32string text;                 // every character, in order
  std::string fault;                   // the first thing no paint may contain
};

Parsed Parse(const std::string& bytes) {
  Parsed p;
  size_t i = 0;
  while (i < bytes.size() && p.fault.empty()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      // The keypad modes are the only two-byte sequences the driver sends.
      if (i + 1 < bytes.size() && (bytes[i + 1] == '=' || bytes[i + 1] == '>')) {
        p.sequences.push_back(bytes.substr(i + 1, 1));
        i += 2;
        continue;
      }
      if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
        p.fault = "escape without CSI at " + std::to_string(i);
        break;
      }
      size_t j = i + 2;
      while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' ||
                                  bytes[j] == '?' || bytes[j] == ' '))
        ++j;
      if (j >= bytes.size() || bytes[j] < 0x40 || bytes[j] > 0x7E) {
        p.fault = "unterminated sequence at " + std::to_string(i);
        break;
      }
      p.sequences.push_back(bytes.substr(i + 1, j - i));
      i = j + 1;
      continue;
    }
    if (b < 0x20 || b == 0x7F) {
      p.fault = "control byte " + std::to_string(b) + " at " + std::to_string(i);
      break;
    }
    char32_t cp = 0;
    int len = cp437::DecodeUtf8(bytes, i, &cp);
    if (len <= 0) {
      p.fault = "bad UTF-8 at " + std::to_string(i);
      break;
    }
    if (cp >= 0x80 && cp <= 0x9F) {
      p.fault = "C1 control at " + std::to_string(i);
      break;
    }
    p.text += cp;
    i += size_t(len);
  }
  return p;
}

class TermDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, fds_), 0);
    unsetenv("COLORTERM");
    termdrv::UseFds(fds_[0], fds_[0]);
    PlatformInstall(TermDriver());
    ASSERT_EQ(Platform().Open(&rows_, &cols_), 0);
    Platform().Flush();
    Take();  // the set-up and the first, blank picture
  }
  void TearDown() override {
    Platform().Close();
    termdrv::UseFds(-1, -1);
    PlatformInstall(nullptr);
    close(fds_[0]);
    close(fds_[1]);
  }

  // Everything written since the last call; writes counts the write() calls.
  std::string Take(int* pWrites = nullptr) {
    std::string all;
    int writes = 0;
    std::vector<char> buf(1 << 20);
    for (;;) {
      ssize_t n = recv(fds_[1], buf.data(), buf.size(), 0);
      if (n <= 0) break;
      all.append(buf.data(), size_t(n));
      ++writes;
    }
    if (pWrites) *pWrites = writes;
    return all;
  }

  void Put(int row, int col, std::initializer_list<uint16_t> cells) {
    std::vector<uint16_t> v(cells);
    Platform().WriteCells(row, col, v.data(), int(v.size()));
  }

  int fds_[2] = {-1, -1};
  int rows_ = 0;
  int cols_ = 0;
};

// The terminal driver installed on one end of a packet socket pair, not yet
// opened; the other end reads what it writes.
class DriverOnSocket {
 public:
  DriverOnSocket() {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, fds_), 0);
    termdrv::UseFds(fds_[0], fds_[0]);
    PlatformInstall(TermDriver());
  }
  ~DriverOnSocket() {
    termdrv::UseFds(-1, -1);
    PlatformInstall(nullptr);
    close(fds_[0]);
    close(fds_[1]);
  }
  DriverOnSocket(const DriverOnSocket&) = delete;
  DriverOnSocket& operator=(const DriverOnSocket&) = delete;

  // Everything written since the last call, one entry a write.
  std::vector<std::string> Writes() const {
    std::vector<std::string> writes;
    char buf[65536];
    for (ssize_t n; (n = recv(fds_[1], buf, sizeof buf, 0)) > 0;) writes.emplace_back(buf, size_t(n));
    return writes;
  }
  std::string Written() const {
    std::string all;
    for (const std::string& w : Writes()) all += w;
    return all;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(TermDriverOpen, FirstFlushSendsTheWholePicture) {
  DriverOnSocket driver;
  int rows, cols;
  ASSERT_EQ(Platform().Open(&rows, &cols), 0);
  const uint16_t cell = 0x1E41;
  Platform().WriteCells(0, 0, &cell, 1);
  Platform().Flush();
  Platform().Close();
  const std::string out = driver.Written();
  size_t enter = out.find("\x1b[?1049h");
  size_t leave = out.find("\x18\x1b[0m");  // where Close begins
  ASSERT_NE(enter, std::string::npos);
  ASSERT_NE(leave, std::string::npos);
  Parsed p = Parse(out.substr(enter, leave - enter));
  ASSERT_EQ(p.fault, "");
  // The cell written, and blanks (0x0720) for every cell not written: the
  // screen is cleared in their colours, so they need not be sent.
  EXPECT_EQ(RepaintsWhole(out.substr(enter, leave - enter), PictureWith(0x1E41)), "");
  EXPECT_NE(std::find(p.sequences.begin(), p.sequences.end(), "[37;40m"), p.sequences.end());
  EXPECT_EQ(p.text, U"A");
  // The application keypad (keypad Enter told apart) is on while the driver
  // runs and off again once it has closed.
  EXPECT_NE(out.substr(0, leave).find("\x1b="), std::string::npos);
  EXPECT_NE(out.find("\x1b>", leave), std::string::npos);
}

// The terminal is set up, its mouse mode asked for (twice) and a beep
// sounded before the first picture is painted: all of it reaches the
// terminal as one write, set-up first, with only the last mode; and a
// driver closed before painting anything has sent nothing that needs
// undoing, so it sends nothing at all.
// xterm's Meta key is asked to send Esc first while the driver runs (else
// Alt+X arrives as a letter with the eighth bit set), and its own setting
// is put back on the way out; a terminal of another name is not asked.
TEST(TermDriverOpen, XtermsMetaKeySendsEscWhileTheDriverRuns) {
  const char* saved = getenv("TERM");
  const std::string was = saved ? saved : "";
  const struct {
    const char* term;
    bool asked;
  } cases[] = {{"xterm-256color", true}, {"xterm", true}, {"screen-256color", false}, {"linux", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    setenv("TERM", c.term, 1);
    DriverOnSocket driver;
    ASSERT_EQ(Platform().Open(nullptr, nullptr), 0);
    Platform().Flush();
    Platform().Close();
    const std::string out = driver.Written();
    const size_t leave = out.find("\x18\x1b[0m");  // where Close begins
    ASSERT_NE(leave, std::string::npos);
    const size_t save = out.find("\x1b[?1036;1039s"), set = out.find("\x1b[?1036;1039h");
    const size_t back = out.find("\x1b[?1036;1039r");
    if (!c.asked) {
      EXPECT_EQ(save, std::string::npos);
      EXPECT_EQ(set, std::string::npos);
      EXPECT_EQ(back, std::string::npos);
      continue;
    }
    EXPECT_LT(save, set);
    EXPECT_LT(set, leave);
    EXPECT_GT(back, leave);
    EXPECT_LT(back, out.rfind("\x1b[?1049l"));
  }
  if (saved)
    setenv("TERM", was.c_str(), 1);
  else
    unsetenv("TERM");
}

TEST(TermDriverOpen, TheSetUpGoesOutWithTheFirstPictureAsOneWrite) {
  DriverOnSocket driver;
  int rows, cols;
  ASSERT_EQ(Platform().Open(&rows, &cols), 0);
  Platform().MouseMode(true, false);
  Platform().MouseMode(true, true);
  Platform().Beep(800, 100);
  const uint16_t cell = 0x1E41;
  Platform().WriteCells(0, 0, &cell, 1);
  EXPECT_EQ(driver.Writes(), std::vector<std::string>{}) << "sent before the picture";
  Platform().Flush();
  const std::vector<std::string> first = driver.Writes();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].rfind("\x1b[?1049h", 0), 0u);
  const size_t mouse = first[0].find("\x1b[?1000h\x1b[?1006h\x1b[?1002h");
  ASSERT_NE(mouse, std::string::npos);
  EXPECT_LT(mouse, first[0].find('A'));
  EXPECT_EQ(first[0].find("\x1b[?1002l"), std::string::npos);
  EXPECT_NE(first[0].find('\a'), std::string::npos);
  EXPECT_EQ(RepaintsWhole(first[0], PictureWith(0x1E41)), "");
  // The mode in force is not sent again.
  Platform().MouseMode(true, true);
  EXPECT_EQ(driver.Writes(), std::vector<std::string>{});
  Platform().Close();
  EXPECT_NE(driver.Writes().size(), 0u) << "the set-up was not undone";

  ASSERT_EQ(Platform().Open(&rows, &cols), 0);
  Platform().MouseMode(true, true);
  Platform().Close();
  EXPECT_EQ(driver.Writes(), std::vector<std::string>{});
}

// The descriptors open in the process (the listing's own counts alike each
// time).
int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Whatever the driver makes for itself (the readers' notices, the signal
// wake-up) is made when the terminal is taken and closed when it is given
// back, however often that happens.
TEST(TermDriverOpen, MakesItsDescriptorsWhenOpenedAndClosesThemAll) {
  DriverOnSocket driver;
  const int before = OpenDescriptors();
  for (int round = 0; round < 3; ++round) {
    int rows, cols;
    ASSERT_EQ(Platform().Open(&rows, &cols), 0);
    EXPECT_GT(OpenDescriptors(), before) << "round " << round;
    Platform().Close();
    EXPECT_EQ(OpenDescriptors(), before) << "round " << round;
  }
}

TEST_F(TermDriverTest, OpenReportsTheScreenTheLibraryDrawsOn) {
  EXPECT_EQ(rows_, 25);
  EXPECT_EQ(cols_, 80);
  // A display taken over shows none of the library's picture yet.
  EXPECT_TRUE(Platform().TakeRepaint());
  EXPECT_FALSE(Platform().TakeRepaint());
}

TEST_F(TermDriverTest, EveryCellValueIsWrittenAsItsGlyph) {
  std::vector<uint16_t> cells(256);
  for (int ch = 0; ch < 256; ++ch) cells[ch] = uint16_t(0x1F00 | ch);
  Platform().WriteCells(0, 0, cells.data(), 256);
  Platform().Flush();
  Parsed p = Parse(Take());
  ASSERT_EQ(p.fault, "");
  std::u32string expected;
  for (int ch = 0; ch < 256; ++ch) expected += char32_t(cp437::kToUnicode[ch]);
  EXPECT_EQ(p.text, expected);
}

TEST_F(TermDriverTest, ColoursAreSentOnlyWhenTheAttributeChanges) {
  Put(0, 0, {0x1E41, 0x1E42, 0x1F43, 0x4F44, 0x4F45});
  Platform().Flush();
  Parsed p = Parse(Take());
  ASSERT_EQ(p.fault, "");
  std::vector<std::string> sgr;
  for (const std::string& s : p.sequences)
    if (s.back() == 'm') sgr.push_back(s);
  EXPECT_EQ(sgr, (std::vector<std::string>{"[93;44m", "[97m", "[41m"}));
  EXPECT_EQ(p.text, U"ABCDE");
}

TEST_F(TermDriverTest, UnchangedRepaintWritesNothingButTheCursor) {
  Put(3, 5, {0x1E41, 0x1E42});
  Platform().SetCursorPos(10, 20);
  Platform().SetCursorType(6, 7, 8, false);
  Platform().Flush();
  Take();

  Put(3, 5, {0x1E41, 0x1E42});
  Platform().Flush();
  EXPECT_EQ(Take(), "");

  Put(3, 5, {0x1E41, 0x1E42});
  Platform().SetCursorPos(11, 1);
  Platform().Flush();
  EXPECT_EQ(Take(), "\x1b[12;2H");
}

TEST_F(TermDriverTest, OneCellChangeIsOneMoveOneCharacterAndTheCursor) {
  Put(0, 0, {0x0741, 0x0742, 0x0743});
  Platform().SetCursorPos(0, 0);
  Platform().SetCursorType(6, 7, 8, false);
  Platform().Flush();
  Take();
  Put(7, 40, {0x0758});
  Platform().Flush();
  std::string out = Take();
  EXPECT_EQ(out, "\x1b[8;41HX\x1b[H");
  EXPECT_LT(out.size(), 20u);
}

struct RunCase {
  const char* name;
  int gap;            // unchanged cells between two changed ones
  uint8_t gapAttr;    // their attribute
  int moves;          // cursor moves expected for the two cells
};

class TermDriverRuns : public TermDriverTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(TermDriverRuns, ShortGapsAreRewrittenLongOnesSkipped) {
  const RunCase& c = GetParam();
  std::vector<uint16_t> row(20, uint16_t(c.gapAttr << 8 | 'g'));
  Platform().WriteCells(4, 0, row.data(), 20);
  Platform().SetCursorType(0, 0, 8, true);
  Platform().Flush();
  Take();
  Put(4, 2, {0x0758});
  Put(4, 3 + c.gap, {0x0759});
  Platform().Flush();
  Parsed p = Parse(Take());
  ASSERT_EQ(p.fault, "");
  int moves = 0;
  for (const std::string& s : p.sequences) moves += s.back() == 'H' || s.back() == 'C';
  EXPECT_EQ(moves, c.moves);
  std::u32string expected = U"X";
  if (c.moves == 1) expected += std::u32string(size_t(c.gap), U'g');
  expected += U"Y";
  EXPECT_EQ(p.text, expected);
}

INSTANTIATE_TEST_SUITE_P(Gaps, TermDriverRuns,
                         ::testing::Values(RunCase{"Adjacent", 0, 0x07, 1},
                                           RunCase{"TwoSameColour", 2, 0x07, 1},
                                           RunCase{"TenSameColour", 10, 0x07, 2},
                                           RunCase{"OneOtherColour", 1, 0x1F, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TermDriverTest, AFullPaintIsOneWrite) {
  std::vector<uint16_t> screen(25 * 80);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = uint16_t(((i % 7 + 1) << 12) | 0x0F00 | 0xC4);
  Platform().WriteCells(0, 0, screen.data(), int(screen.size()));
  Platform().Flush();
  int writes = 0;
  std::string out = Take(&writes);
  EXPECT_EQ(writes, 1);
  Parsed p = Parse(out);
  ASSERT_EQ(p.fault, "");
  EXPECT_EQ(p.text, std::u32string(screen.size(), U'\u2500'));
}

TEST_F(TermDriverTest, WritesPastTheRowEndGoOnInTheNextRow) {
  Put(0, 78, {0x0741, 0x0742, 0x0743});
  Platform().SetCursorType(0, 0, 8, true);
  Platform().Flush();
  Parsed p = Parse(Take());
  ASSERT_EQ(p.fault, "");
  EXPECT_EQ(p.text, U"ABC");
  // After the last column the cursor is placed afresh.
  ASSERT_FALSE(p.sequences.empty());
  EXPECT_NE(std::find(p.sequences.begin(), p.sequences.end(), "[2H"), p.sequences.end());
}

TEST_F(TermDriverTest, RefreshSendsTheWholePictureAgain) {
  Put(0, 0, {0x1E41});
  Platform().Flush();
  Take();
  Platform().Refresh();
  Platform().Flush();
  const std::string out = Take();
  Parsed p = Parse(out);
  ASSERT_EQ(p.fault, "");
  EXPECT_NE(std::find(p.sequences.begin(), p.sequences.end(), "[2J"), p.sequences.end());
  EXPECT_EQ(RepaintsWhole(out, PictureWith(0x1E41)), "");
  KWPSETNAME(nullptr);
}

struct ShapeCase {
  int start, end, cellHeight;
  bool hidden;
  const char* expected;
};

class TermDriverCursor : public TermDriverTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TermDriverCursor, ShapeAndVisibility) {
  const ShapeCase& c = GetParam();
  Platform().SetCursorPos(2, 3);
  Platform().SetCursorType(c.start, c.end, c.cellHeight, c.hidden);
  Platform().Flush();
  EXPECT_EQ(Take(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TermDriverCursor,
                         ::testing::Values(ShapeCase{6, 7, 8, false, "\x1b[3;4H\x1b[3 q\x1b[?25h"},
                                           ShapeCase{12, 13, 14, false, "\x1b[3;4H\x1b[3 q\x1b[?25h"},
                                           ShapeCase{0, 7, 8, false, "\x1b[3;4H\x1b[1 q\x1b[?25h"},
                                           ShapeCase{4, 7, 8, false, "\x1b[3;4H\x1b[1 q\x1b[?25h"},
                                           ShapeCase{7, 1, 8, false, "\x1b[3;4H\x1b[1 q\x1b[?25h"},
                                           ShapeCase{6, 7, 8, true, ""}));

TEST_F(TermDriverTest, CursorOutsideTheScreenIsHidden) {
  Platform().SetCursorType(6, 7, 8, false);
  Platform().SetCursorPos(1, 1);
  Platform().Flush();
  Take();
  Platform().SetCursorPos(25, 0);
  Platform().Flush();
  EXPECT_EQ(Take(), "\x1b[?25l");
}

TEST_F(TermDriverTest, BeepAndMouseModes) {
  Platform().Beep(800, 100);
  EXPECT_EQ(Take(), "\a");
  Platform().MouseMode(true, false);
  EXPECT_EQ(Take(), "\x1b[?1002l\x1b[?1000h\x1b[?1006h");
  Platform().MouseMode(true, true);
  EXPECT_EQ(Take(), "\x1b[?1000h\x1b[?1006h\x1b[?1002h");
  Platform().MouseMode(false, false);
  EXPECT_EQ(Take(), "\x1b[?1002l\x1b[?1000l\x1b[?1006l");
}

TEST_F(TermDriverTest, CloseUndoesTheSetUpOnce) {
  Platform().MouseMode(true, true);
  Take();
  Platform().Close();
  std::string out = Take();
  for (const char* seq : {"\x1b[0m", "\x1b[?1000l", "\x1b[?1002l", "\x1b[?1006l", "\x1b[0 q", "\x1b[?25h",
                          "\x1b[999;1H", "\x1b[?1049l"})
    EXPECT_NE(out.find(seq), std::string::npos) << "missing " << seq + 1;
  EXPECT_LT(out.find("\x1b[?25h"), out.find("\x1b[?1049l"));
  // A terminal without an alternate screen gets the cursor below the
  // picture it keeps; one with it puts the cursor back itself.
  EXPECT_LT(out.find("\x1b[999;1H"), out.find("\x1b[?1049l"));
  Platform().Close();
  EXPECT_EQ(Take(), "");
}

TEST_F(TermDriverTest, KeysAreReadWithoutWaitingUnlessAsked) {
  KBDKEYINFO key{};
  EXPECT_NE(Platform().KeyRead(&key, 0), 0);
  ASSERT_EQ(write(fds_[1], "k\xc3\xa9", 3), 3);  // k, then é (code page 437 0x82)
  ASSERT_EQ(Platform().KeyRead(&key, 1000), 0);
  EXPECT_EQ(key.chChar, 'k');
  ASSERT_EQ(Platform().KeyRead(&key, 1000), 0);
  EXPECT_EQ(key.chChar, 0x82);
  EXPECT_NE(Platform().KeyRead(&key, 0), 0);
}

// A resize noted by SIGWINCH is carried out by the next input poll, even
// with no paint: the picture is sent again whole and the screen layer is
// told once.
TEST_F(TermDriverTest, ResizeRepaintsFromTheInputPoll) {
  Put(0, 0, {0x1E41});
  Platform().Flush();
  Take();
  Platform().TakeRepaint();  // the one that follows Open
  EXPECT_FALSE(Platform().TakeRepaint());
  raise(SIGWINCH);
  KBDKEYINFO key{};
  EXPECT_NE(Platform().KeyRead(&key, 0), 0);
  const std::string out = Take();
  Parsed p = Parse(out);
  ASSERT_EQ(p.fault, "");
  EXPECT_NE(std::find(p.sequences.begin(), p.sequences.end(), "[2J"), p.sequences.end());
  EXPECT_EQ(RepaintsWhole(out, PictureWith(0x1E41)), "");
  EXPECT_TRUE(Platform().TakeRepaint());
  EXPECT_FALSE(Platform().TakeRepaint());
}

// While a paint is being collected the resize waits for its Flush, which
// then sends one whole picture in one write.
TEST_F(TermDriverTest, ResizeDuringAPaintIsSentByItsFlush) {
  Put(0, 0, {0x1E41});
  raise(SIGWINCH);
  MOUEVENTINFO ev{};
  EXPECT_NE(Platform().MouseRead(&ev, 0), 0);
  EXPECT_EQ(Take(), "");
  Platform().Flush();
  int writes = 0;
  const std::string out = Take(&writes);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(RepaintsWhole(out, PictureWith(0x1E41)), "");
}

TEST_F(TermDriverTest, ContinueRepaintsAndRestoresTheMouseMode) {
  Platform().MouseMode(true, true);
  Take();
  raise(SIGCONT);
  KBDKEYINFO key{};
  Platform().KeyRead(&key, 0);
  std::string out = Take();
  EXPECT_NE(out.find("\x1b[?1000h\x1b[?1006h\x1b[?1002h"), std::string::npos);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
}

// A child forked while the terminal is taken (a print spooler, say) that
// ends through exit() must not give back its parent's terminal.
TEST_F(TermDriverTest, ForkedChildLeavesTheTerminalAlone) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) exit(0);  // runs the exit handlers, as a failed exec would
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(Take(), "");
  Platform().Close();
  EXPECT_NE(Take().find("\x1b[?1049l"), std::string::npos);
}

TEST(TermDriverSignals, IgnoredSignalsStayIgnoredAndHandlersComeBack) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, fds), 0);
  struct sigaction ignore {}, before {}, during {}, after {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
  termdrv::UseFds(fds[0], fds[0]);
  PlatformInstall(TermDriver());
  int rows, cols;
  ASSERT_EQ(Platform().Open(&rows, &cols), 0);
  sigaction(SIGHUP, nullptr, &during);
  struct sigaction term {};
  sigaction(SIGTERM, nullptr, &term);
  Platform().Close();
  sigaction(SIGTERM, nullptr, &after);
  termdrv::UseFds(-1, -1);
  PlatformInstall(nullptr);
  sigaction(SIGHUP, &before, nullptr);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(during.sa_handler, SIG_IGN);  // as "nohup" asked
  EXPECT_TRUE(term.sa_flags & SA_SIGINFO);  // taken while open
  EXPECT_FALSE(after.sa_flags & SA_SIGINFO);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
}

// Keys come through a pipe whose writer goes away: the end of input ends
// the program as a hang-up does, SIGHUP ignored or not, instead of leaving
// it to poll a descriptor that has nothing more to give. Run in a child,
// which the end takes down.
TEST(TermDriverInput, EndOfInputEndsTheProcessAsAHangUp) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGHUP, SIG_IGN);
    int out = open("/dev/null", O_WRONLY);
    termdrv::UseFds(keys[0], out);
    PlatformInstall(TermDriver());
    int rows, cols;
    if (Platform().Open(&rows, &cols) != 0) _exit(2);
    close(keys[1]);
    KBDKEYINFO key{};
    for (int i = 0; i < 50; ++i) Platform().KeyRead(&key, 20);
    _exit(0);  // still reading: the fault
  }
  close(keys[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(keys[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

void NoteAlarm(int) {}

// A signal that would end the process is taken while open; one the program
// handles itself (its own SIGALRM timer) does not end it and is left alone.
TEST(TermDriverSignals, OnlySignalsAtTheirDefaultAreTaken) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, fds), 0);
  struct sigaction own {}, before {}, alarmDuring {}, usr1During {}, alarmAfter {}, usr1After {};
  own.sa_handler = NoteAlarm;
  sigemptyset(&own.sa_mask);
  ASSERT_EQ(sigaction(SIGALRM, &own, &before), 0);
  termdrv::UseFds(fds[0], fds[0]);
  PlatformInstall(TermDriver());
  int rows, cols;
  ASSERT_EQ(Platform().Open(&rows, &cols), 0);
  sigaction(SIGALRM, nullptr, &alarmDuring);
  sigaction(SIGUSR1, nullptr, &usr1During);
  Platform().Close();
  sigaction(SIGALRM, nullptr, &alarmAfter);
  sigaction(SIGUSR1, nullptr, &usr1After);
  termdrv::UseFds(-1, -1);
  PlatformInstall(nullptr);
  sigaction(SIGALRM, &before, nullptr);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(alarmDuring.sa_handler, NoteAlarm);
  EXPECT_EQ(alarmAfter.sa_handler, NoteAlarm);
  EXPECT_TRUE(usr1During.sa_flags & SA_SIGINFO);
  EXPECT_FALSE(usr1After.sa_flags & SA_SIGINFO);
  EXPECT_EQ(usr1After.sa_handler, SIG_DFL);
}

struct SgrCase {
  uint8_t attr;
  const char* ansi;
  const char* trueColour;
};

class SgrTable : public ::testing::TestWithParam<SgrCase> {};

TEST_P(SgrTable, FromUnknownColours) {
  const SgrCase& c = GetParam();
  std::string ansi, rgb;
  termsgr::Append(ansi, -1, c.attr, false);
  termsgr::Append(rgb, -1, c.attr, true);
  EXPECT_EQ(ansi, c.ansi);
  EXPECT_EQ(rgb, c.trueColour);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, SgrTable,
    ::testing::Values(SgrCase{0x07, "\x1b[37;40m", "\x1b[38;2;170;170;170;48;2;0;0;0m"},
                      SgrCase{0x70, "\x1b[30;47m", "\x1b[38;2;0;0;0;48;2;170;170;170m"},
                      SgrCase{0x1E, "\x1b[93;44m", "\x1b[38;2;255;255;85;48;2;0;0;170m"},
                      SgrCase{0x36, "\x1b[33;46m", "\x1b[38;2;170;85;0;48;2;0;170;170m"},
                      SgrCase{0x5D, "\x1b[95;45m", "\x1b[38;2;255;85;255;48;2;170;0;170m"},
                      SgrCase{0x8C, "\x1b[91;100m", "\x1b[38;2;255;85;85;48;2;85;85;85m"},
                      SgrCase{0xF9, "\x1b[94;107m", "\x1b[38;2;85;85;255;48;2;255;255;255m"},
                      SgrCase{0x2B, "\x1b[96;42m", "\x1b[38;2;85;255;255;48;2;0;170;0m"}));

TEST(TermSgr, NothingWhenTheAttributeIsTheSame) {
  std::string out;
  termsgr::Append(out, 0x1E, 0x1E, false);
  EXPECT_EQ(out, "");
  termsgr::Append(out, 0x1E, 0x1A, false);
  EXPECT_EQ(out, "\x1b[92m");
}

// The notice names the application as it gave its name.
TEST(TermPaint, TheSmallTerminalNoticeNamesTheApplication) {
  struct Case {
    const char* name;
    const char* notice;
  };
  const Case cases[] = {
      {nullptr, "This program needs a terminal of at least 80 x 24 (this one is 70 x 20)"},
      {"", "This program needs a terminal of at least 80 x 24 (this one is 70 x 20)"},
      {"Viewer", "Viewer needs a terminal of at least 80 x 24 (this one is 70 x 20)"},
      {"An application name of more than forty bytes",
       "An application name of more than forty b needs a terminal of at least 80 x 24 (this "
       "one is 70 x 20)"},
  };
  for (const Case& c : cases) {
    KWPSETNAME(c.name);
    TermPainter painter;
    painter.SetTerminalSize(20, 70);
    EXPECT_EQ(painter.Notice(), c.notice) << (c.name ? c.name : "null");
  }
  KWPSETNAME(nullptr);
}

TEST(TermPaint, SmallTerminalShowsOnlyTheNotice) {
  KWPSETNAME("TAVRO");
  TermPainter painter;
  const uint16_t cell = 0x1E41;
  painter.Write(0, 0, &cell, 1);
  painter.SetTerminalSize(20, 70);
  std::string out;
  painter.Paint(out);
  Parsed p = Parse(out);
  ASSERT_EQ(p.fault, "");
  std::string text;
  for (char32_t c : p.text) text += char(c);
  EXPECT_EQ(text, "TAVRO needs a terminal of at least 80 x 24 (this one is 70 x 20)");
  out.clear();
  painter.Paint(out);
  EXPECT_EQ(out, "");  // shown once, not again at every paint

  painter.SetTerminalSize(25, 80);
  out.clear();
  painter.Paint(out);
  p = Parse(out);
  ASSERT_EQ(p.fault, "");
  EXPECT_EQ(RepaintsWhole(out, PictureWith(0x1E41)), "");
}

}  // namespace
