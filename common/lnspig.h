// Line special item groups: the parts of one list line drawn in their own
// attributes. A group is a byte block: a 10-byte header (item count, four
// zero bytes, the 32-bit number of the line's first link, -1 if none) and
// 31-byte items (kind bits, first column, length, attribute, target id).
// All fields little-endian.
#pragma once

#include <cstdint>
#include <cstring>

#include "lebytes.h"

inline constexpr int LNSPIG_HEADER = 10;
inline constexpr int LNSPIG_ITEM = 31;
inline constexpr int LNSPIG_TARGET = 21;
// A group of one whole-line item may end after the item's attribute.
inline constexpr int LNSPIG_SHORT_WHOLE_LINE = LNSPIG_HEADER + 23;

inline constexpr uint32_t LNSPIG_WHOLELINE = 0x03;  // 0x01 | 0x02
inline constexpr uint32_t LNSPIG_LINECOLOUR = 0x02;
inline constexpr uint32_t LNSPIG_FOUND = 0x04;
inline constexpr uint32_t LNSPIG_LINK = 0x09;       // 0x08 | 0x01
inline constexpr uint32_t LNSPIG_LINKBIT = 0x08;

namespace lnspig {

using le::Get16;
using le::Get32;
using le::Put16;
using le::Put32;

inline uint32_t GroupSize(int cItems) { return LNSPIG_HEADER + LNSPIG_ITEM * uint32_t(cItems); }

inline uint16_t Count(const uint8_t* g) { return Get16(g); }
inline int32_t FirstLink(const uint8_t* g) { return int32_t(Get32(g + 6)); }
inline const uint8_t* Item(const uint8_t* g, int k) { return g + LNSPIG_HEADER + LNSPIG_ITEM * k; }
inline uint8_t* Item(uint8_t* g, int k) { return g + LNSPIG_HEADER + LNSPIG_ITEM * k; }

inline uint32_t Kind(const uint8_t* item) { return Get32(item); }
inline uint16_t Column(const uint8_t* item) { return Get16(item + 4); }
inline uint16_t Length(const uint8_t* item) { return Get16(item + 6); }
inline uint16_t Attr(const uint8_t* item) { return Get16(item + 8); }
inline const char* Target(const uint8_t* item) { return reinterpret_cast<const char*>(item + 10); }

inline void SetHeader(uint8_t* g, uint16_t cItems, int32_t lFirstLink) {
  Put16(g, cItems);
  std::memset(g + 2, 0, 4);
  Put32(g + 6, uint32_t(lFirstLink));
}
inline void SetItem(uint8_t* item, uint32_t kind, uint16_t col, uint16_t len, uint16_t attr,
                    const char* target = nullptr) {
  Put32(item, kind);
  Put16(item + 4, col);
  Put16(item + 6, len);
  Put16(item + 8, attr);
  if (target) {
    std::strncpy(reinterpret_cast<char*>(item + 10), target, LNSPIG_TARGET - 1);
    item[10 + LNSPIG_TARGET - 1] = 0;
  }
}

}  // namespace lnspig
