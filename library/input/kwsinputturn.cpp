// The reading turn: which thread reads the devices now. A key typed while the
// program waits in KWPACINP is read by the program's own thread, which then
// goes on with it at once: one thread wakes per key, as in a program that
// reads its terminal itself. While the program is busy with other work the
// keyboard thread holds the turn, so that keys typed meanwhile are read as
// they come (KWPACSTA sees them, a paste keeps flowing, the size notice holds
// them back).
//
// The hand-over costs no wake-up on the way of a key: the keyboard thread
// looks at the program only every KWS_DEVICE_WAIT_MS, and takes the turn when
// the program has been busy for the whole of one such wait (a key answered in
// less never brings it in). It gives the turn back after its own read, once
// the program waits for a key again; only then does the program wake for it.
#include "kwsinputimpl.h"

bool KwsTurnEnter(bool fWaits) {
  KwsInputLayer& l = KwsLayer();
  std::lock_guard lock(l.turnMutex);
  // While suspended the devices belong to another program.
  if (l.fProgramTurn && !l.fSuspended) {
    l.programState = KwsProgramState::kReading;
    return true;
  }
  l.programState = fWaits ? KwsProgramState::kWaiting : KwsProgramState::kBusy;
  return false;
}

void KwsTurnLeave() {
  KwsInputLayer& l = KwsLayer();
  std::lock_guard lock(l.turnMutex);
  l.programState = KwsProgramState::kBusy;
  ++l.cProgramLeaves;
}

bool KwsTurnTake() {
  KwsInputLayer& l = KwsLayer();
  std::unique_lock lock(l.turnMutex);
  uint64_t seen = l.cProgramLeaves;
  while (!l.fStop) {
    if (!l.fProgramTurn) return true;
    l.turnChanged.wait_for(lock, std::chrono::milliseconds(KWS_DEVICE_WAIT_MS));
    if (l.fStop) break;
    // Busy now and not back in a read since the last look: busy for a whole
    // wait at least.
    if (l.programState == KwsProgramState::kBusy && l.cProgramLeaves == seen) {
      l.fProgramTurn = false;
      return true;
    }
    seen = l.cProgramLeaves;
  }
  return false;
}

bool KwsTurnGiveBack() {
  KwsInputLayer& l = KwsLayer();
  {
    std::lock_guard lock(l.turnMutex);
    if (l.programState != KwsProgramState::kWaiting) return false;
    l.fProgramTurn = true;
  }
  // The program waits for a post: this one tells it to read for itself.
  l.semEvent.Clear();
  return true;
}

bool KwsProgramReading() {
  KwsInputLayer& l = KwsLayer();
  std::lock_guard lock(l.turnMutex);
  return l.programState == KwsProgramState::kReading;
}
