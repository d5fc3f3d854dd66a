// The driver in use: the terminal driver unless a test installed another.
#include "platform.h"

#include <atomic>

#include "termdriver.h"

namespace {
std::atomic<const KwsPlatform*> gInstalled{nullptr};
}

const KwsPlatform& Platform() {
  const KwsPlatform* driver = gInstalled.load(std::memory_order_acquire);
  return driver ? *driver : *TermDriver();
}

void PlatformInstall(const KwsPlatform* pDriver) {
  gInstalled.store(pDriver, std::memory_order_release);
}
