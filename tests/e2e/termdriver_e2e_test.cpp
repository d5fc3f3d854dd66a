// The terminal driver in a real pseudo-terminal, read by libvterm: what the
// user sees, and the terminal given back on every way the program ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "cp437.h"
#include "ptyterm.h"

namespace {

using ptyterm::Colour;
using ptyterm::PtyTerm;

Colour Indexed(int index) { return Colour{Colour::kIndexed, index, 0}; }
Colour Rgb(uint32_t rgb) { return Colour{Colour::kRgb, -1, rgb}; }

void StartHelper(PtyTerm& term, const std::vector<std::string>& env = {}) {
  ASSERT_TRUE(term.Start({TAVRO_TERMHELPER}, env));
}

void WaitReady(PtyTerm& term) { ASSERT_TRUE(term.WaitForText("READY")) << term.ScreenText(); }

// The terminal as it was before the program: modes, main screen, cursor.
void ExpectGivenBack(const PtyTerm& term) {
  EXPECT_TRUE(ptyterm::SameModes(term.TermiosBefore(), term.TermiosNow()))
      << "before: " << ptyterm::DescribeModes(term.TermiosBefore())
      << "\nafter:  " << ptyterm::DescribeModes(term.TermiosNow());
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorVisible());
}

struct CellCase {
  int row;
  int col;
  char32_t ch;
  int fg;  // ANSI index libvterm reports
  int bg;
};

TEST(TermDriverE2E, CellsAndColoursAsTheTerminalShowsThem) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  EXPECT_TRUE(term.AltScreen());
  EXPECT_EQ(term.RowText(0), "HELLO");
  const CellCase cases[] = {
      {0, 0, U'H', 11, 4},        // 0x1E: yellow (bright brown) on blue
      {1, 10, U'\u263A', 7, 0},   // 0x07, character 0x01
      {1, 11, U'\u2554', 15, 4},  // 0x1F
      {1, 12, U'\u2550', 11, 1},  // 0x4E: yellow on red
      {1, 13, U'\u2557', 0, 15},  // 0xF0: black on bright white
      {1, 14, U'\u2591', 15, 8},  // 0x8F: bright background
      {1, 15, U'\u2302', 10, 2},  // 0x2A, character 0x7F
      {24, 79, U'\u263A', 7, 0},  // the bottom right corner
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " col " + std::to_string(c.col));
    ptyterm::CellInfo cell = term.Cell(c.row, c.col);
    EXPECT_EQ(cell.chars, std::u32string(1, c.ch));
    EXPECT_EQ(cell.fg, Indexed(c.fg)) << ptyterm::Describe(cell.fg);
    EXPECT_EQ(cell.bg, Indexed(c.bg)) << ptyterm::Describe(cell.bg);
  }
  // Cell character 0x00 is a blank with its colours.
  EXPECT_TRUE(term.Cell(1, 16).chars.empty() || term.Cell(1, 16).chars == U" ");
  EXPECT_EQ(term.Cell(1, 16).bg, Indexed(0));
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.CursorRow(), 5);
  EXPECT_EQ(term.CursorCol(), 10);
  EXPECT_EQ(term.CursorShape(), 2);  // underline, from scan lines 6..7 of 8
  term.Send("q");
  int status = 0;
  ASSERT_TRUE(term.WaitExit(10000, &status));
}

// Every cell character reaches its own column as its glyph: none is taken
// as a control, none as a double-width character that would shift the row.
TEST(TermDriverE2E, AllCellCharactersKeepTheirColumns) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  term.Send("g");
  ASSERT_TRUE(term.WaitForText("GLYPHS")) << term.ScreenText();
  for (int ch = 0; ch < 256; ++ch) {
    int row = 5 + ch / 64, col = 8 + ch % 64;
    ptyterm::CellInfo cell = term.Cell(row, col);
    char32_t expected = cp437::kToUnicode[ch];
    if (expected == U' ') {
      EXPECT_TRUE(cell.chars.empty() || cell.chars == U" ") << "character " << ch;
    } else {
      EXPECT_EQ(cell.chars, std::u32string(1, expected)) << "character " << ch;
    }
    EXPECT_EQ(cell.bg, Indexed(4)) << "character " << ch;
  }
  EXPECT_EQ(term.Cell(5, 7).bg, Indexed(0));   // nothing spilled to the left
  EXPECT_EQ(term.Cell(8, 72).bg, Indexed(0));  // or to the right
}

