// The RAM semaphore class the input layer's threads meet on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kwssem.h"

namespace {

using namespace std::chrono_literals;

TEST(KwsSemTest, WaitReturnsAtOnceWhenClearAndTimesOutWhenSet) {
  KwsSem sem;
  EXPECT_FALSE(sem.IsSet());
  EXPECT_TRUE(sem.Wait(0));
  sem.Set();
  EXPECT_TRUE(sem.IsSet());
  const auto t = std::chrono::steady_clock::now();
  EXPECT_FALSE(sem.Wait(30));
  EXPECT_GE(std::chrono::steady_clock::now() - t, 25ms);
}

TEST(KwsSemTest, ClearFromAnotherThreadWakesTheWaiter) {
  KwsSem sem;
  sem.Set();
  std::thread clearer([&] {
    std::this_thread::sleep_for(20ms);
    sem.Clear();
  });
  sem.Wait();
  EXPECT_FALSE(sem.IsSet());
  clearer.join();
}

// As a lock: a second request waits until the holder lets go, even when the
// holder lets go on another thread.
TEST(KwsSemTest, RequestIsExclusive) {
  KwsSem lock;
  lock.Request();
  std::atomic<bool> fGot{false};
  std::thread other([&] {
    lock.Request();
    fGot = true;
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(fGot);
  std::thread releaser([&] { lock.Clear(); });
  releaser.join();
  other.join();
  EXPECT_TRUE(fGot);
  EXPECT_TRUE(lock.IsSet());
}

// A thread that lets go and asks again at once (a device loop) must not win
// against one already waiting (a suspension): the looper and then the
// waiter queue behind the holder; once it lets go, the looper has its one
// turn and the waiter the next.
TEST(KwsSemTest, RequestsAreServedInTurn) {
  KwsSem lock;
  lock.Request();
  std::atomic<bool> fStop{false};
  std::atomic<long> cTurns{0};
  std::thread looper([&] {
    while (!fStop) {
      lock.Request();
      ++cTurns;
      lock.Clear();
    }
  });
  while (lock.Waiting() < 1) std::this_thread::yield();
  long turnsSeen = -1;
  std::thread waiter([&] {
    lock.Request();
    turnsSeen = cTurns;
    fStop = true;
    lock.Clear();
  });
  while (lock.Waiting() < 2) std::this_thread::yield();
  lock.Clear();
  waiter.join();
  looper.join();
  EXPECT_EQ(turnsSeen, 1);
}

}  // namespace
