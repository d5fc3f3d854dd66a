// The digest fuzz target's body over its kept inputs (the seed digests and
// every input that once broke something), as part of the normal suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/digest_exercise.h"
#include "digestfixture.h"

namespace {

namespace fs = std::filesystem;

// Puts two sets of inputs through digest_exercise::ExerciseDigest, which passes an input by
// returning an empty string. Seeds() describes digests as specs; each is turned into bytes by the
// writer, loaded from a temporary file, read text by text, and then exercised from the same bytes.
// The files in the directory TAVRO_DIGEST_CORPUS go straight to the exercise as raw bytes and are
// not required to load.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Seed {
  const char* name;
  tdg::DigestSpec spec;
};

tdg::DigestSpec ManyLinks() {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Links: one after another");
  // Each round adds a heading and a paragraph after the title at entry 0, so heading h is entry 2
  // * h + 1: h = 2 gives entry 5, which is what its keyword refers to.
  for (int h = 0; h < 6; ++h) {
    const std::string id = "h" + std::to_string(h);
    fixture::AddHeading(spec, uint8_t(h % 3), "Heading " + std::to_string(h),
                        h % 3 == 0 ? HF_HASCHILDREN : 0, id);
    const uint16_t p = fixture::AddParagraph(spec, "Go to h0, h1, h2 or back\nto the start: here.");
    fixture::AddLinkOver(spec, p, "h0", "h0");
    fixture::AddLinkOver(spec, p, "h1", "h1");
    // No heading has the id "nowhere", so this link has a target that cannot be found.
    fixture::AddLinkOver(spec, p, "here", "nowhere");
    fixture::AddKeyword(spec, uint16_t(h % 2), "keyword " + std::to_string(h), uint16_t(2 * h + 1));
  }
  return spec;
}

tdg::DigestSpec OldVersionWithMarks() {
  tdg::DigestSpec spec;
  spec.major = 0;
  spec.minor = 3;
  spec.textPart = {"An old digest", std::string(120, '-')};
  // The literal is split because f is a hex digit and would otherwise be taken into the \x01
  // escape.
  fixture::AddTitle(spec, "Old\x01" "format");
  fixture::AddHeading(spec, 0, "Only", HF_COLLAPSED | HF_HASCHILDREN);
  fixture::AddHeading(spec, 1, "Inner");
  fixture::AddParagraph(spec, "Time\x01 12\x01" "00\x01\x01");
  return spec;
}

std::vector<Seed> Seeds() {
  return {{"sample.tdg", fixture::SampleSpec()},
          {"empty.tdg", tdg::DigestSpec{}},
          {"links.tdg", ManyLinks()},
          {"old-version.tdg", OldVersionWithMarks()}};
}

TEST(DigestSeeds, LoadSoundlyAndPassTheExercise) {
  // TAVRO_WRITE_DIGEST_SEEDS=dir also writes them there: this is how
  // fuzz/corpus/digest/ got its seeds.
  const char* pszWriteTo = std::getenv("TAVRO_WRITE_DIGEST_SEEDS");
  for (const Seed& seed : Seeds()) {
    const tdg::WrittenDigest wd = tdg::WriteDigest(seed.spec);
    fixture::TempFile file(wd);
    FILE* f = std::fopen(file.path().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    HDINF* p = LoadDigest(f, file.path().c_str());
    ASSERT_NE(p, nullptr) << seed.name;
    std::vector<char> sz(CB_TEXTITEM);
    for (uint32_t i = 0; i < p->uscEntries; ++i)
      EXPECT_EQ(ReadText(f, sz.data(), CB_TEXTITEM, p, i, 0, 0), RT_OK) << seed.name << " " << i;
    // LoadDigest leaves the stream to its caller, so the digest and the FILE are released
    // separately.
    FreeDigest(p);
    std::fclose(f);
    EXPECT_EQ(digest_exercise::ExerciseDigest(wd.bytes.data(), wd.bytes.size()), "") << seed.name;
    if (pszWriteTo) {
      ASSERT_TRUE(tdg::WriteFile(std::string(pszWriteTo) + "/" + seed.name, wd.bytes));
    }
  }
}

TEST(DigestCorpus, EveryKeptInputPassesTheExercise) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(TAVRO_DIGEST_CORPUS))
    if (e.is_regular_file()) files.push_back(e.path());
  // Directory order is unspecified; sorting makes runs repeatable.
  std::sort(files.begin(), files.end());
  // Without this an empty directory would pass with nothing exercised.
  ASSERT_FALSE(files.empty()) << "no inputs in " << TAVRO_DIGEST_CORPUS;
  for (const fs::path& path : files) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(digest_exercise::ExerciseDigest(bytes.data(), bytes.size()), "") << path;
  }
}

}  // namespace
