// The reader's entry point: the command line, start-up, and the contents
// loop, which ends only through Shutdown.
#include "tvr.h"
#include "tvrloop.h"

// The library handle of the run. (Tests that run the reader in-process
// define their own.)
HKWP hKWP = nullptr;

int main(int argc, char** argv) {
  CommandLine cl = ReadCommandLine(argc, argv);
  if (cl.status >= 0) return cl.status;
  ReaderStart(cl.szDigestName);
  ContentsLoop();
}