// In a locale of one byte a character (one named for ASCII here) every
// cell still takes its own column, as one character: lines, corners and
// shades from the line-drawing set, the rest as ASCII. The terminal is told
// to read ASCII again on the way out.
TEST(TermDriverE2E, AnAsciiLocaleKeepsEveryCharacterInItsColumn) {
  PtyTerm term;
  StartHelper(term, {"LC_ALL=en_US.US-ASCII"});
  WaitReady(term);
  term.Send("g");
  ASSERT_TRUE(term.WaitForText("GLYPHS")) << term.ScreenText();
  EXPECT_EQ(term.Output().find_first_of("\x80\xC3\xE2"), std::string::npos)
      << "bytes of UTF-8 sent";
  for (int ch = 0; ch < 256; ++ch) {
    ptyterm::CellInfo cell = term.Cell(5 + ch / 64, 8 + ch % 64);
    EXPECT_LE(cell.chars.size(), 1u) << "character " << ch;
    EXPECT_EQ(cell.bg, Indexed(4)) << "character " << ch;
  }
  EXPECT_EQ(term.Cell(8, 72).bg, Indexed(0));  // nothing spilled to the right
  const struct {
    int ch;
    char32_t shown;
  } lines[] = {{0xC9, U'\u250C'}, {0xCD, U'\u2500'}, {0xB3, U'\u2502'}, {0xC5, U'\u253C'},
               {0xB0, U'\u2592'}, {'q', U'q'},       {'A', U'A'}};
  for (const auto& l : lines)
    EXPECT_EQ(term.Cell(5 + l.ch / 64, 8 + l.ch % 64).chars, std::u32string(1, l.shown)) << l.ch;
  term.Send("q");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
  // Leaving the alternate screen puts the set back where a terminal has
  // one; a terminal without (the Linux console) needs telling.
  const std::string& out = term.Output();
  ASSERT_NE(out.rfind("\x1b(0"), std::string::npos);
  EXPECT_GT(out.rfind("\x1b(B"), out.rfind("\x1b(0"));
}

// The C locale, like none at all, is what a program gets where nobody
// chose one; it names no terminal, and the glyphs go out in UTF-8.
TEST(TermDriverE2E, TheCLocaleDrawsInUtf8) {
  for (const char* locale : {"LC_ALL=C", "LC_ALL=POSIX"}) {
    SCOPED_TRACE(locale);
    PtyTerm term;
    StartHelper(term, {locale});
    WaitReady(term);
    term.Send("g");
    ASSERT_TRUE(term.WaitForText("GLYPHS")) << term.ScreenText();
    EXPECT_EQ(term.Output().find("\x1b(0"), std::string::npos) << "the line-drawing set chosen";
    EXPECT_EQ(term.Cell(5 + 0xC9 / 64, 8 + 0xC9 % 64).chars, std::u32string(1, U'\u2554'));
    EXPECT_EQ(term.Cell(5 + 0xB0 / 64, 8 + 0xB0 % 64).chars, std::u32string(1, U'\u2591'));
    EXPECT_EQ(term.Cell(5 + 0x1F / 64, 8 + 0x1F % 64).chars, std::u32string(1, U'\u25BC'));
    term.Send("q");
    ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
  }
}

