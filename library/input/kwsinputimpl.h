// The input layer's own shared state and steps, used by its files
// (kwsinput*.cpp, kwskeys*.cpp) and not exported.
//
// One set of state per process: the primary handle owns the keyboard and the
// mouse. Keys and mouse reports come on one stream, which one thread at a
// time reads: the thread that holds the reading turn. While the program
// waits for a key, that is the program's own thread, so that a key wakes one
// thread and goes straight to the program; while the program is busy, the
// keyboard thread takes the turn, so that keys typed meanwhile are read and
// posted as they come. Either reader hands mouse events to the mouse
// thread's queue, on which that thread waits. The threads and the program's
// thread meet only in the objects below: the input-event semaphore, the ready
// flags with their event buffers, the three locks, the mouse queue, the
// reading turn and the stop and suspend flags.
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

// Where the program's thread is, as the reading turn sees it: busy with
// other work, reading the devices itself (holding the turn), or waiting for
// the keyboard thread to post (which holds the turn).
enum class KwsProgramState { kBusy, kReading, kWaiting };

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

  // Mouse events a reader read, for the mouse thread. In flight counts the
  // events queued or posted and not yet taken by the poll step or dropped:
  // until they are, the program reads nothing more, so that a key never
  // overtakes a click.
  std::mutex mouseMutex;
  std::condition_variable mouseArrived;
  std::deque<MOUEVENTINFO> mouseQueue;
  std::atomic<int> cMouseInFlight{0};

  // The reading turn (kwsinputturn.cpp), under turnMutex. The keyboard
  // thread waits on turnChanged while the program holds the turn.
  std::mutex turnMutex;
  std::condition_variable turnChanged;
  bool fProgramTurn = true;  // the program's thread holds the turn
  KwsProgramState programState = KwsProgramState::kBusy;
  uint64_t cProgramLeaves = 0;  // reads and waits the program has left
  // Keys typed while the picture is not shown; only the turn's holder
  // touches them.
  std::deque<KBDKEYINFO> held;
  bool fMouseThread = false;  // set before the threads start

  bool fRunning = false;     // the threads were started and not yet joined
  bool fMouse = false;       // there is a mouse (off while suspended)
  uint16_t fsEventMask = 0;  // EVENTMASK_* now set on the mouse
  bool fScrollLock = false;  // toggled by TSKEY_SCROLLLOCK
  uint16_t fsKbdState = 0;   // shift state of the last key record
  // Pastes as the program's thread takes their keys: the key the poll step
  // took last began a paste; the rest of the paste being taken is dropped.
  bool fPasteStart = false;
  bool fPasteDropped = false;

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

// The reading turn (kwsinputturn.cpp). The program's side: Enter before a
// read of the devices or a wait for a post (fWaits: from KWPACINP); true
// when the program holds the turn and may read; Leave after either.
bool KwsTurnEnter(bool fWaits);
void KwsTurnLeave();
// The keyboard thread's side: waits while the program holds the turn and
// takes it once the program has been busy for a whole wait; false at the
// end. Give back: the turn to a program that waits for a key; true when
// given.
bool KwsTurnTake();
bool KwsTurnGiveBack();
// For tests: the program's thread is reading the devices, holding the turn.
bool KwsProgramReading();

// One event from the devices for the turn's holder, waiting at most waitMs
// (< 0: until one comes): true with a key for the program in *pKey (a key
// held while the picture was not shown comes first, once it is shown); a
// mouse event goes to the mouse thread's queue.
bool KwsReadDevices(KBDKEYINFO* pKey, int waitMs);

// The keyboard's pair of character byte and scan code as a key code.
uint16_t KwsKeyCode(const KBDKEYINFO& k);
// The mouse state machine (kwsinputpoll.cpp): one mouse event, or none
// (null), at clock value now; the mouse code it produces, 0 for none.
uint16_t KwsMouseStep(KWPINPUT* pinp, const MOUEVENTINFO* pev, uint32_t now);
// The poll step: 1 when an event is ready in the input record.
uint16_t KwsPollStep(KWPINPUT* pinp);
// The poll step for a key the program's thread read itself: the key is
// ready in the input record.
void KwsPollKey(KWPINPUT* pinp, const KBDKEYINFO& k);
// A device thread has posted an event the poll step has not taken.
bool KwsPosted();
// Whether the key just read is to be skipped as part of a paste dropped
// (kwsinputpaste.cpp); a reader that does not take pastes drops one here.
bool KwsPasteSkip(KWPS* h, bool fTakesPaste);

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
