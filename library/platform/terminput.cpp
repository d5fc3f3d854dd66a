// The terminal driver's input: the bytes of the terminal, read without
// waiting, go through the key decoder, which turns them into key records as
// the PC keyboard reports them and mouse reports into mouse events. Keys and
// mouse reports share the one byte stream, so both readers feed the same
// decoder under one mutex. Both routines carry out resizes and resumes while
// they wait, so the screen follows the terminal even when nothing is typed.
#include "terminput.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string_view>
#include <thread>

#include "termdriver.h"
#include "termkeys.h"

namespace {

std::mutex gInputMutex;
termkeys::Decoder gDecoder;  // bytes read from the terminal, not yet events

// The key reader and the mouse reader wait on the terminal each in its own
// thread, but whichever wakes first decodes the bytes for both. Each reader
// has a notice it waits on as well: the one that decoded bytes raises the
// other's notice, so an event decoded by the other thread is taken at once
// instead of after the other's wait runs out. The notices exist while the
// terminal is taken (-1 otherwise: each reader then waits out its time).
enum Reader { kKeyReader, kMouseReader };
std::atomic<int> gNotice[2] = {-1, -1};

void RaiseNotice(Reader r) {
  uint64_t one = 1;
  const int fd = gNotice[r].load();
  if (fd >= 0 && write(fd, &one, sizeof one) < 0) {
    // The counter is full: the notice is up already.
  }
}

void ClearNotice(Reader r) {
  uint64_t count;
  const int fd = gNotice[r].load();
  if (fd >= 0 && read(fd, &count, sizeof count) < 0) {
    // Nothing was raised.
  }
}

using SteadyClock = std::chrono::steady_clock;

uint32_t Milliseconds() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(SteadyClock::now().time_since_epoch()).count());
}

// A terminal that hung up reports it to poll; its last bytes are still read
// first, and after them a read finds nothing (or fails). That, or a
// descriptor that is no longer good, is the end of input.
bool InputEnded(short revents, ssize_t n) {
  if (revents & (POLLERR | POLLNVAL)) return true;
  return (revents & POLLHUP) && n <= 0 && !(n < 0 && (errno == EINTR || errno == EAGAIN));
}

// Whatever the terminal has ready, never waiting (whatever the descriptor's
// mode and the terminal's VMIN), and never more than the decoder has room
// for: the rest stays with the terminal until events have been taken.
// True when bytes were read; *pEnded when the input has ended.
bool ReadAvailable(int fd, bool* pEnded) {
  char buf[256];
  bool fed = false;
  while (size_t room = gDecoder.Room()) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, 0) <= 0) break;
    ssize_t n = 0;
    if (pfd.revents & (POLLIN | POLLHUP)) n = read(fd, buf, std::min(sizeof buf, room));
    if (InputEnded(pfd.revents, n)) {
      *pEnded = true;
      break;
    }
    if (n <= 0) break;
    gDecoder.Feed(std::string_view(buf, size_t(n)), Milliseconds());
    fed = true;
  }
  return fed;
}

// Waits at most ms for the terminal (when fd >= 0), the reader's notice or
// the driver's wake-up.
void WaitReady(int fd, Reader r, int ms) {
  pollfd fds[3];
  int n = 0;
  if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
  const int notice = gNotice[r].load();
  if (notice >= 0) fds[n++] = {notice, POLLIN, 0};
  int wake = termdrv::WakeFd();
  if (wake >= 0) fds[n++] = {wake, POLLIN, 0};
  if (n == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  poll(fds, nfds_t(n), ms);
}

}  // namespace

namespace {

// Waits at most waitMs for an event that take() can take. The mutex is held
// only while bytes are read and events taken, never while waiting, so the
// key and mouse threads each wait on their own. A sequence left incomplete
// ends once the decoder's pause has passed (a lone Esc).
template <typename Take>
int ReadEvent(Reader self, int waitMs, Take take) {
  Reader other = self == kKeyReader ? kMouseReader : kKeyReader;
  termdrv::ServiceScreen();
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
  for (;;) {
    int fd = termdrv::InputFd();
    int due;
    bool full;
    bool ended = false;
    {
      std::lock_guard lock(gInputMutex);
      ClearNotice(self);
      if (fd >= 0 && ReadAvailable(fd, &ended)) RaiseNotice(other);
      gDecoder.Expire(Milliseconds());
      if (!ended && take()) return 0;
      due = gDecoder.DueInMs(Milliseconds());
      full = gDecoder.Room() == 0;
    }
    if (ended) termdrv::InputEnded();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0) return 1;
    int wait = int(left.count());
    // While the decoder is full the terminal stays readable with bytes that
    // wait for keys to be taken: waiting on it would spin until then.
    WaitReady(full ? -1 : fd, self, due >= 0 ? std::clamp(due, 1, wait) : wait);
    termdrv::ServiceScreen();
  }
}

}  // namespace

int TermKeyRead(KBDKEYINFO* pKey, int waitMs) {
  return ReadEvent(kKeyReader, waitMs, [&] { return gDecoder.TakeKey(pKey); });
}

// A terminal reports a click without the keys held with it.
int TermMouseRead(MOUEVENTINFO* pEvent, int waitMs) {
  int rc = ReadEvent(kMouseReader, waitMs, [&] { return gDecoder.TakeMouse(pEvent); });
  if (rc == 0 && pEvent != nullptr) pEvent->fs |= MOU_NO_MODIFIERS;
  return rc;
}

void TermInputOpen() {
  for (std::atomic<int>& notice : gNotice) {
    if (notice.load() < 0) notice.store(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  }
}

void TermInputClose() {
  for (std::atomic<int>& notice : gNotice) {
    const int fd = notice.exchange(-1);
    if (fd >= 0) close(fd);
  }
}

void TermInputReset() {
  std::lock_guard lock(gInputMutex);
  gDecoder.Reset();
}
