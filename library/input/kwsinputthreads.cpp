// The keyboard and mouse threads, and the reading of the devices by whichever
// thread holds the reading turn (kwsinputturn.cpp). The keyboard thread
// reads while the program is busy: it waits for input at most
// KWS_DEVICE_WAIT_MS at a time (so that the stop flag and a suspension take
// effect within one wait), posts each key to the program's thread and gives
// the turn back once the program waits for a key. Whoever reads hands mouse
// events to the mouse thread's queue; the mouse thread waits on that queue
// and posts its events.
#include <system_error>

#include "kwsinputimpl.h"

namespace {

KwsInputLayer gLayer;

// A handful of events is all a device holds; the bound keeps a flush finite
// should a device keep producing.
constexpr int kFlushMax = 256;
// Mouse events waiting for the mouse thread; the oldest gives way, as in a
// mouse driver's own queue.
constexpr size_t kMouseQueueMax = 64;
// Keys typed while the picture is not shown; the newest beyond are dropped.
constexpr size_t kHeldMax = 64;

// While the display shows the size notice in place of the picture, a key
// would act on a screen nobody sees: it waits until the picture is back.
// Only the keys that leave (Alt+X, F3) and Ctrl+Z go through at once.
bool PassesTheNotice(const KBDKEYINFO& k) {
  if (k.chChar == 0x1A) return true;
  return k.chChar == 0x00 && (k.chScan == 0x2D || k.chScan == 0x3D);
}

bool DisplayShown() {
  bool (*shown)() = Platform().Shown;
  return shown == nullptr || shown();
}

// Posts one event for the poll step, which takes it and lets go of the
// handoff lock. The poster does not wait for that: it goes back to its
// device, and only a second event waits until the first was taken. The end
// lets a poster through the lock with the stop flag set, so that it never
// hangs on an event nobody will take.
template <typename Event>
bool Post(const Event& ev, Event* pBuffer, std::atomic<bool>* pfReady) {
  KwsInputLayer& l = gLayer;
  l.lockHandoff.Request();
  if (l.fStop) {
    l.lockHandoff.Clear();
    return false;
  }
  *pBuffer = ev;
  *pfReady = true;
  l.semEvent.Clear();
  return true;
}

void QueueMouse(const MOUEVENTINFO& ev) {
  KwsInputLayer& l = gLayer;
  {
    std::lock_guard lock(l.mouseMutex);
    if (l.mouseQueue.size() >= kMouseQueueMax) {
      l.mouseQueue.pop_front();
      --l.cMouseInFlight;
    }
    l.mouseQueue.push_back(ev);
    ++l.cMouseInFlight;
  }
  l.mouseArrived.notify_one();
}

// Waits for a queued mouse event or the end; true when an event waits (it
// is taken under the mouse lock, which a suspension holds). The end wakes
// the wait itself, so an idle mouse thread never wakes on a timer.
bool MouseQueued() {
  KwsInputLayer& l = gLayer;
  std::unique_lock lock(l.mouseMutex);
  l.mouseArrived.wait(lock, [&] { return !l.mouseQueue.empty() || l.fStop; });
  return !l.mouseQueue.empty();
}

bool TakeQueuedMouse(MOUEVENTINFO* pEvent) {
  KwsInputLayer& l = gLayer;
  std::lock_guard lock(l.mouseMutex);
  if (l.mouseQueue.empty()) return false;
  *pEvent = l.mouseQueue.front();
  l.mouseQueue.pop_front();
  return true;
}

void KeyboardThread() {
  KwsInputLayer& l = gLayer;
  while (KwsTurnTake()) {
    l.lockKbd.Request();
    KBDKEYINFO key{};
    const bool got = !l.fStop && KwsReadDevices(&key, KWS_DEVICE_WAIT_MS);
    l.lockKbd.Clear();
    if (l.fStop) break;
    if (got) Post(key, &l.kbd, &l.fKeyReady);
    KwsTurnGiveBack();
  }
}

void MouseThread() {
  KwsInputLayer& l = gLayer;
  while (!l.fStop) {
    if (!MouseQueued()) continue;
    l.lockMouse.Request();
    MOUEVENTINFO ev{};
    const bool got = !l.fStop && TakeQueuedMouse(&ev);
    l.lockMouse.Clear();
    if (!got) continue;
    // A posted event stays in flight until the poll step takes it.
    if (!Post(ev, &l.mou, &l.fMouseReady)) --l.cMouseInFlight;
  }
}

// Every flag and semaphore as at the start of a run; the input-event
// semaphore set, so that the reader waits for the first post.
void ResetState(bool fMouse) {
  KwsInputLayer& l = gLayer;
  l.fStop = false;
  l.fSuspended = false;
  l.fKeyReady = false;
  l.fMouseReady = false;
  l.lockKbd.Clear();
  l.lockMouse.Clear();
  l.lockHandoff.Clear();
  l.semEvent.Set();
  {
    std::lock_guard lock(l.mouseMutex);
    l.mouseQueue.clear();
    l.cMouseInFlight = 0;
  }
  {
    std::lock_guard lock(l.turnMutex);
    l.fProgramTurn = true;
    l.programState = KwsProgramState::kBusy;
    l.cProgramLeaves = 0;
  }
  l.held.clear();
  l.fMouseThread = fMouse;
  l.fScrollLock = false;
  l.fsKbdState = 0;
}

}  // namespace

