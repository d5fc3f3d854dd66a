// Waiting in a test for a state another thread brings about: polled every
// millisecond, within a bound no machine comes near, so that a fault fails
// the test instead of hanging it and a loaded machine never does.
#ifndef TAVRO_TESTS_EVENTUALLY_H
#define TAVRO_TESTS_EVENTUALLY_H

#include <chrono>
#include <thread>

namespace testwait {

inline constexpr std::chrono::milliseconds kBound{10000};

// True once cond holds; false when it did not within the bound.
template <typename Cond>
bool Eventually(Cond cond, std::chrono::milliseconds bound = kBound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return cond();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testwait

#endif
