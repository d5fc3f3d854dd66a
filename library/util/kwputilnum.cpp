// Decimal text to integers.
#include "kwsinternal.h"

uint16_t KWPATOI(const char* psz, int16_t* piResult) {
  while (*psz == ' ') ++psz;
  if (*psz == '\0') return 1;
  // 16-bit arithmetic as the callers have always had it: the value wraps.
  uint16_t value = 0;
  bool negative = false;
  for (; *psz != '\0' && *psz != ' '; ++psz) {
    if (*psz == '-') {
      negative = true;
    } else if (*psz >= '0' && *psz <= '9') {
      value = uint16_t(value * 10u + unsigned(*psz - '0'));
    } else {
      return 0;
    }
  }
  *piResult = int16_t(negative ? uint16_t(-value) : value);
  return 1;
}

int32_t KWPATOL(const char* psz) {
  while (*psz == ' ') ++psz;
  bool negative = false;
  if (*psz == '-') {
    negative = true;
    ++psz;
  }
  // Unsigned arithmetic: an overlong number wraps instead of being undefined.
  uint32_t value = 0;
  for (; *psz >= '0' && *psz <= '9'; ++psz) value = value * 10u + uint32_t(*psz - '0');
  return int32_t(negative ? 0u - value : value);
}
