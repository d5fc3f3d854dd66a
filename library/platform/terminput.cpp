// The terminal driver's input, in its first form: bytes as keys, each byte
// its own character; escape sequences of function keys are passed over
// whole so they leave no stray characters; UTF-8 characters become their
// code page 437 byte. Both routines carry out resizes and resumes while they
// wait, so the screen follows the terminal even when nothing is typed.
//
// Keys and mouse reports share the one byte stream of the terminal: the
// full decoder belongs where TakeKey is, reading gBytes under gInputMutex
// and handing mouse reports to a queue that TermMouseRead takes from.
#include "terminput.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "cp437.h"
#include "termdriver.h"

namespace {

std::mutex gInputMutex;
std::string gBytes;  // read from the terminal, not yet taken as keys

using SteadyClock = std::chrono::steady_clock;

// Whatever the terminal has ready, never waiting (whatever the descriptor's
// mode and the terminal's VMIN).
void ReadAvailable(int fd) {
  char buf[256];
  for (;;) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, 0) <= 0 || !(pfd.revents & POLLIN)) return;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return;
    gBytes.append(buf, size_t(n));
  }
}

// Length of the escape sequence at the front, 0 while it is incomplete,
// -1 when the front is a lone Esc (no sequence follows).
int EscapeLength() {
  if (gBytes.size() < 2) return -1;
  char kind = gBytes[1];
  if (kind == 'O') return gBytes.size() >= 3 ? 3 : 0;
  if (kind != '[') return -1;
  for (size_t i = 2; i < gBytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(gBytes[i]);
    if (c >= 0x40 && c <= 0x7E) return int(i + 1);
  }
  return 0;
}

uint32_t Milliseconds() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(SteadyClock::now().time_since_epoch()).count());
}

// Takes one key off the front of the bytes read. False when none is
// complete yet.
bool TakeKey(KBDKEYINFO* pKey) {
  while (!gBytes.empty()) {
    unsigned char b = static_cast<unsigned char>(gBytes[0]);
    int ch = b;
    size_t used = 1;
    if (b == 0x1B) {
      int len = EscapeLength();
      if (len == 0) return false;
      if (len > 0) {
        gBytes.erase(0, size_t(len));
        continue;
      }
    } else if (b >= 0x80) {
      char32_t cp = 0;
      int len = cp437::DecodeUtf8(gBytes, 0, &cp);
      if (len == 0) return false;
      if (len < 0) {
        gBytes.erase(0, 1);
        continue;
      }
      used = size_t(len);
      ch = cp437::FromUnicode(cp);
    }
    gBytes.erase(0, used);
    if (ch < 0) continue;  // no code page 437 form
    KBDKEYINFO key{};
    key.chChar = uint8_t(ch);
    key.fbStatus = 0x40;
    key.time = Milliseconds();
    if (pKey) *pKey = key;
    return true;
  }
  return false;
}

// Waits at most ms for the terminal (when fd >= 0) or the driver's wake-up.
void WaitReady(int fd, int ms) {
  pollfd fds[2];
  int n = 0;
  if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
  int wake = termdrv::WakeFd();
  if (wake >= 0) fds[n++] = {wake, POLLIN, 0};
  if (n == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  int ready = poll(fds, nfds_t(n), ms);
  // A terminal that hung up stays "ready" for ever: wait out the time instead
  // of spinning.
  if (ready > 0 && fd >= 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)))
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

int TermKeyRead(KBDKEYINFO* pKey, int waitMs) {
  termdrv::ServiceScreen();
  std::lock_guard lock(gInputMutex);
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
  for (;;) {
    int fd = termdrv::InputFd();
    if (fd >= 0) ReadAvailable(fd);
    if (TakeKey(pKey)) return 0;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) return 1;
    WaitReady(fd, int(left.count()));
    termdrv::ServiceScreen();
  }
}

int TermMouseRead(MOUEVENTINFO*, int waitMs) {
  termdrv::ServiceScreen();
  if (waitMs > 0) {
    WaitReady(-1, waitMs);
    termdrv::ServiceScreen();
  }
  return 1;
}
