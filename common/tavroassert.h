// The one assertion of every part of the system: the library, the reader,
// the digest core and tdg. It guards programming errors only; whatever a
// user can cause is reported and handled. It holds in every build.
//
//   KWS_ASSERT(expr)          reports "Assertion failed: expr, file f, line n"
//   KWS_ASSERT(expr, "text")  reports text in place of the expression
#pragma once

// What a failed assertion calls, with the text, the file and the line. It
// must not return.
using PFNASSERTFAIL = void (*)(const char* pszText, const char* pszFile, int line);

// A program that takes the terminal over installs the routine that gives it
// back before the report (the library's KwsAssertFail does so when the
// terminal is taken). null puts back the plain routine: the report on
// standard error, then abort.
void SetAssertRoutine(PFNASSERTFAIL pfn);

// Reports a failed assertion through the installed routine and ends.
[[noreturn]] void AssertFailed(const char* pszText, const char* pszFile, int line);

namespace assertion {
inline const char* Text(const char* pszExpr) { return pszExpr; }
inline const char* Text(const char*, const char* pszText) { return pszText; }
}  // namespace assertion

#define KWS_ASSERT(expr, ...)                                                        \
  ((expr) ? void(0)                                                                  \
          : AssertFailed(assertion::Text(#expr __VA_OPT__(, ) __VA_ARGS__), __FILE__, \
                         __LINE__))
