/*
 * Runs a program on the terminal side of a pty and plays the terminal at the other end, with
 * libvterm turning the program's bytes into a screen. Nothing reads in the background: Pump takes
 * bytes from the master side and hands them to Feed, which drives libvterm, whose callbacks store
 * cursor and mode changes in PtyTerm and pass its replies back through Send. The waiting calls are
 * loops around Pump, so a test that neither waits nor pumps sees an old screen. Start comes before
 * keys, signals and waits for the end; once the program is reaped, its pid is no longer used.
 */
#include "ptyterm.h"

#include "cp437.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace ptyterm {
namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

Colour ColourOf(const VTermColor& c, bool foreground) {
  Colour out;
  // The default check comes first because libvterm marks a default colour with an extra flag on an
  // indexed or RGB value; tested later, it would pass for a plain colour.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return out;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.kind = Colour::kIndexed;
    out.index = c.indexed.idx;
  } else {
    out.kind = Colour::kRgb;
    // Red ends in the high byte: red 0x12, green 0x34, blue 0x56 give 0x123456, which Describe
    // prints as #123456.
    out.rgb = (uint32_t(c.rgb.red) << 16) | (uint32_t(c.rgb.green) << 8) | c.rgb.blue;
  }
  return out;
}

// The environment of the child, made before fork: the parent's with TERM
// set, a UTF-8 locale (the terminal here reads UTF-8, whatever the locale
// the tests run in), and the test's entries replacing entries of the same
// name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  // An entry without '=' counts as a name as a whole: find gives npos and substr keeps everything.
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  // The test's locale entries stand for the whole locale: none of the
  // parent's (an LC_ALL would override a LANG given) is kept.
  auto isLocale = [](const std::string& name) {
    return name == "LC_ALL" || name == "LC_CTYPE" || name == "LANG";
  };
  bool hasTerm = false, hasLocale = false;
  for (const std::string& e : extra) {
    hasTerm = hasTerm || nameOf(e) == "TERM";
    hasLocale = hasLocale || isLocale(nameOf(e));
  }
  // From here on this list holds a TERM and at least one locale entry, the test's or the default,
  // so the parent's TERM is dropped by the name comparison below.
  std::vector<std::string> all = extra;
  if (!hasTerm) all.push_back("TERM=xterm-256color");
  if (!hasLocale) all.push_back("LC_ALL=C.UTF-8");
  for (char** p = environ; *p; ++p) {
    std::string entry = *p;
    bool replaced = isLocale(nameOf(entry));
    for (const std::string& e : all) replaced = replaced || nameOf(e) == nameOf(entry);
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), all.begin(), all.end());
  return env;
}

}  // namespace

// The libvterm callbacks, with access to the harness's record of the
// terminal's properties.
struct VtCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<PtyTerm*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = val->boolean; break;
      case VTERM_PROP_CURSORBLINK: self->cursorBlink_ = val->boolean; break;
      case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = val->number; break;
      case VTERM_PROP_ALTSCREEN: self->altScreen_ = val->boolean; break;
      case VTERM_PROP_MOUSE: self->mouseMode_ = val->number; break;
      default: break;
    }
    return 1;
  }
  // The visible argument is left alone: visibility comes through SetTermProp, and the position is
  // kept for a hidden cursor too.
  static int MoveCursor(VTermPos pos, VTermPos, int visible, void* user) {
    auto* self = static_cast<PtyTerm*>(user);
    self->cursorRow_ = pos.row;
    self->cursorCol_ = pos.col;
    (void)visible;
    return 1;
  }
  // What libvterm answers to the program's queries, such as one for the cursor position. It is
  // called from inside vterm_input_write, so the answer is sent while Feed is still running.
  static void Output(const char* bytes, size_t len, void* user) {
    auto* self = static_cast<PtyTerm*>(user);
    self->Send(std::string_view(bytes, len));
  }
};

std::string Describe(const Colour& colour) {
  switch (colour.kind) {
    case Colour::kDefault: return "default";
    case Colour::kIndexed: return "index " + std::to_string(colour.index);
    case Colour::kRgb: {
      char buf[16];
      snprintf(buf, sizeof buf, "#%06X", unsigned(colour.rgb));
      return buf;
    }
  }
  return "?";
}

PtyTerm::PtyTerm(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer and not a copy. The zeroing leaves the callbacks not
  // set here null, and libvterm skips those.
  static VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks cb;
    memset(&cb, 0, sizeof cb);
    cb.settermprop = &VtCallbacks::SetTermProp;
    cb.movecursor = &VtCallbacks::MoveCursor;
    return cb;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without this libvterm has no second buffer and does not follow a program's switch to the
  // alternate screen. The reset comes last, so that the properties it sets already reach the
  // callbacks.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtyTerm::~PtyTerm() {
  // A program not yet reaped is killed, so no test leaves one running. The wait can block without
  // a limit because SIGKILL cannot be caught or ignored.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  vterm_free(vt_);
}

