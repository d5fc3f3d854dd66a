// The reader against `less` on the same text, both driven through
// pseudo-terminals in one run, interleaved. The harness writes a text of
// headings and paragraphs as a plain file (for less) and as a digest (for
// the reader), then reports side by side and as ratios:
//  - bytes written for Down when the contents list scrolls, for Down when
//    only the cursor bar moves, for PgDn in a long text (less: one line
//    down, one page down);
//  - bytes of the first picture (with the terminal's set-up before it);
//  - Down key to screen (the last byte of the answer), median and p99;
//  - context switches per key, every thread of the program counted;
//  - start-up to the first picture, at 24,001 and 63,001 entries;
//  - peak resident memory, read from the program's own VmHWM while it runs
//    (the benchmark's own peak would survive into a child's rusage).
//
// The reader is found beside the benchmark in the build tree
// (../viewer/tvr) or where TAVRO_TVR names it; less on the PATH, or where
// LESS_PROGRAM names it. A plain program, not a Google Benchmark one: its
// output is the table. BENCH_VSLESS_KEYS sets the keys measured per figure
// (default 60), BENCH_VSLESS_STARTS the starts per size (default 10);
// BENCH_VSLESS_DUMP=1 copies the last answer of each key figure to standard
// error; BENCH_VSLESS_KEEP=1 keeps the texts and digests.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "benchpaths.h"
#include "digest.h"
#include "digestwriter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows = 25;
constexpr int kCols = 80;
// An answer is complete when the program has written nothing more for this
// long; its time is that of its last byte, so the wait does not count.
constexpr int kQuietMs = 15;
constexpr int kStartTimeoutMs = 10000;

int EnvInt(const char* name, int fallback) {
  const char* p = getenv(name);
  return p && *p ? std::max(1, atoi(p)) : fallback;
}

// Programs run from the benchmark's own directory, so a path given
// relative to the current one is made absolute first.
std::string Absolute(const std::string& path) {
  char full[PATH_MAX];
  return realpath(path.c_str(), full) ? std::string(full) : path;
}

std::string BesideBenchmark(const char* pszEnv, const char* pszRelative) {
  if (const char* p = getenv(pszEnv); p != nullptr && *p) return Absolute(p);
  return benchpaths::BesideSelf(pszRelative);
}

std::string OnPath(const char* pszEnv, const char* pszName) {
  if (const char* p = getenv(pszEnv); p != nullptr && *p) return Absolute(p);
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + pszName;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// ---- The text and its digest -------------------------------------------------

// Words of ordinary length, picked by a fixed sequence so that every run
// writes the same text.
class Words {
 public:
  std::string Sentence(int cWords) {
    static const char* const kWords[] = {
        "the",    "reader", "shows",  "a",       "list",  "of",     "headings", "and",
        "text",   "under",  "each",   "one",     "with",  "links",  "between",  "them",
        "search", "finds",  "what",   "you",     "look",  "for",    "in",       "whole",
        "digest", "keeps",  "colour", "choices", "short", "longer", "sentence", "ends"};
    std::string s;
    for (int i = 0; i < cWords; ++i) {
      state_ = state_ * 1103515245u + 12345u;
      if (i) s += ' ';
      s += kWords[(state_ >> 16) % (sizeof kWords / sizeof *kWords)];
    }
    s[0] = char(s[0] - 'a' + 'A');
    return s + '.';
  }

 private:
  uint32_t state_ = 1;
};

// Lines of at most 75 columns, as the reader's formatter makes them.
void AppendWrapped(std::string& out, const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t len = std::min<size_t>(75, text.size() - start);
    if (start + len < text.size()) {
      const size_t space = text.rfind(' ', start + len);
      if (space != std::string::npos && space > start) len = space - start;
    }
    out.append(text, start, len).push_back('\n');
    start += len;
    while (start < text.size() && text[start] == ' ') ++start;
  }
}

struct Corpus {
  std::string textPath;
  std::string digestPath;
  int entries = 0;
  size_t textBytes = 0;
};

