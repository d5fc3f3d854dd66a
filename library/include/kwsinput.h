// (section of kwscreen.h) Reading key codes from the keyboard.
#pragma once

#include "kwsbase.h"

struct KWPS;

// 1 when a key is waiting (it stays waiting for KWPACINP), else 0. Never
// waits.
KWSAPI uint16_t KWPACSTA(KWPS* hKWP);
// The key code of the next key, waiting as long as needed: an ordinary
// character is its code with a high byte of 0; an extended key is its scan
// code in the high byte and 0x00 or 0xE0 in the low byte (keypad Enter is
// 0xE00D).
KWSAPI uint16_t KWPACINP(KWPS* hKWP);