bool PtyTerm::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  if (argv.empty() || pid_ > 0) return false;
  winsize ws{};
  ws.ws_row = uint16_t(rows_);
  ws.ws_col = uint16_t(cols_);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return false;
  // Keeps both descriptors out of the program, which gets the terminal as 0, 1 and 2 alone (dup2
  // copies lose the flag). If it held the master side too, HangUp would not close the last one and
  // no hang-up would follow.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Pump reads until EAGAIN and Send pumps on EAGAIN; on a blocking descriptor both would get
  // stuck instead.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Taken before the fork, while the program cannot have changed the modes yet.
  tcgetattr(slave_, &before_);

  // The strings and pointer arrays are finished before the fork, so the child allocates nothing.
  // The pointers lead into argv and envStrings, which must stay unchanged until execve.
  std::vector<std::string> envStrings = ChildEnvironment(env);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // Only a session leader without a terminal can take one with TIOCSCTTY. As the controlling
    // terminal, the pty then delivers SIGWINCH, SIGHUP and Ctrl-C to the program.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(slave_, 1);
    dup2(slave_, 2);
    execve(args[0], args.data(), envp.data());
    // A failed execve shows up as exit status 127 in WaitExit, while Start has returned true.
    // _exit keeps the child from running the test's exit handlers and flushing its copied stdio
    // buffers.
    _exit(127);
  }
  return true;
}

// WriteOver comes through here as well, so output_ holds its bytes beside the program's.
void PtyTerm::Feed(const char* bytes, size_t len) {
  output_.append(bytes, len);
  vterm_input_write(vt_, bytes, len);
}

// Waits at most ms for the first bytes, then takes all that is queued and returns without using up
// the rest of the time. Callers that need a full wait loop over it.
void PtyTerm::Pump(int ms) {
  if (master_ < 0 || !reading_) {
    // Hung up or not reading: nothing more arrives, but a wait is still a wait.
    if (ms > 0) poll(nullptr, 0, ms);
    return;
  }
  pollfd pfd{master_, POLLIN, 0};
  // A timeout and an interrupted poll both end the call; the waiting loops simply come round
  // again.
  if (poll(&pfd, 1, ms) <= 0) return;
  char buf[4096];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n > 0) {
      Feed(buf, size_t(n));
      continue;
    }
    // EAGAIN, the usual way out, means the queue is empty. The end of the program gives no hang-up
    // here, since slave_ keeps the terminal side open.
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  vterm_screen_flush_damage(screen_);
}

bool PtyTerm::WaitFor(const std::function<bool()>& cond, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Reading and testing come before the clock, so a timeout of 0 still gives cond one chance on
    // fresh output.
    Pump(0);
    if (cond()) return true;
    int left = MsLeft(deadline);
    if (left == 0) return false;
    // Steps of at most 50 ms, because cond may depend on something other than output, such as a
    // file, which would not wake the poll.
    Pump(std::min(left, 50));
  }
}

bool PtyTerm::WaitForText(std::string_view text, int timeoutMs) {
  return WaitFor([&] { return ScreenContains(text); }, timeoutMs);
}

std::string PtyTerm::RowText(int row) const {
  std::string text;
  for (int col = 0; col < cols_; ++col) {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    if (cell.chars[0] == 0) {
      text += ' ';
    } else {
      // A cell can hold a base character and combining ones. The list ends at a zero or, when the
      // cell is full, at the array's end, hence both conditions.
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) cp437::AppendUtf8(text, cell.chars[i]);
    }
    // A character of width 2 also covers the next cell, where libvterm stores a filler that is no
    // character; with the loop's own ++col this steps over it.
    if (cell.width > 1) col += cell.width - 1;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string PtyTerm::ScreenText() const {
  std::string text;
  for (int row = 0; row < rows_; ++row) text += RowText(row) + '\n';
  return text;
}

// Rows are searched one by one, as RowText gives them: text wrapped over two rows is not found,
// nor are blanks at the end of a row.
bool PtyTerm::ScreenContains(std::string_view text) const {
  for (int row = 0; row < rows_; ++row)
    if (RowText(row).find(text) != std::string::npos) return true;
  return false;
}

CellInfo PtyTerm::Cell(int row, int col) const { return CellOf(screen_, row, col); }

// Row and col must lie on the screen, as libvterm fills in no cell outside it. The colours are
// those set by the program: a reversed cell has reverse set and its fg and bg not swapped.
CellInfo CellOf(VTermScreen* screen, int row, int col) {
  VTermScreenCell cell;
  vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
  CellInfo info;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) info.chars += char32_t(cell.chars[i]);
  info.fg = ColourOf(cell.fg, true);
  info.bg = ColourOf(cell.bg, false);
  info.bold = cell.attrs.bold;
  info.reverse = cell.attrs.reverse;
  return info;
}

void PtyTerm::Send(std::string_view bytes) {
  size_t done = 0;
  // Counts for the whole call and is not reset by progress: after 99 pumps of up to 10 ms, about a
  // second, the next EAGAIN drops the remaining bytes without a report.
  int stalls = 0;
  while (master_ >= 0 && done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && ++stalls < 100) {
      Pump(10);  // the program may be blocked writing to us
      continue;
    }
    break;
  }
}

