// The keyboard and mouse threads: each reads its own device, waiting for
// input readiness at most KWS_DEVICE_WAIT_MS at a time (so a key reaches the
// program at once, an idle program uses no processor time, and the stop flag
// takes effect within one wait), and hands each event to the program's
// thread through its handoff semaphore, one event at a time.
#include <system_error>

#include "kwsinputimpl.h"

namespace {

KwsInputLayer gLayer;

// A handful of events is all a device holds; the bound keeps a flush finite
// should a device keep producing.
constexpr int kFlushMax = 256;

bool ReadKey(KBDKEYINFO* pKey) {
  return Platform().KeyRead(pKey, KWS_DEVICE_WAIT_MS) == 0 && (pKey->fbStatus & 0x40) != 0;
}

// A mouse record with a time of 0 carries no event.
bool ReadMouse(MOUEVENTINFO* pEvent) {
  return Platform().MouseRead(pEvent, KWS_DEVICE_WAIT_MS) == 0 && pEvent->time != 0;
}

// Posts one event and waits until the poll step has taken it. The wait looks
// at the stop flag between limited waits, so that the end never hangs on an
// event nobody will take.
template <typename Event>
void Post(const Event& ev, Event* pBuffer, std::atomic<bool>* pfReady, KwsSem* pSem) {
  KwsInputLayer& l = gLayer;
  l.lockHandoff.Request();
  if (!l.fStop) {
    *pBuffer = ev;
    pSem->Set();
    *pfReady = true;
    l.semEvent.Clear();
    while (!pSem->Wait(KWS_DEVICE_WAIT_MS) && !l.fStop) {
    }
    *pfReady = false;
  }
  l.lockHandoff.Clear();
}

template <typename Event>
void DeviceLoop(KwsSem* pLock, bool (*read)(Event*), Event* pBuffer, std::atomic<bool>* pfReady,
                KwsSem* pSem) {
  KwsInputLayer& l = gLayer;
  while (!l.fStop) {
    pLock->Request();
    Event ev{};
    bool got = !l.fStop && read(&ev);
    pLock->Clear();
    if (l.fStop) break;
    if (got) Post(ev, pBuffer, pfReady, pSem);
  }
}

void KeyboardThread() {
  KwsInputLayer& l = gLayer;
  DeviceLoop(&l.lockKbd, ReadKey, &l.kbd, &l.fKeyReady, &l.semKey);
}

void MouseThread() {
  KwsInputLayer& l = gLayer;
  DeviceLoop(&l.lockMouse, ReadMouse, &l.mou, &l.fMouseReady, &l.semMouse);
}

// Every flag and semaphore as at the start of a run; the input-event
// semaphore set, so that the reader waits for the first post.
void ResetState() {
  KwsInputLayer& l = gLayer;
  l.fStop = false;
  l.fSuspended = false;
  l.fKeyReady = false;
  l.fMouseReady = false;
  l.semKey.Clear();
  l.semMouse.Clear();
  l.lockKbd.Clear();
  l.lockMouse.Clear();
  l.lockHandoff.Clear();
  l.semEvent.Set();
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
  ResetState();
  try {
    l.thKbd = std::thread(KeyboardThread);
  } catch (const std::system_error&) {
    return false;
  }
  l.fRunning = true;
  if (!fMouse) return true;
  try {
    l.thMouse = std::thread(MouseThread);
  } catch (const std::system_error&) {
    KwsThreadsStop();
    return false;
  }
  return true;
}

void KwsThreadsStop() {
  KwsInputLayer& l = gLayer;
  if (!l.fRunning) return;
  l.fStop = true;
  // Out of a handoff nobody will take, and out of a suspension's hold.
  l.semKey.Clear();
  l.semMouse.Clear();
  if (l.fSuspended) {
    l.lockKbd.Clear();
    l.lockMouse.Clear();
    l.fSuspended = false;
  }
  if (l.thKbd.joinable()) l.thKbd.join();
  if (l.thMouse.joinable()) l.thMouse.join();
  l.fKeyReady = false;
  l.fMouseReady = false;
  l.fRunning = false;
}

void KwsFlushKeyboard() {
  KBDKEYINFO k;
  for (int i = 0; i < kFlushMax && Platform().KeyRead(&k, 0) == 0; ++i) {
  }
}

void KwsFlushMouse() {
  MOUEVENTINFO e;
  for (int i = 0; i < kFlushMax && Platform().MouseRead(&e, 0) == 0; ++i) {
  }
}
