// Time to the first picture and memory: the reader started in a
// pseudo-terminal on a digest of 3,000 headings and 30,000 paragraphs, until
// its contents list and status line are on the screen (the start-up, the
// library taking the terminal over, loading the digest, building the
// contents and the first paint), against `tdg contents` printing the same
// contents from the same file, both measured in the same iterations. The
// reader's peak resident memory is reported against the size of the
// digest's tables. The reader is ended with SIGTERM after each start.
//
// The reader and tdg are found beside the benchmark in the build tree
// (../viewer/tvr, ../tools/tdg/tdg), or wherever TAVRO_TVR and TAVRO_TDG
// name them.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>

#include "benchpaths.h"
#include "digest.h"
#include "digestwriter.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the reader writes last: the status line of the contents list.
constexpr char kStatusText[] = "Enter to Open Text";
constexpr int kTimeoutMs = 10000;

constexpr int kHeadings = 3000;
constexpr int kParagraphsPerHeading = 10;

using benchpaths::ToolPath;

tdg::DigestSpec LargeDigest() {
  tdg::DigestSpec spec;
  spec.entries.push_back({HK_TITLE, 0, 0, "First picture", "", 0});
  for (int k = 0; k < kHeadings; ++k) {
    const bool fParent = k % 3 == 0;
    spec.entries.push_back({HK_HEADING, uint8_t(fParent ? 0 : 1),
                            HF_HASTEXT | (fParent ? HF_HASCHILDREN : 0),
                            std::string("Heading number ").append(std::to_string(k)),
                            std::string("h").append(std::to_string(k)), 0});
    for (int p = 0; p < kParagraphsPerHeading; ++p)
      spec.entries.push_back({HK_PARAGRAPH, 0, 0,
                              std::string("Paragraph ")
                                  .append(std::to_string(p))
                                  .append(" of heading ")
                                  .append(std::to_string(k))
                                  .append(": a sentence or two of ordinary text to read."),
                              "", 0});
  }
  return spec;
}

class DigestFile {
 public:
  DigestFile() {
    const char* dir = getenv("TMPDIR");
    path_ = std::string(dir && *dir ? dir : "/tmp") + "/tavro-bench-XXXXXX";
    const int fd = mkstemp(path_.data());
    if (fd >= 0) close(fd);
    const tdg::WrittenDigest written = tdg::WriteDigest(LargeDigest());
    tableBytes_ = written.textBase - written.tableBase;
    fOk_ = fd >= 0 && tdg::WriteFile(path_, written.bytes);
  }
  // The table part up to the text records: what the loader holds in memory.
  uint32_t tableBytes() const { return tableBytes_; }
  ~DigestFile() { unlink(path_.c_str()); }
  bool ok() const { return fOk_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  uint32_t tableBytes_ = 0;
  bool fOk_ = false;
};

// Reads the program's output until the text has come; false on a timeout
// or when the program ended first.
bool WaitForText(int fd, const char* pszText) {
  std::string out;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[65536];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    out.append(buf, size_t(n));
    if (out.find(pszText) != std::string::npos) return true;
  }
  return false;
}

struct Run {
  double seconds = -1;  // negative when the text never came
  long maxRssKb = 0;
};

// Starts argv in a new pseudo-terminal and waits for the text.
Run TimeToText(const char* const* argv, const char* pszText) {
  const winsize ws{25, 80, 0, 0};
  const auto t0 = Clock::now();
  int fd = -1;
  const pid_t pid = forkpty(&fd, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    // A UTF-8 terminal, whatever the locale the benchmark runs in.
    setenv("LC_ALL", "C.UTF-8", 1);
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  const bool fShown = pid > 0 && WaitForText(fd, pszText);
  Run run;
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  if (pid > 0) {
    kill(pid, SIGTERM);
    int status;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    run.maxRssKb = ru.ru_maxrss;
  }
  if (fd >= 0) close(fd);
  if (fShown) run.seconds = s;
  return run;
}

void BM_FirstPicture(benchmark::State& state) {
  DigestFile digest;
  const std::string tvr = ToolPath("TAVRO_TVR", "../viewer/tvr");
  const std::string tdgPath = ToolPath("TAVRO_TDG", "../tools/tdg/tdg");
  if (!digest.ok() || access(tvr.c_str(), X_OK) != 0 || access(tdgPath.c_str(), X_OK) != 0) {
    state.SkipWithError("no digest, reader or tdg (set TAVRO_TVR, TAVRO_TDG)");
    return;
  }
  const char* const reader[] = {tvr.c_str(), digest.path().c_str(), nullptr};
  const char* const baseline[] = {tdgPath.c_str(), "contents", digest.path().c_str(), nullptr};
  // The last contents line either program shows: the 999th of the list.
  const std::string lastLine = std::string("Heading number ").append(std::to_string(MAXLINES - 2));
  double readerTotal = 0, baselineTotal = 0;
  long maxRssKb = 0;
  int n = 0;
  for (auto _ : state) {
    const Run b = TimeToText(baseline, lastLine.c_str());
    const Run r = TimeToText(reader, kStatusText);
    if (b.seconds < 0 || r.seconds < 0) {
      state.SkipWithError("the contents never appeared");
      break;
    }
    state.SetIterationTime(r.seconds);
    baselineTotal += b.seconds;
    readerTotal += r.seconds;
    maxRssKb = std::max(maxRssKb, r.maxRssKb);
    ++n;
  }
  if (n == 0) return;
  state.counters["tdg_contents_ms"] = baselineTotal / n * 1e3;
  state.counters["reader_ms"] = readerTotal / n * 1e3;
  state.counters["ratio"] = baselineTotal > 0 ? readerTotal / baselineTotal : 0;
  state.counters["reader_peak_rss_kb"] = double(maxRssKb);
  state.counters["table_kb"] = digest.tableBytes() / 1024.0;
  state.counters["rss_over_table"] = digest.tableBytes() ? maxRssKb * 1024.0 / digest.tableBytes() : 0;
}
BENCHMARK(BM_FirstPicture)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
