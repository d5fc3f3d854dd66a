// The processor time an idle reader uses: tvr runs in a pseudo-terminal on a
// small digest written here by the project's writer; once its contents
// screen has appeared and its output has gone quiet, its user and system
// time (all threads, /proc/PID/stat) is read before and after a stretch of
// no input (10 s unless --idle-seconds=N says otherwise). Over the same
// stretch, in their own pseudo-terminals, run two references made from this
// program itself:
//  - the baseline: a process that only waits for input, as `sleep` does;
//  - a process that wakes every 50 ms to look for input and goes back to
//    waiting, for scale (the library's device threads wait at most 50 ms at
//    a time, so that a stop request is seen).
// Reported: processor percent of the stretch for each, the reader's against
// the baseline, wake-ups a second (voluntary context switches over every
// thread) and the bytes the reader wrote while idle. The goal is under 1 %.
//
// tvr is found from --tvr=PATH, else the TAVRO_TVR environment variable,
// else viewer/tvr beside this program's build tree.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "benchpaths.h"
#include "digest.h"
#include "digestwriter.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string gTvr;
std::string gDigest;
int gIdleSeconds = 10;

// ---- The two reference programs ----------------------------------------------

void RawTerminal() {
  termios t{};
  if (tcgetattr(0, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(0, TCSANOW, &t);
  }
}

// Waits for input without any time limit; 'q' ends it.
int RunBaseline() {
  RawTerminal();
  char ch = 0;
  while (read(0, &ch, 1) == 1 && ch != 'q') {
  }
  return 0;
}

// Looks for input every 50 ms.
int RunPoller() {
  RawTerminal();
  for (;;) {
    pollfd pfd{0, POLLIN, 0};
    if (poll(&pfd, 1, 50) > 0) {
      char ch = 0;
      if (read(0, &ch, 1) != 1 || ch == 'q') return 0;
    }
  }
}

// ---- The digest ---------------------------------------------------------------

void Add(tdg::DigestSpec& digest, uint8_t kind, uint8_t level, uint32_t flags, const std::string& text,
         const std::string& id = "") {
  tdg::WEntry e;
  e.kind = kind;
  e.level = level;
  e.flags = flags;
  e.text = text;
  e.id = id;
  digest.entries.push_back(e);
}

// A title and a handful of headings with a paragraph each; the first links
// to the last.
std::vector<uint8_t> SmallDigest() {
  tdg::DigestSpec digest;
  digest.textPart = {"Idle measurement digest"};
  Add(digest, HK_TITLE, 0, 0, "Idle Digest");
  const char* headings[] = {"Introduction", "Reading", "Searching", "Keywords", "The end"};
  for (int i = 0; i < 5; ++i) {
    std::string id = "h";
    id += std::to_string(i);
    Add(digest, HK_HEADING, 0, HF_HASTEXT, headings[i], id);
    Add(digest, HK_PARAGRAPH, 0, 0,
        std::string("This is the text under ") + headings[i] +
            ". See the end for the last words of this small digest.");
  }
  const std::string& p = digest.entries[2].text;
  tdg::WLink link;
  link.paragraph = 2;
  link.offset = uint16_t(p.find("the end"));
  link.length = 7;
  link.target = "h4";
  digest.links.push_back(link);
  digest.keywords.push_back({0, "end", 9});
  return tdg::WriteDigest(digest).bytes;
}

// ---- Processes in pseudo-terminals -------------------------------------------

struct Usage {
  double cpuSeconds = 0;   // utime + stime of every thread, clock ticks
  double runSeconds = 0;   // time on a processor by the scheduler's count
  long wakeups = 0;        // voluntary context switches of every thread
};

Usage ReadUsage(pid_t pid) {
  Usage u;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = all.rfind(')');
  if (close != std::string::npos) {
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    // Fields after the name: state (3) ... utime (14), stime (15).
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stoul(field);
      if (i == 15) stime = std::stoul(field);
    }
    u.cpuSeconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
  }
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* d = opendir(tasks.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream sched(tasks + "/" + e->d_name + "/schedstat");
      unsigned long long ns = 0;
      if (sched >> ns) u.runSeconds += double(ns) / 1e9;
      std::ifstream status(tasks + "/" + e->d_name + "/status");
      std::string line;
      while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.wakeups += std::stol(line.substr(24));
      }
    }
    closedir(d);
  }
  return u;
}

