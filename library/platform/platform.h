// The platform layer: the one routine table through which the library reaches
// the outside world (display, keyboard, mouse, sound, clock). Two drivers
// implement it: the terminal driver (the default, termios on the controlling
// terminal) and the memory driver (an in-process 80x25 screen with scripted
// input, for tests). Nothing else in the library talks to the terminal.
#pragma once

#include <cstdint>

// A key as the PC keyboard reports it: character byte and scan code
// (F1 = 0x00/0x3B, grey Left = 0xE0/0x4B, Alt+letter 0x00/letter scan code).
struct KBDKEYINFO {
  uint8_t chChar;
  uint8_t chScan;
  uint8_t fbStatus;   // 0x40: a final character was read
  uint8_t bNlsShift;
  uint16_t fsState;   // shift state
  uint32_t time;      // milliseconds
};

// A mouse event: event bits (0x0001 motion, 0x0002/0x0004 motion with button
// 1 down / button 1 pressed, 0x0008/0x0010 button 2, 0x0020/0x0040 button 3),
// time in milliseconds, and the 0-based physical row and column.
struct MOUEVENTINFO {
  uint16_t fs;
  uint32_t time;
  uint16_t row;
  uint16_t col;
};

struct KwsPlatform {
  const char* pszName;

  // Take over the display (raw mode, alternate screen) and report the size
  // of the physical screen the library draws on. 0 on success.
  int (*Open)(int* pRows, int* pCols);
  // Give everything back exactly as found. Safe to call twice.
  void (*Close)();

  // Writes count cells (character low byte, attribute high byte) at a
  // physical row and column. Output is collected until Flush.
  void (*WriteCells)(int row, int col, const uint16_t* pCells, int count);
  // Places the cursor (physical row and column).
  void (*SetCursorPos)(int row, int col);
  // Cursor shape from scan lines (start, end of 0..7 or 0..13 rows of a
  // cell) and visibility.
  void (*SetCursorType)(int start, int end, int cellHeight, bool hidden);
  // Sends whatever the paint collected, in one write.
  void (*Flush)();
  // The beep.
  void (*Beep)(unsigned frequency, unsigned ms);

  // Input, without waiting unless waitMs > 0 (at most that long). 0 when an
  // event was stored.
  int (*KeyRead)(KBDKEYINFO* pKey, int waitMs);
  int (*MouseRead)(MOUEVENTINFO* pEvent, int waitMs);
  // Mouse reporting on or off; drags wanted (SGR 1002) or not.
  void (*MouseMode)(bool on, bool drags);

  // Hundredths of a second since midnight.
  uint32_t (*Clock)();
  // Sleeps ms milliseconds.
  void (*Sleep)(unsigned ms);
};

// The driver in use. The terminal driver unless a test installed another
// before KWPSTART.
const KwsPlatform& Platform();
void PlatformInstall(const KwsPlatform* pDriver);  // null: back to the terminal driver