// Headings of two levels, each with paragraphs of about 500 bytes; the
// first heading has a long text (the PgDn figure pages through it).
bool WriteCorpus(const std::string& dir, const char* pszName, int cHeadings,
                 int cParagraphsPerHeading, Corpus* pc) {
  tdg::DigestSpec spec;
  std::string text;
  Words words;
  spec.entries.push_back({HK_TITLE, 0, 0, "The same text for both", "", 0});
  text += "The same text for both\n\n";
  for (int k = 0; k < cHeadings; ++k) {
    const bool fParent = k % 3 == 0;
    std::string heading = "Heading " + std::to_string(k) + ": " + words.Sentence(4);
    heading.pop_back();
    spec.entries.push_back({HK_HEADING, uint8_t(fParent ? 0 : 1),
                            HF_HASTEXT | (fParent ? HF_HASCHILDREN : 0), heading,
                            "h" + std::to_string(k), 0});
    text += heading + "\n\n";
    const int cParagraphs = k == 0 ? 60 : cParagraphsPerHeading;
    for (int p = 0; p < cParagraphs; ++p) {
      std::string para;
      while (para.size() < 440) para += (para.empty() ? "" : " ") + words.Sentence(8 + p % 7);
      spec.entries.push_back({HK_PARAGRAPH, 0, 0, para, "", 0});
      AppendWrapped(text, para);
      text += '\n';
    }
  }
  pc->entries = int(spec.entries.size());
  pc->textBytes = text.size();
  pc->textPath = dir + "/" + pszName + ".txt";
  pc->digestPath = dir + "/" + pszName + ".tdg";
  std::ofstream(pc->textPath, std::ios::binary) << text;
  return tdg::WriteFile(pc->digestPath, tdg::WriteDigest(spec).bytes);
}

// ---- A program in a pseudo-terminal --------------------------------------------

struct Answer {
  size_t bytes = 0;
  double micros = -1;  // to the last byte; negative when nothing came
  std::string data;
};

class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::string& dir) {
    const winsize ws{kRows, kCols, 0, 0};
    t0_ = Clock::now();
    pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      // A UTF-8 terminal, whatever the locale the benchmark runs in.
      setenv("LC_ALL", "C.UTF-8", 1);
      setenv("LESSHISTFILE", "-", 1);
      unsetenv("LESS");
      unsetenv("LESSOPEN");
      unsetenv("COLORTERM");
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return pid_ > 0 && fd_ >= 0; }

  // Reads until the program has been quiet for kQuietMs after its first
  // byte (or for timeoutMs when nothing comes), timed from `from`.
  Answer Collect(Clock::time_point from, int timeoutMs) {
    Answer a;
    Clock::time_point last{};
    const auto deadline = from + std::chrono::milliseconds(timeoutMs);
    char buf[65536];
    for (;;) {
      int wait = kQuietMs;
      if (a.bytes == 0) {
        wait = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                       .count());
        if (wait <= 0) break;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, wait) <= 0) break;
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      last = Clock::now();
      a.bytes += size_t(n);
      a.data.append(buf, size_t(n));
    }
    if (a.bytes) a.micros = std::chrono::duration<double, std::micro>(last - from).count();
    return a;
  }
  Answer FirstPicture() { return Collect(t0_, kStartTimeoutMs); }
  Answer Key(const std::string& bytes) {
    const auto t = Clock::now();
    if (write(fd_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) return {};
    return Collect(t, 2000);
  }

  // The program's own peak resident set, in KiB.
  long PeakKb() const { return StatusField("/proc/" + std::to_string(pid_) + "/status", "VmHWM:"); }
  // Context switches of every thread so far.
  long Switches() const {
    long total = 0;
    const std::string taskDir = "/proc/" + std::to_string(pid_) + "/task";
    DIR* d = opendir(taskDir.c_str());
    if (!d) return -1;
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      const std::string status = taskDir + "/" + e->d_name + "/status";
      total += std::max(0L, StatusField(status, "voluntary_ctxt_switches:"));
      total += std::max(0L, StatusField(status, "nonvoluntary_ctxt_switches:"));
    }
    closedir(d);
    return total;
  }

 private:
  static long StatusField(const std::string& path, const char* pszField) {
    std::ifstream in(path);
    std::string line;
    const size_t cch = strlen(pszField);
    while (std::getline(in, line))
      if (line.compare(0, cch, pszField) == 0) return atol(line.c_str() + cch);
    return -1;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  Clock::time_point t0_;
};

// ---- Figures -----------------------------------------------------------------

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5));
  return v[i];
}

// The bytes of an answer on standard error, control bytes escaped.
void Dump(const std::string& key, const std::string& data) {
  std::string text;
  for (unsigned char ch : key + " -> " + data) {
    if (ch < 0x20 || ch == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", ch);
      text += hex;
    } else {
      text += char(ch);
    }
  }
  std::fprintf(stderr, "%s\n\n", text.c_str());
}

