// A menu panel of the tests' own on the memory driver: a bar of four items
// with mnemonics at offset (2, 1), a File pull-down with a separator and a
// nested pull-down, a plain Edit pull-down, a checkable View pull-down, and
// Quit without one. The choice callback records every call with the choice
// path it saw.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "listwin_fixture.h"

namespace menutest {

using namespace listtest;

// Fields of the panel, 1-based.
enum : unsigned { F_BAR = 1, F_FILE, F_EDIT, F_VIEW, F_RECENT };

// Screen places (virtual cells) with the menu's offset (2, 1) added.
inline constexpr int XOFF = 2, YOFF = 1;
inline constexpr int BAR_Y = YOFF;
// The bar text " _File_  _Edit_  _View_  _Quit_": items start at 1, 9, 17
// and 25, six cells wide; their mnemonics sit one cell further right.
inline int BarX(int item) { return XOFF + 1 + 8 * (item - 1); }
inline constexpr int FILE_X = XOFF + 1, FILE_Y = YOFF + 2;     // 4 lines, 12 wide
inline constexpr int EDIT_X = XOFF + 9, EDIT_Y = YOFF + 2;     // 3 lines
inline constexpr int VIEW_X = XOFF + 17, VIEW_Y = YOFF + 2;    // 2 lines, checkable
inline constexpr int RECENT_X = XOFF + 14, RECENT_Y = YOFF + 5;  // 2 lines

inline constexpr int A_BAR = 1, A_SEL = 2, A_KEY = 5;

// One call of the choice callback.
struct Call {
  int16_t code;
  uint16_t level;
  uint8_t path[4];
  // The handle as the callback found it.
  uint16_t fsMouse;
  uint16_t xOrigin;
  bool fKeepHidden;
};

struct Recorder {
  KWPHM* phm = nullptr;
  KWPS* h = nullptr;
  std::vector<Call> calls;
  uint16_t answer = 0;         // what the callback answers for real choices
  int16_t answerCode = -2;     // ... only for this item code (-2: every)
  std::vector<FCB*> opened;    // the pull-down field of each pfnOpen call
  std::function<void()> onChoice;  // run for each real choice
};

inline Recorder& Rec() {
  static Recorder r;
  return r;
}

inline uint16_t RecordChoice(int16_t code) {
  Recorder& r = Rec();
  Call c{code, r.phm->iLevel, {}, r.h->pinp->fsMouse, r.h->xOrigin,
         (r.h->fbCursorMode & 0x01) != 0};
  std::memcpy(c.path, r.phm->abChoice, 4);
  r.calls.push_back(c);
  if (code == -1) return 0;
  if (r.onChoice) r.onChoice();
  return (r.answerCode == -2 || r.answerCode == code) ? r.answer : 0;
}

inline void RecordOpen() {
  Recorder& r = Rec();
  r.opened.push_back(r.phm->pslwOpen != nullptr ? r.phm->pslwOpen->pfcb : nullptr);
}

class MenuTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    Rec() = Recorder{};
    Rec().phm = &hm;
    Rec().h = h;
  }
  void TearDown() override {
    Rec() = Recorder{};
    ListTest::TearDown();
  }

  TestField& MenuField(const char* name, int x, int y, int cx, const std::vector<std::string>& lines,
                       uint16_t fs = FS_SHOW | FS_MENUKEYS) {
    fieldtest::FieldSpec s{x, y, cx, int(lines.size())};
    s.name = name;
    s.fs = fs;
    s.attr = A_BAR;
    TestField& f = Add(s);
    for (size_t l = 0; l < lines.size(); ++l) SetLine(f, int(l), lines[l]);
    return f;
  }
  void Submenus(TestField& f, const std::string& list) {
    std::vector<char>& buf = lists_.emplace_back(list.begin(), list.end());
    buf.push_back('\0');
    f.ext.apv[FEXT_SUBMENUS] = buf.data();
    f.ext.fsPresent |= 1u << FEXT_SUBMENUS;
    f.fcb.pext = &f.ext;
  }

  // The panel and a record for it; KWPHMINIT's result.
  uint16_t Build(uint8_t fbMenu = HM_SEPARATORS) {
    TestField& bar = MenuField("BAR", 0, 0, 40, {" _File_  _Edit_  _View_  _Quit_"});
    Submenus(bar, "/FILEM/EDITM/VIEWM/ /");
    TestField& file = MenuField("FILEM", 1, 2, 12, {" New", " Open", "------------", " Recent"});
    Submenus(file, "/ / / /RECENTM/");
    MenuField("EDITM", 9, 2, 10, {" Cut", " Copy", " Paste"});
    MenuField("VIEWM", 17, 2, 10, {"   Grid", "   Ruler"}, FS_SHOW | FS_MENUKEYS | FS_MENUCHECK);
    MenuField("RECENTM", 14, 5, 8, {" One", " Two"});
    StartRecord();
    hm.fbMenu = fbMenu;
    hm.pfnOpen = RecordOpen;
    return KWPHMINIT(h, &hm);
  }
  // A fresh record over the panel of the fields added: the tests' colours,
  // the first level kept, the offset, and the choices recorded.
  void StartRecord() {
    hm = KWPHM{};
    hm.ppcb = MakePanel();
    hm.iAttrSel = A_SEL;
    hm.iAttrKey = A_KEY;
    hm.iKeepLevel = 1;
    hm.xOff = XOFF;
    hm.yOff = YOFF;
    hm.pfnChoice = RecordChoice;
  }
  FCB* F(unsigned f) { return hm.ppcb->apfcb[f - 1]; }

  // Runs fn (KWPHMTEST or KWPHMENU) over the scripted keys; a menu that
  // does not end is ended with Esc, and the test fails.
  template <typename Fn>
  int16_t RunKeys(std::initializer_list<uint16_t> keys, Fn fn) {
    for (uint16_t k : keys) memdrv::PushKeyCode(k);
    auto run = std::async(std::launch::async, fn);
    if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the menu did not end\n" << memdrv::ScreenText();
      while (run.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        memdrv::PushKeyCode(K_ESC);
      }
    }
    return run.get();
  }
  int16_t Test(int16_t first, std::initializer_list<uint16_t> keys) {
    return RunKeys(keys, [this, first] { return KWPHMTEST(h, &hm, first); });
  }
  // KWPHMCHECK with the code, then KWPHMTEST with -1 when it names an item,
  // as an application's key preprocessor does; -2 when it names none.
  int16_t Open(uint16_t code, std::initializer_list<uint16_t> keys) {
    if (KWPHMCHECK(h, &hm, code) == 0) return -2;
    return Test(-1, keys);
  }
  // A left press at (x, y) offered to KWPHMCHECK, then the menu.
  int16_t Click(int x, int y, std::initializer_list<uint16_t> keys) {
    h->pinp->xMouse = int16_t(x);
    h->pinp->yMouse = int16_t(y);
    return Open(TSKEY_MOUSE_LEFT, keys);
  }

  // The real choices the callback saw (not the closing calls).
  std::vector<Call> Choices() {
    std::vector<Call> out;
    for (const Call& c : Rec().calls) {
      if (c.code != -1) out.push_back(c);
    }
    return out;
  }

  KWPHM hm{};

 private:
  std::deque<std::vector<char>> lists_;
};

}  // namespace menutest
