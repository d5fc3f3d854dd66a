// A program run in a pseudo-terminal whose output is read by libvterm, as a
// terminal would read it: tests wait for the screen to show something, read
// rows and cell colours, type keys, resize, send signals, and compare the
// terminal's modes before the start and after the exit.
//
// The harness keeps its own descriptor of the pty's terminal side, so the
// modes stay readable after the program has ended.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace ptyterm {

struct VtCallbacks;

// A colour as libvterm holds it: the default colour, an indexed one (0..255)
// or 24-bit.
struct Colour {
  enum Kind { kDefault, kIndexed, kRgb } kind = kDefault;
  int index = -1;
  uint32_t rgb = 0;
  bool operator==(const Colour&) const = default;
};

struct CellInfo {
  std::u32string chars;  // empty for a blank cell
  Colour fg;
  Colour bg;
  bool bold = false;
  bool reverse = false;
};

std::string Describe(const Colour& colour);

// One cell of a libvterm screen.
CellInfo CellOf(VTermScreen* screen, int row, int col);

class PtyTerm {
 public:
  explicit PtyTerm(int rows = 25, int cols = 80);
  ~PtyTerm();
  PtyTerm(const PtyTerm&) = delete;
  PtyTerm& operator=(const PtyTerm&) = delete;

  // Runs argv[0] (a path) in the pty with extra environment entries
  // ("NAME=value"); TERM is xterm-256color and LC_ALL C.UTF-8 unless a
  // TERM or a locale (LC_ALL, LC_CTYPE, LANG) is given. False when the pty
  // or the process could not be made.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

  // Reads what the program wrote for at most ms, feeding the terminal.
  void Pump(int ms);
  // Pumps until cond holds; false after the timeout.
  bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 10000);
  // Waits until the text (UTF-8) appears on some row.
  bool WaitForText(std::string_view text, int timeoutMs = 10000);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // A row as UTF-8, blank cells as spaces, trailing blanks dropped.
  std::string RowText(int row) const;
  // Every row joined by '\n', for failure messages.
  std::string ScreenText() const;
  bool ScreenContains(std::string_view text) const;
  CellInfo Cell(int row, int col) const;
  bool CursorVisible() const { return cursorVisible_; }
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  // libvterm's cursor shape: 1 block, 2 underline, 3 bar.
  int CursorShape() const { return cursorShape_; }
  bool CursorBlinks() const { return cursorBlink_; }
  bool AltScreen() const { return altScreen_; }
  // The mouse reporting asked for: 0 none, 1 clicks, 2 drags, 3 all motion.
  int MouseMode() const { return mouseMode_; }
  // Every byte the program wrote so far.
  const std::string& Output() const { return output_; }

  void Send(std::string_view bytes);
  // Output of another program on the same terminal: the screen shows it,
  // the program under test knows nothing of it.
  void WriteOver(std::string_view bytes) { Feed(bytes.data(), bytes.size()); }
  void Resize(int rows, int cols);
  void Signal(int sig);
  // Closes the terminal as a window closing does: the program's side hangs
  // up. Nothing more is read or sent afterwards.
  void HangUp();
  // The terminal stops reading, as a paused or frozen window does: its
  // output queue is filled up, so the program's next write waits, and
  // nothing is read from then on.
  void StopReading();
  pid_t Pid() const { return pid_; }

  // Waits for the program to end, pumping its output meanwhile; status as
  // waitpid gives it. False after the timeout (the program is still running).
  bool WaitExit(int timeoutMs, int* pStatus);

  // The modes of the pty's terminal side before the start and now.
  const termios& TermiosBefore() const { return before_; }
  termios TermiosNow() const;

 private:
  friend struct VtCallbacks;
  void Feed(const char* bytes, size_t len);

  int rows_;
  int cols_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  bool reading_ = true;
  int status_ = 0;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  termios before_{};
  std::string output_;
  bool cursorVisible_ = true;
  bool cursorBlink_ = true;
  int cursorShape_ = 1;
  bool altScreen_ = false;
  int mouseMode_ = 0;
  int cursorRow_ = 0;
  int cursorCol_ = 0;
};

// Same modes: input, output, control and local flags and the control
// characters.
bool SameModes(const termios& a, const termios& b);
std::string DescribeModes(const termios& t);

// How the program ended, for a test: it ended within timeoutMs, and exited
// with exitStatus (ExitedWith) or was ended by signal sig (EndedBySignal).
// A failure says how it ended instead, or that it still runs, and shows the
// screen.
::testing::AssertionResult ExitedWith(PtyTerm& term, int exitStatus, int timeoutMs = 10000);
::testing::AssertionResult EndedBySignal(PtyTerm& term, int sig, int timeoutMs = 10000);

}  // namespace ptyterm
