// The memory driver's state and its routine table. One mutex guards it all:
// the library's device threads read the queues while the test thread pushes
// and reads the screen.
#include "memdriver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace {

constexpr uint16_t kBlankCell = 0x0720;
// The least screen the panels are laid out for, and the largest.
constexpr int kLeastRows = 24;
constexpr int kLeastCols = 80;
constexpr int kMostCells = 255;

struct PendingWrite {
  int row;
  int col;
  std::vector<uint16_t> cells;
};

struct MemState {
  int rows = 25;
  int cols = 80;
  std::vector<uint16_t> screen = std::vector<uint16_t>(25 * 80, kBlankCell);
  std::vector<PendingWrite> pending;
  int pendingCells = 0;
  memdrv::CursorState cursor{0, 0, 6, 7, 8, false};
  bool open = false;
  int openCount = 0;
  int closeCount = 0;
  int beeps = 0;
  std::vector<int> cellsPerFlush;
  std::deque<KBDKEYINFO> keys;
  std::deque<MOUEVENTINFO> mice;
  std::function<void()> keyIdle;
  bool mouseOn = false;
  bool mouseDrags = false;
  uint32_t clockMs = 0;  // milliseconds since midnight, so short sleeps add up
  bool repaint = false;
  int suspends = 0;
  bool shown = true;
  bool sizeTaken = true;  // the library has the screen's size
  bool resizeWake = false;  // a resize is to end the input wait in progress
  std::set<std::thread::id> readers;  // threads that asked for input
  int readingNow = 0;                  // threads inside InputRead
  int mostReadingAtOnce = 0;
  std::thread::id lastKeyReader;       // the thread that took the last key
  std::multiset<std::thread::id> waiting;  // threads asleep in InputRead
};

std::mutex gMutex;
std::condition_variable gInput;
MemState gState;

constexpr uint32_t kDayMs = 86'400'000;

bool Inside(const MemState& s, int row, int col) {
  return row >= 0 && row < s.rows && col >= 0 && col < s.cols;
}

int MemOpen(int* pRows, int* pCols) {
  std::lock_guard lock(gMutex);
  gState.open = true;
  ++gState.openCount;
  if (pRows) *pRows = gState.rows;
  if (pCols) *pCols = gState.cols;
  return 0;
}

void MemClose() {
  std::lock_guard lock(gMutex);
  if (!gState.open) return;
  gState.open = false;
  ++gState.closeCount;
}

void MemWriteCells(int row, int col, const uint16_t* pCells, int count) {
  if (count <= 0 || pCells == nullptr) return;
  std::lock_guard lock(gMutex);
  gState.pending.push_back({row, col, std::vector<uint16_t>(pCells, pCells + count)});
  gState.pendingCells += count;
}

void MemSetCursorPos(int row, int col) {
  std::lock_guard lock(gMutex);
  gState.cursor.row = row;
  gState.cursor.col = col;
}

void MemSetCursorType(int start, int end, int cellHeight, bool hidden) {
  std::lock_guard lock(gMutex);
  gState.cursor.start = start;
  gState.cursor.end = end;
  gState.cursor.cellHeight = cellHeight;
  gState.cursor.hidden = hidden;
}

// A write that runs past the end of a row continues on the next, as a
// cell-string write on the PC screen does; past the last row it is cut.
void MemFlush() {
  std::lock_guard lock(gMutex);
  MemState& s = gState;
  for (const PendingWrite& w : s.pending) {
    long pos = long(w.row) * s.cols + w.col;
    for (uint16_t cell : w.cells) {
      if (w.row >= 0 && w.col >= 0 && pos >= 0 && pos < long(s.screen.size())) s.screen[pos] = cell;
      ++pos;
    }
  }
  s.pending.clear();
  s.cellsPerFlush.push_back(s.pendingCells);
  s.pendingCells = 0;
}

void MemBeep(unsigned, unsigned) {
  std::lock_guard lock(gMutex);
  ++gState.beeps;
}