class PtyProcess {
 public:
  explicit PtyProcess(const std::vector<std::string>& argv) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      unsetenv("COLORTERM");
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~PtyProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 40 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) Pump(25);
    if (waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  bool ok() const { return pid_ > 0 && master_ >= 0; }
  pid_t pid() const { return pid_; }
  int master() const { return master_; }
  const std::string& output() const { return output_; }

  // Reads what came within ms; true when something did.
  bool Pump(int ms) {
    pollfd pfd{master_, POLLIN, 0};
    bool got = false;
    char buf[65536];
    while (poll(&pfd, 1, got ? 0 : ms) > 0) {
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) break;
      output_.append(buf, size_t(n));
      got = true;
    }
    return got;
  }

  // The output with control sequences taken out, so that text written in one
  // run of cells can be found.
  std::string Text() const {
    std::string t;
    for (size_t i = 0; i < output_.size(); ++i) {
      if (output_[i] == '\x1b' && i + 1 < output_.size() && output_[i + 1] == '[') {
        i += 2;
        while (i < output_.size() && (unsigned char)output_[i] >= 0x20 &&
               (unsigned char)output_[i] < 0x40)
          ++i;
        continue;
      }
      t += output_[i];
    }
    return t;
  }

  bool Alive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

// ---- The measurement ------------------------------------------------------------

struct Result {
  double seconds = 0;
  double tvrPct = 0, basePct = 0, pollerPct = 0;        // from utime + stime
  double tvrRunPct = 0, baseRunPct = 0, pollerRunPct = 0;  // from the scheduler's count
  double tvrWakeups = 0, baseWakeups = 0, pollerWakeups = 0;  // a second
  size_t tvrIdleBytes = 0;
  bool done = false;
};
Result gResult;

void BM_IdleReader(benchmark::State& state) {
  const std::string exe = benchpaths::SelfPath();
  for (auto _ : state) {
    PtyProcess tvr({gTvr, gDigest});
    PtyProcess base({exe, "--baseline"});
    PtyProcess poller({exe, "--poller"});
    if (!tvr.ok() || !base.ok() || !poller.ok()) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    // The screen has appeared when the contents title has been written;
    // then the output is let go quiet for half a second.
    const auto give = Clock::now() + std::chrono::seconds(15);
    while (tvr.Text().find("CONTENTS - Idle Digest") == std::string::npos && Clock::now() < give &&
           tvr.Alive())
      tvr.Pump(50);
    if (tvr.Text().find("CONTENTS - Idle Digest") == std::string::npos) {
      fprintf(stderr, "bench_idle: the reader's screen did not appear; it wrote:\n%s\n",
              tvr.Text().c_str());
      state.SkipWithError("the reader's screen did not appear");
      return;
    }
    while (tvr.Pump(500) && Clock::now() < give) {
    }
    base.Pump(0);
    poller.Pump(0);
    const size_t bytesBefore = tvr.output().size();

    const Usage t0 = ReadUsage(tvr.pid()), b0 = ReadUsage(base.pid()), p0 = ReadUsage(poller.pid());
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(gIdleSeconds);
    // Keep reading the terminals, so that nothing waits on a full pty.
    while (Clock::now() < end) {
      const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      pollfd fds[3] = {{tvr.master(), POLLIN, 0}, {base.master(), POLLIN, 0}, {poller.master(), POLLIN, 0}};
      if (poll(fds, 3, std::max(left, 1)) > 0) {
        if (fds[0].revents) tvr.Pump(0);
        if (fds[1].revents) base.Pump(0);
        if (fds[2].revents) poller.Pump(0);
      }
    }
    const Usage t1 = ReadUsage(tvr.pid()), b1 = ReadUsage(base.pid()), p1 = ReadUsage(poller.pid());
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(s);

    Result& r = gResult;
    r.seconds = s;
    r.tvrPct = 100 * (t1.cpuSeconds - t0.cpuSeconds) / s;
    r.basePct = 100 * (b1.cpuSeconds - b0.cpuSeconds) / s;
    r.pollerPct = 100 * (p1.cpuSeconds - p0.cpuSeconds) / s;
    r.tvrRunPct = 100 * (t1.runSeconds - t0.runSeconds) / s;
    r.baseRunPct = 100 * (b1.runSeconds - b0.runSeconds) / s;
    r.pollerRunPct = 100 * (p1.runSeconds - p0.runSeconds) / s;
    r.tvrWakeups = double(t1.wakeups - t0.wakeups) / s;
    r.baseWakeups = double(b1.wakeups - b0.wakeups) / s;
    r.pollerWakeups = double(p1.wakeups - p0.wakeups) / s;
    r.tvrIdleBytes = tvr.output().size() - bytesBefore;
    r.done = true;
  }
  const Result& r = gResult;
  state.counters["tvr_cpu_pct"] = r.tvrPct;
  state.counters["base_cpu_pct"] = r.basePct;
  state.counters["poll50_cpu_pct"] = r.pollerPct;
  state.counters["tvr_run_pct"] = r.tvrRunPct;
  state.counters["base_run_pct"] = r.baseRunPct;
  state.counters["poll50_run_pct"] = r.pollerRunPct;
  state.counters["tvr_vs_base_run"] = r.baseRunPct > 0 ? r.tvrRunPct / r.baseRunPct : 0;
  state.counters["tvr_wakeups_s"] = r.tvrWakeups;
  state.counters["base_wakeups_s"] = r.baseWakeups;
  state.counters["poll50_wakeups_s"] = r.pollerWakeups;
  state.counters["tvr_idle_bytes"] = double(r.tvrIdleBytes);
}
BENCHMARK(BM_IdleReader)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