TEST(TermDriverE2E, TrueColourGivesTheExactPalette) {
  PtyTerm term;
  StartHelper(term, {"COLORTERM=truecolor"});
  WaitReady(term);
  EXPECT_EQ(term.Cell(0, 0).fg, Rgb(0xFFFF55));
  EXPECT_EQ(term.Cell(0, 0).bg, Rgb(0x0000AA));
  EXPECT_EQ(term.Cell(1, 12).bg, Rgb(0xAA0000));
  EXPECT_EQ(term.Cell(1, 14).bg, Rgb(0x555555));
}

TEST(TermDriverE2E, SignalKeysArriveAsKeys) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  term.Send("x");
  ASSERT_TRUE(term.WaitForText("KEY 78")) << term.ScreenText();
  term.Send("\x03");  // Ctrl+C
  ASSERT_TRUE(term.WaitForText("KEY 03")) << term.ScreenText();
  term.Send("\x1a");  // Ctrl+Z
  ASSERT_TRUE(term.WaitForText("KEY 1A")) << term.ScreenText();
  term.Send("\x1b[A");  // a function key sequence leaves no stray characters
  term.Send("y");
  ASSERT_TRUE(term.WaitForText("KEY 79")) << term.ScreenText();
}

TEST(TermDriverE2E, OneCellChangeReachesTheScreen) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  size_t before = term.Output().size();
  term.Send("p");
  ASSERT_TRUE(term.WaitFor([&] { return term.RowText(0) == "JELLO"; })) << term.ScreenText();
  EXPECT_LT(term.Output().size() - before, 20u);
  EXPECT_EQ(term.Cell(0, 0).fg, Indexed(11));
}

TEST(TermDriverE2E, NormalEndGivesTheTerminalBack) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  term.Send("q");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
  ExpectGivenBack(term);
  ASSERT_TRUE(term.WaitForText("termhelper done")) << term.ScreenText();
}

struct Ending {
  const char* name;
  int signal;           // sent from outside, or 0
  const char* key;      // typed, or null
  int expectedSignal;   // what ends the program without a sanitizer
  const char* message;  // expected on the main screen, or null
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class TermDriverEnding : public ::testing::TestWithParam<Ending> {};

// Sends sig and waits for the program to end. ThreadSanitizer's runtime now
// and then loses a signal that comes while the program polls (its handler
// never runs, though the same program ends on the signal every time without
// it), so under it the signal is sent again each second until one is taken.
bool SignalAndWaitExit(PtyTerm& term, int sig, int* pStatus) {
#if defined(__SANITIZE_THREAD__)
  for (int i = 0; i < 20; ++i) {
    term.Signal(sig);
    if (term.WaitExit(1000, pStatus)) return true;
  }
  return false;
#else
  term.Signal(sig);
  return term.WaitExit(20000, pStatus);
#endif
}

TEST_P(TermDriverEnding, GivesTheTerminalBackBeforeAnyMessage) {
  const Ending& e = GetParam();
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  int status = 0;
  if (e.signal) {
    ASSERT_TRUE(SignalAndWaitExit(term, e.signal, &status)) << term.ScreenText();
  } else {
    term.Send(e.key);
    ASSERT_TRUE(term.WaitExit(20000, &status)) << term.ScreenText();
  }
  ExpectGivenBack(term);
  if (e.expectedSignal == SIGSEGV && WIFEXITED(status)) {
    // Under AddressSanitizer its own report ends the program after ours.
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_TRUE(term.WaitForText("SEGV")) << term.ScreenText();
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), e.expectedSignal);
  }
  if (e.message) {
    EXPECT_TRUE(term.WaitForText(e.message, 5000)) << term.ScreenText();
  }
  // The message is on the main screen, not lost with the alternate one.
  EXPECT_FALSE(term.ScreenContains("READY"));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TermDriverEnding,
    ::testing::Values(Ending{"SIGTERM", SIGTERM, nullptr, SIGTERM, nullptr},
                      Ending{"SIGHUP", SIGHUP, nullptr, SIGHUP, nullptr},
                      Ending{"SIGINT", SIGINT, nullptr, SIGINT, nullptr},
                      Ending{"SIGQUIT", SIGQUIT, nullptr, SIGQUIT, nullptr},
                      // Every other signal whose default action ends the
                      // process gives the terminal back first as well.
                      Ending{"SIGPIPE", SIGPIPE, nullptr, SIGPIPE, nullptr},
                      Ending{"SIGUSR1", SIGUSR1, nullptr, SIGUSR1, nullptr},
                      Ending{"SIGUSR2", SIGUSR2, nullptr, SIGUSR2, nullptr},
                      Ending{"SIGALRM", SIGALRM, nullptr, SIGALRM, nullptr},
                      Ending{"SIGVTALRM", SIGVTALRM, nullptr, SIGVTALRM, nullptr},
                      Ending{"SIGXCPU", SIGXCPU, nullptr, SIGXCPU, nullptr},
                      Ending{"SIGPROF", SIGPROF, nullptr, SIGPROF, nullptr},
                      Ending{"SIGRTMIN", SIGRTMIN, nullptr, SIGRTMIN, nullptr},
                      Ending{"SIGRTMAX", SIGRTMAX, nullptr, SIGRTMAX, nullptr},
                      Ending{"Assertion", 0, "a", SIGABRT,
                             "Assertion failed: key.chChar != 'a', file "},
                      Ending{"Fault", 0, "s", SIGSEGV, nullptr}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

// A window that reads nothing more (paused, frozen, a pty nobody reads)
// keeps the program's paint waiting; a signal that ends the program must
// still end it: the bytes that give the terminal back cannot wait for ever.
TEST(TermDriverE2E, ATerminalThatReadsNothingStillLetsASignalEndIt) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  term.StopReading();
  term.Send("p");  // its paint now waits for the terminal
  int status = 0;
  ASSERT_TRUE(SignalAndWaitExit(term, SIGTERM, &status));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(ptyterm::SameModes(term.TermiosBefore(), term.TermiosNow()))
      << "before: " << ptyterm::DescribeModes(term.TermiosBefore())
      << "\nafter:  " << ptyterm::DescribeModes(term.TermiosNow());
}

