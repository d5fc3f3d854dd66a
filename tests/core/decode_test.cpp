// The decode table and the two walks over it, driven by code sets set up in
// the program's code tables directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "digest.h"

namespace {

struct CodeWord {
  uint8_t value;
  // Only the low length bits count; higher ones may hold anything.
  uint32_t code;
  uint8_t length;
};

// The tables belong to the program and keep the previous test's words, so they are emptied first.
// A length of 0 marks a value without a code word.
void SetCodeTables(const std::vector<CodeWord>& words) {
  std::fill(std::begin(aulCode), std::end(aulCode), 0u);
  std::fill(std::begin(code_length), std::end(code_length), uint8_t(0));
  for (const CodeWord& w : words) {
    aulCode[w.value] = w.code;
    code_length[w.value] = w.length;
  }
}

// Returns the builder's code unchecked, since some tests expect a refusal.
int BuildWith(const std::vector<CodeWord>& words) {
  SetCodeTables(words);
  return BuildDecodeTree();
}

using Walk = uint16_t (*)(const uint8_t*, size_t, uint16_t, uint8_t*);

// Both walks share one signature, so each expectation in BothWalks is tested on the plain walk and
// on the fast one.
struct WalkCase {
  const char* name;
  Walk walk;
};

class BothWalks : public testing::TestWithParam<WalkCase> {
 protected:
  // Decodes count bytes; the result holds exactly the bytes produced.
  std::string Decode(const std::vector<uint8_t>& in, uint16_t count) {
    // The fill value makes stray writes visible: bytes from the produced count on must still hold
    // it. It is compared only there, so a decoded EE does no harm.
    std::string out(count, '\xEE');
    const uint16_t produced =
        GetParam().walk(in.data(), in.size(), count, reinterpret_cast<uint8_t*>(out.data()));
    EXPECT_LE(produced, count);
    for (size_t i = produced; i < out.size(); ++i)
      EXPECT_EQ(out[i], '\xEE') << "byte " << i << " written past the produced count";
    out.resize(produced);
    return out;
  }
};

INSTANTIATE_TEST_SUITE_P(Walks, BothWalks,
                         testing::Values(WalkCase{"OneBit", DecodeText},
                                         WalkCase{"Fast", DecodeTextFast}),
                         [](const testing::TestParamInfo<WalkCase>& info) {
                           return std::string(info.param.name);
                         });

const std::vector<CodeWord> kAB = {{'A', 0, 1}, {'B', 1, 1}};

TEST_P(BothWalks, OneBitCodesDecodeEveryBitMostSignificantFirst) {
  ASSERT_EQ(BuildWith(kAB), BDT_OK);
  // 5A is 0101 1010, and with A as 0 and B as 1 it reads ABAB BABA from the high bit down.
  EXPECT_EQ(Decode({0x5A}, 8), "ABABBABA");
}

TEST_P(BothWalks, StopsAtCountAndIgnoresTheRestOfTheByte) {
  ASSERT_EQ(BuildWith(kAB), BDT_OK);
  EXPECT_EQ(Decode({0x5A, 0xFF}, 3), "ABA");
}

TEST_P(BothWalks, CountZeroProducesNothing) {
  ASSERT_EQ(BuildWith(kAB), BDT_OK);
  EXPECT_EQ(Decode({0x5A}, 0), "");
}

TEST_P(BothWalks, StopsAtTheLastCompressedByte) {
  ASSERT_EQ(BuildWith(kAB), BDT_OK);
  // Two bytes hold 16 one-bit codes, so the walk ends after 16 although 100 were asked for.
  EXPECT_EQ(Decode({0x5A, 0x0F}, 100), "ABABBABAAAAABBBB");
  EXPECT_EQ(Decode({}, 100), "");
}

TEST_P(BothWalks, OnlyTheLowBitsOfACodeWordCount) {
  // X's stored word 0x29 has the length 3: its code is 0 0 1.
  ASSERT_EQ(BuildWith({{'X', 0x29, 3}, {'Y', 1, 1}, {'Z', 0, 3}, {'W', 1, 2}}), BDT_OK);
  // 001 1 000 01 001 -> 0011 0000 1001 (0000)
  EXPECT_EQ(Decode({0x30, 0x90}, 5), "XYZWX");
}

TEST_P(BothWalks, EntriesNoCodeReachesDecodeAsByteZero) {
  ASSERT_EQ(BuildWith({{'A', 1, 1}}), BDT_OK);
  // A0 starts with the bits 1 0 1 0. Each 1 is an A, and each 0 ends at an entry without a word
  // and gives a zero byte. The string needs its explicit length because of those zeros.
  EXPECT_EQ(Decode({0xA0}, 4), std::string("A\0A\0", 4));
}

TEST_P(BothWalks, ThirtyTwoBitCodeWords) {
  ASSERT_EQ(BuildWith({{'A', 0, 1}, {'Z', 0xFFFFFFFF, 32}, {'Q', 0xFFFFFFFE, 32}}), BDT_OK);
  // The first 32 ones are Z, the next 31 ones and a zero are Q, and the final byte would give
  // eight A's, of which the count admits two.
  EXPECT_EQ(Decode({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x00}, 4), "ZQAA");
}

TEST_P(BothWalks, FullEightBitCodeUsesAllInnerNodes) {
  std::vector<CodeWord> words;
  // A complete code of 256 words has 255 inner nodes. Each word equals its value, so the input
  // must decode to itself.
  for (int v = 0; v < 256; ++v) words.push_back({uint8_t(v), uint32_t(v), 8});
  ASSERT_EQ(BuildWith(words), BDT_OK);
  std::vector<uint8_t> in(256);
  for (int v = 0; v < 256; ++v) in[v] = uint8_t(255 - v);
  const std::string out = Decode(in, 256);
  EXPECT_EQ(out, std::string(in.begin(), in.end()));
}

TEST(DecodeTree, BuildsNodesInCreationOrder) {
  ASSERT_EQ(BuildWith({{'a', 0, 1}, {'b', 2, 2}, {'c', 3, 2}}), BDT_OK);
  // Node n has its two branches in entries 2n and 2n + 1: a positive number names another node, a
  // negative one is a decoded value. Root node 1 has -'a' in entry 2 and node 2 in entry 3; node 2
  // has -'b' for the code 10 and -'c' for 11 in entries 4 and 5.
  const std::vector<int16_t> expected = {0, 1, -'a', 2, -'b', -'c'};
  EXPECT_EQ(std::vector<int16_t>(decomp_tree, decomp_tree + 6), expected);
  EXPECT_TRUE(std::all_of(decomp_tree + 6, decomp_tree + NUMENT, [](int16_t e) { return e == 0; }));
}

TEST(DecodeTree, OneBitWordsSitInEntriesTwoAndThree) {
  ASSERT_EQ(BuildWith(kAB), BDT_OK);
  EXPECT_EQ(decomp_tree[1], 1);
  EXPECT_EQ(decomp_tree[2], -'A');
  EXPECT_EQ(decomp_tree[3], -'B');
}

// Sixteen 32-bit words that part after their first four bits: 15 shared
// inner nodes and 28 more for each word.
std::vector<CodeWord> TooManyNodes() {
  std::vector<CodeWord> words;
  // The four high bits tell the words apart and 28 zeros follow. That makes 15 + 16 * 28 = 463
  // inner nodes, against 255 for the complete eight-bit code.
  for (uint32_t v = 0; v < 16; ++v) words.push_back({uint8_t(v), v << 28, 32});
  return words;
}

struct RejectCase {
  const char* name;
  std::vector<CodeWord> words;
  int expected;
};

class RejectedCodeSets : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectedCodeSets, AreRefusedAndLeaveAnEmptyTable) {
  EXPECT_EQ(BuildWith(GetParam().words), GetParam().expected);
  // After a refusal the root is still there, with both branches at 0. Each input bit then ends at
  // once at a zero entry, so the two bytes below give 16 decoded ones.
  EXPECT_EQ(decomp_tree[1], 1);
  EXPECT_TRUE(std::all_of(decomp_tree + 2, decomp_tree + NUMENT, [](int16_t e) { return e == 0; }));
  // Both walks read the empty table alike.
  const uint8_t in[2] = {0x5A, 0xC3};
  uint8_t a[16], b[16];
  EXPECT_EQ(DecodeText(in, 2, 16, a), 16);
  EXPECT_EQ(DecodeTextFast(in, 2, 16, b), 16);
  EXPECT_EQ(0, std::memcmp(a, b, 16));
}

