// The viewer's memory wrapper: zero-filled blocks, a running total of the
// bytes held, and one orderly end of the program when memory runs out.
#pragma once

#include <cstdint>

// Zero-filled block of cb bytes; never returns null (out of memory ends the
// program through the seam's OutOfMemory with
// "TAVRO is unable to allocate enough memory to continue.").
void* MemAlloc(uint32_t cb, const char* pszTag);
// Frees a block of MemAlloc. A null pointer is a programming error.
void MemFree(void* pv);
// 1 when a block of cb bytes could be allocated now, else 0.
int MemAvailable(uint32_t cb);
// Bytes currently held through the wrapper.
uint32_t MemTotal();

// For tests: the number of blocks MemAlloc has handed out since the start,
// and a simulated exhausted heap (the cAllocs-th next MemAlloc fails, 0 turns
// the simulation off).
uint32_t MemAllocCount();
void MemFailAfter(uint32_t cAllocs);
