// The reader run in-process on the memory driver: start-up and the contents
// loop on a thread of their own, keys scripted into the driver's queue, and
// the screen read back row by row. Shutdown ends the thread instead of the
// test process.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>

#include "eventually.h"
#include "digest.h"
#include "kwsinternal.h"
#include "digestfixture.h"
#include "memalloc.h"
#include "memdriver.h"
#include "tsfkey.h"
#include "tvr.h"
#include "tvrdlg.h"
#include "tvrloop.h"

namespace readertest {

// Key codes as the keyboard reports them.
inline constexpr uint16_t kEnter = 0x000D;
inline constexpr uint16_t kEsc = 0x001B;
inline constexpr uint16_t kTab = 0x0009;
inline constexpr uint16_t kBackTab = 0x0F00;
inline constexpr uint16_t kDown = 0x50E0;
inline constexpr uint16_t kUp = 0x48E0;
inline constexpr uint16_t kRight = 0x4DE0;
inline constexpr uint16_t kPgDn = 0x51E0;
inline constexpr uint16_t kEnd = 0x4FE0;
inline constexpr uint16_t kDel = 0x53E0;
inline constexpr uint16_t kF1 = 0x3B00;
inline constexpr uint16_t kF3 = 0x3D00;
inline constexpr uint16_t kF12 = 0x8600;
inline constexpr uint16_t kAltA = 0x1E00;
inline constexpr uint16_t kAltC = 0x2E00;
inline constexpr uint16_t kAltE = 0x1200;
inline constexpr uint16_t kAltF = 0x2100;
inline constexpr uint16_t kAltH = 0x2300;
inline constexpr uint16_t kAltL = 0x2600;
inline constexpr uint16_t kAltN = 0x3100;
inline constexpr uint16_t kAltO = 0x1800;
inline constexpr uint16_t kAltS = 0x1F00;
inline constexpr uint16_t kAltT = 0x1400;
inline constexpr uint16_t kAltX = 0x2D00;
inline constexpr uint16_t Typed(char c) { return uint16_t(uint8_t(c)); }

// What Shutdown throws in place of ending the process.
struct ReaderExit {
  int status;
};

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("PNLMONO");
    unsetenv("NO_COLOR");
    memdrv::Reset();
    PlatformInstall(MemDriver());
    KwsResetPrimaryForTests();
    SetReaderExit([](int status) { throw ReaderExit{status}; });
  }

  void TearDown() override {
    // F3 dismisses a message that a failed test may have left up, and ends
    // the reader everywhere else.
    for (int i = 0; i < 50 && thread_.joinable() && !exited_; ++i) {
      memdrv::PushKeyCode(kF3);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (thread_.joinable()) thread_.join();
    SetReaderExit(nullptr);
    MemFailAfter(0);
    PlatformInstall(nullptr);
    EXPECT_FALSE(DlgIsOpen());
    EXPECT_EQ(FkaCount(), 0);
  }

  // Starts the reader on a digest (empty: none); without a mouse the text
  // screen shows its status line instead of the navigation buttons.
  void Start(const std::string& digest, bool fMouse = false) {
    StartWith(digest, [] { ContentsLoop(); }, fMouse);
  }

  // Starts the reader on a digest and runs body on its thread in place of
  // the contents loop (a dialog on its own); the reader ends when body
  // returns, as after Alt+X.
  void StartWith(const std::string& digest, std::function<void()> body, bool fMouse = false) {
    exited_ = false;
    KwsResetPrimaryForTests();  // a second start in one test opens a primary handle again
    thread_ = std::thread([this, digest, fMouse, body] {
      try {
        ReaderStart(digest.c_str());
        if (!fMouse) hKWP->pinp->fsMouse = 0;
        body();
        Shutdown(0);
      } catch (const ReaderExit& e) {
        status_ = e.status;
      }
      exited_ = true;
    });
    Settle();
  }

  // Pushes the keys and waits until the reader has taken them and painted.
  void Keys(std::initializer_list<uint16_t> codes) {
    for (uint16_t c : codes) {
      memdrv::PushKeyCode(c);
      Settle();
    }
  }

  void Click(int row, int col, uint16_t fsButtons = 0x0004) {
    static uint32_t t = 0;
    t += 100;  // far apart: never a double press
    memdrv::PushMouse(MOUEVENTINFO{fsButtons, t, uint16_t(row), uint16_t(col)});
    memdrv::PushMouse(MOUEVENTINFO{0, t + 1, uint16_t(row), uint16_t(col)});
    Settle();
  }

  // Waits until the reader has taken everything it was given and sleeps
  // waiting for more (it paints before it waits), or has ended.
  void Settle() {
    testwait::Eventually([&] { return exited_ || memdrv::WaitingForInput(thread_.get_id()); });
  }

  // Alt+X: the reader ends; its status.
  int Finish(uint16_t key = kAltX) {
    memdrv::PushKeyCode(key);
    thread_.join();
    EXPECT_TRUE(exited_);
    return status_;
  }

  bool Exited() const { return exited_; }

  static std::string Row(int row) { return memdrv::RowText(row); }
  // A row of the list fields, without the frame and trailing blanks.
  static std::string ListRow(int row) {
    std::string s = memdrv::RowText(row, 2, 75);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  static std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
  }
  static std::string Title() { return Trimmed(memdrv::RowText(2, 1, 78)); }
  static std::string Status() { return Trimmed(memdrv::RowText(23, 1, 78)); }
  static uint8_t Attr(int row, int col) { return memdrv::AttrAt(row, col); }
  // The screen attribute of a colour slot, as the terminal's attribute map
  // turns the slot's attribute number into colours.
  static uint8_t SlotAttr(int iSlot) { return hKWP->ptd->pbAttrMap[ColorGet(iSlot)]; }
  // The first screen row (3 to 22) whose list text starts with text, or -1.
  static int RowOf(const std::string& text) {
    for (int r = 3; r <= 22; ++r) {
      if (Trimmed(memdrv::RowText(r, 1, 78)).rfind(text, 0) == 0) return r;
    }
    return -1;
  }
  static std::string Screen() { return memdrv::ScreenText(); }

 private:
  std::thread thread_;
  std::atomic<bool> exited_{false};
  std::atomic<int> status_{-1};
};

}  // namespace readertest