bool MemTakeRepaint() {
  std::lock_guard lock(gMutex);
  bool wanted = gState.repaint;
  gState.repaint = false;
  return wanted;
}

bool MemShown() {
  std::lock_guard lock(gMutex);
  return gState.shown;
}

void MemRefresh() {}

bool MemTakeResize(int* pRows, int* pCols) {
  std::lock_guard lock(gMutex);
  if (!gState.open || gState.sizeTaken) return false;
  gState.sizeTaken = true;
  *pRows = gState.rows;
  *pCols = gState.cols;
  return true;
}

void MemSuspend() {
  std::lock_guard lock(gMutex);
  ++gState.suspends;
}

// Takes the front of a queue, waiting at most waitMs for a push. The idle
// hook runs once per empty look, outside the lock, so it may push.
template <class T>
int PopOrWait(std::deque<T> MemState::*queue, T* pOut, int waitMs, bool runIdle) {
  std::function<void()> idle;
  {
    std::unique_lock lock(gMutex);
    gState.readers.insert(std::this_thread::get_id());
    if ((gState.*queue).empty()) idle = runIdle ? gState.keyIdle : nullptr;
  }
  if (idle) idle();
  std::unique_lock lock(gMutex);
  if ((gState.*queue).empty() && waitMs > 0)
    gInput.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return !(gState.*queue).empty(); });
  if ((gState.*queue).empty()) return 1;
  if (pOut) *pOut = (gState.*queue).front();
  (gState.*queue).pop_front();
  return 0;
}

int MemKeyRead(KBDKEYINFO* pKey, int waitMs) {
  return PopOrWait(&MemState::keys, pKey, waitMs, true);
}

int MemMouseRead(MOUEVENTINFO* pEvent, int waitMs) {
  return PopOrWait(&MemState::mice, pEvent, waitMs, false);
}

// Keys before mouse events (the tests push the two kinds apart); the idle
// hook runs when no key waits, as for KeyRead.
int TakeInput(KBDKEYINFO* pKey, MOUEVENTINFO* pMouse, int waitMs, std::unique_lock<std::mutex>& lock) {
  // A new size ends a wait too, as a terminal's resize does.
  auto any = [] { return !gState.keys.empty() || !gState.mice.empty() || gState.resizeWake; };
  if (!any() && waitMs != 0) {
    const auto self = gState.waiting.insert(std::this_thread::get_id());
    if (waitMs > 0) gInput.wait_for(lock, std::chrono::milliseconds(waitMs), any);
    if (waitMs < 0) gInput.wait(lock, any);
    gState.waiting.erase(self);
  }
  gState.resizeWake = false;
  if (!gState.keys.empty()) {
    if (pKey) *pKey = gState.keys.front();
    gState.keys.pop_front();
    gState.lastKeyReader = std::this_thread::get_id();
    return INPUT_KEY;
  }
  if (!gState.mice.empty()) {
    if (pMouse) *pMouse = gState.mice.front();
    gState.mice.pop_front();
    return INPUT_MOUSE;
  }
  return INPUT_NONE;
}

int MemInputRead(KBDKEYINFO* pKey, MOUEVENTINFO* pMouse, int waitMs) {
  std::function<void()> idle;
  {
    std::lock_guard lock(gMutex);
    gState.readers.insert(std::this_thread::get_id());
    gState.mostReadingAtOnce = std::max(gState.mostReadingAtOnce, ++gState.readingNow);
    if (gState.keys.empty()) idle = gState.keyIdle;
  }
  if (idle) idle();
  std::unique_lock lock(gMutex);
  const int kind = TakeInput(pKey, pMouse, waitMs, lock);
  --gState.readingNow;
  return kind;
}

void MemMouseMode(bool on, bool drags) {
  std::lock_guard lock(gMutex);
  gState.mouseOn = on;
  gState.mouseDrags = on && drags;
}

