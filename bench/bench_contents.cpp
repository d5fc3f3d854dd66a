// Building the Table of Contents of a digest of 3,000 headings: every build
// reads and decodes the text of each visible heading from the file.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "coreseam.h"
#include "digest.h"
#include "digestwriter.h"
#include "memalloc.h"

namespace {

constexpr int kHeadings = 3000;
constexpr int kChildrenPerParent = 9;

// Level-0 headings, each followed by nine level-1 headings with a paragraph;
// the parents are collapsed or not.
tdg::DigestSpec ManyHeadings(bool fCollapsed) {
  tdg::DigestSpec spec;
  spec.entries.push_back({HK_TITLE, 0, 0, "Three thousand headings", "", 0});
  for (int k = 0; k < kHeadings; ++k) {
    const bool fParent = k % (kChildrenPerParent + 1) == 0;
    uint32_t flags = fParent ? HF_HASCHILDREN | (fCollapsed ? HF_COLLAPSED : 0) : HF_HASTEXT;
    spec.entries.push_back({HK_HEADING, uint8_t(fParent ? 0 : 1), flags,
                            "Heading number " + std::to_string(k) + " of the benchmark digest",
                            "h" + std::to_string(k), 0});
    if (!fParent)
      spec.entries.push_back({HK_PARAGRAPH, 0, 0, "The text under heading " + std::to_string(k),
                              "", 0});
  }
  return spec;
}

class DigestFile {
 public:
  explicit DigestFile(const tdg::DigestSpec& spec) {
    const char* dir = getenv("TMPDIR");
    path_ = std::string(dir && *dir ? dir : "/tmp") + "/tavro-bench-XXXXXX";
    int fd = mkstemp(path_.data());
    if (fd >= 0) close(fd);
    fOk_ = fd >= 0 && tdg::WriteFile(path_, tdg::WriteDigest(spec).bytes) &&
           OpenDigest(path_.c_str()) == 0;
  }
  ~DigestFile() {
    CloseDigest();
    unlink(path_.c_str());
  }
  bool ok() const { return fOk_; }

 private:
  std::string path_;
  bool fOk_ = false;
};

void BM_BuildContents(benchmark::State& state) {
  DigestFile file(ManyHeadings(state.range(0) != 0));
  if (!file.ok()) {
    state.SkipWithError("the benchmark digest cannot be written or opened");
    return;
  }
  std::vector<char*> lines(MAXLINES, nullptr);
  std::vector<uint8_t*> groups(MAXLINES, nullptr);
  char szHeading[CB_CONTENTS_HEADING];
  cHeadLines = 0;
  for (auto _ : state) {
    BuildContents(phdinf, fIn, lines.data(), groups.data(), MAXLINES, &cHeadLines,
                  CB_CONTENTS_HEADING, szHeading);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines"] = cHeadLines;
  for (int j = 0; j < MAXLINES; ++j)
    if (lines[j]) MemFree(lines[j]);
  cHeadLines = 0;
}

}  // namespace

// 0: every heading expanded (the build stops at 999 lines); 1: the parents
// collapsed (300 lines from a walk over the whole table).
BENCHMARK(BM_BuildContents)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
