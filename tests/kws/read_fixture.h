// Field and panel reads on the memory driver: keys written as a short
// script ("ab<L><TAB>"), mouse presses delivered in place of a marker key,
// and a read run so that a test never hangs on a read that does not end.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "field_fixture.h"

namespace readtest {

using fieldtest::FieldSpec;
using fieldtest::TestField;

// The key codes the terminal decoder gives for the keys a script names.
inline uint16_t KeyCodeOf(const std::string& name) {
  static const std::map<std::string, uint16_t> keys = {
      {"ENTER", 0x000D}, {"ESC", 0x001B},    {"BS", 0x0008},     {"L", 0x4BE0},
      {"R", 0x4DE0},     {"U", 0x48E0},      {"D", 0x50E0},      {"H", 0x47E0},
      {"E", 0x4FE0},     {"INS", 0x52E0},    {"DEL", 0x53E0},    {"PGDN", 0x51E0},
      {"PGUP", 0x49E0},  {"TAB", 0x0009},    {"BTAB", 0x0F00},   {"WL", 0x9B00},
      {"WR", 0x9D00},    {"CEOL", 0x9300},   {"INSL", 0x9200},   {"F1", 0x3B00},
      {"F3", 0x3D00},    {"F4", 0x3E00},     {"F12", 0x8600},    {"CHOME", 0x7700},
      {"CEND", 0x7500},  {"CLEFT", 0x7300},  {"CRIGHT", 0x7400}, {"PADENTER", 0xE00D},
      {"CLICK", 0x0001}, {"RCLICK", 0x0002}, {"LT", '<'},        {"GT", '>'},
  };
  auto it = keys.find(name);
  EXPECT_NE(it, keys.end()) << "no key " << name;
  return it == keys.end() ? 0 : it->second;
}

// "ab<L><TAB>": characters are typed, names in angle brackets are keys.
inline std::vector<uint16_t> Script(const std::string& s) {
  std::vector<uint16_t> codes;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '<') {
      const size_t end = s.find('>', i);
      codes.push_back(KeyCodeOf(s.substr(i + 1, end - i - 1)));
      i = end;
    } else {
      codes.push_back(uint8_t(s[i]));
    }
  }
  return codes;
}

// Mouse presses: a marker key (Ctrl+A for the left button, Ctrl+B for the
// right) becomes the press at the next scripted cell.
struct Press {
  int x, y;
};
inline std::deque<Press>& Presses() {
  static std::deque<Press> q;
  return q;
}
inline uint16_t PressInjector(KWPS* h, uint16_t* pcode) {
  if ((*pcode != 0x0100 && *pcode != 0x0200) || Presses().empty()) return 0;
  const Press p = Presses().front();
  Presses().pop_front();
  h->pinp->xMouse = int16_t(p.x);
  h->pinp->yMouse = int16_t(p.y);
  h->pinp->usMouse = 1;
  *pcode = *pcode == 0x0100 ? TSKEY_MOUSE_LEFT : TSKEY_MOUSE_RIGHT;
  return 0;
}

class ReadTest : public fieldtest::FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    h->pinp->fsMouse = MOUSE_REPORT_LEFT;
  }
  void TearDown() override {
    if (injector_) KWPREMKPP(h);
    Presses().clear();
    FieldTest::TearDown();
  }

  // An input field shown with its text, one line unless said otherwise.
  TestField& Input(int x, int y, int cx, int cy = 1, char chFill = ' ') {
    FieldSpec s{x, y, cx, cy};
    s.fs = FS_INPUT | FS_SHOW;
    s.chFill = chFill;
    s.level = 0;
    return Add(s);
  }

  // An input field at (5, 3) of cx by cy cells over cLines buffer lines,
  // line l holding the letter a + l: room to scroll up and down.
  TestField& Lettered(int cx, int cy, int cLines) {
    FieldSpec s{5, 3, cx, cy};
    s.fs = FS_INPUT | FS_SHOW;
    s.level = 0;
    s.cLines = cLines;
    TestField& f = Add(s);
    for (int l = 0; l < cLines; ++l) Fill(f, l, std::string(1, char('a' + l)));
    return f;
  }
  // A one-line input field at (5, 3), cx cells wide over a line of cbLine
  // bytes with its NUL: room to scroll sideways.
  TestField& LongLine(int cx, int cbLine) {
    FieldSpec s{5, 3, cx, 1};
    s.fs = FS_INPUT | FS_SHOW;
    s.level = 0;
    s.cbLine = cbLine;
    return Add(s);
  }

  void Clicks(std::initializer_list<Press> presses) {
    for (const Press& p : presses) Presses().push_back(p);
    if (!injector_) KWPINSKPP(h, PressInjector);
    injector_ = true;
  }

  // Runs a read over the scripted keys; a read that does not end within
  // ten seconds is ended with Esc keys and the test fails.
  uint16_t Run(const std::string& keys, const std::function<uint16_t()>& read) {
    for (uint16_t k : Script(keys)) memdrv::PushKeyCode(k);
    auto run = std::async(std::launch::async, read);
    if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the read did not end\n" << memdrv::ScreenText();
      while (run.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        memdrv::PushKeyCode(0x001B);
      }
    }
    const uint16_t rc = run.get();
    EXPECT_EQ(memdrv::KeysLeft(), 0u) << "keys left over after the read";
    return rc;
  }
  uint16_t Read(TestField& f, const std::string& keys, uint16_t usOption = 0) {
    return Run(keys, [&] { return KWPAFR(h, &f.fcb, usOption); });
  }

  // The text of buffer line l without its NUL.
  std::string Text(const TestField& f, int l = 0) {
    const char* p = f.text.data() + size_t(l) * f.fcb.cbLine;
    const size_t cap = (f.fcb.fs & FS_NONUL) ? f.fcb.cbLine : size_t(f.fcb.cbLine - 1);
    return std::string(p, cap);
  }
  void Fill(TestField& f, int l, const std::string& s) {
    std::string line = s;
    const size_t cap = (f.fcb.fs & FS_NONUL) ? f.fcb.cbLine : size_t(f.fcb.cbLine - 1);
    line.resize(cap, char(f.fcb.chFill));
    SetLine(f, l, line);
  }

 private:
  bool injector_ = false;
};

}  // namespace readtest
