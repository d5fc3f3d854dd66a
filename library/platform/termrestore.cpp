#include "termrestore.h"
#include "tavroassert.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "kwsassert.h"

namespace termrestore {
namespace {

constexpr int kTerminating[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The signals whose default action does not end the process (or that no
// handler can catch). Every other one (SIGPIPE, SIGUSR1, SIGALRM, SIGXCPU,
// the real-time signals...) ends it, so it gives the terminal back first.
constexpr int kNotEnding[] = {SIGKILL, SIGSTOP, SIGCHLD, SIGCONT, SIGTSTP,
                              SIGTTIN, SIGTTOU, SIGURG,  SIGWINCH};

constexpr size_t kMaxBytes = 256;

// What the handlers read: filled by Arm before any handler is installed.
int gIn = -1;
int gOut = -1;
bool gHasTermios = false;
termios gSaved;
termios gRaw;
char gLeave[kMaxBytes];
size_t gLeaveLen = 0;
char gEnter[kMaxBytes];
size_t gEnterLen = 0;
pid_t gOwner = 0;

std::atomic<bool> gTaken{false};
// The set-up bytes are kept for the first picture: the terminal has been
// sent nothing that needs undoing.
std::atomic<bool> gEnterKept{false};
std::atomic<bool> gResized{false};
std::atomic<bool> gResumed{false};
// Set by a stop of our own (Ctrl+Z) until its SIGCONT has been handled. That
// handler runs on whichever thread does not block the signal, which can be
// well after the stopped thread has gone on: taken for a stop from outside,
// it would reset the input and repaint once the library had dropped the
// keys typed before the stop and painted, and lose a key typed since.
std::atomic<bool> gOwnStop{false};
int gWake[2] = {-1, -1};

struct sigaction gOld[NSIG];
bool gInstalled[NSIG];
bool gAtExit = false;

static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void WriteAll(int fd, const char* p, size_t len) {
  int stalls = 0;
  while (len > 0) {
    ssize_t n = write(fd, p, len);
    if (n > 0) {
      p += n;
      len -= size_t(n);
      stalls = 0;  // a slow terminal is not a gone one
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && ++stalls < 20) {
      pollfd pfd{fd, POLLOUT, 0};
      poll(&pfd, 1, 50);
      continue;
    }
    return;  // the terminal is gone: nothing more can be given back
  }
}

namespace {

void Wake() {
  if (gWake[1] < 0) return;
  int saved = errno;
  char b = 1;
  [[maybe_unused]] ssize_t n = write(gWake[1], &b, 1);
  errno = saved;
}

// Puts the terminal in the driver's state again after a stop.
void Retake() {
  if (gHasTermios) tcsetattr(gIn, TCSANOW, &gRaw);
  if (!gEnterKept.load()) WriteAll(gOut, gEnter, gEnterLen);
  gTaken.store(true);
}

bool IsFault(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

void ChainOld(int sig, siginfo_t* info, void* context) {
  const struct sigaction& old = gOld[sig];
  if (old.sa_flags & SA_SIGINFO) {
    if (old.sa_sigaction) old.sa_sigaction(sig, info, context);
  } else if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN) {
    old.sa_handler(sig);
  }
}

void OnTerminate(int sig, siginfo_t* info, void*) {
  int saved = errno;
  Restore();
  sigaction(sig, &gOld[sig], nullptr);
  gInstalled[sig] = false;
  // A fault raised by the hardware happens again when the handler returns,
  // now under the previous action; anything sent is sent again.
  bool hardwareFault = IsFault(sig) && info != nullptr && info->si_code > 0;
  if (!hardwareFault) raise(sig);
  errno = saved;
}

void OnWinch(int sig, siginfo_t* info, void* context) {
  int saved = errno;
  gResized.store(true);
  Wake();
  ChainOld(sig, info, context);
  errno = saved;
}

void OnCont(int sig, siginfo_t* info, void* context) {
  int saved = errno;
  // Our own stop's handler takes the terminal again and notes the resume.
  // Stopped from outside (SIGSTOP): the shell may have changed the modes.
  if (!gOwnStop.exchange(false)) {
    if (gTaken.load() && gHasTermios) tcsetattr(gIn, TCSANOW, &gRaw);
    gResumed.store(true);
  }
  Wake();
  ChainOld(sig, info, context);
  errno = saved;
}

// Whether a stop request stops this process: the system drops it in an
// orphaned process group (one with no member whose parent is in another
// group of the same session); ours is not when our own parent is such a one.
// Only then does a SIGCONT of our own stop follow.
bool StopIsCarriedOut() {
  const pid_t parent = getppid();
  return getpgid(parent) != getpgrp() && getsid(parent) == getsid(0);
}

void OnTstp(int, siginfo_t*, void*) {
  int saved = errno;
  bool wasTaken = gTaken.load();
  gOwnStop.store(StopIsCarriedOut());
  Restore();
  struct sigaction dfl {}, mine{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t tstp, before;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, &before);  // the process stops here
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  if (wasTaken) Retake();
  gResumed.store(true);
  Wake();
  errno = saved;
}

bool IsDefault(const struct sigaction& act) {
  return !(act.sa_flags & SA_SIGINFO) && act.sa_handler == SIG_DFL;
}

bool IsIgnored(const struct sigaction& act) {
  return !(act.sa_flags & SA_SIGINFO) && act.sa_handler == SIG_IGN;
}

bool EndsByDefault(int sig) {
  for (int s : kNotEnding)
    if (s == sig) return false;
  return true;
}

void Install(int sig, void (*handler)(int, siginfo_t*, void*), int flags) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0) return;  // also the C library's own signals
  if (IsIgnored(old)) return;  // keep what the parent chose
  struct sigaction act {};
  act.sa_sigaction = handler;
  act.sa_flags = SA_SIGINFO | flags;
  sigfillset(&act.sa_mask);
  if (sigaction(sig, &act, &gOld[sig]) == 0) gInstalled[sig] = true;
}

// The remaining signals that end the process, only where their default
// action is in force: a handler the program installed for one of them (a
// timer's SIGALRM) means the signal does not end it.
void InstallForTheOtherEndings() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (gInstalled[sig] || !EndsByDefault(sig)) continue;
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0 || !IsDefault(now)) continue;
    Install(sig, OnTerminate, 0);
  }
}

