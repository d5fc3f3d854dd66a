// The reader's command line: checked before the library takes the screen, so
// that every message here lands on an untouched terminal.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "memalloc.h"
#include "showbytes.h"
#include "tvr.h"

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine cl;
  cl.szDigestName[0] = '\0';

  if (argc != 1 && argc != 2) {
    std::fputs("Usage: TAVRO digest-filename\n", stderr);
    cl.status = 1;
    return cl;
  }
  if (argc == 2) {
    size_t cch = std::strlen(argv[1]);
    if (cch >= sizeof cl.szDigestName) {
      std::fprintf(stderr, "TAVRO: the digest name is too long (%zu characters; at most %d).\n",
                   cch, CB_DIGEST_NAME - 1);
      cl.status = 1;
      return cl;
    }
    std::memcpy(cl.szDigestName, argv[1], cch + 1);
  } else if (FILE* f = std::fopen(DEFAULT_DIGEST_NAME, "rb")) {
    std::fclose(f);
    std::strcpy(cl.szDigestName, DEFAULT_DIGEST_NAME);
  }

  if (!MemAvailable(CB_MEMORY_PROBE)) {
    std::fputs("TAVRO requires more memory than you have available\n", stderr);
    cl.status = 1;
  }
  return cl;
}

// The reader draws with the sequences every xterm-compatible terminal knows;
// a terminal that says it knows none would show them as text.
bool TerminalIsUsable() {
  const char* pszTerm = std::getenv("TERM");
  if (pszTerm != nullptr && *pszTerm != '\0' && std::strcmp(pszTerm, "dumb") != 0) return true;
  const std::string shown = pszTerm == nullptr ? "not set"
                            : *pszTerm == '\0' ? "empty"
                                               : "\"" + showbytes::Shown(pszTerm) + "\"";
  std::fprintf(stderr, "TAVRO needs an xterm-compatible terminal (TERM is %s).\n", shown.c_str());
  return false;
}
