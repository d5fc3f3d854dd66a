// RAM semaphores of the input layer: a flag that threads set, clear and wait
// on. The same object serves as an event (one side sets it and waits until
// the other clears it) and as an exclusive lock (Request: wait until clear,
// then set), which any thread may release by clearing it, as the suspend of
// the input layer needs (it holds the device locks across calls).
//
// As a lock it is fair: requests are served in the order they were made, so
// a thread that clears the lock and requests it again at once (a device
// loop) goes behind a thread already waiting (a suspension) instead of
// winning the race every time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class KwsSem {
 public:
  KwsSem() = default;
  KwsSem(const KwsSem&) = delete;
  KwsSem& operator=(const KwsSem&) = delete;

  void Set();
  // Clears the flag and wakes every thread waiting on it.
  void Clear();
  bool IsSet();
  // Waits until the flag is clear.
  void Wait();
  // Waits until the flag is clear, at most ms milliseconds; true when clear.
  bool Wait(int ms);
  // Waits for its turn until the flag is clear and sets it, in one step.
  void Request();
  // Requests still waiting for their turn.
  int Waiting();

 private:
  std::mutex mutex_;
  std::condition_variable cleared_;
  bool set_ = false;
  uint64_t nextTicket_ = 0;  // the ticket the next request draws
  uint64_t serving_ = 0;     // the ticket whose turn it is
};