// The scripted queue holds whole pastes at once: the pasted keys of the
// paste being read are those before the next paste's first key.
void MemPasteStop() {
  std::lock_guard lock(gMutex);
  auto& keys = gState.keys;
  auto next = std::find_if(keys.begin(), keys.end(), [](const KBDKEYINFO& k) {
    return (k.fbStatus & KBD_STATUS_PASTE_START) != 0;
  });
  keys.erase(std::remove_if(keys.begin(), next,
                            [](const KBDKEYINFO& k) { return (k.fbStatus & KBD_STATUS_PASTED) != 0; }),
             next);
}

uint32_t MemClock() {
  std::lock_guard lock(gMutex);
  return gState.clockMs / 10;
}

void MemSleep(unsigned ms) {
  {
    std::lock_guard lock(gMutex);
    gState.clockMs = uint32_t((uint64_t(gState.clockMs) + ms) % kDayMs);
  }
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

const KwsPlatform kMemDriver = {
    .pszName = "memory",
    .Open = MemOpen,
    .Close = MemClose,
    .WriteCells = MemWriteCells,
    .SetCursorPos = MemSetCursorPos,
    .SetCursorType = MemSetCursorType,
    .Flush = MemFlush,
    .Beep = MemBeep,
    .TakeRepaint = MemTakeRepaint,
    .Shown = MemShown,
    .Refresh = MemRefresh,
    .Suspend = MemSuspend,
    .TakeResize = MemTakeResize,
    .KeyRead = MemKeyRead,
    .MouseRead = MemMouseRead,
    .InputRead = MemInputRead,
    .MouseMode = MemMouseMode,
    .PasteStop = MemPasteStop,
    .Clock = MemClock,
    .Sleep = MemSleep,
};

}  // namespace

const KwsPlatform* MemDriver() { return &kMemDriver; }

