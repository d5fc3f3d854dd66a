// An independent decoder for the writer's tests: the decode table is built
// and walked exactly as the reader's loader describes (children of node m in
// entries 2m and 2m + 1, leaves as negated byte values, one bit at a time,
// most significant bit of each byte first).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "digestwriter.h"

namespace testdecode {

struct DecodeTable {
  std::array<int16_t, 512> entry{};
};

// Empty when an index would reach 512 (not prefix-free or too many nodes) or
// a word runs through a leaf.
inline std::optional<DecodeTable> BuildTable(const tdg::PrefixCode& code) {
  DecodeTable t;
  t.entry[1] = 1;
  int16_t last = 1;
  for (int v = 0; v < 256; ++v) {
    int len = code.length[v];
    if (len == 0) continue;
    if (len > 32) return std::nullopt;
    int index = 1;
    for (int k = len - 1; k >= 1; --k) {
      int bit = (code.code[v] >> k) & 1;
      int node = t.entry[index];
      if (node <= 0 && index != 1) return std::nullopt;  // runs through a leaf
      int next = 2 * node + bit;
      if (next >= 512) return std::nullopt;
      if (t.entry[next] == 0) t.entry[next] = ++last;
      index = next;
    }
    int leaf = 2 * t.entry[index] + int(code.code[v] & 1);
    if (leaf >= 512 || t.entry[leaf] != 0) return std::nullopt;  // taken: not prefix-free
    t.entry[leaf] = int16_t(-v);
  }
  return t;
}

// Decodes count bytes; stops short when the bytes run out.
inline std::string Decode(const DecodeTable& t, const std::vector<uint8_t>& in, size_t count) {
  std::string out;
  int node = 1;
  for (uint8_t byte : in) {
    for (int bit = 7; bit >= 0 && out.size() < count; --bit) {
      int e = t.entry[2 * node + ((byte >> bit) & 1)];
      if (e > 0) {
        node = e;
      } else {
        out += char(-e);
        node = 1;
      }
    }
    if (out.size() == count) break;
  }
  return out;
}

}  // namespace testdecode
