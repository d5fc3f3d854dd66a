// The writer's prefix code: optimal, at most 32 bits a word, complete,
// prefix-free and decodable by the reader's decode table.
#include <gtest/gtest.h>

#include <queue>
#include <random>

#include "digestwriter.h"
#include "referencedecoder.h"

namespace {

using Freq = std::array<uint64_t, 256>;

// Gives the weights to the values from 'a' upward and leaves the others at 0, which means unused.
Freq FreqOf(std::initializer_list<uint64_t> weights) {
  Freq f{};
  int v = 'a';
  for (uint64_t w : weights) f[v++] = w;
  return f;
}

// The size in bits of a text with these frequencies: weight times word length, summed.
uint64_t Cost(const tdg::PrefixCode& code, const Freq& f) {
  uint64_t cost = 0;
  for (int v = 0; v < 256; ++v) cost += f[v] * code.length[v];
  return cost;
}

// The cost of an unrestricted Huffman code: the sum of all merged weights.
uint64_t HuffmanCost(const Freq& f) {
  // With std::greater the smallest weight is on top, as each merge needs the two lightest.
  std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<>> heap;
  for (uint64_t w : f)
    if (w > 0) heap.push(w);
  uint64_t cost = 0;
  // For 1, 1, 2 the merges cost 2 and then 4, together 6, the optimum listed for "three" below. A
  // single weight is never merged and costs 0.
  while (heap.size() > 1) {
    uint64_t a = heap.top();
    heap.pop();
    uint64_t b = heap.top();
    heap.pop();
    cost += a + b;
    heap.push(a + b);
  }
  return cost;
}

// The Kraft sum scaled by 2^32: exactly 2^32 for a complete code.
uint64_t KraftScaled(const tdg::PrefixCode& code) {
  uint64_t sum = 0;
  // A word of length 1 adds 2^31 and one of length 32 adds 1, so the sum stays an exact integer.
  // Unused values must be skipped, as a length of 0 would add a full 2^32.
  for (uint8_t len : code.length)
    if (len > 0) sum += uint64_t(1) << (32 - len);
  return sum;
}

bool IsPrefixFree(const tdg::PrefixCode& code) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      int la = code.length[a], lb = code.length[b];
      // Only the shorter word, or one of equal length, can be a prefix; the pair comes up again
      // the other way round, so nothing is missed.
      if (a == b || la == 0 || lb == 0 || la > lb) continue;
      // Drops the low bits of the longer word to leave its first la bits: 110 against 11 gives 110
      // >> 1 = 11, a clash.
      if ((code.code[b] >> (lb - la)) == code.code[a]) return false;
    }
  }
  return true;
}

void ExpectSoundCode(const tdg::PrefixCode& code, const Freq& f, int maxLength) {
  int used = 0;
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(code.length[v] > 0, f[v] > 0) << "value " << v;
    EXPECT_LE(code.length[v], maxLength) << "value " << v;
    if (code.length[v] > 0 && code.length[v] < 32) {
      EXPECT_EQ(code.code[v] >> code.length[v], 0u) << "bits above the word, value " << v;
    }
    used += code.length[v] > 0;
  }
  // A lone value has a word of one bit and a sum of 2^31, so completeness can be asked only from
  // two values on.
  if (used >= 2) {
    EXPECT_EQ(KraftScaled(code), uint64_t(1) << 32);
  }
  EXPECT_TRUE(IsPrefixFree(code));
  EXPECT_TRUE(testdecode::BuildTable(code).has_value());
}

struct OptimumCase {
  const char* name;
  Freq freq;
  uint64_t optimum;
};

TEST(PrefixCode, CostEqualsTheKnownOptimum) {
  // The optima are worked out by hand. For 1, 2, 4, 8, 16 the lengths are 4, 4, 3, 2, 1, which
  // gives the terms 4 + 8 + 12 + 16 + 16.
  const OptimumCase cases[] = {
      {"two equal", FreqOf({1, 1}), 2},
      {"three", FreqOf({1, 1, 2}), 6},
      {"four equal", FreqOf({1, 1, 1, 1}), 8},
      {"powers of two", FreqOf({1, 2, 4, 8, 16}), 4 + 8 + 12 + 16 + 16},
      {"textbook six", FreqOf({45, 13, 12, 16, 9, 5}), 224},
      {"one dominant", FreqOf({1000, 1, 1}), 1000 + 2 + 2},
  };
  for (const OptimumCase& c : cases) {
    SCOPED_TRACE(c.name);
    tdg::PrefixCode code = tdg::BuildHuffmanCode(c.freq);
    EXPECT_EQ(Cost(code, c.freq), c.optimum);
    ExpectSoundCode(code, c.freq, 32);
  }
}