namespace memdrv {

void Reset() {
  std::lock_guard lock(gMutex);
  gState = MemState{};
}

void SetSize(int rows, int cols) {
  std::lock_guard lock(gMutex);
  if (gState.open || rows <= 0 || cols <= 0) return;
  gState.rows = rows;
  gState.cols = cols;
  gState.screen.assign(size_t(rows) * cols, kBlankCell);
}

void Resize(int rows, int cols) {
  {
    std::lock_guard lock(gMutex);
    MemState& s = gState;
    s.shown = rows >= kLeastRows && cols >= kLeastCols;
    if (!s.shown) return;
    rows = std::min(rows, kMostCells);
    cols = std::min(cols, kMostCells);
    if (rows == s.rows && cols == s.cols) return;
    std::vector<uint16_t> screen(size_t(rows) * cols, kBlankCell);
    for (int r = 0; r < std::min(rows, s.rows); ++r)
      std::copy_n(s.screen.begin() + long(r) * s.cols, std::min(cols, s.cols),
                  screen.begin() + long(r) * cols);
    s.screen = std::move(screen);
    s.rows = rows;
    s.cols = cols;
    s.sizeTaken = !s.open;
    // As a terminal's resize signal, it ends the read waiting now, or the
    // next one if none waits (the signal's wake-up stays until a read takes
    // it); the read finds the new size only through TakeResize.
    s.resizeWake = s.open;
  }
  gInput.notify_all();
}

int Rows() {
  std::lock_guard lock(gMutex);
  return gState.rows;
}

int Cols() {
  std::lock_guard lock(gMutex);
  return gState.cols;
}

bool IsOpen() {
  std::lock_guard lock(gMutex);
  return gState.open;
}

int OpenCount() {
  std::lock_guard lock(gMutex);
  return gState.openCount;
}

int CloseCount() {
  std::lock_guard lock(gMutex);
  return gState.closeCount;
}

uint16_t Cell(int row, int col) {
  std::lock_guard lock(gMutex);
  if (!Inside(gState, row, col)) return 0;
  return gState.screen[size_t(row) * gState.cols + col];
}

uint8_t CharAt(int row, int col) { return uint8_t(Cell(row, col) & 0xFF); }

uint8_t AttrAt(int row, int col) { return uint8_t(Cell(row, col) >> 8); }

std::string RowText(int row, int col, int count) {
  std::lock_guard lock(gMutex);
  std::string text;
  if (row < 0 || row >= gState.rows || col < 0) return text;
  int end = count < 0 ? gState.cols : std::min(gState.cols, col + count);
  for (int c = col; c < end; ++c) text += char(gState.screen[size_t(row) * gState.cols + c] & 0xFF);
  return text;
}

std::string ScreenText() {
  std::string text;
  int rows = Rows();
  for (int r = 0; r < rows; ++r) {
    text += RowText(r);
    text += '\n';
  }
  return text;
}

CursorState Cursor() {
  std::lock_guard lock(gMutex);
  return gState.cursor;
}

int BeepCount() {
  std::lock_guard lock(gMutex);
  return gState.beeps;
}

int FlushCount() {
  std::lock_guard lock(gMutex);
  return int(gState.cellsPerFlush.size());
}

std::vector<int> CellsPerFlush() {
  std::lock_guard lock(gMutex);
  return gState.cellsPerFlush;
}

int PendingCells() {
  std::lock_guard lock(gMutex);
  return gState.pendingCells;
}

void ClearCounters() {
  std::lock_guard lock(gMutex);
  gState.cellsPerFlush.clear();
  gState.beeps = 0;
}

void PushKey(const KBDKEYINFO& key) {
  {
    std::lock_guard lock(gMutex);
    gState.keys.push_back(key);
  }
  gInput.notify_all();
}

void PushKey(uint8_t chChar, uint8_t chScan) {
  KBDKEYINFO key{};
  key.chChar = chChar;
  key.chScan = chScan;
  key.fbStatus = 0x40;
  PushKey(key);
}

void PushKeyCode(uint16_t code) { PushKey(uint8_t(code & 0xFF), uint8_t(code >> 8)); }

void PushMouse(const MOUEVENTINFO& event) {
  {
    std::lock_guard lock(gMutex);
    gState.mice.push_back(event);
  }
  gInput.notify_all();
}

size_t KeysLeft() {
  std::lock_guard lock(gMutex);
  return gState.keys.size();
}

size_t MiceLeft() {
  std::lock_guard lock(gMutex);
  return gState.mice.size();
}

void SetKeyIdle(std::function<void()> hook) {
  std::lock_guard lock(gMutex);
  gState.keyIdle = std::move(hook);
}

bool MouseOn() {
  std::lock_guard lock(gMutex);
  return gState.mouseOn;
}

bool MouseDrags() {
  std::lock_guard lock(gMutex);
  return gState.mouseDrags;
}

void SetClock(uint32_t hundredths) {
  std::lock_guard lock(gMutex);
  gState.clockMs = uint32_t(uint64_t(hundredths) * 10 % kDayMs);
}

void AdvanceClock(uint32_t hundredths) {
  std::lock_guard lock(gMutex);
  gState.clockMs = uint32_t((uint64_t(gState.clockMs) + uint64_t(hundredths) * 10) % kDayMs);
}

void RequestRepaint() {
  std::lock_guard lock(gMutex);
  gState.repaint = true;
}

void SetShown(bool shown) {
  std::lock_guard lock(gMutex);
  gState.shown = shown;
}

int InputReaders() {
  std::lock_guard lock(gMutex);
  return int(gState.readers.size());
}

int MostInputReadersAtOnce() {
  std::lock_guard lock(gMutex);
  return gState.mostReadingAtOnce;
}

std::thread::id LastKeyReader() {
  std::lock_guard lock(gMutex);
  return gState.lastKeyReader;
}

bool WaitingForInput(std::thread::id id) {
  std::lock_guard lock(gMutex);
  const MemState& s = gState;
  return s.waiting.count(id) > 0 && s.keys.empty() && s.mice.empty() && !s.resizeWake &&
         s.sizeTaken;
}

int SuspendCount() {
  std::lock_guard lock(gMutex);
  return gState.suspends;
}

}  // namespace memdrv
