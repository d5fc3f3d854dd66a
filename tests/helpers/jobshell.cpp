// The smallest job-control shell, for end-to-end tests of Ctrl+Z: run as the
// session leader of a pseudo-terminal, it starts the program given on its
// command line in a process group of its own and makes that group the
// terminal's foreground, as a shell does. The program's group then has a
// parent in the session, so a stop request really stops it (the system
// ignores one in a group without such a parent). The shell waits; the test
// continues the stopped program itself (SIGCONT) and the shell ends with the
// program's status once it has ended.
//   jobshell PROGRAM [ARGUMENTS...]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: jobshell PROGRAM [ARGUMENTS...]\n");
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
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, 0) < 0) return 2;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  }
}
