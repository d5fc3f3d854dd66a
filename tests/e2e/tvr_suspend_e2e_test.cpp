// Ctrl+Z in a real terminal, under a job-control shell so that the stop is
// carried out: the reader stops with the terminal given back, and once
// continued it takes the terminal again, repaints its picture and answers
// keys, however often it is stopped and whatever is in flight at the time.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "digestfixture.h"
#include "ptyterm.h"

namespace {

using ptyterm::Colour;
using ptyterm::PtyTerm;

constexpr Colour kBlue{Colour::kIndexed, 4, 0};
// How long a step may take before it counts as never happening: far beyond
// what a stop, a resume or a key needs even on a machine loaded many times
// over, so that only a reader that hangs fails.
constexpr int kNeverMs = 30000;

// The first child of a process, as the system lists it; -1 when none.
pid_t FirstChild(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  long child = -1;
  if (!(in >> child)) return -1;
  return pid_t(child);
}

// The scheduling state letter of a process ('T' stopped), 0 when gone.
char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t paren = stat.rfind(')');
  return paren == std::string::npos || paren + 2 >= stat.size() ? 0 : stat[paren + 2];
}

// SGR reports that the reader decodes but that change nothing on its
// screen: a right press and release, and a movement without buttons.
std::string QuietMouse(int row, int col) {
  const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
  return "\x1b[<2;" + at + "M\x1b[<2;" + at + "m\x1b[<35;" + at + "M";
}

TEST(ReaderSuspend, StopsAndGoesOnManyTimesInARow) {
  fixture::TempFile file(fixture::SampleSpec());
  PtyTerm term;
  ASSERT_TRUE(term.Start({TAVRO_JOBSHELL, TAVRO_TVR, file.path()}));
  ASSERT_TRUE(term.WaitForText("Enter to Open Text", kNeverMs)) << term.ScreenText();
  pid_t reader = -1;
  ASSERT_TRUE(term.WaitFor([&] { return (reader = FirstChild(term.Pid())) > 0; }, kNeverMs));

  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Keys and mouse reports ahead of the Ctrl+Z, in the same write: the
    // cursor bar goes down and back up before the stop.
    term.Send("\x1b[B" + QuietMouse(5, 10) + "\x1b[A" + QuietMouse(12, 40) + "\x1a");
    ASSERT_TRUE(term.WaitFor([&] { return ProcessState(reader) == 'T'; }, kNeverMs))
        << "state " << ProcessState(reader);
    // Given back: the main screen, the shell's modes, no mouse reports, the
    // cursor shown.
    ASSERT_TRUE(term.WaitFor([&] { return !term.AltScreen(); }, kNeverMs));
    EXPECT_TRUE(ptyterm::SameModes(term.TermiosBefore(), term.TermiosNow()))
        << ptyterm::DescribeModes(term.TermiosNow());
    EXPECT_EQ(term.MouseMode(), 0);
    EXPECT_TRUE(term.CursorVisible());

    ASSERT_EQ(kill(reader, SIGCONT), 0);
    // Taken again and repainted from the reader's own picture: the bar on
    // the first heading, where the keys before the stop left it.
    ASSERT_TRUE(term.WaitFor(
        [&] {
          return term.AltScreen() && term.ScreenContains("Enter to Open Text") &&
                 term.Cell(3, 4).bg == kBlue;
        },
        kNeverMs))
        << term.ScreenText();
    EXPECT_NE(term.MouseMode(), 0);
    // And keys work.
    term.Send("\x1b[B");
    ASSERT_TRUE(term.WaitFor([&] { return term.Cell(4, 4).bg == kBlue; }, kNeverMs))
        << term.ScreenText();
    term.Send("\x1b[A");
    ASSERT_TRUE(term.WaitFor([&] { return term.Cell(3, 4).bg == kBlue; }, kNeverMs))
        << term.ScreenText();
  }

  term.Send("\x1bx");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0, kNeverMs));
  EXPECT_FALSE(term.AltScreen());
}

// The window resized while the reader is stopped, as a user does in the
// shell: the signal of the new size goes to the shell, which has the
// terminal then, so the reader learns of the size only when it goes on.
TEST(ReaderSuspend, AWindowResizedWhileStoppedIsFollowedOnResume) {
  fixture::TempFile file(fixture::SampleSpec());
  PtyTerm term;
  ASSERT_TRUE(term.Start({TAVRO_JOBSHELL, "--fg-on-usr1", TAVRO_TVR, file.path()}));
  ASSERT_TRUE(term.WaitForText("Enter to Open Text", kNeverMs)) << term.ScreenText();
  pid_t reader = -1;
  ASSERT_TRUE(term.WaitFor([&] { return (reader = FirstChild(term.Pid())) > 0; }, kNeverMs));
  term.Send("\x1a");
  ASSERT_TRUE(term.WaitFor([&] { return ProcessState(reader) == 'T'; }, kNeverMs));
  ASSERT_TRUE(
      term.WaitFor([&] { return !term.AltScreen() && term.ScreenContains("Stopped"); }, kNeverMs))
      << term.ScreenText();
  term.Resize(40, 120);
  ASSERT_EQ(kill(term.Pid(), SIGUSR1), 0);  // the shell's fg
  // The frame on the new window's edges, the status line on its last row
  // inside the frame.
  EXPECT_TRUE(term.WaitFor(
      [&] {
        return term.AltScreen() && term.Cell(0, 119).chars == U"\u2510" &&
               term.Cell(39, 0).chars == U"\u2514" &&
               term.RowText(38).find("Enter to Open Text") != std::string::npos;
      },
      kNeverMs))
      << term.ScreenText();
  term.Send("\x1bx");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0, kNeverMs));
}

}  // namespace
