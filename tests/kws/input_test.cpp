// The input layer on the memory driver: key codes from key records, the
// device threads and their end, KWPACSTA and KWPACINP, suspension.
#include <atomic>
#include <future>

#include "input_fixture.h"
#include "kwsinputimpl.h"

namespace {

using inputtest::InputTest;

struct KeyCase {
  uint8_t ch, sc;
  uint16_t code;
};

TEST_F(InputTest, KeyCodesFromKeyRecords) {
  const KeyCase cases[] = {
      {0x0D, 0x1C, 0x000D},  // main Enter: the character alone
      {0x0D, 0xE0, 0xE00D},  // keypad Enter
      {0x00, 0x3B, 0x3B00},  // F1
      {0xE0, 0x4B, 0x4BE0},  // grey Left
      {0x00, 0x4B, 0x4B00},  // keypad Left
      {'a', 0x1E, 0x0061},
      {0x1A, 0x2C, 0x001A},  // Ctrl+Z
      {0x0A, 0xE0, 0x000A},  // only Enter's 0x0D pairs with the 0xE0 scan code
      {0xE0, 0x00, 0x00E0},
  };
  for (const KeyCase& c : cases) memdrv::PushKey(c.ch, c.sc);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.code);
    std::optional<uint16_t> code = Next();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, c.code);
    EXPECT_EQ(h->pinp->usKey, c.code);
    EXPECT_EQ(h->pinp->usMouse, 0);
  }
}

TEST_F(InputTest, KeyRecordWithoutCompleteCharacterIsSkipped) {
  KBDKEYINFO partial{};
  partial.chChar = 'x';
  memdrv::PushKey(partial);
  memdrv::PushKey('y', 0x15);
  EXPECT_EQ(Next(), 'y');
  EXPECT_TRUE(Quiet());
}

TEST_F(InputTest, InputRecordAfterStart) {
  const KWPINPUT* pinp = h->pinp;
  ASSERT_NE(pinp, nullptr);
  EXPECT_EQ(pinp->usTag, 12);
  EXPECT_EQ(pinp->fsMouse, MOUSE_REPORT_LEFT);
  EXPECT_EQ(pinp->pfnKpp, &KWPAKBPP);
  EXPECT_EQ(pinp->cKpp, 0);
  EXPECT_EQ(pinp->usColUnits, 1);
  EXPECT_EQ(pinp->usRowUnits, 1);
  EXPECT_NE(h->fbStart & FBSTART_OWNINPUT, 0);
  EXPECT_TRUE(memdrv::MouseOn());
  EXPECT_FALSE(memdrv::MouseDrags());
}

// The event a status call saw stays waiting: asking again, and the read
// after it, take that one even though a newer one has come meanwhile.
TEST_F(InputTest, StatusThenReadReturnsTheSameEvent) {
  memdrv::PushKeyCode(0x3B00);
  ASSERT_TRUE(WaitUntil([&] { return KWPACSTA(h) != 0; }));
  memdrv::PushKeyCode(0x3C00);
  ASSERT_TRUE(WaitUntil([] { return memdrv::KeysLeft() == 0; }));
  EXPECT_EQ(KWPACSTA(h), 1);
  EXPECT_EQ(KWPACINP(h), 0x3B00);
  EXPECT_EQ(Next(), 0x3C00);
}

// Nothing is typed: a status call can only answer by not waiting for it.
TEST_F(InputTest, StatusNeverWaits) {
  for (int i = 0; i < 5; ++i) {
    uint16_t rc = 2;
    EXPECT_TRUE(ReturnsUnprompted([&] { rc = KWPACSTA(h); }));
    EXPECT_EQ(rc, 0);
  }
}

TEST_F(InputTest, ReadWaitsForAKeyTypedLater) {
  // The read starts before the key exists: it can only answer Esc by
  // waiting for it (no clock is read, so a loaded machine cannot fool it).
  std::atomic<bool> fTyped{false};
  auto typist = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    fTyped = true;
    memdrv::PushKeyCode(0x001B);
  });
  EXPECT_EQ(KWPACINP(h), 0x001B);
  EXPECT_TRUE(fTyped);
  typist.get();
}

