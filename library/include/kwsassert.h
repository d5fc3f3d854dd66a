// (section of kwscreen.h) Assertions. KWS_ASSERT, the one assertion of the
// library and of the programs built on it, is described in tavroassert.h;
// it guards programming errors only: whatever a user can cause is reported
// and handled.
#pragma once

#include "kwsbase.h"
#include "tavroassert.h"

// The library's assertion routine, installed while the library has the
// terminal: gives the terminal back, writes "Assertion failed: text, file f,
// line n" to standard error (readable, on the main screen) and aborts.
KWSAPI void KwsAssertFail(const char* expr, const char* file, int line) __attribute__((noreturn));
