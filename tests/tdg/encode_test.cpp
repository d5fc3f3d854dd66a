// Code words packed into bytes in the order the reader decodes them.
#include <gtest/gtest.h>

#include <random>

#include "digestwriter.h"
#include "referencedecoder.h"

namespace {

// Checks tdg::EncodeText from two sides. Small hand-made codes pin the exact bytes, covering bit
// order, padding, word width and refusal one at a time. The last test instead counts byte
// frequencies, builds a Huffman code from them and decodes the packed text through testdecode's
// table. The helper here gives A the bit 0 and B the bit 1, so expected bytes can be worked out by
// eye.
tdg::PrefixCode TwoOneBitWords() {
  tdg::PrefixCode code;
  code.length['A'] = 1;
  code.code['A'] = 0;
  code.length['B'] = 1;
  code.code['B'] = 1;
  return code;
}

TEST(EncodeText, PacksMostSignificantBitFirst) {
  EXPECT_EQ(tdg::EncodeText(TwoOneBitWords(), "ABABBABA"), std::vector<uint8_t>{0x5A});
  // A partial last byte is padded with zero bits at its low end.
  EXPECT_EQ(tdg::EncodeText(TwoOneBitWords(), "BBA"), std::vector<uint8_t>{0xC0});
  // Nine one-bit words need a second byte: 01011010 fills 0x5A, and the last B leaves a 1 before
  // seven padding zeros, 0x80.
  EXPECT_EQ(tdg::EncodeText(TwoOneBitWords(), "ABABBABAB"), (std::vector<uint8_t>{0x5A, 0x80}));
  EXPECT_TRUE(tdg::EncodeText(TwoOneBitWords(), "").empty());
}

TEST(EncodeText, UsesOnlyTheLowBitsOfAWord) {
  tdg::PrefixCode code;
  code.length['x'] = 3;
  code.code['x'] = 0x29;  // low three bits: 0 0 1
  EXPECT_EQ(tdg::EncodeText(code, "xx"), std::vector<uint8_t>{0x24});  // 001 001 00
}

TEST(EncodeText, ThirtyTwoBitWordsPackWhole) {
  tdg::PrefixCode code;
  code.length['a'] = 32;
  code.code['a'] = 0x80000001u;
  code.length['b'] = 1;
  code.code['b'] = 1;
  EXPECT_EQ(tdg::EncodeText(code, "ab"), (std::vector<uint8_t>{0x80, 0x00, 0x00, 0x01, 0x80}));
}

TEST(EncodeText, ByteWithoutWordIsRefused) {
  EXPECT_THROW(tdg::EncodeText(TwoOneBitWords(), "ABC"), std::invalid_argument);
}

TEST(EncodeText, DecodesBackThroughTheReadersTable) {
  std::mt19937 rng(3);
  const std::string samples[] = {
      "The quick brown fox jumps over the lazy dog.\nSecond line.",
      std::string(1, '\0') + "\x01\x01:" + std::string(300, 'e'),
      "",
  };
  std::string all;
  for (int v = 0; v < 256; ++v) all += char(v);
  std::string random;
  // About one draw in seven takes any byte value and the rest a, b or c, which skews the
  // frequencies; the fixed seed repeats the same text on every run.
  for (int k = 0; k < 5000; ++k) random += char(rng() % 7 == 0 ? rng() % 256 : 'a' + rng() % 3);

  for (const std::string& text : {samples[0], samples[1], samples[2], all, random}) {
    std::array<uint64_t, 256> freq{};
    for (unsigned char c : text) ++freq[c];
    freq['z'] += 1;  // at least one word even for the empty text
    tdg::PrefixCode code = tdg::BuildHuffmanCode(freq);
    auto table = testdecode::BuildTable(code);
    ASSERT_TRUE(table.has_value());
    std::vector<uint8_t> packed = tdg::EncodeText(code, text);
    // The decoder gets the byte count because padding zeros could otherwise read as further words.
    EXPECT_EQ(testdecode::Decode(*table, packed, text.size()), text);
  }
}

}  // namespace