// Closing the terminal ends the program as SIGHUP does, even when the
// program was started with SIGHUP ignored (nohup, trap '' HUP): it must not
// poll a terminal that is gone for ever.
TEST(TermDriverE2E, AHangUpEndsItEvenWithSighupIgnored) {
  PtyTerm term;
  ASSERT_TRUE(term.Start({"/bin/sh", "-c", "trap '' HUP; exec \"$0\"", TAVRO_TERMHELPER}));
  WaitReady(term);
  term.HangUp();
  ASSERT_TRUE(ptyterm::EndedBySignal(term, SIGHUP));
}

TEST(TermDriverE2E, MouseReportingIsTurnedOffOnTheWayOut) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  term.Send("m");
  ASSERT_TRUE(term.WaitForText("MOUSE")) << term.ScreenText();
  EXPECT_EQ(term.MouseMode(), 2);  // drags reported
  term.Signal(SIGTERM);
  int status = 0;
  ASSERT_TRUE(term.WaitExit(10000, &status));
  EXPECT_EQ(term.MouseMode(), 0);
  ExpectGivenBack(term);
}

TEST(TermDriverE2E, SmallTerminalShowsTheNoticeUntilItIsLargeEnough) {
  PtyTerm term(20, 70);
  StartHelper(term);
  ASSERT_TRUE(
      term.WaitForText("termhelper needs a terminal of at least 80 x 24 (this one is 70 x 20)"))
      << term.ScreenText();
  EXPECT_FALSE(term.ScreenContains("HELLO"));

  term.Resize(22, 75);
  ASSERT_TRUE(term.WaitForText("(this one is 75 x 22)")) << term.ScreenText();

  term.Resize(25, 80);
  WaitReady(term);
  EXPECT_FALSE(term.ScreenContains("termhelper needs"));
  EXPECT_EQ(term.RowText(0), "HELLO");
  EXPECT_EQ(term.Cell(0, 0).bg, Indexed(4));
  EXPECT_EQ(term.Cell(24, 79).chars, U"\u263A");
}

