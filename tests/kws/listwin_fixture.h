// List windows on a started handle of the memory driver: a list field, the
// lines it shows, a record to set up, and a way to run it over scripted keys
// and mouse events without ever hanging the test.
#pragma once

#include <chrono>
#include <deque>
#include <future>
#include <string>
#include <vector>

#include "field_fixture.h"

namespace listtest {

using fieldtest::TestField;

// Attribute indexes of the default colour map with distinct bytes.
inline constexpr int A_FIELD = 1, A_CURSOR = 2, A_FIXED = 3, A_EMPTY = 4, A_HOTKEY = 5,
                     A_SEPARATOR = 6, A_MARKED = 8, A_CURSORMARKED = 9, A_SPECIAL = 10,
                     A_SPECIAL2 = 11;

// A mouse event delivered in place of a marker key: function code, virtual
// cell and the event's time.
struct MouseEvent {
  uint16_t code;
  int x, y;
  uint32_t time;
};

inline std::deque<MouseEvent>& PendingMice() {
  static std::deque<MouseEvent> q;
  return q;
}

// The marker key: Ctrl+A, a typed character 0x01 (function code 0x0100).
inline constexpr uint16_t MARKER_KEY = 0x0001;
inline constexpr uint16_t MARKER_CODE = 0x0100;

// A preprocessor that turns each marker key into the next scripted mouse
// event, with the pointer where the event says.
inline uint16_t MouseInjector(KWPS* h, uint16_t* pcode) {
  if (*pcode != MARKER_CODE || PendingMice().empty()) return 0;
  const MouseEvent e = PendingMice().front();
  PendingMice().pop_front();
  h->pinp->xMouse = int16_t(e.x);
  h->pinp->yMouse = int16_t(e.y);
  h->pinp->ulTimeMouse = e.time;
  *pcode = e.code;
  return 0;
}

class ListTest : public fieldtest::FieldTest {
 protected:
  void TearDown() override {
    KWPSLWFREE(h, &slw);
    if (injector_) KWPREMKPP(h);
    PendingMice().clear();
    FieldTest::TearDown();
  }

  // A list field at (x, y), cx by cy, of one occurrence of one byte: the
  // lines come from the array. Level 1, so that the display saves nothing.
  TestField& ListField(int x, int y, int cx, int cy, uint16_t fs = FS_SHOW) {
    fieldtest::FieldSpec s{x, y, cx, cy};
    s.cbLine = 1;
    s.cLines = 1;
    s.fs = fs;
    s.attr = A_FIELD;
    s.chFill = '.';
    field_ = &Add(s);
    slw.pfcb = &field_->fcb;
    return *field_;
  }

  void SetLines(const std::vector<std::string>& lines, bool terminate = true) {
    store_.clear();
    ptrs_.clear();
    for (const std::string& l : lines) store_.emplace_back(l.begin(), l.end()).push_back('\0');
    for (auto& l : store_) ptrs_.push_back(l.data());
    if (terminate) ptrs_.push_back(nullptr);
    slw.ppszLines = ptrs_.data();
    slw.cLines = int16_t(lines.size());
  }
  // n lines "line 0", "line 1", ...
  void NumberedLines(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back("line " + std::to_string(i));
    SetLines(lines);
  }
  std::string Line(int i) { return std::string(ptrs_[size_t(i)]); }

  void Colours() {
    slw.bCursorAttr = A_CURSOR;
    slw.bCursorMarkedAttr = A_CURSORMARKED;
    slw.iFixedAttr = A_FIXED;
    slw.iEmptyAttr = A_EMPTY;
    slw.iHotKeyAttr = A_HOTKEY;
    slw.bSeparatorAttr = A_SEPARATOR;
    slw.bMarkedAttr = A_MARKED;
  }

  // A list field with n numbered lines, the colours above, and the modes.
  int16_t Prepare(int x, int y, int cx, int cy, int n, uint32_t modes) {
    ListField(x, y, cx, cy);
    NumberedLines(n);
    Colours();
    slw.lModeFlags = modes;
    return KWPSLWINIT(h, &slw);
  }

  // Runs the window over the scripted key codes (marker keys deliver the
  // scripted mouse events). A window that does not end by itself is ended
  // with Esc, and the test fails.
  int16_t RunList(std::initializer_list<uint16_t> keys) {
    for (uint16_t k : keys) memdrv::PushKeyCode(k);
    auto run = std::async(std::launch::async, [this] { return KWPSLW(h, &slw); });
    if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the list window did not end\n" << memdrv::ScreenText();
      while (run.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        memdrv::PushKeyCode(0x001B);
      }
    }
    return run.get();
  }

  void Mice(std::initializer_list<MouseEvent> events) {
    if (!injector_) {
      KWPINSKPP(h, MouseInjector);
      injector_ = true;
    }
    for (const MouseEvent& e : events) PendingMice().push_back(e);
  }

  // The field's screen cells of row r (0 = the field's first row).
  std::string FieldRow(int r) {
    return Row(slw.pfi->y + r, slw.pfi->x, slw.pfi->cx);
  }
  uint8_t FieldAttr(int col, int r) { return AttrOf(slw.pfi->x + col, slw.pfi->y + r); }

  SLW slw{};
  TestField* field_ = nullptr;

 private:
  std::deque<std::vector<char>> store_;
  std::vector<char*> ptrs_;
  bool injector_ = false;
};

// Key codes as the keyboard reports them.
inline constexpr uint16_t K_ENTER = 0x000D, K_ESC = 0x001B, K_UP = 0x4800, K_DOWN = 0x5000,
                          K_LEFT = 0x4B00, K_RIGHT = 0x4D00, K_PGUP = 0x4900, K_PGDN = 0x5100,
                          K_HOME = 0x4700, K_END = 0x4F00, K_F1 = 0x3B00, K_F2 = 0x3C00,
                          K_F3 = 0x3D00, K_F7 = 0x4100, K_F8 = 0x4200, K_F12 = 0x8600,
                          K_TAB = 0x0009, K_BACKTAB = 0x0F00, K_SPACE = 0x0020,
                          K_BSLASH = 0x005C, K_CTRL_LEFT = 0x7300, K_CTRL_RIGHT = 0x7400,
                          K_SHIFT_F7 = 0x5A00, K_SHIFT_F8 = 0x5B00;

}  // namespace listtest
