// The digest's prefix code: optimal code lengths under the 32-bit limit of the
// decoder (package-merge), then canonical code words for those lengths.
#include <algorithm>
#include <cassert>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "digestwriter.h"

namespace tdg {
namespace {

// An item of the package-merge lists: a single byte value (a coin) or a
// package of two items of the list one level deeper.
struct Item {
  uint64_t weight;
  int value;         // >= 0: a coin for this byte value
  int first, second; // a package: indexes into the pool
};

void CountCoins(const std::vector<Item>& pool, int i, std::array<uint8_t, 256>& length) {
  // Packages nest at most maxLength deep, so the recursion stays shallow.
  const Item& item = pool[i];
  if (item.value >= 0) {
    ++length[item.value];
    return;
  }
  CountCoins(pool, item.first, length);
  CountCoins(pool, item.second, length);
}

// Package-merge: each value's code length is the number of its coins among
// the 2n - 2 lightest items of the top list. Optimal among codes whose words
// are at most maxLength bits long, and the Kraft sum is exactly 1.
std::array<uint8_t, 256> LimitedLengths(const std::vector<int>& values,
                                        const std::array<uint64_t, 256>& freq, int maxLength) {
  std::vector<Item> pool;
  std::vector<int> coins;
  for (int v : values) {
    coins.push_back(int(pool.size()));
    pool.push_back({freq[v], v, -1, -1});
  }
  auto lighter = [&pool](int a, int b) { return pool[a].weight < pool[b].weight; };
  std::stable_sort(coins.begin(), coins.end(), lighter);

  std::vector<int> list = coins;
  for (int level = 1; level < maxLength; ++level) {
    std::vector<int> packages;
    for (size_t k = 0; k + 1 < list.size(); k += 2) {
      packages.push_back(int(pool.size()));
      pool.push_back({pool[list[k]].weight + pool[list[k + 1]].weight, -1, list[k], list[k + 1]});
    }
    std::vector<int> merged;
    merged.reserve(coins.size() + packages.size());
    std::merge(coins.begin(), coins.end(), packages.begin(), packages.end(),
               std::back_inserter(merged), lighter);
    list = std::move(merged);
  }

  std::array<uint8_t, 256> length{};
  const size_t take = 2 * values.size() - 2;
  assert(list.size() >= take);  // holds whenever 2^maxLength >= the value count
  for (size_t k = 0; k < take; ++k) CountCoins(pool, list[k], length);
  return length;
}

// Canonical words: shorter words first, equal lengths in byte order, each
// word the previous one plus one, shifted left to the new length.
void AssignCanonicalWords(PrefixCode& code) {
  std::vector<int> order;
  for (int v = 0; v < 256; ++v)
    if (code.length[v] > 0) order.push_back(v);
  std::stable_sort(order.begin(), order.end(),
                   [&code](int a, int b) { return code.length[a] < code.length[b]; });
  uint64_t word = 0;
  int previous = 0;
  bool first = true;
  for (int v : order) {
    int len = code.length[v];
    if (first) {
      word = 0;
      first = false;
    } else {
      word = (word + 1) << (len - previous);
    }
    previous = len;
    code.code[v] = uint32_t(word);
  }
}

}  // namespace

PrefixCode BuildHuffmanCode(const std::array<uint64_t, 256>& freq, int maxLength) {
  assert(maxLength >= 8 && maxLength <= 32);
  std::vector<int> values;
  for (int v = 0; v < 256; ++v)
    if (freq[v] > 0) values.push_back(v);

  PrefixCode code;
  if (values.empty()) return code;
  if (values.size() == 1) {
    // One value still needs a word the decode table can hold: a single bit.
    code.length[values[0]] = 1;
    code.code[values[0]] = 0;
    return code;
  }
  code.length = LimitedLengths(values, freq, maxLength);
  AssignCanonicalWords(code);
  return code;
}

std::vector<uint8_t> EncodeText(const PrefixCode& code, std::string_view text) {
  std::vector<uint8_t> out;
  uint8_t current = 0;
  int used = 0;  // bits already in current
  for (unsigned char c : text) {
    int len = code.length[c];
    if (len == 0 || len > 32)
      throw std::invalid_argument("a text byte has no code word");
    for (int bit = len - 1; bit >= 0; --bit) {
      current = uint8_t(current << 1 | ((code.code[c] >> bit) & 1u));
      if (++used == 8) {
        out.push_back(current);
        current = 0;
        used = 0;
      }
    }
  }
  if (used > 0) out.push_back(uint8_t(current << (8 - used)));
  return out;
}

}  // namespace tdg
