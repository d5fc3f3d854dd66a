// The digest writer: lays out a digest file from its entries, links and
// keywords, with an optimal prefix code (code words of at most 32 bits) over
// the bytes of all its texts. `tdg build` and the tests' fixtures use it.
// Texts are bytes of code page 437, as stored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdg {

struct WEntry {
  uint8_t kind = 0;        // HK_TITLE, HK_PARAGRAPH, HK_HEADING or any other
  uint8_t level = 0;
  uint32_t flags = 0;      // HF_*
  std::string text;        // title, heading line or paragraph
  std::string id;          // at most 20 bytes
  uint16_t reserved = 0;
};

struct WLink {
  uint16_t paragraph = 0;  // entry index of the paragraph holding the link
  uint16_t offset = 0;     // of the link text in the paragraph text
  uint16_t length = 0;
  std::string target;      // id of the target entry
};

struct WKeyword {
  uint16_t indent = 0;
  std::string text;
  uint16_t heading = 0;    // entry index it leads to
};

struct PrefixCode {
  std::array<uint32_t, 256> code{};   // low `length` bits, first bit most significant
  std::array<uint8_t, 256> length{};  // 0: the value does not occur
};

struct DigestSpec {
  // Lines of the text part before the form-feed line (without line feeds).
  // By convention the first is the description line the open dialog lists.
  std::vector<std::string> textPart = {"TAVRO digest"};
  uint16_t major = 1;
  uint16_t minor = 0;
  std::vector<WEntry> entries;
  std::vector<WLink> links;
  std::vector<WKeyword> keywords;
  // A given code replaces the computed one (tests of particular code sets);
  // every byte of every text must then have a code word.
  std::optional<PrefixCode> code;
};

struct WrittenDigest {
  std::vector<uint8_t> bytes;
  uint32_t tableBase = 0;                  // first byte of the table part
  uint32_t textBase = 0;                   // loffTextBase
  std::vector<uint32_t> entryTextOffset;   // per entry, from textBase
  std::vector<uint32_t> keywordTextOffset; // per keyword, from textBase
  PrefixCode code;
  // File offsets of the table part's pieces, for tests that damage a digest
  // at a chosen place (the tables exist even when empty: their offset is
  // then that of what follows).
  uint32_t entryTableAt = 0;  // the first HDINFI record
  uint32_t idTableAt = 0;     // the first id field
  uint32_t linkCountAt = 0;   // lcLinks
  uint32_t linkTableAt = 0;   // the first LNKINFI record
  uint32_t indexCountAt = 0;  // lcIndexEntries
  uint32_t indexTableAt = 0;  // the first IIN record
  uint32_t codeAt = 0;        // aulCode
  uint32_t codeLengthAt = 0;  // code_length
};

// Optimal prefix code for the given byte frequencies, no word longer than
// maxLength bits (values of frequency 0 get no word). A single occurring value
// gets a one-bit word.
PrefixCode BuildHuffmanCode(const std::array<uint64_t, 256>& freq, int maxLength = 32);

// The compressed bytes of one text under a code (most significant bit first,
// the last byte padded with zero bits).
std::vector<uint8_t> EncodeText(const PrefixCode& code, std::string_view text);

// Lays out the whole file. Counts and lengths are written as given, so a test
// can describe inconsistent digests; damage beyond that is made by editing
// the returned bytes at the recorded offsets. An id or link target of exactly
// 21 bytes fills its field without a NUL (a damaged field). Throws
// std::invalid_argument for what the format cannot hold: more than 65,535
// entries, an id above 21 bytes, a text or its compressed bytes above 65,535
// bytes, a byte without a code word under a given code.
WrittenDigest WriteDigest(const DigestSpec& spec);

// The byte frequencies over every entry and keyword text of a digest.
std::array<uint64_t, 256> CountBytes(const DigestSpec& spec);

// Writes bytes to a file; false (with errno set) on failure.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tdg
