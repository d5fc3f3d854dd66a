// The byte layout of a written digest: text part, the tables in the loader's
// order at the offsets of the format, and the text records.
#include <gtest/gtest.h>
#include <unistd.h>

#include "digest.h"
#include "digestfixture.h"
#include "digestwriter.h"
#include "referencedecoder.h"

namespace {

// Writes digests with tdg::WriteDigest and checks the raw bytes against offsets computed from the
// counts of entries, links and keywords. The two Get helpers read little-endian numbers, and
// RecordText decodes a text record with the code that WriteDigest returned. One large test walks a
// full sample table by table; the smaller ones cover empty digests, empty and one-letter texts, a
// supplied code and input too large for its field. The last two check the fixture that the other
// tests build on.
uint32_t Get16(const std::vector<uint8_t>& b, uint32_t at) { return b.at(at) | b.at(at + 1) << 8; }
uint32_t Get32(const std::vector<uint8_t>& b, uint32_t at) {
  // The low half comes first, so the bytes 78 56 34 12 give 0x12345678.
  return Get16(b, at) | Get16(b, at + 2) << 16;
}

// Reads the text record at a file offset back through the reader's table.
std::string RecordText(const tdg::WrittenDigest& wd, uint32_t at, uint32_t* compressed = nullptr) {
  // A record starts with two 16-bit counts, packed bytes and then decoded bytes, and the packed
  // bytes follow. The decoder needs the second count to stop before the padding bits.
  uint32_t cb = Get16(wd.bytes, at);
  uint32_t count = Get16(wd.bytes, at + 2);
  if (compressed) *compressed = cb;
  std::vector<uint8_t> packed(wd.bytes.begin() + at + 4, wd.bytes.begin() + at + 4 + cb);
  auto table = testdecode::BuildTable(wd.code);
  EXPECT_TRUE(table.has_value());
  return table ? testdecode::Decode(*table, packed, count) : "";
}

TEST(DigestLayout, TablesSitWhereTheFormatPutsThem) {
  tdg::DigestSpec spec = fixture::SampleSpec();
  spec.textPart = {"Description line", "second"};
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  const std::vector<uint8_t>& b = wd.bytes;
  const uint32_t n = uint32_t(spec.entries.size()), L = uint32_t(spec.links.size()),
                 I = uint32_t(spec.keywords.size());

  // Each text line gets a newline, then a form feed and a newline close the part: 17 + 7 + 2 = 26
  // bytes, so B is 26 here.
  const std::string head = "Description line\nsecond\n\x0C\n";
  ASSERT_GE(b.size(), head.size());
  EXPECT_EQ(std::string(b.begin(), b.begin() + head.size()), head);
  const uint32_t B = uint32_t(head.size());
  EXPECT_EQ(wd.tableBase, B);
  EXPECT_EQ(Get16(b, B + 0), 1u);
  EXPECT_EQ(Get16(b, B + 2), 0u);
  EXPECT_EQ(Get16(b, B + 4), n);
  EXPECT_EQ(wd.entryTableAt, B + 6);
  EXPECT_EQ(wd.idTableAt, B + 6 + 12 * n);
  // Each entry costs 33 bytes, 12 in the entry table and 21 in the separate id table after it.
  EXPECT_EQ(wd.linkCountAt, B + 6 + 33 * n);
  EXPECT_EQ(Get32(b, B + 6 + 33 * n), L);
  EXPECT_EQ(wd.linkTableAt, B + 10 + 33 * n);
  EXPECT_EQ(wd.indexCountAt, B + 10 + 33 * n + 27 * L);
  EXPECT_EQ(Get32(b, wd.indexCountAt), I);
  EXPECT_EQ(wd.indexTableAt, B + 14 + 33 * n + 27 * L);
  EXPECT_EQ(wd.codeAt, B + 14 + 33 * n + 27 * L + 14 * I);
  // The code table is 256 words of four bytes, so 14 + 1024 = 1038; the length table adds 256
  // single bytes, giving 1294 for the text base.
  EXPECT_EQ(wd.codeLengthAt, B + 1038 + 33 * n + 27 * L + 14 * I);
  EXPECT_EQ(wd.textBase, B + 1294 + 33 * n + 27 * L + 14 * I);
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(Get32(b, wd.codeAt + 4 * v), wd.code.code[v]);
    EXPECT_EQ(b[wd.codeLengthAt + v], wd.code.length[v]);
  }

