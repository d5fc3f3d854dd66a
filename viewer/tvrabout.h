// The About panel: the program's name, version and what it is.
#pragma once

#include <cstdint>

// Shows the panel until a dismissing key (Enter, Esc, F3, keypad Enter, the
// right button or [Cancel]). Returns 0.
uint16_t AboutDialog();
