// The terminal driver's key and mouse readers on a real descriptor: what
// the terminal sends is read without loss, and a reader with nothing to take
// sleeps even while the terminal holds more bytes than the decoder has room
// for.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform.h"
#include "termdriver.h"
#include "termkeys.h"

namespace {

double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

class TermInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keys come through a pipe; what the driver draws goes nowhere.
    ASSERT_EQ(pipe(fds_), 0);
    out_ = open("/dev/null", O_WRONLY);
    ASSERT_GE(out_, 0);
    termdrv::UseFds(fds_[0], out_);
    PlatformInstall(TermDriver());
    int rows = 0, cols = 0;
    ASSERT_EQ(Platform().Open(&rows, &cols), 0);
  }
  void TearDown() override {
    Platform().Close();
    termdrv::UseFds(-1, -1);
    PlatformInstall(nullptr);
    close(fds_[0]);
    close(fds_[1]);
    close(out_);
  }
  int fds_[2] = {-1, -1};
  int out_ = -1;
};

// More typed-ahead keys than the decoder holds: the mouse reader waits its
// time out asleep instead of spinning on the readable terminal, and every
// key still arrives, in order.
TEST_F(TermInputTest, MouseReaderSleepsWhileKeysBackUp) {
  const int cKeys = int(termkeys::kMaxKeys) * 2;
  std::string typed;
  for (int i = 0; i < cKeys; ++i) typed += char('a' + i % 26);
  ASSERT_EQ(write(fds_[1], typed.data(), typed.size()), ssize_t(typed.size()));
  MOUEVENTINFO ev{};
  const double cpu = ThreadCpuMs();
  EXPECT_NE(Platform().MouseRead(&ev, 200), 0);
  EXPECT_LT(ThreadCpuMs() - cpu, 50.0);
  for (int i = 0; i < cKeys; ++i) {
    KBDKEYINFO key{};
    ASSERT_EQ(Platform().KeyRead(&key, 1000), 0) << i;
    EXPECT_EQ(key.chChar, uint8_t('a' + i % 26)) << i;
  }
  KBDKEYINFO key{};
  EXPECT_NE(Platform().KeyRead(&key, 0), 0);
}

// A click from the terminal comes with the press bit of its button, its
// cell, and the mark that no modifier went with it.
TEST_F(TermInputTest, ClicksSayTheyCameWithoutModifiers) {
  const std::string report = "\033[<0;5;3M\033[<0;5;3m";
  ASSERT_EQ(write(fds_[1], report.data(), report.size()), ssize_t(report.size()));
  MOUEVENTINFO ev{};
  ASSERT_EQ(Platform().MouseRead(&ev, 1000), 0);
  EXPECT_EQ(ev.fs, 0x0004 | MOU_NO_MODIFIERS);
  EXPECT_EQ(ev.row, 2);
  EXPECT_EQ(ev.col, 4);
  ASSERT_EQ(Platform().MouseRead(&ev, 1000), 0);
  EXPECT_EQ(ev.fs, MOU_NO_MODIFIERS);
  EXPECT_NE(Platform().MouseRead(&ev, 0), 0);
}

// The one reader of both kinds takes them in the order they came, whatever
// has piled up in the decoder meanwhile: Enter after a wheel notch opens what
// the notch scrolled to.
TEST_F(TermInputTest, KeysAndMouseEventsComeInTheOrderTheyCame) {
  const std::string typed = "a\033[<0;5;3Mb\033[<0;5;3mc\033[<65;2;2M";
  ASSERT_EQ(write(fds_[1], typed.data(), typed.size()), ssize_t(typed.size()));
  const struct {
    int kind;
    char ch;
    uint16_t fs;
  } expected[] = {
      {INPUT_KEY, 'a', 0},
      {INPUT_MOUSE, 0, 0x0004},
      {INPUT_KEY, 'b', 0},
      {INPUT_MOUSE, 0, 0x0000},
      {INPUT_KEY, 'c', 0},
      {INPUT_MOUSE, 0, MOU_WHEEL_DOWN},
  };
  for (const auto& e : expected) {
    KBDKEYINFO key{};
    MOUEVENTINFO ev{};
    const int kind = Platform().InputRead(&key, &ev, 1000);
    ASSERT_EQ(kind, e.kind) << e.ch;
    if (kind == INPUT_KEY) {
      EXPECT_EQ(key.chChar, uint8_t(e.ch));
    } else {
      EXPECT_EQ(ev.fs & ~MOU_NO_MODIFIERS, e.fs);
    }
  }
  KBDKEYINFO key{};
  MOUEVENTINFO ev{};
  EXPECT_EQ(Platform().InputRead(&key, &ev, 0), INPUT_NONE);
}

// A read without a limit waits for the key, however long it takes to come.
TEST_F(TermInputTest, ReadWithoutALimitWaitsForTheKey) {
  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(write(fds_[1], "q", 1), 1);
  });
  KBDKEYINFO key{};
  MOUEVENTINFO ev{};
  EXPECT_EQ(Platform().InputRead(&key, &ev, -1), INPUT_KEY);
  EXPECT_EQ(key.chChar, 'q');
  typist.join();
}

}  // namespace
