// Key-to-screen latency in a pseudo-terminal: a key typed to a program on
// the library (terminal driver, keyboard thread, KWPACINP, a line written
// and painted) against a raw echo program in a second pty, both measured in
// the same iterations. The figure to read is the ratio of the two.
//
// The benchmark runs itself as the two programs (--echo, --reader).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "kwscreen.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- The two programs -------------------------------------------------------

int RunEcho() {
  termios t{};
  tcgetattr(0, &t);
  cfmakeraw(&t);
  tcsetattr(0, TCSANOW, &t);
  char ch;
  while (read(0, &ch, 1) == 1 && ch != 'q') {
    if (write(1, &ch, 1) != 1) break;
  }
  return 0;
}

// Every key puts a new count on the top row, painted at once.
int RunReader() {
  HKWP h = nullptr;
  if (KWPSTART(&h, nullptr, STARTF_RETURN) != 0) return 1;
  char line[32];
  for (unsigned n = 1; KWPACINP(h) != 'q'; ++n) {
    std::snprintf(line, sizeof line, "key %u", n);
    KWPASBAD(h, 0, 0);
    KWPASOUT(h, line);  // painted at once under the default paint mask
    KWPASETC(h);
  }
  KWPFINISH(&h);
  return 0;
}

// ---- The harness ---------------------------------------------------------------

class Child {
 public:
  explicit Child(const char* mode) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      // A UTF-8 terminal, whatever the locale the benchmark runs in.
      setenv("LC_ALL", "C.UTF-8", 1);
      execl("/proc/self/exe", "bench_latency", mode, static_cast<char*>(nullptr));
      _exit(127);
    }
    Settle(300);
  }
  ~Child() {
    if (pid_ <= 0) return;
    Send('q');
    Settle(100);
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    close(master_);
  }
  bool ok() const { return pid_ > 0; }

  void Send(char ch) {
    if (write(master_, &ch, 1) != 1) pid_ = -pid_;
  }

  // Reads until ms pass without output.
  void Settle(int ms) {
    char buf[65536];
    pollfd pfd{master_, POLLIN, 0};
    while (poll(&pfd, 1, ms) > 0 && read(master_, buf, sizeof buf) > 0) {
    }
  }

  // Sends a key and waits for the first output it causes; the time taken,
  // in seconds. What follows the first bytes is read too.
  double RoundTrip(char ch) {
    Settle(0);
    const auto t0 = Clock::now();
    Send(ch);
    char buf[65536];
    pollfd pfd{master_, POLLIN, 0};
    if (poll(&pfd, 1, 2000) <= 0 || read(master_, buf, sizeof buf) <= 0) return 2.0;
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    Settle(2);
    return s;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
};

void BM_KeyToScreen(benchmark::State& state) {
  Child echo("--echo");
  Child reader("--reader");
  if (!echo.ok() || !reader.ok()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  double echoTotal = 0;
  double readerTotal = 0;
  for (auto _ : state) {
    echoTotal += echo.RoundTrip('x');
    const double s = reader.RoundTrip('x');
    readerTotal += s;
    state.SetIterationTime(s);
  }
  const double n = double(state.iterations());
  state.counters["echo_us"] = echoTotal / n * 1e6;
  state.counters["reader_us"] = readerTotal / n * 1e6;
  state.counters["ratio"] = echoTotal > 0 ? readerTotal / echoTotal : 0;
}
BENCHMARK(BM_KeyToScreen)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--echo") == 0) return RunEcho();
  if (argc > 1 && std::strcmp(argv[1], "--reader") == 0) return RunReader();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
