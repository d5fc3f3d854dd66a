// A reader dialog run on the memory driver outside the reader: a started
// handle with the reader's save slots, a private current directory, and the
// dialog on a thread of its own so that a test can read the screen while it
// is up and then type the keys that end it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "../kws/screen_fixture.h"
#include "digestfixture.h"
#include "eventually.h"
#include "tsfkey.h"
#include "tvr.h"
#include "tvrdlg.h"

namespace dialogtest {

inline constexpr uint16_t kSaveSlots = 50;  // as many as the reader reserves
inline constexpr uint16_t kEnter = 0x000D;
inline constexpr uint16_t kPadEnter = 0xE00D;  // completes a dialog read
inline constexpr uint16_t kEsc = 0x001B;
inline constexpr uint16_t kTab = 0x0009;
inline constexpr uint16_t kDown = 0x50E0;
inline constexpr uint16_t kBackspace = 0x0008;
inline constexpr uint16_t Typed(char c) { return uint16_t(uint8_t(c)); }

class DialogTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_EQ(KWPASVIN(h, kSaveSlots), 0);
    ASSERT_EQ(KWPSETFIXED(h), 0);
    hKWP = h;
    h->fbCursorMode |= 0x01;  // as the reader keeps it between dialogs
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    oldDir_ = buf;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(oldDir_.c_str()), 0);
    EXPECT_FALSE(DlgIsOpen());
    EXPECT_EQ(FkaCount(), 0);
    hKWP = nullptr;
    ScreenTest::TearDown();
  }

  // Runs the dialog; once shownText is on the display and the dialog waits
  // for a key (it paints before it waits), calls whileShown (if any) and
  // types the keys. Fails the test when the text never shows.
  void RunWhileShown(const std::function<void()>& dialog, const std::string& shownText,
                     std::initializer_list<uint16_t> keys,
                     const std::function<void()>& whileShown = nullptr) {
    std::thread t(dialog);
    const bool fShown = testwait::Eventually([&] {
      return memdrv::ScreenText().find(shownText) != std::string::npos &&
             memdrv::WaitingForInput(t.get_id());
    });
    EXPECT_TRUE(fShown) << shownText << "\n" << memdrv::ScreenText();
    if (fShown && whileShown) whileShown();
    for (uint16_t k : keys) memdrv::PushKeyCode(k);
    // A dialog still up after a failure ends with Esc.
    if (!fShown) {
      for (int i = 0; i < 5; ++i) memdrv::PushKeyCode(kEsc);
    }
    t.join();
  }
  static void TypeText(const std::string& s) {
    for (char c : s) memdrv::PushKeyCode(Typed(c));
  }
  // A row of the display from col, count cells, trailing blanks cut.
  static std::string Shown(int row, int col, int count) {
    std::string s = memdrv::RowText(row, col, count);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  fixture::TempDir dir_;
  std::string oldDir_;
};

}  // namespace dialogtest