struct KeySeries {
  std::vector<double> bytes;
  std::vector<double> micros;
  double switchesPerKey = -1;
};

// Sends `prepare` keys unmeasured, then `key` n times, measured; `between`
// (when given) goes unmeasured before each measured key.
KeySeries Series(Child& c, const std::string& key, int n, int cPrepare = 0,
                 const std::string& prepare = "", const std::string& between = "") {
  KeySeries s;
  for (int i = 0; i < cPrepare; ++i) c.Key(prepare);
  long switches = 0;
  for (int i = 0; i < n; ++i) {
    if (!between.empty()) c.Key(between);
    const long before = c.Switches();
    const Answer a = c.Key(key);
    switches += c.Switches() - before;
    if (a.micros < 0) continue;
    if (i == n - 1 && getenv("BENCH_VSLESS_DUMP")) Dump(key, a.data);
    s.bytes.push_back(double(a.bytes));
    s.micros.push_back(a.micros);
  }
  if (n > 0) s.switchesPerKey = double(switches) / n;
  return s;
}

struct Row {
  std::string name;
  double ours = -1, theirs = -1;
  std::string goal;
  int decimals = 0;
};

void PrintRows(const std::vector<Row>& rows) {
  std::printf("| %-52s | %10s | %10s | %6s | %-7s |\n", "Figure", "TAVRO", "less", "ratio", "goal");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(54, '-').c_str(), std::string(12, '-').c_str(),
              std::string(12, '-').c_str(), std::string(8, '-').c_str(), std::string(9, '-').c_str());
  for (const Row& r : rows) {
    char ratio[32] = "";
    if (r.ours >= 0 && r.theirs > 0) std::snprintf(ratio, sizeof ratio, "%.2f", r.ours / r.theirs);
    std::printf("| %-52s | %10.*f | %10.*f | %6s | %-7s |\n", r.name.c_str(), r.decimals, r.ours,
                r.decimals, r.theirs, ratio, r.goal.c_str());
  }
}

std::string Contains(const std::string& data, const char* pszText) {
  return data.find(pszText) != std::string::npos ? "" : std::string(" (no \"") + pszText + "\")";
}

struct StartFigures {
  double oursMs = -1, theirsMs = -1;
  long oursKb = 0, theirsKb = 0;
};

StartFigures Starts(const std::string& tvr, const std::string& less, const Corpus& corpus,
                    const std::string& dir, int n) {
  std::vector<double> ours, theirs;
  StartFigures f;
  for (int i = 0; i < n; ++i) {
    {
      Child c({less, corpus.textPath}, dir);
      const Answer a = c.FirstPicture();
      if (a.micros >= 0) theirs.push_back(a.micros / 1000);
      f.theirsKb = std::max(f.theirsKb, c.PeakKb());
    }
    {
      Child c({tvr, corpus.digestPath}, dir);
      const Answer a = c.FirstPicture();
      if (a.micros >= 0 && a.data.find("Enter to Open Text") != std::string::npos)
        ours.push_back(a.micros / 1000);
      f.oursKb = std::max(f.oursKb, c.PeakKb());
    }
  }
  f.oursMs = Percentile(ours, 0.5);
  f.theirsMs = Percentile(theirs, 0.5);
  return f;
}

