#include "kwssem.h"

#include <chrono>

void KwsSem::Set() {
  std::lock_guard lock(mutex_);
  set_ = true;
}

void KwsSem::Clear() {
  {
    std::lock_guard lock(mutex_);
    set_ = false;
  }
  cleared_.notify_all();
}

bool KwsSem::IsSet() {
  std::lock_guard lock(mutex_);
  return set_;
}

void KwsSem::Wait() {
  std::unique_lock lock(mutex_);
  cleared_.wait(lock, [this] { return !set_; });
}

bool KwsSem::Wait(int ms) {
  std::unique_lock lock(mutex_);
  return cleared_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !set_; });
}

// A ticket per request: the flag goes to the oldest request still waiting.
// The turn passes on when the flag is taken, so a Set by another hand (an
// event use of the same object) only delays the queue, never reorders it.
void KwsSem::Request() {
  std::unique_lock lock(mutex_);
  const uint64_t ticket = nextTicket_++;
  cleared_.wait(lock, [&] { return !set_ && ticket == serving_; });
  set_ = true;
  ++serving_;
}

int KwsSem::Waiting() {
  std::lock_guard lock(mutex_);
  return int(nextTicket_ - serving_);
}
