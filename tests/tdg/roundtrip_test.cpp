// Digests from the writer read back through the reader's own loader and
// decoder: tables, ids and every text as written.
#include <gtest/gtest.h>

#include <cstdio>

#include "digest.h"
#include "digestfixture.h"
#include "tdgsource.h"

namespace {

// Closes the stream at the end of the scope. f is null when the file could not be opened, so
// callers check it before use.
struct OpenFile {
  explicit OpenFile(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
  ~OpenFile() {
    if (f) std::fclose(f);
  }
  FILE* f;
};

// Owns the loaded digest; p is null when loading failed. Declare it after the stream it reads
// from, so that it is freed before the stream closes.
struct Loaded {
  explicit Loaded(FILE* f) : p(LoadDigest(f, "test.tdg")) {}
  ~Loaded() {
    if (p) FreeDigest(p);
  }
  HDINF* p;
};

// Reads the text of an entry, or with RT_USE_LOFF the text at loff. The check is EXPECT because
// ASSERT cannot be used in a function that returns a value. The result ends at the first zero
// byte.
std::string Read(FILE* f, const HDINF* p, uint32_t entry, uint32_t loff, uint32_t options) {
  std::vector<char> buf(CB_TEXTITEM);
  EXPECT_EQ(ReadText(f, buf.data(), uint16_t(buf.size()), p, entry, loff, options), RT_OK);
  return buf.data();
}

// The null and count checks are ASSERTs because the loops index the loaded tables by the sizes in
// the spec. They leave only this function, not the calling test.
void ExpectReadsBack(const tdg::DigestSpec& spec) {
  fixture::TempFile file(spec);
  OpenFile in(file.path());
  ASSERT_NE(in.f, nullptr);
  Loaded d(in.f);
  ASSERT_NE(d.p, nullptr);
  ASSERT_EQ(d.p->uscEntries, spec.entries.size());
  for (size_t i = 0; i < spec.entries.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i);
    EXPECT_EQ(d.p->phdinfi[i].bKind, spec.entries[i].kind);
    EXPECT_EQ(d.p->phdinfi[i].bLevel, spec.entries[i].level);
    EXPECT_EQ(d.p->phdinfi[i].flHead, spec.entries[i].flags);
    EXPECT_EQ(std::string(d.p->paszHeadId[i]), spec.entries[i].id);
    EXPECT_EQ(Read(in.f, d.p, uint32_t(i), 0, 0), spec.entries[i].text);
  }
  ASSERT_EQ(d.p->lcLinks, spec.links.size());
  for (size_t k = 0; k < spec.links.size(); ++k) {
    EXPECT_EQ(d.p->plnkinfi[k].iParagraph, spec.links[k].paragraph);
    EXPECT_EQ(d.p->plnkinfi[k].offLink, spec.links[k].offset);
    EXPECT_EQ(d.p->plnkinfi[k].cbLink, spec.links[k].length);
    EXPECT_EQ(std::string(d.p->plnkinfi[k].szTargetId), spec.links[k].target);
  }
  ASSERT_EQ(d.p->lcIndexEntries, spec.keywords.size());
  for (size_t k = 0; k < spec.keywords.size(); ++k) {
    EXPECT_EQ(d.p->piin[k].usIndent, spec.keywords[k].indent);
    EXPECT_EQ(d.p->piin[k].iHeading, spec.keywords[k].heading);
    // Keywords are no entries, so their texts are found by their own offset and the entry number
    // passed is just 0.
    EXPECT_EQ(Read(in.f, d.p, 0, d.p->piin[k].loffKeyword, RT_USE_LOFF), spec.keywords[k].text);
  }
}

TEST(RoundTrip, SampleDigestLoadsAndReads) { ExpectReadsBack(fixture::SampleSpec()); }

TEST(RoundTrip, CompiledSourceLoadsAndReads) {
  tdg::CompileResult r = tdg::CompileSource(
      "Round trip\ntitle: Trip\n# A {#a .collapsed}\nx [to b](#b) y\\\nz \xC3\xA9\n"
      "## B {#b}\n```\n  kept\n```\nkeywords:\n- a -> #a\n  - b -> #b\n",
      "trip.md");
  ASSERT_TRUE(r.ok());
  // The compiler's own result is the expected value: this checks that it survives writing and
  // loading, not that the source was understood correctly.
  ExpectReadsBack(r.spec);
}

TEST(RoundTrip, EveryByteValueDecodes) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "t");
  fixture::AddHeading(spec, 0, "h");
  std::string all;
  for (int v = 2; v < 256; ++v) all += char(v);  // 0 ends a text, 1 reads as ':'
  fixture::AddParagraph(spec, all + all);
  ExpectReadsBack(spec);
}

TEST(RoundTrip, ThirtyTwoBitWordsDecode) {
  // A chain: value k has k ones and a zero (k + 1 bits); the last two have
  // 32 bits.
  tdg::PrefixCode chain;
  // Values 'A' (k = 0) to 'a' (k = 32). k = 0 gives the word 0, k = 1 gives 10, k = 2 gives 110. k
  // = 31 and 32 share 31 leading ones and differ in the last bit.
  const int kValues = 33;
  for (int k = 0; k < kValues; ++k) {
    int len = std::min(k + 1, 32);
    uint8_t v = uint8_t('A' + k);
    chain.length[v] = uint8_t(len);
    chain.code[v] = k < 31 ? uint32_t((uint64_t(1) << len) - 2) : 0xFFFFFFFEu + uint32_t(k - 31);
  }
  tdg::DigestSpec spec;
  spec.code = chain;
  std::string text;
  // Longest words first. Texts here may use only 'A' to 'a', since no other value has a word in
  // this code.
  for (int k = kValues - 1; k >= 0; --k) text += char('A' + k);
  fixture::AddTitle(spec, text);
  fixture::AddHeading(spec, 0, text + text);
  fixture::AddParagraph(spec, "a" + text);  // 'a' is the last 32-bit value
  ExpectReadsBack(spec);
}

}  // namespace
