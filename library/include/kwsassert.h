// (section of kwscreen.h) The library's assertion routine. The library
// guards programming errors only: whatever a user can cause is reported and
// handled.
#pragma once

#include "kwsbase.h"

// The library's assertion routine, installed while the library has the
// terminal: gives the terminal back, writes "Assertion failed: text, file f,
// line n" to standard error (readable, on the main screen) and aborts.
KWSAPI void KwsAssertFail(const char* expr, const char* file, int line) __attribute__((noreturn));
