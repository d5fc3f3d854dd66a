// The input layer's own shared state and steps, used by its files
// (kwsinput*.cpp, kwskeys*.cpp) and not exported.
//
// One set of state per process: the primary handle owns the keyboard and the
// mouse. Keys and mouse reports come on one stream, which one thread reads
// (the keyboard thread): it posts keys itself and hands mouse events to the
// mouse thread's queue, on which that thread waits. The threads and the
// program's thread meet only in the objects below: the input-event
// semaphore, the ready flags with their event buffers, the three locks, the
// mouse queue and the stop and suspend flags.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "kwsinternal.h"
#include "kwssem.h"
#include "platform.h"

struct KwsInputLayer {
  // The reader sets semEvent before each wait and a device thread clears it
  // after posting.
  KwsSem semEvent;
  // Locks, all fair: the keyboard thread's around each read of the devices
  // and the mouse thread's around each take from its queue (both kept by a
  // suspension); and the handoff lock, which a device thread takes to post
  // an event and the poll step lets go when it has taken it, so that one
  // event is posted at a time and in the order the devices gave them.
  KwsSem lockKbd;
  KwsSem lockMouse;
  KwsSem lockHandoff;

  std::atomic<bool> fKeyReady{false};
  std::atomic<bool> fMouseReady{false};
  std::atomic<bool> fStop{false};
  std::atomic<bool> fSuspended{false};

  // The event a device thread posted; read only while its ready flag is
  // set, written only by the holder of the handoff lock while it is clear.
  KBDKEYINFO kbd{};
  MOUEVENTINFO mou{};

  // Mouse events the keyboard thread read, for the mouse thread.
  std::mutex mouseMutex;
  std::condition_variable mouseArrived;
  std::deque<MOUEVENTINFO> mouseQueue;
  bool fMouseThread = false;  // set before the threads start

  bool fRunning = false;     // the threads were started and not yet joined
  bool fMouse = false;       // there is a mouse (off while suspended)
  uint16_t fsEventMask = 0;  // EVENTMASK_* now set on the mouse
  bool fScrollLock = false;  // toggled by TSKEY_SCROLLLOCK
  uint16_t fsKbdState = 0;   // shift state of the last key record

  std::thread thKbd;
  std::thread thMouse;
};

KwsInputLayer& KwsLayer();

// Mouse event masks: presses only, or presses with movement while held.
inline constexpr uint16_t EVENTMASK_PRESSES = 0x14;
inline constexpr uint16_t EVENTMASK_MOVES = 0x1E;

// The longest a device thread waits for input before it looks at the stop
// flag again.
inline constexpr int KWS_DEVICE_WAIT_MS = 50;
// The reader's wait while hold reports are wanted: the repeat rate of 249.
inline constexpr int KWS_HOLD_WAIT_MS = 20;
// Hundredths of a second from a press to the first hold report.
inline constexpr uint32_t KWS_HOLD_FIRST = 25;

// Device threads (kwsinputthreads.cpp). Start: false when a thread cannot
// be started (none is left running). Stop: sets the stop flag, lets the
// threads out of wherever they wait and joins them.
bool KwsThreadsStart(bool fMouse);
void KwsThreadsStop();
// Drop what the devices hold typed ahead (keys and mouse reports alike), and
// what the mouse thread's queue holds.
void KwsFlushKeyboard();
void KwsFlushMouse();
// Drop an event posted and not yet taken (a suspension: it was meant for
// the program before the stop).
void KwsDropPosted();

// The keyboard's pair of character byte and scan code as a key code.
uint16_t KwsKeyCode(const KBDKEYINFO& k);
// The mouse state machine (kwsinputpoll.cpp): one mouse event, or none
// (null), at clock value now; the mouse code it produces, 0 for none.
uint16_t KwsMouseStep(KWPINPUT* pinp, const MOUEVENTINFO* pev, uint32_t now);
// The poll step: 1 when an event is ready in the input record.
uint16_t KwsPollStep(KWPINPUT* pinp);

// Key table (kwskeys.cpp): the default table copied into the record's
// table, the configuration's KEYS] records applied, the KEYN] names
// looked up. 0, or nonzero when out of memory.
uint16_t KwsKeyTableBuild(KWPS* h, KWPINPUT* pinp);
void KwsKeyTableFree(KWPINPUT* pinp);
// The function code of a key code.
uint16_t KwsKeyFunction(const KWPINPUT* pinp, uint16_t key);
// The default table, for tests.
extern const KWPKEY kKwsDefaultKeys[KWP_KEY_DEFAULTS];

// The handle whose input record a handle uses: the primary one.
KWPS* KwsInputRoot(KWPS* h);
