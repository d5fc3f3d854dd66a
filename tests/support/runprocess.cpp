/*
 * Forks a program with its two outputs on pipes, gathers both until they close, then reaps it.
 * Both are polled together, since a program blocked on one full pipe would never finish the other.
 */
#include "runprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

void DrainInto(int fd, std::string& into, bool& open) {
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0)
    into.append(buf, size_t(n));
  else if (n == 0 || (errno != EINTR && errno != EAGAIN))
    open = false;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& cwd) {
  ProcessResult r;
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return r;

  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // The parent's copies of the write ends must go, or read would never report the end.
  close(out[1]);
  close(err[1]);

  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    if (poll(fds, 2, 30000) <= 0) break;
    if (outOpen && (fds[0].revents & (POLLIN | POLLHUP))) DrainInto(out[0], r.out, outOpen);
    if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) DrainInto(err[0], r.err, errOpen);
  }
  close(out[0]);
  close(err[0]);

  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  // Follows the shell's convention: exit status 3 stays 3, death by signal 9 gives 137. An execv
  // that failed shows as 127, a cwd that could not be entered as 126.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return r;
}
