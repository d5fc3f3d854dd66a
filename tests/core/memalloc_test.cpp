// The memory wrapper: zero-filled blocks, the running total, and the one
// orderly end when memory runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "coreseam.h"
#include "memalloc.h"

namespace {

// Both figures are compared with their values on entry, since they cover the whole process and
// earlier tests may have moved them.
TEST(MemAlloc, BlocksAreZeroFilledAndCountTowardsTheTotal) {
  const uint32_t cbBefore = MemTotal();
  const uint32_t cAllocsBefore = MemAllocCount();
  auto* pb = static_cast<unsigned char*>(MemAlloc(1000, "test block"));
  ASSERT_NE(pb, nullptr);
  EXPECT_TRUE(std::all_of(pb, pb + 1000, [](unsigned char b) { return b == 0; }));
  EXPECT_EQ(MemTotal(), cbBefore + 1000);
  EXPECT_EQ(MemAllocCount(), cAllocsBefore + 1);
  MemFree(pb);
  EXPECT_EQ(MemTotal(), cbBefore);
}

TEST(MemAlloc, FreeingInAnyOrderGivesTheTotalBack) {
  const uint32_t cbBefore = MemTotal();
  void* a = MemAlloc(17, "a");
  // A zero-byte block adds nothing to the total, yet it must be non-null, because MemFree asserts
  // on null.
  void* b = MemAlloc(0, "b");
  void* c = MemAlloc(4096, "c");
  EXPECT_EQ(MemTotal(), cbBefore + 17 + 4096);
  MemFree(b);
  MemFree(a);
  EXPECT_EQ(MemTotal(), cbBefore + 4096);
  MemFree(c);
  EXPECT_EQ(MemTotal(), cbBefore);
}

TEST(MemAlloc, BlocksAreAlignedForAnyRecord) {
  // Three bytes is less than the strictest alignment, so the size alone cannot bring the address
  // onto a boundary.
  void* pv = MemAlloc(3, "aligned");
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pv) % alignof(std::max_align_t), 0u);
  MemFree(pv);
}

TEST(MemAlloc, BlocksMayExceedOneSegment) {
  const uint32_t cbBefore = MemTotal();
  // Cut to 16 bits, 200000 would become 3392, so the accesses at 65535 and 199999 and the total
  // all need the full size.
  auto* pb = static_cast<unsigned char*>(MemAlloc(200000, "large"));
  pb[199999] = 1;
  EXPECT_EQ(pb[65535], 0);
  EXPECT_EQ(MemTotal(), cbBefore + 200000);
  MemFree(pb);
  EXPECT_EQ(MemTotal(), cbBefore);
}

TEST(MemAvailable, AnswersWithoutChangingTheTotal) {
  const uint32_t cbBefore = MemTotal();
  const uint32_t cAllocsBefore = MemAllocCount();
  EXPECT_EQ(MemAvailable(194560), 1);
  EXPECT_EQ(MemTotal(), cbBefore);
  EXPECT_EQ(MemAllocCount(), cAllocsBefore);
}

TEST(MemFreeDeathTest, NullPointerIsAnAssertion) {
  EXPECT_DEATH(MemFree(nullptr), "Assertion failed: pv, file .*memalloc.cpp, line [0-9]+");
}

void* pvHeld = nullptr;  // reachable at the exit, so no leak is reported

TEST(MemAllocDeathTest, ExhaustedHeapReportsOnceAndEndsWithStatusOne) {
  // The block runs in a child process, so the seam and the failure countdown never reach other
  // tests. MemFailAfter(2) lets the first call through and fails the second; the pattern is
  // anchored at both ends, so a printed "returned" or a repeated message would not match.
  EXPECT_EXIT(
      {
        SetCoreSeam(CoreSeam{});
        MemFailAfter(2);
        pvHeld = MemAlloc(8, "still there");
        std::fprintf(stderr, "first block given\n");
        MemAlloc(8, "the one that fails");
        std::fprintf(stderr, "returned\n");
      },
      testing::ExitedWithCode(1),
      "^first block given\nTAVRO is unable to allocate enough memory to continue.\n$");
}

int cOutOfMemory = 0;

TEST(MemAllocDeathTest, ExhaustedHeapGoesThroughTheInstalledSeam) {
  EXPECT_EXIT(
      {
        CoreSeam seam{};
        seam.OutOfMemory = [](const char* pszMessage) {
          // The count goes into the output, so "seam 1" shows this was the handler's first call.
          ++cOutOfMemory;
          std::fprintf(stderr, "seam %d: %s\n", cOutOfMemory, pszMessage);
          std::exit(1);
        };
        SetCoreSeam(seam);
        MemFailAfter(1);
        MemAlloc(8, "fails");
      },
      testing::ExitedWithCode(1), "^seam 1: TAVRO is unable to allocate enough memory to continue.\n$");
}

}  // namespace
