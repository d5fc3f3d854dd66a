// The reading turn on the memory driver: a program that waits for a key
// reads it on its own thread; while it is busy the keyboard thread reads
// what is typed, keeps it in order, and gives the turn back once the program
// waits again.
#include <thread>

#include "input_fixture.h"
#include "kwsinputimpl.h"

namespace {

using inputtest::Clock;
using inputtest::InputTest;
using inputtest::MillisecondsSince;

using testwait::Eventually;

class TurnTest : public InputTest {
 protected:
  // Types the key once the program's thread reads the devices itself.
  std::thread TypeWhenTheProgramReads(uint16_t code) {
    return std::thread([code] {
      EXPECT_TRUE(Eventually([] { return KwsProgramReading(); }));
      memdrv::PushKeyCode(code);
    });
  }
};

TEST_F(TurnTest, TheProgramReadsTheKeyItWaitsFor) {
  std::thread typist = TypeWhenTheProgramReads('w');
  EXPECT_EQ(KWPACINP(h), 'w');
  typist.join();
  EXPECT_EQ(memdrv::LastKeyReader(), std::this_thread::get_id());
}

// The program is busy (it reads nothing): the keyboard thread takes the
// turn and reads the keys as they come; they reach the program in order,
// and once it waits again it reads the next key itself.
TEST_F(TurnTest, KeysTypedWhileTheProgramIsBusyAreReadAndKeptInOrder) {
  memdrv::PushKeyCode('a');
  ASSERT_TRUE(Eventually([] { return memdrv::KeysLeft() == 0; }));
  EXPECT_NE(memdrv::LastKeyReader(), std::this_thread::get_id());
  memdrv::PushKeyCode('b');
  memdrv::PushKeyCode(0x3B00);  // F1
  EXPECT_EQ(KWPACSTA(h), 1);
  EXPECT_EQ(KWPACINP(h), 'a');
  EXPECT_EQ(KWPACINP(h), 'b');
  EXPECT_EQ(KWPACINP(h), 0x3B00);
  std::thread typist = TypeWhenTheProgramReads('c');
  EXPECT_EQ(KWPACINP(h), 'c');
  typist.join();
  EXPECT_EQ(memdrv::LastKeyReader(), std::this_thread::get_id());
}

// KWPACSTA of a program that holds the turn looks at the devices itself.
TEST_F(TurnTest, StatusSeesAKeyWhileTheProgramHoldsTheTurn) {
  std::thread typist = TypeWhenTheProgramReads('s');
  EXPECT_EQ(KWPACINP(h), 's');
  typist.join();
  memdrv::PushKeyCode('t');
  EXPECT_EQ(KWPACSTA(h), 1);
  EXPECT_EQ(memdrv::LastKeyReader(), std::this_thread::get_id());
  EXPECT_EQ(KWPACINP(h), 't');
}

// A click the program reads itself goes through the mouse thread's queue and
// comes back as its code, before a key read after it.
TEST_F(TurnTest, AClickReadByTheProgramComesThroughTheMouseThread) {
  std::thread clicker([this] {
    EXPECT_TRUE(Eventually([] { return KwsProgramReading(); }));
    Push(0x04, 3, 7);
  });
  EXPECT_EQ(KWPACINP(h), KEY_MOUSE_LEFT);
  clicker.join();
  EXPECT_EQ(h->pinp->xMouseScreen, 7);
  EXPECT_EQ(h->pinp->yMouseScreen, 3);
  EXPECT_EQ(KwsLayer().cMouseInFlight, 0);
}

// The end finds the keyboard thread reading for a busy program, and stops it.
TEST_F(TurnTest, FinishWhileTheKeyboardThreadReads) {
  memdrv::PushKeyCode('e');
  ASSERT_TRUE(Eventually([] { return memdrv::KeysLeft() == 0; }));
  KWPFINISH(&h);
  EXPECT_EQ(h, nullptr);
}

// Suspended, the program reads nothing itself either; after the resume it
// does again.
TEST_F(TurnTest, NothingIsReadWhileSuspendedEvenWithTheTurn) {
  std::thread typist = TypeWhenTheProgramReads('x');
  EXPECT_EQ(KWPACINP(h), 'x');
  typist.join();
  KWPAKSUS(h);
  memdrv::PushKeyCode('y');
  EXPECT_EQ(KWPACSTA(h), 0);
  EXPECT_EQ(memdrv::KeysLeft(), 1u);
  KWPAKRES(h);
  memdrv::PushKeyCode('z');
  EXPECT_EQ(Next(), 'z');
}

}  // namespace
