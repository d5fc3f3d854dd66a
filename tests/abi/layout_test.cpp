// The public header in both languages: C++ lays every record out as the
// recorded values say, and as the C compiler does (layout_c.c).
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "kwscreen.h"

#define KWS_RECORD(r, n) static_assert(sizeof(r) == (n), "size of " #r);
#define KWS_FIELD(r, f, o) static_assert(offsetof(r, f) == (o), "offset of " #r "." #f);
#include "layout.inc"
#undef KWS_RECORD
#undef KWS_FIELD

extern "C" size_t KwsCLayout(const size_t** pp);
extern "C" int KwsCIsCancel(int code);

namespace {

struct Entry {
  const char* what;
  size_t value;
};

#define KWS_RECORD(r, n) {"sizeof " #r, sizeof(r)},
#define KWS_FIELD(r, f, o) {#r "." #f, offsetof(r, f)},
const Entry kCxx[] = {
#include "layout.inc"
};
#undef KWS_RECORD
#undef KWS_FIELD

TEST(PublicHeader, CAndCxxLayEveryRecordOutAlike) {
  const size_t* pC = nullptr;
  const size_t cC = KwsCLayout(&pC);
  ASSERT_EQ(cC, std::size(kCxx));
  for (size_t i = 0; i < cC; ++i) EXPECT_EQ(pC[i], kCxx[i].value) << kCxx[i].what;
}

TEST(PublicHeader, ConstantsHaveTheSameValuesInC) {
  EXPECT_EQ(KwsCIsCancel(TSKEY_ESC), 1);
  EXPECT_EQ(KwsCIsCancel(TSKEY_F12), 1);
  EXPECT_EQ(KwsCIsCancel(TSKEY_ENTER), 0);
}

}  // namespace
