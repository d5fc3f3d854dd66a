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
};

// Installs a seam; null members keep the defaults.
void SetCoreSeam(const CoreSeam& seam);
const CoreSeam& Seam();
