// Assertions of the library and the viewer. They guard programming errors
// only: whatever a user can cause is reported and handled.
#pragma once

#include "kwsbase.h"

// Gives the terminal back, writes "Assertion failed: expr, file f, line n"
// to standard error (readable, on the main screen) and aborts.
KWSAPI void KwsAssertFail(const char* expr, const char* file, int line) __attribute__((noreturn));

#define KWS_ASSERT(expr) ((expr) ? void(0) : KwsAssertFail(#expr, __FILE__, __LINE__))
