// The search of a digest of about 10 MB of text, against the peers a user
// would reach for: `zcat | grep -c` on the same text compressed with gzip,
// and `grep -c` on the same text uncompressed, all in the same run. Each
// paragraph is one line of the plain text, so grep's line count and the
// search's hit count must agree (the benchmark fails when they do not).
//
// Rows: a rare word, a common word and a '?' pattern without regard to case
// (the peers with -i), and the '?' pattern with the case option on (the
// peers without -i). Each row times `tdg search` as a process, the search
// in this process on every core it may use and on one thread, and the two
// peers; the counters give the ratios: zcat_over_tdg (how many times faster
// than zcat | grep), tdg_over_grep (how many times slower than grep on the
// plain text), and the same for the search in process. The row named
// one_core runs everything on one processor (the peers' pipeline included).
//
// TAVRO_BENCH_KEEP=1 keeps the corpus files. tdg is found beside the benchmark in the build tree (../tools/tdg/tdg), or
// wherever TAVRO_TDG names it.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "benchpaths.h"
#include "coreseam.h"
#include "digest.h"
#include "digestwriter.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kTextBytes = 10u << 20;
constexpr int kParagraphsPerHeading = 10;
constexpr int kRareEvery = 600;  // paragraphs per rare word

using benchpaths::ToolPath;

// Words of ordinary prose: a vocabulary of made-up words drawn with a
// falling frequency (a few very common, most rare), with "the" and "of" as
// common as in English and "section" / "suction" for the '?' pattern.
class Prose {
 public:
  Prose() {
    const char* syllables[] = {"ba", "re", "to", "mi", "ka", "lo", "se", "na", "di", "pu",
                               "fe", "go", "ri", "ve", "sa", "mo", "te", "li", "no", "da"};
    for (int i = 0; i < 4000; ++i) {
      std::string w;
      unsigned x = unsigned(i) * 2654435761u;
      const int cSyll = 1 + int(x % 3);
      for (int s = 0; s < cSyll; ++s, x /= 20) w += syllables[(x >> 3) % 20];
      if (i % 7 == 0) w[0] = char(w[0] - 'a' + 'A');
      words_.push_back(w);
    }
  }
  std::string Paragraph(size_t cch, bool fRare) {
    std::string text;
    size_t rareAt = fRare ? Next() % cch : std::string::npos;
    while (text.size() < cch) {
      if (text.size() >= rareAt) {
        text += "Quetzal ";
        rareAt = std::string::npos;
      }
      const unsigned r = Next() % 1000;
      if (r < 60) text += "the ";
      else if (r < 90) text += "of ";
      else if (r < 93) text += "section ";
      else if (r < 94) text += "suction ";
      else {
        // Falling frequency: the square of a uniform number favours the
        // front of the vocabulary.
        const double u = double(Next() % 10000) / 10000.0;
        text += words_[size_t(u * u * double(words_.size()))];
        text += (Next() % 12 == 0) ? ". " : " ";
      }
    }
    text.pop_back();
    return text;
  }
  unsigned Next() { return seed_ = seed_ * 1103515245u + 12345u, seed_ >> 8; }

 private:
  std::vector<std::string> words_;
  unsigned seed_ = 2024;
};

// The digest, its text as plain lines, and the same compressed with gzip.
class Corpus {
 public:
  Corpus() {
    const char* dir = getenv("TMPDIR");
    dir_ = std::string(dir && *dir ? dir : "/tmp") + "/tavro-search-XXXXXX";
    if (!mkdtemp(dir_.data())) {
      dir_.clear();
      return;
    }
    tdg::DigestSpec spec;
    spec.entries.push_back({HK_TITLE, 0, 0, "Search benchmark", "", 0});
    Prose prose;
    std::string plain;
    for (int k = 0; plain.size() < kTextBytes; ++k) {
      if (k % kParagraphsPerHeading == 0)
        spec.entries.push_back({HK_HEADING, 0, HF_HASTEXT, "Part " + std::to_string(k), "", 0});
      const std::string text = prose.Paragraph(300 + prose.Next() % 1200, k % kRareEvery == 7);
      spec.entries.push_back({HK_PARAGRAPH, 0, 0, text, "", 0});
      plain += text;
      plain += '\n';
    }
    textBytes_ = plain.size();
    FILE* f = std::fopen(Plain().c_str(), "wb");
    if (!f) return;
    std::fwrite(plain.data(), 1, plain.size(), f);
    std::fclose(f);
    if (!tdg::WriteFile(Digest(), tdg::WriteDigest(spec).bytes)) return;
    fOk_ = std::system(("gzip -c '" + Plain() + "' > '" + Gzip() + "'").c_str()) == 0;
  }
  // TAVRO_BENCH_KEEP=1 keeps the files, to look at them afterwards.
  ~Corpus() {
    const char* pszKeep = getenv("TAVRO_BENCH_KEEP");
    if (pszKeep && *pszKeep == '1') std::fprintf(stderr, "corpus kept in %s\n", dir_.c_str());
    else if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  bool ok() const { return fOk_; }
  size_t textBytes() const { return textBytes_; }
  std::string Digest() const { return dir_ + "/bench.tdg"; }
  std::string Plain() const { return dir_ + "/bench.txt"; }
  std::string Gzip() const { return dir_ + "/bench.txt.gz"; }

 private:
  std::string dir_;
  size_t textBytes_ = 0;
  bool fOk_ = false;
};

Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

// Runs a shell command line with its output in a pipe; the seconds it took
// and what it printed.
double RunShell(const std::string& command, std::string* pOut) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", 0x1 /* O_WRONLY */, 0);
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  const auto t0 = Clock::now();
  pid_t pid;
  const int rc = posix_spawn(&pid, "/bin/sh", &fa, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  pOut->clear();
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) pOut->append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  return rc == 0 ? s : -1;
}

