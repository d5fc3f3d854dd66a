// The narrow seam between the digest core and whoever shows its results. The
// reader installs its error panel, menu bar and title field here; tdg and the
// tests install their own. The defaults write messages to standard error and
// do nothing else.
#pragma once

struct CoreSeam {
  // A message for the user (the reader's error panel).
  void (*ErrorMessage)(const char* pszMessage);
  // A digest was opened: contents menu bar, contents cursor to line 0.
  void (*DigestOpened)();
  // A digest was closed and no other opened.
  void (*DigestClosed)();
  // The heading above the contents list or the text.
  void (*ShowContentsTitle)(const char* pszTitle);
  // Memory is exhausted: report it and end the program. Must not return.
  void (*OutOfMemory)(const char* pszMessage);
  // A programming error was caught: give the terminal back, write
  // "Assertion failed: %s, file %s, line %d" and end. Must not return.
  void (*AssertFail)(const char* pszExpr, const char* pszFile, int line);
};

// Installs a seam; null members keep the defaults.
void SetCoreSeam(const CoreSeam& seam);
const CoreSeam& Seam();

// Reports a failed check of a programming error through the seam.
[[noreturn]] void CoreAssertFail(const char* pszExpr, const char* pszFile, int line);

// Checks a programming error, also in builds without assert().
#define CORE_ASSERT(expr) ((expr) ? void(0) : CoreAssertFail(#expr, __FILE__, __LINE__))
