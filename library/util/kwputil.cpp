// The library's allocator and its byte and string helpers.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "kwsinternal.h"

namespace {
// Allocations still granted before KWPACA reports exhaustion; negative: no
// limit. Only tests set it, to reach every out-of-memory path.
std::atomic<long> gAllocationsLeft{-1};

bool AllocationGranted() {
  long left = gAllocationsLeft.load();
  while (left >= 0) {
    if (left == 0) return false;
    if (gAllocationsLeft.compare_exchange_weak(left, left - 1)) return true;
  }
  return true;
}
}  // namespace

void KwsFailAllocationsAfter(long n) { gAllocationsLeft.store(n < 0 ? -1 : n); }

void* KWPACA(size_t count, size_t size) {
  if (!AllocationGranted()) return nullptr;
  size_t cb = 0;
  // The product is taken at full width: a wrapped product would hand out a
  // block smaller than the caller is about to fill.
  if (__builtin_mul_overflow(count, size, &cb)) return nullptr;
  // A request for nothing still yields a block, so that null always means
  // "out of memory" to the caller.
  return std::calloc(cb ? cb : 1, 1);
}

void KWPFREE(void* pv) { std::free(pv); }

void KWPABM(const void* pvSource, void* pvDest, size_t cb) {
  if (cb) std::memmove(pvDest, pvSource, cb);
}

void KWPABF(void* pvDest, size_t cb, uint8_t b) {
  if (cb) std::memset(pvDest, b, cb);
}

char* KWPAIX(const char* psz, char ch) {
  if (ch == '\0') return nullptr;
  return const_cast<char*>(std::strchr(psz, ch));
}

char* KWPASA(char* pszDest, const char* pszSource) {
  size_t cb = std::strlen(pszSource);
  std::memmove(pszDest, pszSource, cb + 1);
  return pszDest + cb;
}

void KWPXBI(const char* pchSource, uint16_t* pcellDest, uint16_t count, uint8_t bAttr) {
  for (uint16_t i = 0; i < count; ++i)
    pcellDest[i] = uint16_t((bAttr << 8) | uint8_t(pchSource[i]));
}