TEST(TermDriverE2E, NarrowTerminalWrapsTheNotice) {
  PtyTerm term(25, 30);
  StartHelper(term);
  std::string notice = "termhelper needs a terminal of at least 80 x 24 (this one is 30 x 25)";
  auto joined = [&] {
    std::string text;
    for (int row = 0; row < term.Rows() && !term.RowText(row).empty(); ++row)
      text += (row ? " " : "") + term.RowText(row);
    return text;
  };
  ASSERT_TRUE(term.WaitFor([&] { return joined() == notice; })) << term.ScreenText();
  for (int row = 0; row < term.Rows(); ++row) EXPECT_LT(term.RowText(row).size(), 30u);
}

TEST(TermDriverE2E, ResizeRepaintsThePicture) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  term.Resize(30, 100);
  size_t before = term.Output().size();
  // The whole picture is sent again (cleared, then every cell).
  ASSERT_TRUE(term.WaitFor([&] {
    return term.Output().find("\x1b[2J", before) != std::string::npos &&
           term.ScreenContains("READY");
  })) << term.ScreenText();
  EXPECT_EQ(term.RowText(0), "HELLO");
}

// The terminal given back (main screen) and taken again (alternate screen)
// after the output's offset before, with the helper's picture repainted.
bool GaveBackAndTookAgain(PtyTerm& term, size_t before) {
  return term.WaitFor([&] {
    size_t leave = term.Output().find("\x1b[?1049l", before);
    return leave != std::string::npos &&
           term.Output().find("\x1b[?1049h", leave) != std::string::npos &&
           term.ScreenContains("READY");
  });
}

TEST(TermDriverE2E, SuspendGivesTheTerminalBackAndTakesItAgain) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  size_t before = term.Output().size();
  term.Send("z");
  // The helper runs in a session of its own, so the stop itself is not
  // carried out; giving back, taking again and the repaint are.
  ASSERT_TRUE(GaveBackAndTookAgain(term, before)) << term.ScreenText();
  EXPECT_TRUE(term.AltScreen());
  term.Send("x");
  ASSERT_TRUE(term.WaitForText("KEY 78")) << term.ScreenText();
}

// A Ctrl+Z that could not stop the helper (a session of its own) leaves
// nothing behind: a stop from outside afterwards is still followed by a
// repaint.
// Continues the stopped program and waits for the picture to come again
// (cleared and painted whole after before). ThreadSanitizer's runtime now
// and then loses a signal that comes while the program polls (see
// SignalAndWaitExit), so under it SIGCONT is sent again each second until
// one is taken; any number of them repaints the same.
bool ContinueAndWaitForRepaint(PtyTerm& term, size_t before) {
  auto repainted = [&] {
    return term.Output().find("\x1b[2J", before) != std::string::npos &&
           term.ScreenContains("READY");
  };
#if defined(__SANITIZE_THREAD__)
  for (int i = 0; i < 10; ++i) {
    term.Signal(SIGCONT);
    if (term.WaitFor(repainted, 1000)) return true;
  }
  return false;
#else
  term.Signal(SIGCONT);
  return term.WaitFor(repainted);
#endif
}

TEST(TermDriverE2E, AStopFromOutsideAfterAnOwnStopThatDidNotStopRepaints) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  size_t before = term.Output().size();
  term.Send("z");
  ASSERT_TRUE(GaveBackAndTookAgain(term, before)) << term.ScreenText();
  term.Signal(SIGSTOP);
  before = term.Output().size();
  ASSERT_TRUE(ContinueAndWaitForRepaint(term, before)) << term.ScreenText();
}

TEST(TermDriverE2E, ContinueAfterAStopRepaints) {
  PtyTerm term;
  StartHelper(term);
  WaitReady(term);
  term.Signal(SIGSTOP);
  size_t before = term.Output().size();
  ASSERT_TRUE(ContinueAndWaitForRepaint(term, before)) << term.ScreenText();
}

}  // namespace
