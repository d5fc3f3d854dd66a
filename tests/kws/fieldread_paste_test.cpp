// Pasted and refused input in a field read: pasted text is typed through
// the field's checks and stops at the field's end or a line end; input the
// terminal marks as refused only beeps.
#include "read_fixture.h"

namespace {

using readtest::ReadTest;

void Paste(const std::string& text) {
  for (char ch : text) {
    KBDKEYINFO k{};
    k.chChar = uint8_t(ch);
    k.fbStatus = 0x40 | KBD_STATUS_PASTED;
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

TEST_F(ReadTest, PastesAreTypedOnlyWhileAFieldIsRead) {
  auto& f = Input(5, 3, 8);
  EXPECT_EQ(memdrv::PasteMode(), PASTE_DROP);
  static int during = -1;
  KWPINSKPP(h, [](KWPS*, uint16_t*) -> uint16_t {
    during = memdrv::PasteMode();
    return 0;
  });
  EXPECT_EQ(Read(f, "<TAB>"), TSKEY_TAB);
  KWPREMKPP(h);
  EXPECT_EQ(during, PASTE_TYPE);
  EXPECT_EQ(memdrv::PasteMode(), PASTE_DROP);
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