void AtExit() { Restore(); }

size_t CopyBytes(char* dst, const std::string& src) {
  size_t n = std::min(src.size(), kMaxBytes);
  memcpy(dst, src.data(), n);
  return n;
}

}  // namespace

void Arm(const Setup& setup) {
  Disarm();  // never take our own handlers for the previous ones
  gIn = setup.inFd;
  gOut = setup.outFd;
  gHasTermios = setup.hasTermios;
  gSaved = setup.saved;
  gRaw = setup.raw;
  gLeaveLen = CopyBytes(gLeave, setup.leave);
  gEnterLen = CopyBytes(gEnter, setup.enter);
  gOwner = getpid();
  // A failed assertion gives the terminal back before its report.
  SetAssertRoutine(KwsAssertFail);
  if (gWake[0] < 0 && pipe2(gWake, O_NONBLOCK | O_CLOEXEC) != 0) gWake[0] = gWake[1] = -1;
  if (!gAtExit) gAtExit = atexit(AtExit) == 0;
  gTaken.store(true);
  for (int sig : kTerminating) Install(sig, OnTerminate, 0);
  for (int sig : kFatal) Install(sig, OnTerminate, 0);
  InstallForTheOtherEndings();
  Install(SIGWINCH, OnWinch, SA_RESTART);
  Install(SIGCONT, OnCont, SA_RESTART);
  Install(SIGTSTP, OnTstp, SA_RESTART);
  if (gHasTermios) tcsetattr(gIn, TCSANOW, &gRaw);
  gEnterKept.store(setup.enterWithFirstPicture);
  if (!setup.enterWithFirstPicture) WriteAll(gOut, gEnter, gEnterLen);
}

void TakeEnter(std::string* pOut) {
  if (gEnterKept.exchange(false)) pOut->append(gEnter, gEnterLen);
}

namespace {

// A terminal that reads nothing more (a paused or frozen window, a pty
// nobody reads) must not keep the process from ending: the bytes that give
// it back are offered without waiting in the kernel, so WriteAll gives up
// after its few short waits. The descriptor's flags are shared with every
// other process that has it (a shell's standard output): put back at once.
void WriteLeave() {
  const int flags = fcntl(gOut, F_GETFL);
  const bool blocking = flags >= 0 && !(flags & O_NONBLOCK);
  if (blocking) fcntl(gOut, F_SETFL, flags | O_NONBLOCK);
  WriteAll(gOut, gLeave, gLeaveLen);
  if (blocking) fcntl(gOut, F_SETFL, flags);
}

}  // namespace

void Restore() {
  if (getpid() != gOwner) return;
  if (!gTaken.exchange(false)) return;
  if (!gEnterKept.load()) WriteLeave();
  if (gHasTermios) tcsetattr(gIn, TCSANOW, &gSaved);
}

void Disarm() {
  Restore();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!gInstalled[sig]) continue;
    sigaction(sig, &gOld[sig], nullptr);
    gInstalled[sig] = false;
  }
  // The wake-up pipe lives while the handlers that write it are installed.
  for (int& fd : gWake) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

bool Armed() { return gTaken.load(); }

bool TakeResized() { return gResized.exchange(false); }

bool TakeResumed() { return gResumed.exchange(false); }

int WakeFd() { return gWake[0]; }

void DrainWake() {
  if (gWake[0] < 0) return;
  char buf[64];
  while (read(gWake[0], buf, sizeof buf) > 0) {
  }
}

void EndAsHangUp() {
  Restore();
  // Even under "nohup": without its terminal the program cannot go on.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGHUP, &dfl, nullptr);
  sigset_t hup;
  sigemptyset(&hup);
  sigaddset(&hup, SIGHUP);
  pthread_sigmask(SIG_UNBLOCK, &hup, nullptr);
  raise(SIGHUP);
  _exit(128 + SIGHUP);  // not reached: the default action ends the process
}

void Suspend() {
  if (!gInstalled[SIGTSTP]) return;
  raise(SIGTSTP);
}

}  // namespace termrestore