// In LongerWordFirst A is 01 and B is 0, so A begins with B. A leaf holds its value negated, which
// for byte 0 is 0 and looks like an entry no word has reached; the two ByteZero cases make sure
// that such a clash is still noticed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedCodeSets,
    testing::Values(
        RejectCase{"LengthAbove32", {{'A', 0, 1}, {'B', 1, 33}}, BDT_TOO_LONG},
        RejectCase{"SameWordTwice", {{'A', 0, 1}, {'B', 0, 1}}, BDT_NOT_PREFIX_FREE},
        RejectCase{"ShorterWordFirst", {{'A', 0, 1}, {'B', 1, 2}}, BDT_NOT_PREFIX_FREE},
        RejectCase{"LongerWordFirst", {{'A', 1, 2}, {'B', 0, 1}}, BDT_NOT_PREFIX_FREE},
        RejectCase{"ByteZeroIsAPrefix", {{0, 0, 1}, {1, 0, 2}}, BDT_NOT_PREFIX_FREE},
        RejectCase{"ByteZeroBeginsWithAnother", {{0, 0, 2}, {1, 0, 1}}, BDT_NOT_PREFIX_FREE},
        RejectCase{"TooManyInnerNodes", TooManyNodes(), BDT_TOO_MANY_NODES}),
    [](const testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- property

// A random code set that satisfies Kraft's inequality: random lengths,
// lengthened until they fit, then canonical words given to random values.
std::vector<CodeWord> RandomCodeSet(std::mt19937& rng) {
  const int cValues = std::uniform_int_distribution<int>(1, 256)(rng);
  const int maxLength = std::uniform_int_distribution<int>(1, 32)(rng);
  std::vector<int> lengths(cValues);
  for (int& len : lengths) len = std::uniform_int_distribution<int>(1, maxLength)(rng);
  // A word of length n uses 2^(32-n) units, and 2^32 units are the whole code space.
  uint64_t kraft = 0;  // in units of 2^-32, kept as the lengths grow
  for (int len : lengths) kraft += uint64_t(1) << (32 - len);
  // Lengthening a word by one bit halves its share: from 1 to 2 bits it drops from 2^31 to 2^30.
  // The loop must end, since 256 words of 32 bits need only 256 units.
  while (kraft > (uint64_t(1) << 32)) {
    int& len = lengths[std::uniform_int_distribution<size_t>(0, lengths.size() - 1)(rng)];
    if (len < 32) kraft -= uint64_t(1) << (32 - ++len);
  }
  // The words are given out in order of length. Unsorted lengths would make the shift below
  // negative.
  std::sort(lengths.begin(), lengths.end());
  std::vector<uint8_t> values(256);
  for (int v = 0; v < 256; ++v) values[v] = uint8_t(v);
  // Taking the values from a shuffled list keeps them distinct and independent of the code
  // lengths.
  std::shuffle(values.begin(), values.end(), rng);
  std::vector<CodeWord> words;
  uint64_t code = 0;
  int lenPrev = lengths[0];
  for (int k = 0; k < cValues; ++k) {
    // The next word is the previous one plus 1, extended with zeros to the new length. Lengths 1,
    // 2, 2 give 0, 10 and 11, and none of them begins with another.
    code <<= lengths[k] - lenPrev;
    lenPrev = lengths[k];
    // High bits above the length must not matter.
    const uint32_t junk = uint32_t(rng()) & ~uint32_t((uint64_t(1) << lengths[k]) - 1);
    words.push_back({values[k], uint32_t(code) | junk, uint8_t(lengths[k])});
    ++code;
  }
  return words;
}

// Bits of the texts' code words, packed as a record holds them: the first
// bit in the high bit of the first byte.
std::vector<uint8_t> Encode(const std::vector<CodeWord>& words, const std::vector<uint8_t>& text) {
  // Each byte of the text needs a word in the set, because the pointer found here is followed
  // without a test.
  std::vector<const CodeWord*> byValue(256, nullptr);
  for (const CodeWord& w : words) byValue[w.value] = &w;
  std::vector<uint8_t> out;
  uint64_t bits = 0;  // the low cBits bits are not yet in out
  int cBits = 0;
  for (uint8_t b : text) {
    const CodeWord& w = *byValue[b];
    // Fewer than 8 bits are waiting at this point, so a word of 32 bits brings the number to 39 at
    // most and fits. Older bits move up and are cut off when a byte is taken.
    bits = (bits << w.length) | (w.code & ((uint64_t(1) << w.length) - 1));
    for (cBits += w.length; cBits >= 8; cBits -= 8) out.push_back(uint8_t(bits >> (cBits - 8)));
  }
  // The last byte is filled up with zero bits, which a walk with a larger count reads as further
  // code.
  if (cBits > 0) out.push_back(uint8_t(bits << (8 - cBits)));
  return out;
}

void ExpectWalksAgree(const std::vector<uint8_t>& in, uint16_t count, const std::string& what) {
  // One byte more than the count allows, so that comparing the whole vectors also covers what lies
  // past the output. It also keeps the buffers from being empty at count 0.
  std::vector<uint8_t> a(count + 1, 0xEE), b(count + 1, 0xEE);
  const uint16_t ca = DecodeText(in.data(), in.size(), count, a.data());
  const uint16_t cb = DecodeTextFast(in.data(), in.size(), count, b.data());
  ASSERT_EQ(ca, cb) << what;
  ASSERT_EQ(a, b) << what;
}

TEST(DecodeTextFast, WritesNothingPastTheProducedBytesWhenOutputIsSparse) {
  // One 32-bit word of zeros; every 1 bit ends at an entry no word reaches.
  // Four bytes 80 00 00 00 give one byte, so the last 31 compressed bytes
  // can hold fewer than eight decoded ones.
  ASSERT_EQ(BuildWith({{'k', 0, 32}}), BDT_OK);
  // The count 65535 is far above the 960 bits of the longest input, so here the end of the input
  // stops the walks.
  for (size_t cb = 1; cb <= 120; ++cb) {
    std::vector<uint8_t> in(cb, 0);
    for (size_t i = 0; i < cb; i += 4) in[i] = 0x80;
    ExpectWalksAgree(in, 65535, "cb " + std::to_string(cb));
    for (size_t i = 0; i < cb; ++i) in[i] = i % 4 == 0 ? 0x80 : 0;
    // 41 has two 1 bits, and each of them ends a decoding step. The first half thus gives about
    // two bytes for each one read, the second about one for four, and the output rate drops in
    // mid-stream.
    std::fill(in.begin(), in.begin() + cb / 2, uint8_t(0x41));
    ExpectWalksAgree(in, 65535, "dense then sparse, cb " + std::to_string(cb));
  }
}

TEST(DecodeTextFast, EqualsTheOneBitWalkOnRandomCodesAndInputs) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(20261222);
  for (int round = 0; round < 300; ++round) {
    const std::vector<CodeWord> words = RandomCodeSet(rng);
    const int rc = BuildWith(words);
    // A set can satisfy Kraft's inequality and still need more nodes than the table has. The noise
    // is then compared on the empty table, and the coded text is left out.
    ASSERT_TRUE(rc == BDT_OK || rc == BDT_TOO_MANY_NODES) << "round " << round;
    for (int trial = 0; trial < 8; ++trial) {
      const std::string what = "round " + std::to_string(round) + " trial " + std::to_string(trial);
      // Random bytes: any path through the tree, unreached entries included.
      std::vector<uint8_t> noise(std::uniform_int_distribution<size_t>(0, 700)(rng));
      for (uint8_t& b : noise) b = uint8_t(rng());
      ExpectWalksAgree(noise, uint16_t(std::uniform_int_distribution<int>(0, 6000)(rng)), what);
      if (rc != BDT_OK) continue;
      // A coded text, whole and cut short.
      std::vector<uint8_t> text(std::uniform_int_distribution<size_t>(0, 900)(rng));
      for (uint8_t& b : text)
        b = words[std::uniform_int_distribution<size_t>(0, words.size() - 1)(rng)].value;
      std::vector<uint8_t> coded = Encode(words, text);
      std::vector<uint8_t> out(text.size());
      // Comparing the walks alone would miss an error they share, so the fast one is first checked
      // against the text itself.
      ASSERT_EQ(DecodeTextFast(coded.data(), coded.size(), uint16_t(text.size()), out.data()),
                text.size()) << what;
      ASSERT_EQ(out, text) << what;
      ExpectWalksAgree(coded, uint16_t(text.size()), what);
      // Asking for 40 bytes more than were coded makes the walks run on into the fill bits.
      ExpectWalksAgree(coded, uint16_t(text.size() + 40), what);
      // The cut can fall inside a code word, which leaves the walks with an unfinished one at the
      // end.
      coded.resize(std::uniform_int_distribution<size_t>(0, coded.size())(rng));
      ExpectWalksAgree(coded, uint16_t(text.size()), what + " cut");
    }
  }
}

}  // namespace
