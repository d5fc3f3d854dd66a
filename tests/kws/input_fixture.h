// A started primary handle on the memory driver with helpers that script
// keys and mouse events and read key codes back through the input layer's
// device threads.
#pragma once

#include <chrono>
#include <optional>
#include <thread>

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
  std::optional<uint16_t> Next(int ms = 2000) {
    const auto start = Clock::now();
    while (KWPACSTA(h) == 0) {
      if (MillisecondsSince(start) > ms) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return KWPACINP(h);
  }

  // True when no event becomes ready for ms.
  bool Quiet(int ms = 100) { return !Next(ms).has_value(); }
};

}  // namespace inputtest
