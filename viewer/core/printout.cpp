/*
 * Lays out text lines as printable pages and delivers bytes to a file or to the print spooler.
 * PrintPages builds the whole printout in one string and touches no device; PrintDevice takes
 * bytes through Open, Write and Close, in that order. A printer name makes Open start lp behind a
 * pipe, and any other name is opened as a file, so Write sees just a descriptor either way.
 * Failures return false and leave their reason in error_. Close gives the final verdict, because
 * the spooler's exit status is known only then.
 */
#include "printout.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <strings.h>

extern char** environ;

namespace {

inline constexpr char CRLF[] = "\r\n";
inline constexpr char FORM_FEED = 0x0C;
inline constexpr char COLLAPSED_MARK = 0x1F;
inline constexpr char EXPANDED_MARK = 0x1E;

// Writes five lines below the top margin, three of text and two blank. PrintPages counts them as
// PRINT_HEADER_LINES, so the two must change together.
void AppendHeader(std::string& out, const char* pszTitle) {
  for (int i = 0; i < PRINT_TOP_LINES; ++i) out += CRLF;
  out += (pszTitle && *pszTitle) ? pszTitle : DEFAULT_PRINT_TITLE;
  out += CRLF;
  out += "Printed by TAVRO, the digest reader";
  out += CRLF;
  out += "made by the TAVRO developers";
  out += CRLF;
  out += CRLF;
  out += CRLF;
}

// The cut to CCH_PRINT_LINE comes first, so a mark beyond it is dropped with the rest. Just the
// first mark of each kind is replaced.
void AppendLine(std::string& out, const char* pszLine) {
  std::string line(pszLine, strnlen(pszLine, CCH_PRINT_LINE));
  if (size_t i = line.find(COLLAPSED_MARK); i != std::string::npos) line[i] = '+';
  if (size_t i = line.find(EXPANDED_MARK); i != std::string::npos) line[i] = '-';
  out += line;
  out += CRLF;
}

}  // namespace

std::string PrintPages(const char* const* ppszLines, uint32_t cLines, int32_t lLinesPerPage,
                       bool fFinalFormFeed, const char* pszTitle) {
  std::string out;
  // Starts high so that the first line opens a page, for page lengths up to 999; with no lines
  // there is no header either.
  int64_t n = 999;
  int32_t pages = 0;
  for (uint32_t i = 0; i < cLines; ++i) {
    if (n >= lLinesPerPage) {
      if (pages > 0) out += FORM_FEED;
      ++pages;
      AppendHeader(out, pszTitle);
      n = PRINT_TOP_LINES + PRINT_HEADER_LINES;
    }
    AppendLine(out, ppszLines[i] ? ppszLines[i] : "");
    ++n;
  }
  if (fFinalFormFeed) out += FORM_FEED;
  return out;
}

// The whole name must match, in any case: "prn" goes to the spooler, "prn.txt" is a file.
bool IsPrinterName(const char* pszDevice) {
  return strcasecmp(pszDevice, "PRN") == 0 || strcasecmp(pszDevice, "LPT1") == 0 ||
         strcasecmp(pszDevice, "LPT2") == 0;
}

std::string FindSpooler() {
  const char* pszPath = std::getenv("PATH");
  std::string path = pszPath ? pszPath : "/usr/bin:/bin";
  // The <= lets an empty last element count: "/bin:" gives "/bin", then start 5 equals the size
  // and yields ".", the current directory.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/lp";
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

PrintDevice::~PrintDevice() {
  if (fd_ >= 0 || pidSpooler_ > 0) Close();
}

bool PrintDevice::Fail(const std::string& what) {
  error_ = what;
  return false;
}

// An earlier device must be closed first, since fd_ is overwritten here. An existing file is
// emptied at once.
bool PrintDevice::Open(const char* pszDevice) {
  error_.clear();
  if (IsPrinterName(pszDevice)) return OpenSpooler();
  fd_ = open(pszDevice, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd_ < 0) return Fail(std::strerror(errno));
  // The printout would write over the reader's own screen, and the
  // digest's bytes would reach the terminal as they are.
  if (isatty(fd_)) {
    close(fd_);
    fd_ = -1;
    return Fail("it is a terminal");
  }
  return true;
}

// The spooler runs without a shell, its only input the pipe; what it says
// goes to /dev/null so that it cannot write over the screen.
bool PrintDevice::OpenSpooler() {
  const std::string spooler = FindSpooler();
  if (spooler.empty()) return Fail("no print spooler (lp) is installed");
  // A spooler that ends early must give a write error here, not end the reader.
  std::signal(SIGPIPE, SIG_IGN);
  int fds[2];
  // Close-on-exec keeps the write end out of the spooler, which would otherwise never see the end
  // of its input; the copy made as its standard input stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) return Fail(std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The reader ignores SIGPIPE; the spooler gets the default back.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  char* argv[] = {const_cast<char*>("lp"), nullptr};
  const int rc = posix_spawn(&pidSpooler_, spooler.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // With the reader's copy of the read end gone, writing after the spooler has ended fails with
  // EPIPE instead of blocking on a full pipe.
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    pidSpooler_ = -1;
    return Fail(std::string("the print spooler cannot be started: ") + std::strerror(rc));
  }
  fd_ = fds[1];
  return true;
}

bool PrintDevice::Write(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(errno == EPIPE ? "the print spooler ended" : std::strerror(errno));
    // A pipe may take only part of the bytes; the loop goes on from there.
    done += size_t(n);
  }
  return true;
}

bool PrintDevice::Close() {
  bool ok = true;
  if (fd_ >= 0) {
    // The pipe must close before the wait below: the spooler reads until end of input, and waiting
    // first could hang both.
    if (close(fd_) != 0 && ok) ok = Fail(std::strerror(errno));
    fd_ = -1;
  }
  if (pidSpooler_ > 0) {
    int status = 0;
    while (waitpid(pidSpooler_, &status, 0) < 0 && errno == EINTR) {
    }
    pidSpooler_ = -1;
    if (ok && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      ok = Fail(WIFEXITED(status)
                    ? "the print spooler failed with status " + std::to_string(WEXITSTATUS(status))
                    : std::string("the print spooler was stopped by a signal"));
    }
  }
  return ok;
}
