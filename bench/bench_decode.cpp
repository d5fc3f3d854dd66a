// Decode throughput of the one-bit walk and of the reader's byte-step walk
// over the same English-like paragraphs, coded by the writer's Huffman code.
// BM_FastOverOneBit times both in one run and reports their ratio.
#include <benchmark/benchmark.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "digest.h"
#include "digestwriter.h"

namespace {

// One coded paragraph with the decoded length the walk is given, since the coded bytes carry no
// length of their own here. The 16-bit length suffices: the longest paragraph wanted is 200 + 99 *
// 20 = 2180 characters, and the last word and its punctuation add at most a few more.
struct Record {
  std::vector<uint8_t> compressed;
  uint16_t cbText;
};

// Paragraphs of common English words in Zipf-like proportions, with
// punctuation, capitals and an occasional line feed.
std::vector<std::string> EnglishLikeParagraphs() {
  static const char* const apszWords[] = {
      "the", "of", "and", "to", "a", "in", "is", "that", "for", "it", "as", "with", "was",
      "on", "be", "by", "this", "are", "or", "from", "at", "which", "an", "not", "have",
      "digest", "text", "heading", "link", "screen", "reader", "contents", "keyword", "search",
      "paragraph", "window", "library", "file", "table", "entry", "printer", "colour",
      "command", "menu", "press", "Enter", "Escape", "select", "following", "information",
      "system", "between", "through", "without", "another", "example", "number", "because"};
  constexpr size_t cWords = sizeof apszWords / sizeof apszWords[0];
  // The fixed seed gives the same corpus on each run with the same standard library, so that
  // figures can be compared between runs.
  std::mt19937 rng(1990);
  std::vector<double> weights(cWords);
  // The word at index i weighs 1/(i + 1): "the" 1, "of" 0.5, "and" 0.33. The distribution scales
  // the weights itself, so they need not add up to 1.
  for (size_t i = 0; i < cWords; ++i) weights[i] = 1.0 / double(i + 1);
  std::discrete_distribution<size_t> word(weights.begin(), weights.end());
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<std::string> paragraphs;
  for (int k = 0; k < 400; ++k) {
    std::string text;
    const size_t cchWanted = 200 + size_t(percent(rng)) * 20;
    bool fStart = true;
    while (text.size() < cchWanted) {
      std::string w = apszWords[word(rng)];
      if (fStart) w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
      text += w;
      fStart = false;
      const int r = percent(rng);
      // Of the 100 equally likely values, 0 to 6 end a sentence, 7 to 9 put a comma, 10 ends a
      // sentence with a line feed, and the other 89 put a plain space.
      if (r < 7) {
        text += ". ";
        fStart = true;
      } else if (r < 10) {
        text += ", ";
      } else if (r < 11) {
        text += ".\n";
        fStart = true;
      } else {
        text += ' ';
      }
    }
    paragraphs.push_back(text);
  }
  return paragraphs;
}

// The corpus, coded, with the code made the program's decode table.
const std::vector<Record>& Corpus() {
  // Built once, on the first call, and then shared. Callers fetch it before their timed loop, so
  // the building is not measured.
  static const std::vector<Record> records = [] {
    const std::vector<std::string> paragraphs = EnglishLikeParagraphs();
    std::array<uint64_t, 256> freq{};
    for (const std::string& p : paragraphs)
      for (unsigned char c : p) ++freq[c];
    const tdg::PrefixCode code = tdg::BuildHuffmanCode(freq);
    // The decoder works from global tables, so they must hold the very code the records are
    // encoded with, and be filled before the tree is built.
    for (int v = 0; v < 256; ++v) {
      aulCode[v] = code.code[v];
      code_length[v] = code.length[v];
    }
    if (BuildDecodeTree() != BDT_OK) std::abort();
    std::vector<Record> out;
    for (const std::string& p : paragraphs) out.push_back({tdg::EncodeText(code, p), uint16_t(p.size())});
    return out;
  }();
  return records;
}

using Walk = uint16_t (*)(const uint8_t*, size_t, uint16_t, uint8_t*);

// Decodes the whole corpus once; the number of bytes decoded.
int64_t DecodeAll(Walk walk, const std::vector<Record>& records, uint8_t* pbOut) {
  int64_t cb = 0;
  for (const Record& r : records) {
    // Each record is decoded over the one before it, so the buffer needs room for the longest
    // record, not for the sum.
    cb += walk(r.compressed.data(), r.compressed.size(), r.cbText, pbOut);
    // Nothing reads the decoded text; these two keep the compiler from dropping the writes.
    benchmark::DoNotOptimize(pbOut);
    benchmark::ClobberMemory();
  }
  return cb;
}

void RunWalk(benchmark::State& state, Walk walk) {
  const std::vector<Record>& records = Corpus();
  // Holds the output of any record, as a 16-bit length ends at 65535.
  std::vector<uint8_t> out(65536);
  int64_t cb = 0;
  for (auto _ : state) cb += DecodeAll(walk, records, out.data());
  state.SetBytesProcessed(cb);
}

void BM_DecodeOneBit(benchmark::State& state) { RunWalk(state, DecodeText); }
void BM_DecodeFast(benchmark::State& state) { RunWalk(state, DecodeTextFast); }

void BM_FastOverOneBit(benchmark::State& state) {
  const std::vector<Record>& records = Corpus();
  std::vector<uint8_t> out(65536);
  using Clock = std::chrono::steady_clock;
  Clock::duration tOneBit{}, tFast{};
  int64_t cb = 0;
  for (auto _ : state) {
    // Both walks run back to back in each iteration, so a change in machine speed tends to touch
    // both. The middle clock reading ends one span and starts the other.
    const auto t0 = Clock::now();
    cb += DecodeAll(DecodeText, records, out.data());
    const auto t1 = Clock::now();
    DecodeAll(DecodeTextFast, records, out.data());
    const auto t2 = Clock::now();
    tOneBit += t1 - t0;
    tFast += t2 - t1;
  }
  // Bytes are counted from the one-bit walk alone; the same total serves for both rates.
  const double mb = double(cb) / 1e6;
  const double sOneBit = std::chrono::duration<double>(tOneBit).count();
  const double sFast = std::chrono::duration<double>(tFast).count();
  state.counters["onebit_MB/s"] = mb / sOneBit;
  state.counters["fast_MB/s"] = mb / sFast;
  // Time over time for the same corpus: 2 s against 0.5 s gives 4, so above 1 the byte-step walk
  // is the faster.
  state.counters["ratio"] = sOneBit / sFast;
}

// Each benchmark can be run alone by a filter, as the first to run builds the corpus and decode
// table.
BENCHMARK(BM_DecodeOneBit);
BENCHMARK(BM_DecodeFast);
BENCHMARK(BM_FastOverOneBit);

}  // namespace

BENCHMARK_MAIN();
