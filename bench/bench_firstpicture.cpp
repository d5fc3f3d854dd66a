// Time to the first picture: the reader started in a pseudo-terminal on a
// digest of 999 headings, until its contents list and status line are on
// the screen (the start-up, the library taking the terminal over, loading
// the digest, building the contents and the first paint), against printf
// writing the same status text in a pseudo-terminal, both measured in the
// same iterations. The figure to read is the ratio of the two. The reader
// is ended with SIGTERM after each start.
//
// The reader is found beside the benchmark in the build tree
// (../viewer/tvr), or wherever TAVRO_TVR names it.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <string>

#include "digest.h"
#include "digestwriter.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the reader writes last: the status line of the contents list.
constexpr char kStatusText[] = "Enter to Open Text";
constexpr int kTimeoutMs = 10000;

std::string ReaderPath() {
  if (const char* p = getenv("TAVRO_TVR"); p != nullptr && *p) return p;
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "tvr";
  std::string dir(self, size_t(n));
  dir.erase(dir.rfind('/'));
  return dir + "/../viewer/tvr";
}

tdg::DigestSpec ManyHeadings() {
  tdg::DigestSpec spec;
  spec.entries.push_back({HK_TITLE, 0, 0, "First picture", "", 0});
  for (int k = 0; k < MAXLINES - 1; ++k) {
    spec.entries.push_back({HK_HEADING, uint8_t(k % 3 == 0 ? 0 : 1), HF_HASTEXT,
                            "Heading number " + std::to_string(k), "h" + std::to_string(k), 0});
    spec.entries.push_back({HK_PARAGRAPH, 0, 0, "The text of heading " + std::to_string(k), "", 0});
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
    fOk_ = fd >= 0 && tdg::WriteFile(path_, tdg::WriteDigest(ManyHeadings()).bytes);
  }
  ~DigestFile() { unlink(path_.c_str()); }
  bool ok() const { return fOk_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool fOk_ = false;
};

// Reads the reader's output until the status text has come; false on a
// timeout or when the reader ended first.
bool WaitForPicture(int fd) {
  std::string out;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[65536];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    out.append(buf, size_t(n));
    if (out.find(kStatusText) != std::string::npos) return true;
  }
  return false;
}

// Starts argv in a new pseudo-terminal and waits for the status text; the
// seconds it took, or a negative number when it never came.
double TimeToPicture(const char* const* argv) {
  const winsize ws{25, 80, 0, 0};
  const auto t0 = Clock::now();
  int fd = -1;
  const pid_t pid = forkpty(&fd, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  const bool fShown = pid > 0 && WaitForPicture(fd);
  const double s = std::chrono::duration<double>(Clock::now() - t0).count();
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  if (fd >= 0) close(fd);
  return fShown ? s : -1;
}

void BM_FirstPicture(benchmark::State& state) {
  DigestFile digest;
  const std::string tvr = ReaderPath();
  if (!digest.ok() || access(tvr.c_str(), X_OK) != 0) {
    state.SkipWithError("no digest or no reader (set TAVRO_TVR)");
    return;
  }
  const char* const reader[] = {tvr.c_str(), digest.path().c_str(), nullptr};
  const char* const baseline[] = {"/usr/bin/printf", kStatusText, nullptr};
  double readerTotal = 0, baselineTotal = 0;
  int n = 0;
  for (auto _ : state) {
    const double b = TimeToPicture(baseline);
    const double r = TimeToPicture(reader);
    if (b < 0 || r < 0) {
      state.SkipWithError("the status text never appeared");
      break;
    }
    state.SetIterationTime(r);
    baselineTotal += b;
    readerTotal += r;
    ++n;
  }
  if (n == 0) return;
  state.counters["baseline_ms"] = baselineTotal / n * 1e3;
  state.counters["reader_ms"] = readerTotal / n * 1e3;
  state.counters["ratio"] = baselineTotal > 0 ? readerTotal / baselineTotal : 0;
}
BENCHMARK(BM_FirstPicture)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