TEST_F(InputTest, ReadPaintsAndPlacesTheCursorFirst) {
  h->fsPaint = PAINT_CURSOR;
  Put(3, 4, "waiting");
  KWPACURS(h, 7, 2);
  Put(3, 5, "more");  // the write position is the cursor: it ends at (7, 5)
  ASSERT_EQ(memdrv::RowText(5, 3, 4), "    ");
  memdrv::PushKeyCode('q');
  EXPECT_EQ(KWPACINP(h), 'q');
  EXPECT_EQ(memdrv::RowText(5, 3, 4), "more");
  EXPECT_EQ(memdrv::Cursor().row, 5);
  EXPECT_EQ(memdrv::Cursor().col, 7);
}

// The end joins the device threads wherever they wait: for the device, on
// a posted event nobody takes, or held by a suspension.
void ExpectEnded() {
  const KwsInputLayer& l = KwsLayer();
  EXPECT_FALSE(l.fRunning);
  EXPECT_FALSE(l.thKbd.joinable());
  EXPECT_FALSE(l.thMouse.joinable());
  EXPECT_FALSE(l.fKeyReady);
  EXPECT_FALSE(l.fMouseReady);
  EXPECT_FALSE(memdrv::MouseOn());
}

TEST_F(InputTest, FinishEndsTheThreads) {
  KWPFINISH(&h);
  ExpectEnded();
}

// A posted key that nobody takes, and a click waiting to be posted after
// it, must not keep the end waiting.
TEST_F(InputTest, FinishWithAnUntakenEvent) {
  memdrv::PushKeyCode('k');
  Push(0x04, 1, 1);
  ASSERT_TRUE(WaitUntil([] {
    return KwsLayer().fKeyReady && memdrv::KeysLeft() == 0 && memdrv::MiceLeft() == 0;
  }));
  KWPFINISH(&h);
  ExpectEnded();
}

TEST_F(InputTest, FinishWhileSuspended) {
  KWPAKSUS(h);
  KWPFINISH(&h);
  ExpectEnded();
}

TEST_F(InputTest, NothingIsReadWhileSuspended) {
  KWPAKSUS(h);
  EXPECT_FALSE(memdrv::MouseOn());
  memdrv::PushKeyCode('a');
  Push(0x04, 2, 2);
  EXPECT_TRUE(Quiet(120));
  EXPECT_EQ(memdrv::KeysLeft(), 1u);
  EXPECT_EQ(memdrv::MiceLeft(), 1u);
  KWPAKRES(h);
  // What was typed or clicked while another program had the keyboard and
  // the mouse is dropped.
  EXPECT_EQ(memdrv::KeysLeft(), 0u);
  EXPECT_EQ(memdrv::MiceLeft(), 0u);
  EXPECT_TRUE(memdrv::MouseOn());
  memdrv::PushKeyCode('b');
  EXPECT_EQ(Next(), 'b');
}

TEST_F(InputTest, RepeatedSuspendAndResumeChangeNothing) {
  KWPAKRES(h);  // not suspended: nothing to let go
  memdrv::PushKeyCode('1');
  EXPECT_EQ(Next(), '1');
  KWPAKSUS(h);
  KWPAKSUS(h);  // would wait for its own hold
  KWPAKRES(h);
  KWPAKRES(h);
  memdrv::PushKeyCode('2');
  EXPECT_EQ(Next(), '2');
}

TEST_F(InputTest, StopSuspendsAndRepaints) {
  Put(0, 0, "picture");
  KWPAPAINT(h, PAINT_NOW);
  memdrv::ClearCounters();
  EXPECT_EQ(KWPAKSTOP(h), 0);
  EXPECT_EQ(memdrv::SuspendCount(), 1);
  ASSERT_GE(memdrv::FlushCount(), 1);
  EXPECT_EQ(memdrv::CellsPerFlush().back(), 80 * 25);
  EXPECT_EQ(memdrv::RowText(0, 0, 7), "picture");
  memdrv::PushKeyCode('z');
  EXPECT_EQ(Next(), 'z');
}

