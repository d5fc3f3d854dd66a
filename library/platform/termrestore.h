// Giving the terminal back on every way out: a normal close, the end of the
// process, a terminating signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT, and every
// other whose default action ends the process: SIGPIPE, SIGUSR1, SIGALRM,
// SIGXCPU, ...), a fatal one (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), a
// failed assertion, and a terminal that hangs up.
//
// Everything a signal handler needs is prepared when the terminal is taken
// over: the bytes that undo the set-up and the termios found, so the
// handler only calls write and tcsetattr. A terminating signal then ends the
// process the conventional way (the previous action, normally the default,
// is put back and the signal raised again); a fault returns to the faulting
// instruction, which faults again under the previous action.
//
// The same module stops and resumes around SIGTSTP (the terminal is given
// back while stopped) and notes SIGWINCH and SIGCONT for the driver.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>

namespace termrestore {

struct Setup {
  int inFd;            // termios are set on this descriptor
  int outFd;           // control sequences go here
  bool hasTermios;     // false for a descriptor that is no terminal
  termios saved;       // as found
  termios raw;         // as the driver runs it
  std::string enter;   // bytes that set the terminal up (alternate screen...)
  std::string leave;   // bytes that undo them (written before saved is set)
  // The set-up bytes go out with the first picture (TakeEnter), so that the
  // terminal gets one write: until then nothing was sent, and giving the
  // terminal back sends nothing either.
  bool enterWithFirstPicture;
};

// Takes the terminal over: installs the handlers (not for signals found
// ignored), then sets raw mode and writes the set-up bytes, or keeps them
// for TakeEnter.
void Arm(const Setup& setup);
// Appends the set-up bytes that Arm kept back, once; the caller writes them.
void TakeEnter(std::string* pOut);
// Gives the terminal back (leave bytes, then the saved termios) if it is
// still taken, also when the terminal reads nothing more (the bytes are
// then lost after a short while, the termios are set all the same).
// Async-signal-safe; does nothing in a forked child.
void Restore();
// Restore, the handlers as they were before Arm, and the wake-up pipe closed.
void Disarm();
bool Armed();

// Events for the driver, each reported once: the terminal changed size; the
// process went on after a stop.
bool TakeResized();
bool TakeResumed();
// A descriptor that becomes readable when one of those events happens, for
// poll(); -1 before the first Arm. Read it empty with DrainWake.
int WakeFd();
void DrainWake();

// The terminal hung up or its input ended: gives it back (as far as it
// still can be) and ends the process as SIGHUP's default action does, also
// when SIGHUP is ignored.
[[noreturn]] void EndAsHangUp();

// Stops the process as Ctrl+Z does in a shell; returns once it goes on.
void Suspend();

// Writes all of len bytes, going on after EINTR and partial writes and
// giving up when the descriptor is gone, or (when it does not wait in the
// kernel) has taken nothing for about a second. Async-signal-safe.
void WriteAll(int fd, const char* p, size_t len);

}  // namespace termrestore