TEST(PrefixCode, MatchesHuffmanOnRandomTablesThatNeedNoLimit) {
  // A fixed seed, so a failing round can be repeated.
  std::mt19937_64 rng(7);
  for (int round = 0; round < 20; ++round) {
    Freq f{};
    // About one value in five is unused, so gaps in the table are tested too.
    for (uint64_t& w : f) w = rng() % 5 == 0 ? 0 : 1 + rng() % 100000;
    tdg::PrefixCode code = tdg::BuildHuffmanCode(f);
    EXPECT_EQ(Cost(code, f), HuffmanCost(f)) << "round " << round;
    ExpectSoundCode(code, f, 32);
  }
}

// Fibonacci weights make Huffman's tree a chain: n values need n - 1 bits.
Freq Fibonacci(int n) {
  Freq f{};
  uint64_t a = 1, b = 1;
  for (int v = 0; v < n; ++v) {
    f[v] = a;
    uint64_t next = a + b;
    a = b;
    b = next;
  }
  return f;
}

TEST(PrefixCode, FibonacciWeightsStayWithinTheLimit) {
  const struct {
    int values;
    int maxLength;
  } cases[] = {{45, 32}, {60, 32}, {80, 32}, {40, 16}, {30, 8}};
  // The chains would need 44, 59, 79, 39 and 29 bits, each more than its limit.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values << " values, limit " << c.maxLength);
    Freq f = Fibonacci(c.values);
    tdg::PrefixCode code = tdg::BuildHuffmanCode(f, c.maxLength);
    int longest = 0;
    for (uint8_t len : code.length) longest = std::max<int>(longest, len);
    EXPECT_EQ(longest, c.maxLength);  // the limit binds on such a chain
    ExpectSoundCode(code, f, c.maxLength);
    // Never better than the unrestricted optimum.
    EXPECT_GE(Cost(code, f), HuffmanCost(f));
  }
}

// The limited optimum of a small chain, found by trying every complete set of
// lengths up to the limit.
uint64_t BruteForceLimited(const std::vector<uint64_t>& sortedDesc, int maxLength) {
  // Optimal lengths are non-decreasing against non-increasing weights.
  uint64_t best = UINT64_MAX;
  std::vector<int> len(sortedDesc.size());
  // The lambda is handed itself as self, since it can't name itself while its type is being
  // deduced. Starting each length at the one before keeps the lengths non-decreasing.
  auto walk = [&](auto&& self, size_t i, int minLen, uint64_t kraft, uint64_t cost) -> void {
    const uint64_t full = uint64_t(1) << maxLength;
    if (i == sortedDesc.size()) {
      if (kraft == full) best = std::min(best, cost);
      return;
    }
    for (int l = minLen; l <= maxLength; ++l) {
      uint64_t k = kraft + (uint64_t(1) << (maxLength - l));
      // Goes on to longer words, which take less room: with a limit of 8, length 1 takes 128 of
      // 256 and length 2 only 64.
      if (k > full) continue;
      self(self, i + 1, l, k, cost + sortedDesc[i] * l);
    }
  };
  walk(walk, 0, 1, 0, 0);
  return best;
}

TEST(PrefixCode, LimitedCodeIsOptimalUnderTheLimit) {
  Freq f = Fibonacci(12);  // unrestricted: 11 bits
  std::vector<uint64_t> desc;
  // Fibonacci weights rise with v, so walking down gives the non-increasing order the search
  // relies on.
  for (int v = 11; v >= 0; --v) desc.push_back(f[v]);
  tdg::PrefixCode code = tdg::BuildHuffmanCode(f, 8);
  EXPECT_EQ(Cost(code, f), BruteForceLimited(desc, 8));
  ExpectSoundCode(code, f, 8);
}

TEST(PrefixCode, EveryByteValueGetsADecodableWord) {
  Freq f{};
  // Weights from 1 to 11, never 0, so all 256 values are in use.
  for (int v = 0; v < 256; ++v) f[v] = 1 + (v * 37) % 11;
  tdg::PrefixCode code = tdg::BuildHuffmanCode(f);
  ExpectSoundCode(code, f, 32);
}

TEST(PrefixCode, OneValueGetsAOneBitWordAndNoneGetsNothing) {
  Freq one{};
  one['x'] = 9;
  tdg::PrefixCode code = tdg::BuildHuffmanCode(one);
  EXPECT_EQ(code.length['x'], 1);
  ExpectSoundCode(code, one, 32);

  // An empty table must give an empty code rather than a word for some value.
  tdg::PrefixCode none = tdg::BuildHuffmanCode(Freq{});
  for (uint8_t len : none.length) EXPECT_EQ(len, 0);
}

}  // namespace
