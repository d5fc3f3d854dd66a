// The reader and the terminal it runs in: a terminal it cannot drive is
// refused before anything is sent, a terminal that goes away ends it, and a
// signal it ignores leaves it running.
#include <gtest/gtest.h>

#include <algorithm>
#include <signal.h>

#include "ptyterm.h"
#include "runprocess.h"

namespace {

using ptyterm::PtyTerm;

void StartOnManual(PtyTerm& term, const std::vector<std::string>& argv) {
  ASSERT_TRUE(term.Start(argv));
  ASSERT_TRUE(term.WaitForText("[ TAVRO ]")) << term.ScreenText();
}

struct TermCase {
  const char* name;
  const char* value;  // TERM, or null for none at all
  const char* said;
};

void PrintTo(const TermCase& c, std::ostream* os) { *os << c.name; }

class ReaderTermRefused : public ::testing::TestWithParam<TermCase> {};

// One line, status 1, and not a byte sent to the terminal: no alternate
// screen, no raw mode, no mouse reporting to undo.
TEST_P(ReaderTermRefused, InOneLineBeforeTouchingTheTerminal) {
  const TermCase& c = GetParam();
  PtyTerm term;
  std::vector<std::string> argv = {"/usr/bin/env", "-u", "TERM"};
  if (c.value) argv.push_back(std::string("TERM=") + c.value);
  argv.insert(argv.end(), {TAVRO_TVR, TAVRO_MANUAL});
  ASSERT_TRUE(term.Start(argv));
  ASSERT_TRUE(ptyterm::ExitedWith(term, 1));
  EXPECT_EQ(term.Output(),
            std::string("TAVRO needs an xterm-compatible terminal (TERM is ") + c.said + ").\r\n");
  EXPECT_TRUE(ptyterm::SameModes(term.TermiosBefore(), term.TermiosNow()));
}

INSTANTIATE_TEST_SUITE_P(
    Terms, ReaderTermRefused,
    ::testing::Values(TermCase{"Dumb", "dumb", "\"dumb\""}, TermCase{"Empty", "", "empty"},
                      TermCase{"Unset", nullptr, "not set"}),
    [](const ::testing::TestParamInfo<TermCase>& info) { return std::string(info.param.name); });

// Closing the terminal window while SIGHUP is ignored (nohup, trap '' HUP):
// the reader ends as a hang-up ends it instead of polling for ever.
TEST(ReaderTerminal, AHangUpEndsItEvenWithSighupIgnored) {
  PtyTerm term;
  StartOnManual(term, {"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$1\"", TAVRO_TVR, TAVRO_MANUAL});
  term.HangUp();
  ASSERT_TRUE(ptyterm::EndedBySignal(term, SIGHUP));
}

// SIGPIPE does not end the reader: a write to a closed pipe is reported by
// the write that failed.
TEST(ReaderTerminal, SigpipeLeavesItRunning) {
  PtyTerm term;
  StartOnManual(term, {TAVRO_TVR, TAVRO_MANUAL});
  term.Signal(SIGPIPE);
  term.Send("\x1bx");  // Alt+X still ends it normally
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
  EXPECT_TRUE(ptyterm::SameModes(term.TermiosBefore(), term.TermiosNow()));
  EXPECT_FALSE(term.AltScreen());
}

}  // namespace

// A paste while the contents list runs is no input for a field: dropped
// whole with one beep, so its text never runs as commands, and the key
// after it acts at once.
TEST(ReaderTerminal, APasteIntoTheContentsIsDroppedWithOneBeep) {
  PtyTerm term;
  StartOnManual(term, {TAVRO_TVR, TAVRO_MANUAL});
  const std::string screen = term.ScreenText();
  const auto bells = [&] { return std::count(term.Output().begin(), term.Output().end(), '\a'); };
  const long before = bells();
  std::string paste = "\x1b[200~";
  for (int i = 0; i < 25000; ++i) paste += "+-jN";  // 100 KB of contents commands
  paste += "\x1b[201~";
  term.Send(paste);
  ASSERT_TRUE(term.WaitFor([&] { return bells() > before; })) << "no beep for the paste";
  // The key after the paste acts: Alt+S opens the Search dialog, so the
  // whole paste has been taken by then.
  term.Send("\x1bs");
  ASSERT_TRUE(term.WaitForText("[ Search ]")) << term.ScreenText();
  EXPECT_EQ(bells(), before + 1);
  term.Send("\x1b");  // Esc closes it: no command of the paste ran
  EXPECT_TRUE(term.WaitFor([&] { return term.ScreenText() == screen; })) << term.ScreenText();
  term.Send("\x1bx");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
}

// A paste sent with the key that opens a dialog, before the dialog's field
// is read: it is the field's, not a paste into the contents.
TEST(ReaderTerminal, APasteTypedAheadOfTheSearchDialogReachesItsField) {
  PtyTerm term;
  StartOnManual(term, {TAVRO_TVR, TAVRO_MANUAL});
  const auto bells = [&] { return std::count(term.Output().begin(), term.Output().end(), '\a'); };
  const long before = bells();
  term.Send("\x1bs\x1b[200~qwzx\x1b[201~");  // Alt+S and the paste in one write
  ASSERT_TRUE(term.WaitForText("[ Search ]")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForText("qwzx")) << term.ScreenText();
  EXPECT_EQ(bells(), before);
  term.Send("\x1b");  // Esc closes the dialog
  ASSERT_TRUE(term.WaitFor([&] { return !term.ScreenContains("[ Search ]"); })) << term.ScreenText();
  term.Send("\x1bx");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
}
