// The reader's command line: checked before the library takes the screen, so
// that every message here lands on an untouched terminal.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "memalloc.h"
#include "tvr.h"

namespace {

constexpr char kHelp[] =
    "TAVRO: a full-screen reader for digests (.tdg files: a tree of headings with\n"
    "their texts, links between the texts and a keyword index, compressed into one\n"
    "file; tdg makes them from Markdown).\n"
    "\n"
    "Usage: tvr [DIGEST]\n"
    "       tvr --help | --version\n"
    "Without DIGEST, tavro.tdg of the current directory is opened when it exists.\n"
    "Any other argument is the name of the digest to open.\n"
    "\n"
    "Keys:\n"
    "  Up, Down, PgUp, PgDn, Home, End   move in the contents or a text (or the wheel)\n"
    "  Enter                             open the heading's text; follow the link\n"
    "  + and -                           expand and collapse a heading\n"
    "  Tab, Shift+Tab                    next and previous link in a text\n"
    "  Esc                               retrace the last link; back to the contents\n"
    "  N, P, F, T (in a text)            next or previous heading, next found text,\n"
    "                                    table of contents\n"
    "  Alt+S, Alt+C                      search the digest, clear the search\n"
    "  Alt+F, Alt+L, Alt+N, Alt+O,       the menus (File, Locate, Navigate, Options,\n"
    "  Alt+T, Alt+H                      Tree, Help); the mouse works on them too\n"
    "  F1                                quick help\n"
    "  Ctrl+L, Ctrl+Z                    paint the screen again, suspend\n"
    "  Alt+X, F3                         leave\n"
    "The terminal must be at least 80 columns by 24 rows, with UTF-8 and a mouse if\n"
    "you like.\n"
    "\n"
    "Files:\n"
    "  tavro.tdg     the digest opened without an argument, and the reader's manual\n"
    "  tavro.ini     the colours chosen (current directory; written by Colors)\n"
    "  tessera.cnf   the screen library's configuration (current directory, or the\n"
    "                file named by TSCONFIG); PNLMONO or NO_COLOR: monochrome\n";

bool IsOption(const char* psz, const char* pszOption) { return std::strcmp(psz, pszOption) == 0; }

// Whether tavro.tdg here is a digest to open: a regular file that can be
// opened for reading. It is opened without waiting, since a FIFO of that
// name would hold the start until something wrote to it.
bool DefaultDigestPresent() {
  const int fd = open(DEFAULT_DIGEST_NAME, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool fRegular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return fRegular;
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine cl;
  cl.szDigestName[0] = '\0';

  if (argc == 2 && IsOption(argv[1], "--help")) {
    std::fputs(kHelp, stdout);
    cl.status = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    return cl;
  }
  if (argc == 2 && IsOption(argv[1], "--version")) {
    std::fputs("tvr (TAVRO) " TAVRO_VERSION "\n", stdout);
    cl.status = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    return cl;
  }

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
  } else if (DefaultDigestPresent()) {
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
  // Only "dumb" is refused by name.
  const char* pszShown = pszTerm == nullptr ? "not set" : *pszTerm == '\0' ? "empty" : "\"dumb\"";
  std::fprintf(stderr, "TAVRO needs an xterm-compatible terminal (TERM is %s).\n", pszShown);
  return false;
}