  for (uint32_t i = 0; i < n; ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i);
    const tdg::WEntry& e = spec.entries[i];
    uint32_t at = wd.entryTableAt + 12 * i;
    EXPECT_EQ(b[at], e.kind);
    EXPECT_EQ(b[at + 1], e.level);
    EXPECT_EQ(Get32(b, at + 2), e.flags);
    EXPECT_EQ(Get32(b, at + 6), wd.entryTextOffset[i]);
    EXPECT_EQ(Get16(b, at + 10), e.reserved);
    std::string field(b.begin() + wd.idTableAt + 21 * i, b.begin() + wd.idTableAt + 21 * (i + 1));
    EXPECT_EQ(field, e.id + std::string(21 - e.id.size(), '\0'));
    // Text offsets count from textBase, not from the start of the file, hence the sum.
    EXPECT_EQ(RecordText(wd, wd.textBase + wd.entryTextOffset[i]), e.text);
  }
  for (uint32_t k = 0; k < L; ++k) {
    // A link takes 27 bytes: three 16-bit fields and a 21-byte target padded with NULs.
    uint32_t at = wd.linkTableAt + 27 * k;
    EXPECT_EQ(Get16(b, at), spec.links[k].paragraph);
    EXPECT_EQ(Get16(b, at + 2), spec.links[k].offset);
    EXPECT_EQ(Get16(b, at + 4), spec.links[k].length);
    std::string field(b.begin() + at + 6, b.begin() + at + 27);
    EXPECT_EQ(field, spec.links[k].target + std::string(21 - spec.links[k].target.size(), '\0'));
  }
  for (uint32_t k = 0; k < I; ++k) {
    uint32_t at = wd.indexTableAt + 14 * k;
    EXPECT_EQ(Get16(b, at), spec.keywords[k].indent);
    EXPECT_EQ(Get32(b, at + 2), wd.keywordTextOffset[k]);
    EXPECT_EQ(Get16(b, at + 6), spec.keywords[k].heading);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + at + 8, b.begin() + at + 14),
              std::vector<uint8_t>(6, 0));
    EXPECT_EQ(RecordText(wd, wd.textBase + wd.keywordTextOffset[k]), spec.keywords[k].text);
  }
  // The last record ends the file.
  uint32_t lastAt = wd.textBase + wd.keywordTextOffset.back();
  // Keyword texts are written after entry texts, so the last keyword's record, four header bytes
  // and its packed bytes, must reach the end exactly.
  EXPECT_EQ(b.size(), lastAt + 4 + Get16(b, lastAt));
}

TEST(DigestLayout, EmptyDigestHasOnlyCountsAndCodeTables) {
  tdg::DigestSpec spec;
  spec.textPart.clear();
  spec.major = 0;
  spec.minor = 3;
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  EXPECT_EQ(wd.tableBase, 2u);  // only the form-feed line
  EXPECT_EQ(wd.bytes[0], 0x0C);
  EXPECT_EQ(wd.bytes[1], '\n');
  EXPECT_EQ(Get16(wd.bytes, 2), 0u);
  EXPECT_EQ(Get16(wd.bytes, 4), 3u);
  // With no entries, links or keywords the fixed part remains: three 16-bit fields, two 32-bit
  // counts and code tables of 1024 and 256 bytes, 6 + 8 + 1280 = 1294.
  EXPECT_EQ(wd.textBase, 2u + 1294);
  EXPECT_EQ(wd.bytes.size(), wd.textBase);
}

