// The viewer's memory wrapper. Each block carries a small header with its
// size, so that MemFree can keep the total without the caller's help.
#include "memalloc.h"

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

uint32_t cbTotal = 0;
uint32_t cAllocs = 0;
uint32_t cFailCountdown = 0;

bool SimulatedFailure() {
  if (cFailCountdown == 0) return false;
  return --cFailCountdown == 0;
}

[[noreturn]] void OutOfMemory() {
  Seam().OutOfMemory("TAVRO is unable to allocate enough memory to continue.");
  // An installed seam must not come back; if it does, there is no block to
  // give the caller.
  std::abort();
}

}  // namespace

void* MemAlloc(uint32_t cb, const char* /*pszTag*/) {
  void* pBlock = SimulatedFailure() ? nullptr : std::calloc(1, CB_HEADER + cb);
  if (!pBlock) OutOfMemory();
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
