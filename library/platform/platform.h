// The platform layer: the one routine table through which the library reaches
// the outside world (display, keyboard, mouse, sound, clock). Two drivers
// implement it: the terminal driver (the default, termios on the controlling
// terminal) and the memory driver (an in-process screen with scripted
// input, built into the tests only). Nothing else in the library talks to
// the terminal.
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
// Set in fs, above the PC's event bits, by a driver whose mouse reports
// come without Shift, Ctrl or Alt (a terminal tells them only with keys): the
// input layer then drops the modifiers of the last key from the shift state
// of the event, and keeps the lock states.
inline constexpr uint16_t MOU_NO_MODIFIERS = 0x8000;
// A notch of the wheel away from the user (up) or towards the user (down),
// at the pointer's cell; the PC mouse has no wheel, so these come above its
// event bits, with the buttons' bits clear.
inline constexpr uint16_t MOU_WHEEL_UP = 0x0100;
inline constexpr uint16_t MOU_WHEEL_DOWN = 0x0200;

// What InputRead found.
enum : int { INPUT_NONE = 0, INPUT_KEY = 1, INPUT_MOUSE = 2 };

// Set in KBDKEYINFO::fbStatus for a key that came in a paste, and besides
// on the first key of each paste. Whether a paste is typed is decided by the
// reader that takes it, not when it arrives: a paste typed ahead of a field
// read belongs to that field.
inline constexpr uint8_t KBD_STATUS_PASTED = 0x01;
inline constexpr uint8_t KBD_STATUS_PASTE_START = 0x02;
// The scan code (with character 0) of the key a driver gives for input the
// program is not to act on: a typed character the code page has no byte
// for. The library answers it with the beep.
inline constexpr uint8_t KBD_SCAN_REFUSED = 0xFF;

struct KwsPlatform {
  const char* pszName;

  // Take over the display (raw mode, alternate screen) and report the size
  // of the physical screen the library draws on: the terminal driver reports
  // the window's size when it is at least 80 x 24 (at most 255 x 255), else
  // 25 x 80; the picture is drawn at the terminal's top left and follows
  // the window's later sizes (see TakeResize); a terminal smaller than it
  // shows a notice of the size needed instead. 0 on success,
  // nonzero when there is no terminal to take. While the display is taken,
  // a terminating or fatal signal and a failed KWS_ASSERT give it back
  // before anything else happens.
  int (*Open)(int* pRows, int* pCols);
  // Give everything back exactly as found. Safe to call twice.
  void (*Close)();

  // Writes count cells (character low byte, attribute high byte) at a
  // physical row and column; a write past the end of a row goes on in the
  // next one and is cut at the end of the screen. Output is collected until
  // Flush, and only cells that differ from what the display shows are sent.
  void (*WriteCells)(int row, int col, const uint16_t* pCells, int count);
  // Places the cursor (physical row and column); a position outside the
  // screen hides it. Takes effect at the next Flush.
  void (*SetCursorPos)(int row, int col);
  // Cursor shape from scan lines (start, end of the cellHeight rows of a
  // cell: a band of at least half the cell, or one that wraps round, is a
  // block, a thinner one an underline) and visibility. At the next Flush.
  void (*SetCursorType)(int start, int end, int cellHeight, bool hidden);
  // Sends whatever the paint collected, with the cursor, in one write.
  void (*Flush)();
  // The beep.
  void (*Beep)(unsigned frequency, unsigned ms);

  // True once after the display lost its picture: the terminal was resized,
  // was too small and is large enough again, or the program went on after a
  // stop. The terminal driver repaints its copy of the last flushed picture
  // by itself (within one input poll); a screen layer that keeps its own idea
  // of what the display shows polls this at each paint and, when true, writes
  // every cell again.
  bool (*TakeRepaint)();
  // False while the display shows a notice in place of the picture (a
  // terminal smaller than the picture); null means always shown.
  bool (*Shown)();
  // Forgets what the display shows: the next Flush sends every cell of the
  // picture (a "redraw the screen" request).
  void (*Refresh)();
  // Ctrl+Z: gives the terminal back and stops the process; returns once the
  // process is continued, with the terminal set up again. The picture is
  // sent again at the next Flush (TakeRepaint answers true), so the caller
  // can drop what was typed before the stop first.
  void (*Suspend)();

  // The picture's size follows the window: once the window is resized to
  // at least 80 x 24 the picture takes its size (at most 255 x 255), keeping
  // the cells it shares with the old one, and an input wait in progress
  // ends (with no event). TakeResize then answers true once, with the new
  // size, for the library to take on the program's thread. A window below
  // 80 x 24 leaves the picture's size as it was (Shown is false). Null in a
  // driver whose screen never changes size.
  bool (*TakeResize)(int* pRows, int* pCols);

  // Input, without waiting unless waitMs > 0 (at most that long). 0 when an
  // event was stored. The terminal driver's input routines also carry out a
  // resize or resume noted by a signal (see TakeRepaint), so they are to be
  // called at least every 50 ms while the program runs.
  int (*KeyRead)(KBDKEYINFO* pKey, int waitMs);
  int (*MouseRead)(MOUEVENTINFO* pEvent, int waitMs);
  // The next event of either kind, for the one thread that reads the
  // devices: INPUT_KEY with *pKey filled, INPUT_MOUSE with *pMouse filled,
  // or INPUT_NONE when nothing came within waitMs (< 0: no limit). Keys and
  // mouse reports arrive on one stream; a single reader wakes once per
  // event.
  int (*InputRead)(KBDKEYINFO* pKey, MOUEVENTINFO* pMouse, int waitMs);
  // Mouse reporting on or off; drags wanted (SGR 1002) or not.
  void (*MouseMode)(bool on, bool drags);

  // Drops the pasted keys waiting and the rest of the paste now arriving
  // (a reader refused it, or a field took all of it that it takes); later
  // pastes arrive as before. Null in a driver without pastes.
  void (*PasteStop)();
  // Hundredths of a second since midnight.
  uint32_t (*Clock)();
  // Sleeps ms milliseconds.
  void (*Sleep)(unsigned ms);
};

// The application's name in what a driver shows of its own (the terminal
// driver's notice of a terminal too small): the name last given (at most
// CCH_PROGRAM_NAME bytes are kept), or "This program" when none or an empty
// one was given. Given before the display is taken (KWPSETNAME).
inline constexpr int CCH_PROGRAM_NAME = 40;
void PlatformSetProgramName(const char* pszName);
const char* PlatformProgramName();

// The driver in use. The terminal driver unless a test installed another
// before KWPSTART.
const KwsPlatform& Platform();
void PlatformInstall(const KwsPlatform* pDriver);  // null: back to the terminal driver