KwsInputLayer& KwsLayer() { return gLayer; }

bool KwsThreadsStart(bool fMouse) {
  KwsInputLayer& l = gLayer;
  // Threads of an input layer that was never ended would read on beside the
  // new ones.
  KwsThreadsStop();
  ResetState(fMouse);
  // The mouse thread first: the keyboard thread hands it events from its
  // first read on.
  if (fMouse) {
    try {
      l.thMouse = std::thread(MouseThread);
    } catch (const std::system_error&) {
      return false;
    }
  }
  l.fRunning = true;
  try {
    l.thKbd = std::thread(KeyboardThread);
  } catch (const std::system_error&) {
    KwsThreadsStop();
    return false;
  }
  return true;
}

void KwsThreadsStop() {
  KwsInputLayer& l = gLayer;
  if (!l.fRunning) return;
  {
    std::lock_guard lock(l.mouseMutex);
    l.fStop = true;
  }
  l.mouseArrived.notify_all();
  {
    std::lock_guard lock(l.turnMutex);  // a parked keyboard thread sees it now
  }
  l.turnChanged.notify_all();
  // Out of a handoff nobody will take (each poster let through lets the
  // next one through), and out of a suspension's hold.
  l.lockHandoff.Clear();
  if (l.fSuspended) {
    l.lockKbd.Clear();
    l.lockMouse.Clear();
    l.fSuspended = false;
  }
  if (l.thKbd.joinable()) l.thKbd.join();
  if (l.thMouse.joinable()) l.thMouse.join();
  l.fKeyReady = false;
  l.fMouseReady = false;
  l.cMouseInFlight = 0;
  l.fRunning = false;
}

void KwsFlushKeyboard() {
  KBDKEYINFO k;
  MOUEVENTINFO e;
  for (int i = 0; i < kFlushMax && Platform().InputRead(&k, &e, 0) != INPUT_NONE; ++i) {
  }
}

void KwsFlushMouse() {
  KwsInputLayer& l = gLayer;
  std::lock_guard lock(l.mouseMutex);
  l.cMouseInFlight -= int(l.mouseQueue.size());
  l.mouseQueue.clear();
}

// A held key goes before any key read after it, once the picture is back.
bool KwsReadDevices(KBDKEYINFO* pKey, int waitMs) {
  KwsInputLayer& l = gLayer;
  std::deque<KBDKEYINFO>& held = l.held;
  // The notice gives way to the picture at a resize, which no read reports:
  // held keys look again within one device wait.
  if (!held.empty() && (waitMs < 0 || waitMs > KWS_DEVICE_WAIT_MS)) waitMs = KWS_DEVICE_WAIT_MS;
  const bool shownBefore = DisplayShown();
  KBDKEYINFO key{};
  MOUEVENTINFO mouse{};
  const int kind =
      shownBefore && !held.empty() ? INPUT_NONE : Platform().InputRead(&key, &mouse, waitMs);
  const bool shown = DisplayShown();
  if (kind == INPUT_KEY && (key.fbStatus & 0x40)) {
    if (!shown && !PassesTheNotice(key)) {
      if (held.size() < kHeldMax) held.push_back(key);
    } else if (shown && !held.empty()) {
      held.push_back(key);  // behind the keys typed before it
    } else {
      *pKey = key;
      return true;
    }
  }
  // A mouse record with a time of 0 carries no event; a click on the
  // notice means nothing.
  if (kind == INPUT_MOUSE && mouse.time != 0 && shown && l.fMouseThread) QueueMouse(mouse);
  if (!shown || held.empty()) return false;
  *pKey = held.front();
  held.pop_front();
  return true;
}

void KwsDropPosted() {
  KwsInputLayer& l = gLayer;
  if (l.fKeyReady.exchange(false)) l.lockHandoff.Clear();
  if (l.fMouseReady.exchange(false)) {
    --l.cMouseInFlight;
    l.lockHandoff.Clear();
  }
}