void PtyTerm::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // libvterm gets the new size before the kernel does, so the redraw the program makes on SIGWINCH
  // meets a screen that already fits. Before Start, only the stored sizes and libvterm change, and
  // Start passes them to openpty.
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = uint16_t(rows);
  ws.ws_col = uint16_t(cols);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

void PtyTerm::HangUp() {
  if (master_ >= 0) close(master_);
  // The -1 turns Pump into a plain wait, stops Send and keeps the destructor from closing the
  // descriptor twice.
  master_ = -1;
}

// A descriptor of the terminal side of its own, so that the filling does
// not wait and the program's descriptors keep their flags.
void PtyTerm::StopReading() {
  // Set before the filling, so that no later Pump, including those inside Send, empties the queue
  // again. The master side stays open: the program sees a stalled terminal, not a hang-up.
  reading_ = false;
  if (master_ < 0) return;
  int fd = open(ptsname(master_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  // Large writes first, then ever smaller ones: a short write still fits
  // in the last part of the queue when a long one no longer does. The
  // kernel moves queued bytes on a little later, which makes room again:
  // full means full a while after.
  const char zeros[4096] = {};  // NUL: a terminal shows nothing for it
  for (size_t size : {sizeof zeros, size_t(256), size_t(1)}) {
    // Three failed writes in a row, each followed by 10 ms, count as full for this size; one that
    // gets through starts the count again.
    for (int idle = 0; idle < 3;) {
      ssize_t n = write(fd, zeros, size);
      if (n > 0 || (n < 0 && errno == EINTR)) {
        idle = 0;
        continue;
      }
      ++idle;
      poll(nullptr, 0, 10);
    }
  }
  close(fd);
}

void PtyTerm::Signal(int sig) {
  // After the reaping the system may give the number to another process, so no signal goes out
  // then.
  if (pid_ > 0 && !exited_) kill(pid_, sig);
}

// Needs a successful Start. The status is kept in status_, so a second call returns the same one
// at once instead of waiting for a child already reaped.
bool PtyTerm::WaitExit(int timeoutMs, int* pStatus) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!exited_) {
    // WNOHANG, because the output must be read between the checks: a program blocked on a full pty
    // would never reach its end.
    pid_t r = waitpid(pid_, &status_, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      break;
    }
    if (r < 0 && errno != EINTR) return false;
    int left = MsLeft(deadline);
    if (left == 0) return false;
    Pump(std::min(left, 20));
  }
  Pump(0);  // whatever was written just before the end
  if (pStatus) *pStatus = status_;
  return true;
}

termios PtyTerm::TermiosNow() const {
  // All zero before Start; afterwards slave_ answers, whether or not the program still runs.
  termios t{};
  if (slave_ >= 0) tcgetattr(slave_, &t);
  return t;
}

bool SameModes(const termios& a, const termios& b) {
  // Compares field by field, since the struct also holds the line discipline, speeds and possibly
  // padding, which are not part of the question.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string DescribeModes(const termios& t) {
  // Of the control characters only VMIN and VTIME are shown, so two sets of modes that differ in
  // another one read the same.
  char buf[128];
  snprintf(buf, sizeof buf, "iflag %#o oflag %#o cflag %#o lflag %#o vmin %d vtime %d", unsigned(t.c_iflag),
           unsigned(t.c_oflag), unsigned(t.c_cflag), unsigned(t.c_lflag), t.c_cc[VMIN], t.c_cc[VTIME]);
  return buf;
}

namespace {

// "exit status N", "signal N" or "still running", with the screen.
::testing::AssertionResult Ending(PtyTerm& term, int timeoutMs, bool (*ok)(int status, int want),
                                  int want) {
  // ok is a plain function pointer, so the lambdas passed in cannot capture; the wanted number
  // travels as want.
  int status = 0;
  if (!term.WaitExit(timeoutMs, &status))
    return ::testing::AssertionFailure() << "still running after " << timeoutMs << " ms\n"
                                         << term.ScreenText();
  if (ok(status, want)) return ::testing::AssertionSuccess();
  ::testing::AssertionResult r = ::testing::AssertionFailure();
  if (WIFEXITED(status))
    r << "exit status " << WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    r << "ended by signal " << WTERMSIG(status);
  else
    r << "wait status " << status;
  return r << "\n" << term.ScreenText();
}

}  // namespace

::testing::AssertionResult ExitedWith(PtyTerm& term, int exitStatus, int timeoutMs) {
  // WIFEXITED has to be asked first: a program ended by signal 15 has wait status 15, whose
  // WEXITSTATUS is 0 and would pass for a clean exit.
  return Ending(
      term, timeoutMs,
      [](int status, int want) { return WIFEXITED(status) && WEXITSTATUS(status) == want; },
      exitStatus);
}

::testing::AssertionResult EndedBySignal(PtyTerm& term, int sig, int timeoutMs) {
  // A program that catches the signal and exits with 128 + sig does not count; it has to die of
  // the signal itself.
  return Ending(
      term, timeoutMs,
      [](int status, int want) { return WIFSIGNALED(status) && WTERMSIG(status) == want; }, sig);
}

}  // namespace ptyterm