TEST(DigestLayout, EmptyTextGetsOneCompressedByte) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "T");
  fixture::AddHeading(spec, 0, "");
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  uint32_t at = fixture::EntryTextAt(wd, 1);
  // The packed count is 1 although the decoded count is 0, so the two counts must not be derived
  // from each other.
  EXPECT_EQ(Get16(wd.bytes, at), 1u);
  EXPECT_EQ(Get16(wd.bytes, at + 2), 0u);
  EXPECT_EQ(wd.bytes[at + 4], 0);
}

TEST(DigestLayout, OneDistinctByteStillDecodes) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "aaaa");
  fixture::AddHeading(spec, 0, "aaaaaaaaaaa");
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  EXPECT_EQ(wd.code.length['a'], 1);
  uint32_t compressed = 0;
  EXPECT_EQ(RecordText(wd, fixture::EntryTextAt(wd, 1), &compressed), "aaaaaaaaaaa");
  // Eleven one-bit words take 11 bits, which round up to two bytes.
  EXPECT_EQ(compressed, 2u);
}

TEST(DigestLayout, AGivenCodeReplacesTheComputedOne) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "ABABBABA");
  tdg::PrefixCode code;
  code.length['A'] = 1;
  code.length['B'] = 1;
  code.code['B'] = 1;
  spec.code = code;
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  uint32_t at = fixture::EntryTextAt(wd, 0);
  // The text starts four bytes into the record, after its two counts.
  EXPECT_EQ(wd.bytes[at + 4], 0x5A);
  EXPECT_EQ(wd.bytes[wd.codeLengthAt + 'A'], 1);
}

TEST(DigestLayout, WhatTheFormatCannotHoldIsRefused) {
  tdg::DigestSpec longId;
  fixture::AddHeading(longId, 0, "x", 0, std::string(22, 'i'));
  EXPECT_THROW(tdg::WriteDigest(longId), std::invalid_argument);

  tdg::DigestSpec fullId;  // 21 bytes fill the field with no NUL: a damaged id
  fixture::AddHeading(fullId, 0, "x", 0, std::string(21, 'i'));
  tdg::WrittenDigest wd = tdg::WriteDigest(fullId);
  EXPECT_EQ(wd.bytes[wd.idTableAt + 20], 'i');

  tdg::DigestSpec longText;
  // A single distinct byte packs at one bit each, 70000 / 8 = 8750 bytes, so it is the decoded
  // count that overflows 16 bits.
  fixture::AddHeading(longText, 0, std::string(70000, 'x'));
  EXPECT_THROW(tdg::WriteDigest(longText), std::invalid_argument);

  tdg::DigestSpec tooMany;
  // One more than 65535, the largest entry count the 16-bit field can hold.
  tooMany.entries.resize(65536);
  EXPECT_THROW(tdg::WriteDigest(tooMany), std::invalid_argument);
}

TEST(DigestFixture, TempFileHoldsTheBytesAndGoesAway) {
  tdg::WrittenDigest wd = tdg::WriteDigest(fixture::SampleSpec());
  std::string path;
  {
    fixture::TempFile file(wd);
    // Copied out because the path is still needed after the block ends and the TempFile is
    // destroyed.
    path = file.path();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The spare byte lets fread return more than expected when the file is too long; it is dropped
    // before the comparison.
    std::vector<uint8_t> back(wd.bytes.size() + 1);
    EXPECT_EQ(std::fread(back.data(), 1, back.size(), f), wd.bytes.size());
    std::fclose(f);
    back.pop_back();
    EXPECT_EQ(back, wd.bytes);
  }
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST(DigestFixture, ParagraphsMarkTheirHeadingAsHavingText) {
  tdg::DigestSpec spec = fixture::SampleSpec();
  EXPECT_TRUE(spec.entries[1].flags & HF_HASTEXT);
  EXPECT_FALSE(spec.entries[3].flags & HF_HASTEXT);
  EXPECT_TRUE(spec.entries[4].flags & HF_HASTEXT);
  EXPECT_EQ(spec.links[0].offset, 13);
  EXPECT_EQ(spec.links[0].length, 7);
}

}  // namespace
