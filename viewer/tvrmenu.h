// The menu bar in use. Each screen of the reader has its own bar: the
// contents list with a digest, the text screen, and the contents list
// without a digest (which offers nothing that needs one). The bars and
// their pull-downs are fields of the menu panel tvrpmenu, run by the
// library's menu service; their choices are the reader's commands.
#pragma once

#include <cstdint>
#include <string>

#include "kwscreen.h"

inline constexpr uint16_t SAB_CONTENTS = 1;
inline constexpr uint16_t SAB_TEXT = 2;
inline constexpr uint16_t SAB_CONTENTSNOFILE = 3;

// The Options pull-down's second line offers the opposite of the sound
// switch's state.
inline constexpr char SOUND_OFF_LINE[] = " Sound off ";
inline constexpr char SOUND_ON_LINE[] = " Sound on ";

// Makes bar (SAB_*) the bar in use and draws it on row 1 of the main
// panel; any other value is a programming error. Asked for while the menu
// runs (a digest opened from the File menu), the bar is installed once the
// menu has ended.
void SetMenuBar(uint16_t bar);
uint16_t MenuBar();
// Draws the bar in use again (after the main panel was laid out anew),
// with its selected item while the bar runs.
void RedrawMenuBar();

// Step 7 of the key preprocessor: when the code names a bar item (its
// Alt+letter, or a press on its word), runs the menu. -1 when it names
// none; otherwise the preprocessor's answer, with the code turned into Esc
// or Enter when a command asks the running list to end.
int MenuKey(HKWP h, uint16_t* pusFunc);

// The menu's choice callback: the command of the bar item and pull-down
// line in the menu record's choice path.
uint16_t MenuChoice(int16_t iItemCode);

// The commands of the menus that are the reader's own.
// Turns the warning beep off when it is on and on when it is off; the
// Options line then offers the opposite.
void SoundSwitch();
// Makes pszPath (a "/" is added unless it ends in one) the current
// directory; when that fails the error panel says so. An empty path
// changes nothing.
void DirectoryCommand(const char* pszPath);
// The path the Directory command makes current: pszPath with a "/" added
// unless it ends in one.
std::string DirectoryPathOf(const char* pszPath);