// Keys and mouse events come on one stream, which one thread at a time
// reads (the program's or the keyboard thread): the mouse thread takes its
// events from the reader, not from the device.
TEST_F(InputTest, OneThreadReadsTheDevices) {
  for (int i = 0; i < 5; ++i) {
    memdrv::PushKeyCode(uint16_t('a' + i));
    Push(0x04, 1, uint16_t(i));
    Push(0x00, 1, uint16_t(i));
  }
  int cKeys = 0, cClicks = 0;
  for (int i = 0; i < 10; ++i) {
    std::optional<uint16_t> code = Next();
    ASSERT_TRUE(code.has_value()) << cKeys << " keys, " << cClicks << " clicks";
    if (*code == uint16_t(TSKEY_MOUSE_LEFT << 8)) {
      EXPECT_EQ(h->pinp->xMouseScreen, cClicks);
      ++cClicks;
    } else {
      EXPECT_EQ(*code, 'a' + cKeys);
      ++cKeys;
    }
  }
  EXPECT_EQ(cKeys, 5);
  EXPECT_EQ(cClicks, 5);
  EXPECT_TRUE(Quiet());
  EXPECT_EQ(memdrv::MostInputReadersAtOnce(), 1);
  EXPECT_LE(memdrv::InputReaders(), 2);
}

// While the display shows the size notice, keys wait for the picture and
// clicks are dropped; the keys that leave and Ctrl+Z go through at once.
TEST_F(InputTest, KeysWaitWhileThePictureIsNotShown) {
  memdrv::SetShown(false);
  memdrv::PushKeyCode('a');
  Push(0x04, 1, 1);
  memdrv::PushKeyCode('b');
  memdrv::PushKeyCode(0x3D00);  // F3
  memdrv::PushKeyCode(0x2D00);  // Alt+X
  memdrv::PushKeyCode(0x001A);  // Ctrl+Z
  EXPECT_EQ(Next(), 0x3D00);
  EXPECT_EQ(Next(), 0x2D00);
  EXPECT_EQ(Next(), 0x001A);
  EXPECT_TRUE(Quiet());
  memdrv::SetShown(true);
  EXPECT_EQ(Next(), 'a');
  EXPECT_EQ(Next(), 'b');
  EXPECT_TRUE(Quiet());
}

TEST_F(InputTest, ChildHandleSharesTheInputRecord) {
  ASSERT_EQ(KWPSTART(&child, h, STARTF_RETURN), 0);
  EXPECT_EQ(child->pinp, h->pinp);
  EXPECT_EQ(child->fbStart & FBSTART_OWNINPUT, 0);
  memdrv::PushKeyCode('c');
  ASSERT_TRUE(WaitUntil([&] { return KWPACSTA(child) != 0; }));
  EXPECT_EQ(KWPACINP(child), 'c');
  KWPFINISH(&child);
  // The child's end leaves the layer running.
  memdrv::PushKeyCode('d');
  EXPECT_EQ(Next(), 'd');
}

TEST_F(InputTest, StartFailsCleanlyWhenOutOfMemory) {
  KWPAKTRM(h);
  ASSERT_EQ(h->pinp, nullptr);
  for (long n : {0L, 1L}) {  // the input record, then the key table
    SCOPED_TRACE(n);
    KwsFailAllocationsAfter(n);
    EXPECT_EQ(KWPAKINI(h), -1);
    KwsFailAllocationsAfter(-1);
    EXPECT_EQ(h->pinp, nullptr);
    EXPECT_EQ(h->fbStart & FBSTART_OWNINPUT, 0);
  }
  ASSERT_EQ(KWPAKINI(h), 0);
  memdrv::PushKeyCode('r');
  EXPECT_EQ(Next(), 'r');
}

}  // namespace
