// Program-wide state of the reader, made at start-up and kept for the run.
#pragma once

#include <cstdint>

#include "kwscreen.h"
#include "tavroassert.h"

inline constexpr int CB_DIGEST_NAME = 260;
inline constexpr char DEFAULT_DIGEST_NAME[] = "tavro.tdg";
inline constexpr uint32_t CB_MEMORY_PROBE = 194560;

// What the command line asks for.
struct CommandLine {
  int status = -1;                   // >= 0: end at once with this status
  char szDigestName[CB_DIGEST_NAME]; // empty: start without a digest
};

// The library handle, and the contents lines with their groups (MAXLINES
// entries each, made at start-up).
extern HKWP hKWP;
extern char** ppszContentsLines;
extern uint8_t** paplnspig;
extern char szContentsHeading[];

// Steps before anything touches the screen: --help and --version (printed
// on standard output, status 0), the argument count, the digest name (the
// argument, or tavro.tdg when it can be opened), the memory probe. Messages
// go to standard error.
CommandLine ReadCommandLine(int argc, char** argv);

// Whether the terminal named by TERM can be driven (an xterm-compatible one):
// false, after saying so in one line on standard error, for "dumb", an empty
// TERM or none. Nothing is sent to the terminal before this.
bool TerminalIsUsable();

// Everything between the command line and the contents loop: the library
// started, the reader's key preprocessor pushed, the preferences read and
// the main panel coloured and shown, the contents arrays made, the first
// digest (pszDigestName, may be empty) opened and the contents list set up.
void ReaderStart(const char* pszDigestName);

// Ends the program: the library is finished first, so the terminal is given
// back before anything else happens. Does not return.
[[noreturn]] void Shutdown(int status);

// What ends the process once the library is finished; std::exit unless
// replaced. A replacement must not return (a test throws, so that it can run
// the reader again in the same process); null puts std::exit back.
using PFNREADEREXIT = void (*)(int status);
void SetReaderExit(PFNREADEREXIT pfn);
