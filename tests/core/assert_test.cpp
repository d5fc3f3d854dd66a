// The one assertion: what it reports, with and without a text of its own,
// through the plain routine and through an installed one.
#include <gtest/gtest.h>

#include <cstdio>

#include "tavroassert.h"

namespace {

TEST(AssertDeathTest, ReportsTheExpressionWithItsFileAndLine) {
  EXPECT_DEATH(KWS_ASSERT(1 + 1 == 3),
               "^Assertion failed: 1 \\+ 1 == 3, file .*assert_test.cpp, line [0-9]+\n");
}

TEST(AssertDeathTest, ReportsItsOwnTextInPlaceOfTheExpression) {
  EXPECT_DEATH(KWS_ASSERT(sizeof(int) == 0, "pkwps"), "^Assertion failed: pkwps, file ");
}

void ReportingRoutine(const char* pszText, const char* pszFile, int line) {
  std::fprintf(stderr, "routine saw %s at line %d of %s\n", pszText, line, pszFile);
}

// A routine that comes back (it must not) still ends in the plain report.
TEST(AssertDeathTest, CallsTheInstalledRoutineBeforeThePlainReport) {
  EXPECT_DEATH(
      {
        SetAssertRoutine(ReportingRoutine);
        KWS_ASSERT(false, "text");
      },
      "^routine saw text at line [0-9]+ of .*assert_test.cpp\nAssertion failed: text, file ");
}

TEST(Assert, AHoldingAssertionEvaluatesItsExpressionOnce) {
  int n = 0;
  KWS_ASSERT(++n == 1);
  KWS_ASSERT(++n == 2, "second");
  EXPECT_EQ(n, 2);
}

}  // namespace
