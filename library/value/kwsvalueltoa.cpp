// 32-bit values as decimal text.
#include "kwsvalueimpl.h"

namespace {

constexpr uint16_t kMaxMinDigits = 31;

}  // namespace

KWSAPI char* KWPLTOA(int32_t l, char* pchBuf, uint16_t cMinDigits) {
  if (cMinDigits > kMaxMinDigits) cMinDigits = kMaxMinDigits;
  // The magnitude in unsigned arithmetic, so that -2147483648 has one.
  uint32_t mag = l < 0 ? 0u - uint32_t(l) : uint32_t(l);
  char achReversed[10];
  int cch = 0;
  do {
    achReversed[cch++] = char('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  char* p = pchBuf;
  if (l < 0) *p++ = '-';
  for (int i = cch; i < cMinDigits; ++i) *p++ = '0';
  while (cch > 0) *p++ = achReversed[--cch];
  *p = '\0';
  return p;
}
