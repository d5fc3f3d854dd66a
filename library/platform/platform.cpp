// The driver in use: the terminal driver unless a test installed another.
#include "platform.h"

#include <atomic>
#include <cstdio>

#include "termdriver.h"

namespace {
// Null means the terminal driver, chosen afresh at each Platform() call.
std::atomic<const KwsPlatform*> gInstalled{nullptr};
char gProgramName[CCH_PROGRAM_NAME + 1] = "";
}  // namespace

void PlatformSetProgramName(const char* pszName) {
  // Cuts a longer name to 40 bytes plus the terminator; null is stored as empty.
  std::snprintf(gProgramName, sizeof gProgramName, "%s", pszName != nullptr ? pszName : "");
}

const char* PlatformProgramName() {
  return gProgramName[0] != '\0' ? gProgramName : "This program";
}

const KwsPlatform& Platform() {
  const KwsPlatform* driver = gInstalled.load(std::memory_order_acquire);
  return driver ? *driver : *TermDriver();
}

void PlatformInstall(const KwsPlatform* pDriver) {
  // Pairs with the acquire load in Platform(): a thread that sees the pointer also sees the table
  // filled in before it.
  gInstalled.store(pDriver, std::memory_order_release);
}
