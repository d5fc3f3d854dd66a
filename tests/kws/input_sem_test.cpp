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
// every time against one already waiting (a suspension): once a request
// waits, the looper gets the lock at most for the turn it holds and the one
// it had asked for before.
TEST(KwsSemTest, RequestsAreServedInTurn) {
  KwsSem lock;
  std::atomic<bool> fStop{false};
  std::atomic<long> cTurns{0};
  std::thread looper([&] {
    while (!fStop) {
      lock.Request();
      ++cTurns;
      std::this_thread::yield();
      lock.Clear();
    }
  });
  while (cTurns < 100) std::this_thread::yield();
  for (int round = 0; round < 50; ++round) {
    const long before = cTurns;
    lock.Request();
    const long after = cTurns;
    EXPECT_LE(after - before, 2) << "round " << round;
    lock.Clear();
  }
  fStop = true;
  looper.join();
}

}  // namespace