int Run() {
  const std::string tvr = BesideBenchmark("TAVRO_TVR", "../viewer/tvr");
  const std::string less = OnPath("LESS_PROGRAM", "less");
  if (access(tvr.c_str(), X_OK) != 0 || less.empty()) {
    std::fprintf(stderr, "bench_vsless: needs the reader (TAVRO_TVR) and less (LESS_PROGRAM)\n");
    return 1;
  }
  const int cKeys = EnvInt("BENCH_VSLESS_KEYS", 60);
  const int cStarts = EnvInt("BENCH_VSLESS_STARTS", 10);
  char dirTemplate[] = "/tmp/tavro-vsless-XXXXXX";
  const char* dirMade = mkdtemp(dirTemplate);
  if (!dirMade) return 1;
  const std::string dir = dirMade;
  Corpus small, large;
  if (!WriteCorpus(dir, "text24k", 3000, 7, &small) || !WriteCorpus(dir, "text63k", 9000, 6, &large)) {
    std::fprintf(stderr, "bench_vsless: the texts cannot be written in %s\n", dir.c_str());
    return 1;
  }
  std::printf("reader %s, less %s\ntext of %zu bytes, digest of %d entries; %d keys a figure\n\n",
              tvr.c_str(), less.c_str(), small.textBytes, small.entries, cKeys);

  const std::string kDown = "\x1b[B", kUp = "\x1b[A", kPgDn = "\x1b[6~", kEnter = "\r";
  std::vector<Row> rows;
  std::string notes;

  // Down with the contents list scrolling: the cursor bar first goes to
  // the list's last row; against less's one line down.
  KeySeries oursScroll, theirsDown, oursBar, oursPage, theirsPage;
  Answer oursFirst, theirsFirst;
  {
    Child c({less, small.textPath}, dir);
    theirsFirst = c.FirstPicture();
    theirsDown = Series(c, "j", cKeys);
    theirsPage = Series(c, " ", cKeys);
  }
  {
    Child c({tvr, small.digestPath}, dir);
    oursFirst = c.FirstPicture();
    notes += Contains(oursFirst.data, "Enter to Open Text");
    oursScroll = Series(c, kDown, cKeys, 30, kDown);
  }
  {
    Child c({tvr, small.digestPath}, dir);
    c.FirstPicture();
    oursBar = Series(c, kDown, cKeys, 0, "", kUp);
  }
  {
    Child c({tvr, small.digestPath}, dir);
    c.FirstPicture();
    c.Key(kEnter);  // the first heading, whose text is long
    oursPage = Series(c, kPgDn, std::min(cKeys, 40));
  }
  rows.push_back({"Bytes for Down when the contents list scrolls", Percentile(oursScroll.bytes, 0.5),
                  Percentile(theirsDown.bytes, 0.5), "<= 1.2"});
  rows.push_back({"Bytes for Down when only the cursor bar moves", Percentile(oursBar.bytes, 0.5),
                  Percentile(theirsDown.bytes, 0.5), "<= 1.0"});
  rows.push_back({"Bytes for PgDn in a long text", Percentile(oursPage.bytes, 0.5),
                  Percentile(theirsPage.bytes, 0.5), "<= 1.0"});
  rows.push_back({"Bytes of the first paint", double(oursFirst.bytes), double(theirsFirst.bytes),
                  "<= 3,500"});
  rows.push_back({"Down key to screen, median (us), list scrolling",
                  Percentile(oursScroll.micros, 0.5), Percentile(theirsDown.micros, 0.5), "<= 1.1"});
  rows.push_back({"Down key to screen, p99 (us), list scrolling", Percentile(oursScroll.micros, 0.99),
                  Percentile(theirsDown.micros, 0.99), "<= 1.1"});
  rows.push_back({"Down key to screen, median (us), bar moving", Percentile(oursBar.micros, 0.5),
                  Percentile(theirsDown.micros, 0.5), "<= 1.1"});
  rows.push_back({"Context switches per key (Down, list scrolling)", oursScroll.switchesPerKey,
                  theirsDown.switchesPerKey, "<= 2", 2});

  const StartFigures s24 = Starts(tvr, less, small, dir, cStarts);
  const StartFigures s63 = Starts(tvr, less, large, dir, cStarts);
  rows.push_back({"Start-up to the first picture (ms), 24k entries", s24.oursMs, s24.theirsMs,
                  "<= 1.2", 2});
  rows.push_back({"Start-up to the first picture (ms), 63k entries", s63.oursMs, s63.theirsMs,
                  "<= 1.3", 2});
  rows.push_back({"Peak memory, VmHWM (KiB), 24k entries", double(s24.oursKb), double(s24.theirsKb),
                  ""});
  rows.push_back({"Peak memory, VmHWM (KiB), 63k entries", double(s63.oursKb), double(s63.theirsKb),
                  ""});
  PrintRows(rows);
  if (!notes.empty()) std::printf("\nThe reader's first picture was incomplete:%s\n", notes.c_str());

  if (getenv("BENCH_VSLESS_KEEP")) {
    std::printf("\nThe texts and digests are kept in %s\n", dir.c_str());
    return 0;
  }
  unlink(small.textPath.c_str());
  unlink(small.digestPath.c_str());
  unlink(large.textPath.c_str());
  unlink(large.digestPath.c_str());
  rmdir(dir.c_str());
  return 0;
}

}  // namespace

int main() { return Run(); }
