// The terminal driver's input: the bytes of the terminal, read without
// waiting, go through the key decoder, which turns them into key records as
// the PC keyboard reports them and mouse reports into mouse events. Keys and
// mouse reports share the one byte stream: the input layer reads it from one
// thread (InputRead), which takes whichever event was decoded. The readers
// carry out resizes and resumes while they wait, so the screen follows the
// terminal even when nothing is typed.
#include "terminput.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string_view>
#include <thread>

#include "termdriver.h"
#include "termkeys.h"

namespace {

std::mutex gInputMutex;
// Bytes read from the terminal, not yet events.
termkeys::Decoder gDecoder;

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

// The longest wait on nothing but the wake-up: with no terminal to read, or
// with the decoder full (its room comes back only as events are taken).
constexpr int kBlindWaitMs = 50;

// Waits at most ms (< 0: no limit) for the terminal (when fd >= 0) or the
// driver's wake-up.
void WaitReady(int fd, int ms) {
  pollfd fds[2];
  int n = 0;
  if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
  int wake = termdrv::WakeFd();
  if (wake >= 0) fds[n++] = {wake, POLLIN, 0};
  if (fd < 0 && (ms < 0 || ms > kBlindWaitMs)) ms = kBlindWaitMs;
  if (n == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  poll(fds, nfds_t(n), ms);
}

// Waits at most waitMs (< 0: until one comes) for an event that take() can
// take; take() answers
// the routine's result, or none when there was nothing to take. The mutex is held
// only while bytes are read and events taken, never while waiting. A
// sequence left incomplete ends once the decoder's pause has passed (a lone
// Esc).
template <typename Take>
int ReadEvent(int waitMs, int none, Take take) {
  if (termdrv::ServiceScreen()) return none;
  const bool fNoLimit = waitMs < 0;
  auto deadline = SteadyClock::now() + std::chrono::milliseconds(waitMs > 0 ? waitMs : 0);
  for (;;) {
    int fd = termdrv::InputFd();
    int due;
    bool full;
    bool ended = false;
    {
      std::lock_guard lock(gInputMutex);
      if (fd >= 0) ReadAvailable(fd, &ended);
      gDecoder.Expire(Milliseconds());
      if (!ended) {
        if (int rc = take(); rc != none) return rc;
      }
      due = gDecoder.DueInMs(Milliseconds());
      full = gDecoder.Room() == 0;
    }
    if (ended) termdrv::InputEnded();
    int wait = -1;
    if (!fNoLimit) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (left.count() <= 0) return none;
      wait = int(left.count());
    }
    if (due >= 0) wait = wait < 0 ? std::max(due, 1) : std::clamp(due, 1, wait);
    // While the decoder is full the terminal stays readable with bytes that
    // wait for keys to be taken: waiting on it would spin until then.
    WaitReady(full ? -1 : fd, wait);
    // A new size ends the wait: the program lays its panels out again.
    if (termdrv::ServiceScreen()) return none;
  }
}

}  // namespace

void TermPasteStop() {
  std::lock_guard lock(gInputMutex);
  gDecoder.StopPaste();
}

int TermKeyRead(KBDKEYINFO* pKey, int waitMs) {
  return ReadEvent(waitMs, 1, [&] { return gDecoder.TakeKey(pKey) ? 0 : 1; });
}

// A terminal reports a click without the keys held with it.
int TermMouseRead(MOUEVENTINFO* pEvent, int waitMs) {
  int rc = ReadEvent(waitMs, 1, [&] { return gDecoder.TakeMouse(pEvent) ? 0 : 1; });
  if (rc == 0 && pEvent != nullptr) pEvent->fs |= MOU_NO_MODIFIERS;
  return rc;
}

// In the order they came: the reader may leave several events in the decoder
// while the program works, and Enter after a wheel notch opens what the
// notch scrolled to.
int TermInputRead(KBDKEYINFO* pKey, MOUEVENTINFO* pMouse, int waitMs) {
  return ReadEvent(waitMs, INPUT_NONE, [&] {
    if (!gDecoder.MouseComesFirst() && gDecoder.TakeKey(pKey)) return int(INPUT_KEY);
    if (!gDecoder.TakeMouse(pMouse)) return int(INPUT_NONE);
    pMouse->fs |= MOU_NO_MODIFIERS;
    return int(INPUT_MOUSE);
  });
}

void TermInputReset() {
  std::lock_guard lock(gInputMutex);
  gDecoder.Reset();
}

void TermInputCharset(termcharset::Charset charset) {
  std::lock_guard lock(gInputMutex);
  gDecoder.SetCharset(charset);
}
