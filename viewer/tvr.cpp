// The reader's entry point: the command line, start-up, and the contents
// loop, which ends only through Shutdown.
#include <csignal>

#include "tvr.h"
#include "tvrloop.h"

int main(int argc, char** argv) {
  CommandLine cl = ReadCommandLine(argc, argv);
  if (cl.status >= 0) return cl.status;
  if (!TerminalIsUsable()) return 1;
  // A write to a closed pipe (a print spooler that went away) is an error
  // the write reports, not the end of the reader. A program started from
  // here must get SIGPIPE back at its default.
  std::signal(SIGPIPE, SIG_IGN);
  ReaderStart(cl.szDigestName);
  ContentsLoop();
}
