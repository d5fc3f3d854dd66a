// The smallest job-control shell, for end-to-end tests of Ctrl+Z: run as the
// session leader of a pseudo-terminal, it starts the program given on its
// command line in a process group of its own and makes that group the
// terminal's foreground, as a shell does. The program's group then has a
// parent in the session, so a stop request really stops it (the system
// ignores one in a group without such a parent). The shell waits; the test
// continues the stopped program itself (SIGCONT) and the shell ends with the
// program's status once it has ended.
//   jobshell [--fg-on-usr1] PROGRAM [ARGUMENTS...]
// With --fg-on-usr1 the shell is the foreground while the program is
// stopped, as an interactive shell is, and says "Stopped" once it is: the
// terminal's signals (a new window size) then go to the shell. SIGUSR1 to
// the shell is its fg: the program's group becomes the foreground again
// and is continued.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

volatile sig_atomic_t gfForeground = 0;

void OnUsr1(int) { gfForeground = 1; }

// Waits for the program to end, taking the terminal while it is stopped and
// giving it back on SIGUSR1.
int RunInteractively(pid_t child) {
  struct sigaction sa {};
  sa.sa_handler = OnUsr1;
  sigaction(SIGUSR1, &sa, nullptr);
  for (;;) {
    if (gfForeground) {
      gfForeground = 0;
      tcsetpgrp(STDIN_FILENO, child);
      kill(-child, SIGCONT);
    }
    int status = 0;
    const pid_t r = waitpid(child, &status, WUNTRACED | WNOHANG);
    if (r < 0) return 2;
    if (r == 0) {
      usleep(5000);
      continue;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    if (WIFSTOPPED(status)) {
      // As a shell says it, once the terminal is its own.
      tcsetpgrp(STDIN_FILENO, getpgrp());
      static const char kStopped[] = "\r\n[1]+  Stopped\r\n";
      if (write(STDOUT_FILENO, kStopped, sizeof kStopped - 1) < 0) return 2;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool fInteractive = argc > 1 && std::strcmp(argv[1], "--fg-on-usr1") == 0;
  if (fInteractive) {
    --argc;
    ++argv;
  }
  if (argc < 2) {
    fprintf(stderr, "usage: jobshell [--fg-on-usr1] PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  // Handing the terminal to another group from the background.
  signal(SIGTTOU, SIG_IGN);
  pid_t child = fork();
  if (child < 0) {
    perror("jobshell: fork");
    return 2;
  }
  if (child == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    signal(SIGTTOU, SIG_DFL);
    execv(argv[1], argv + 1);
    perror("jobshell: exec");
    _exit(127);
  }
  setpgid(child, child);  // whichever of the two runs first
  tcsetpgrp(STDIN_FILENO, child);
  if (fInteractive) return RunInteractively(child);
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return 2;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  }
}
