// Pasted and refused input in a field read: pasted text is typed through
// the field's checks and stops at the field's end or a line end; input the
// terminal marks as refused only beeps. A reader that takes no text drops
// a paste whole with one beep, however long it is; a paste waiting before a
// field read begins is the field's.
#include "read_fixture.h"

namespace {

using readtest::ReadTest;

// Pushes a paste as a driver hands it on: every key marked pasted, the
// first one as the paste's start.
void Paste(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    KBDKEYINFO k{};
    k.chChar = uint8_t(text[i]);
    k.fbStatus = uint8_t(0x40 | KBD_STATUS_PASTED | (i == 0 ? KBD_STATUS_PASTE_START : 0));
    memdrv::PushKey(k);
  }
}

TEST_F(ReadTest, APasteStopsAtTheFieldsEnd) {
  auto& f = Input(5, 3, 4);
  auto& g = Input(5, 4, 4);
  PCB* ppcb = MakePanel();
  Paste("abcdefg");
  memdrv::PushKeyCode(0x0009);
  memdrv::PushKeyCode('z');
  EXPECT_EQ(Run("<ESC>", [&] { return KWPAPR(h, ppcb, DEFAULT, LDOIN); }), TSKEY_ESC);
  EXPECT_EQ(Text(f), "abcd");
  EXPECT_EQ(Text(g), "z   ");  // the rest of the paste went nowhere
}

TEST_F(ReadTest, APasteGoesThroughTheFieldsChecks) {
  auto& f = Input(5, 3, 6);
  f.fcb.bType = 4;
  Paste("1a2b3");
  EXPECT_EQ(Read(f, "<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "123   ");
  EXPECT_EQ(memdrv::BeepCount(), 2);
}

TEST_F(ReadTest, APastedLineEndEndsThePaste) {
  auto& f = Input(5, 3, 8);
  Paste("ab\rcd");
  EXPECT_EQ(Read(f, "x<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "abx     ");
}

// A reader of function codes that takes no text (a list, a menu): the
// paste is one beep and nothing else, the key after it acts, and the next
// paste, typed ahead of a field read, reaches the field.
TEST_F(ReadTest, APasteOutsideAFieldIsDroppedWholeWithOneBeep) {
  auto& f = Input(5, 3, 8);
  Paste(std::string(1000, '+'));
  memdrv::PushKeyCode('j');
  Paste("xy");
  uint16_t listed = 0;
  int beepsInList = -1;
  EXPECT_EQ(Run("<TAB>",
                [&] {
                  listed = KWPAGETF(h);
                  beepsInList = memdrv::BeepCount();
                  return KWPAFR(h, &f.fcb, 0);
                }),
            TSKEY_TAB);
  EXPECT_EQ(listed, 'j' << 8);
  EXPECT_EQ(beepsInList, 1);
  EXPECT_EQ(Text(f), "xy      ");
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

// Two pastes typed ahead of a field read: both go through the field, the
// first one stopped by its line end, the second one not lost with it.
TEST_F(ReadTest, APasteAfterAStoppedOneIsTyped) {
  auto& f = Input(5, 3, 8);
  Paste("ab\rcd");
  Paste("ef");
  EXPECT_EQ(Read(f, "<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "abef    ");
}

// A field read inside a preprocessor's list: the list's own reader drops the
// paste even though a field read is under way further out.
TEST_F(ReadTest, APasteIsDroppedByAReaderNestedInAFieldRead) {
  auto& f = Input(5, 3, 8);
  static uint16_t nested = 0;
  nested = 0;
  KWPINSKPP(h, [](KWPS* hh, uint16_t* pf) -> uint16_t {
    if (*pf != TSKEY_F4) return 0;
    nested = KWPAGETF(hh);  // a list the field's prompt key opened
    return 1;
  });
  memdrv::PushKeyCode(0x3E00);  // F4
  Paste("zz");
  memdrv::PushKeyCode(0x0D);
  EXPECT_EQ(Read(f, "a<TAB>"), TSKEY_TAB);
  KWPREMKPP(h);
  EXPECT_EQ(nested, TSKEY_ENTER);
  EXPECT_EQ(Text(f), "a       ");
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

TEST_F(ReadTest, RefusedInputBeepsAndIsNotTyped) {
  auto& f = Input(5, 3, 8);
  memdrv::PushKeyCode('a');
  memdrv::PushKeyCode(KEY_REFUSED);
  EXPECT_EQ(Read(f, "b<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "ab      ");
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

}  // namespace
