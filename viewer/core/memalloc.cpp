// The viewer's memory wrapper. Each block carries a small header with its
// size, so that MemFree can keep the total without the caller's help.
#include "memalloc.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "coreseam.h"
#include "tavroassert.h"

namespace {

// Keeps the caller's part of every block aligned as malloc's own blocks are.
constexpr size_t CB_HEADER = alignof(std::max_align_t) > sizeof(uint32_t)
                                 ? alignof(std::max_align_t)
                                 : sizeof(uint32_t);

// The first digest is loaded on a thread of its own while the program's
// thread starts the screen: both allocate.
std::atomic<uint32_t> cbTotal{0};
std::atomic<uint32_t> cAllocs{0};
std::atomic<uint32_t> cFailCountdown{0};

bool SimulatedFailure() {
  uint32_t c = cFailCountdown.load();
  while (c != 0 && !cFailCountdown.compare_exchange_weak(c, c - 1)) {
  }
  return c == 1;
}

}  // namespace

void MemOutOfMemory() {
  Seam().OutOfMemory("TAVRO is unable to allocate enough memory to continue.");
  // An installed seam must not come back; if it does, there is no block to
  // give the caller.
  std::abort();
}

void* MemAlloc(uint32_t cb, const char* /*pszTag*/) {
  void* pBlock = SimulatedFailure() ? nullptr : std::calloc(1, CB_HEADER + cb);
  if (!pBlock) MemOutOfMemory();
  *static_cast<uint32_t*>(pBlock) = cb;
  cbTotal += cb;
  ++cAllocs;
  return static_cast<unsigned char*>(pBlock) + CB_HEADER;
}

void MemFree(void* pv) {
  KWS_ASSERT(pv);
  void* pBlock = static_cast<unsigned char*>(pv) - CB_HEADER;
  cbTotal -= *static_cast<uint32_t*>(pBlock);
  std::free(pBlock);
}

int MemAvailable(uint32_t cb) {
  // volatile: a compiler may otherwise drop a malloc that is freed unused.
  void* volatile pv = std::malloc(cb ? cb : 1);
  if (!pv) return 0;
  std::free(pv);
  return 1;
}

uint32_t MemTotal() { return cbTotal; }

uint32_t MemAllocCount() { return cAllocs; }

void MemFailAfter(uint32_t c) { cFailCountdown = c; }
