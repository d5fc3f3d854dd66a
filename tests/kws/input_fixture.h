// A started primary handle on the memory driver with helpers that script
// keys and mouse events and read key codes back through the input layer's
// device threads.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "eventually.h"
#include "screen_fixture.h"

namespace inputtest {

using Clock = std::chrono::steady_clock;

inline long MillisecondsSince(Clock::time_point t) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

class InputTest : public screentest::ScreenTest {
 protected:
  // A mouse event at a physical cell; every event gets its own nonzero time,
  // since a time of 0 means "no event".
  static MOUEVENTINFO Mouse(uint16_t fs, int row, int col) {
    static uint32_t t = 0;
    return MOUEVENTINFO{fs, ++t, uint16_t(row), uint16_t(col)};
  }
  void Push(uint16_t fs, int row, int col) { memdrv::PushMouse(Mouse(fs, row, col)); }

  // The next key code, or none when no event is ready within ms. Waits
  // through KWPACSTA, so that a test never hangs on a missing event.
  std::optional<uint16_t> Next(int ms = kBoundMs) {
    const auto start = Clock::now();
    while (KWPACSTA(h) == 0) {
      if (MillisecondsSince(start) > ms) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return KWPACINP(h);
  }

  // True when no event becomes ready for ms.
  bool Quiet(int ms = 100) { return !Next(ms).has_value(); }

  // Waits until cond holds, within a bound no machine comes near.
  static bool WaitUntil(const std::function<bool()>& cond) { return testwait::Eventually(cond); }

  // Polls until cond holds (a state the device threads bring about); false
  // when an event became ready first or cond did not come within a bound
  // no machine comes near.
  bool QuietUntil(const std::function<bool()>& cond) {
    const auto start = Clock::now();
    while (!cond()) {
      if (KWPACSTA(h) != 0 || MillisecondsSince(start) > kBoundMs) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return KWPACSTA(h) == 0;
  }

  // The next key code other than a hold: while a button stays down in its
  // cell, holds repeat at every wait until the next event has come through
  // the device threads, however long that takes.
  uint16_t PastHolds() {
    const auto start = Clock::now();
    uint16_t code = KWPACINP(h);
    while (code == KEY_MOUSE_HOLD && MillisecondsSince(start) < kBoundMs) code = KWPACINP(h);
    return code;
  }

  // Whether call returns without an event to wait for, within a bound no
  // machine comes near; a call still waiting then is let go with a key.
  bool ReturnsUnprompted(const std::function<void()>& call) {
    auto run = std::async(std::launch::async, call);
    if (run.wait_for(std::chrono::milliseconds(kBoundMs)) == std::future_status::ready) return true;
    while (run.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
      memdrv::PushKeyCode(0x001B);
    return false;
  }

  static constexpr int kBoundMs = 10000;
};

}  // namespace inputtest