std::string DefaultTvr() {
  // <build>/bench/bench_idle -> <build>/viewer/tvr
  return benchpaths::BesideSelf("../viewer/tvr");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--baseline") == 0) return RunBaseline();
  if (argc > 1 && std::strcmp(argv[1], "--poller") == 0) return RunPoller();

  if (const char* env = getenv("TAVRO_TVR")) gTvr = env;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--tvr=", 6) == 0) {
      gTvr = argv[i] + 6;
    } else if (std::strncmp(argv[i], "--idle-seconds=", 15) == 0) {
      gIdleSeconds = std::max(1, std::atoi(argv[i] + 15));
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (gTvr.empty()) gTvr = DefaultTvr();
  if (access(gTvr.c_str(), X_OK) != 0) {
    fprintf(stderr, "bench_idle: no reader at %s (give --tvr=PATH or TAVRO_TVR)\n", gTvr.c_str());
    return 1;
  }
  char name[] = "/tmp/bench_idle-XXXXXX.tdg";
  int fd = mkstemps(name, 4);
  if (fd < 0) {
    perror("mkstemps");
    return 1;
  }
  ::close(fd);
  gDigest = name;
  if (!tdg::WriteFile(gDigest, SmallDigest())) {
    perror("bench_idle: writing the digest");
    unlink(name);
    return 1;
  }

  int rargc = int(rest.size());
  rest.push_back(nullptr);
  benchmark::Initialize(&rargc, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  unlink(name);

  const Result& r = gResult;
  if (!r.done) return 0;
  printf("\nidle for %.1f s after the screen appeared (reader: %s)\n", r.seconds, gTvr.c_str());
  printf("%-34s %9s %9s %10s\n", "process", "cpu %", "run %", "wakeups/s");
  printf("%-34s %9.3f %9.4f %10.1f\n", "tvr, idle", r.tvrPct, r.tvrRunPct, r.tvrWakeups);
  printf("%-34s %9.3f %9.4f %10.1f\n", "baseline (waits for input)", r.basePct, r.baseRunPct,
         r.baseWakeups);
  printf("%-34s %9.3f %9.4f %10.1f\n", "reference (wakes every 50 ms)", r.pollerPct, r.pollerRunPct,
         r.pollerWakeups);
  printf("cpu %%: utime + stime ticks of /proc/PID/stat (%ld a second); run %%: the scheduler's\n"
         "nanoseconds on a processor, every thread (/proc/PID/task/*/schedstat)\n",
         sysconf(_SC_CLK_TCK));
  printf("tvr above the baseline: %.3f %% cpu, %.4f %% run; wrote %zu bytes while idle\n",
         r.tvrPct - r.basePct, r.tvrRunPct - r.baseRunPct, r.tvrIdleBytes);
  printf("goal under 1 %%: %s\n", r.tvrPct < 1.0 ? "met" : "missed");
  return 0;
}
