// Program-wide state of the reader, made at start-up and kept for the run.
#pragma once

#include <cstdint>

inline constexpr int CB_DIGEST_NAME = 260;
inline constexpr char DEFAULT_DIGEST_NAME[] = "tavro.tdg";
inline constexpr uint32_t CB_MEMORY_PROBE = 194560;

// What the command line asks for.
struct CommandLine {
  int status = -1;                   // >= 0: end at once with this status
  char szDigestName[CB_DIGEST_NAME]; // empty: start without a digest
};

// Steps before anything touches the screen: the argument count, the digest
// name (the argument, or tavro.tdg when it can be opened), the memory probe.
// Messages go to standard error.
CommandLine ReadCommandLine(int argc, char** argv);

// Ends the program: the library is finished first, so the terminal is given
// back before anything else happens. Does not return.
[[noreturn]] void Shutdown(int status);
