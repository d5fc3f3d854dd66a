// The memory driver: an in-process screen of 16-bit cells with a cursor, a
// beep counter, scripted key and mouse queues and a settable clock. Tests
// install it with PlatformInstall(MemDriver()) before KWPSTART and then read
// back what the library painted.
//
// What WriteCells sends is held back until Flush, as a terminal would show
// it, so a test sees on the screen exactly what the library has painted and
// no more. The accessors below may be called from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform.h"

const KwsPlatform* MemDriver();

namespace memdrv {

// Everything back to a fresh 80x25 blank screen (0x0720 cells), cursor at
// 0,0 visible with shape 6..7 of 8, counters zero, queues empty, clock 0,
// no idle hook, the driver closed.
void Reset();
// The size the next Open reports (and the screen gets). Ignored while open.
void SetSize(int rows, int cols);
// The window resized while the driver is open, as a terminal's window: a
// size of at least 80 x 24 gives the screen that size (at most 255 x 255),
// keeping the cells it shares with the old one, ends the input reads
// waiting at that moment, and the library takes it at its next key read; a
// smaller one keeps the screen and shows the notice (Shown is false) until
// a large enough size comes.
void Resize(int rows, int cols);
int Rows();
int Cols();

bool IsOpen();
int OpenCount();
int CloseCount();

// The screen as last flushed. Out-of-range positions give 0.
uint16_t Cell(int row, int col);
uint8_t CharAt(int row, int col);
uint8_t AttrAt(int row, int col);
// The characters of a row (code page 437 bytes), from col, count cells
// (-1: to the end of the row).
std::string RowText(int row, int col = 0, int count = -1);
// The whole screen as rows joined by '\n', for failure messages.
std::string ScreenText();

struct CursorState {
  int row;
  int col;
  int start;       // scan lines as last set
  int end;
  int cellHeight;
  bool hidden;
};
CursorState Cursor();

int BeepCount();
int FlushCount();
// Cells written between one flush and the one before, one entry per flush.
std::vector<int> CellsPerFlush();
// Cells written since the last flush (not yet visible).
int PendingCells();
// Forgets the flush history and the beeps (the screen stays).
void ClearCounters();

// Scripted input. KeyRead and MouseRead take events in order; with an empty
// queue they wait at most their waitMs (real time) for a push. InputRead
// takes a waiting key before a waiting mouse event.
void PushKey(const KBDKEYINFO& key);
void PushKey(uint8_t chChar, uint8_t chScan);
// Pushes the key of a 16-bit key code (scan code high byte, character low).
void PushKeyCode(uint16_t code);
void PushMouse(const MOUEVENTINFO& event);
size_t KeysLeft();
size_t MiceLeft();
// Called (on the reading thread, without locks held) each time KeyRead finds
// the queue empty: a test can push more keys or end its scenario. Empty
// function: none.
void SetKeyIdle(std::function<void()> hook);

// The mouse mode as last set.
bool MouseOn();
bool MouseDrags();

// The clock in hundredths of a second since midnight. It moves only when set,
// advanced, or by Sleep (which adds its time and sleeps at most 1 ms).
void SetClock(uint32_t hundredths);
void AdvanceClock(uint32_t hundredths);

// Makes TakeRepaint answer true once, as after a resize of a real terminal.
void RequestRepaint();
int SuspendCount();
// Whether the display shows the picture (false: as a terminal too small
// for it, which shows a notice instead).
void SetShown(bool shown);
// How many threads have asked for input since the reset; the most that were
// inside InputRead at one time; the thread that took the last key.
int InputReaders();
int MostInputReadersAtOnce();
std::thread::id LastKeyReader();
// True while thread id is asleep waiting for input with nothing left to
// take (no key, no mouse event, no new size): a program that has carried
// out and painted everything it was given.
bool WaitingForInput(std::thread::id id);

}  // namespace memdrv
