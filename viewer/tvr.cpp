// The reader's entry point: the command line, start-up, and the contents
// loop, which ends only through Shutdown.
#include "tvr.h"
#include "tvrloop.h"

int main(int argc, char** argv) {
  CommandLine cl = ReadCommandLine(argc, argv);
  if (cl.status >= 0) return cl.status;
  ReaderStart(cl.szDigestName);
  ContentsLoop();
}