struct Row {
  const char* pszPattern;  // the search's pattern
  const char* pszRegex;    // the same for grep
  bool fCase;
};

// grep prints the count of lines; the search returns its hit count.
long Count(const std::string& out) { return out.empty() ? -1 : std::atol(out.c_str()); }

void BM_Search(benchmark::State& state, Row row, bool fOneCore) {
  Corpus& corpus = TheCorpus();
  const std::string tdgPath = ToolPath("TAVRO_TDG", "../tools/tdg/tdg");
  if (!corpus.ok() || access(tdgPath.c_str(), X_OK) != 0) {
    state.SkipWithError("no corpus (gzip?) or no tdg (set TAVRO_TDG)");
    return;
  }
  // One core: this process and the programs it starts, each pipeline whole.
  cpu_set_t cpusBefore;
  sched_getaffinity(0, sizeof cpusBefore, &cpusBefore);
  if (fOneCore) {
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &cpusBefore)) {
        CPU_SET(c, &one);
        break;
      }
    sched_setaffinity(0, sizeof one, &one);
  }
  const std::string i = row.fCase ? "" : "i";
  const std::string cmdTdg = "'" + tdgPath + "' search '" + corpus.Digest() + "' '" + row.pszPattern +
                             "'" + (row.fCase ? " --case" : "") + " >/dev/null";
  const std::string cmdZcat = "zcat '" + corpus.Gzip() + "' | grep -c" + i + " '" + row.pszRegex + "'";
  const std::string cmdGrep = "grep -c" + i + " '" + row.pszRegex + "' '" + corpus.Plain() + "'";

  CoreSeam quiet{};
  quiet.ErrorMessage = [](const char*) {};
  SetCoreSeam(quiet);
  if (OpenDigest(corpus.Digest().c_str()) != 0) {
    state.SkipWithError("the digest does not open");
    return;
  }
  SearchSetState(row.pszPattern, row.fCase ? "Y" : "N");
  double tTdg = 0, tIn = 0, tIn1 = 0, tZcat = 0, tGrep = 0;
  int n = 0;
  std::string out;
  for (auto _ : state) {
    const double sTdg = RunShell(cmdTdg, &out);
    auto t0 = Clock::now();
    int32_t lGoto = -1;
    const int32_t lHits = SearchDigest(fIn, phdinf, &lGoto);
    const double sIn = std::chrono::duration<double>(Clock::now() - t0).count();
    t0 = Clock::now();
    const int32_t lHits1 = SearchDigestThreads(fIn, phdinf, &lGoto, 1);
    const double sIn1 = std::chrono::duration<double>(Clock::now() - t0).count();
    const double sZcat = RunShell(cmdZcat, &out);
    const long cZcat = Count(out);
    const double sGrep = RunShell(cmdGrep, &out);
    const long cGrep = Count(out);
    if (sTdg < 0 || sZcat < 0 || sGrep < 0) {
      state.SkipWithError("a program did not start");
      break;
    }
    if (lHits != cGrep || lHits1 != cGrep || cZcat != cGrep) {
      state.SkipWithError(("hit counts differ: search " + std::to_string(lHits) + ", grep " +
                           std::to_string(cGrep) + ", zcat | grep " + std::to_string(cZcat))
                              .c_str());
      break;
    }
    state.SetIterationTime(sTdg);
    tTdg += sTdg, tIn += sIn, tIn1 += sIn1, tZcat += sZcat, tGrep += sGrep;
    ++n;
    state.counters["hits"] = double(lHits);
  }
  CloseDigest();
  SearchSetState("", "N");
  SetCoreSeam(CoreSeam{});
  sched_setaffinity(0, sizeof cpusBefore, &cpusBefore);
  if (n == 0) return;
  state.counters["text_mb"] = double(corpus.textBytes()) / (1 << 20);
  state.counters["tdg_ms"] = tTdg / n * 1e3;
  state.counters["inproc_ms"] = tIn / n * 1e3;
  state.counters["inproc_1thread_ms"] = tIn1 / n * 1e3;
  state.counters["zcat_grep_ms"] = tZcat / n * 1e3;
  state.counters["grep_ms"] = tGrep / n * 1e3;
  state.counters["zcat_over_tdg"] = tZcat / tTdg;
  state.counters["tdg_over_grep"] = tTdg / tGrep;
  state.counters["zcat_over_inproc"] = tZcat / tIn;
  state.counters["inproc_over_grep"] = tIn / tGrep;
  state.counters["zcat_over_inproc_1thread"] = tZcat / tIn1;
}

const Row kRare{"quetzal", "quetzal", false};
const Row kCommon{"the", "the", false};
const Row kWild{"s?ction", "s.ction", false};
const Row kWildCase{"s?ction", "s.ction", true};

BENCHMARK_CAPTURE(BM_Search, rare_word, kRare, false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, common_word, kCommon, false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, wildcard, kWild, false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, wildcard_case, kWildCase, false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, rare_word_one_core, kRare, true)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, common_word_one_core, kCommon, true)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
