// Print output: the pages of a printout as bytes, and the device they go to.
// A device is a file (created or replaced) or, for the printer names PRN,
// LPT1 and LPT2, the system's print spooler fed through a pipe; no other name
// is ever run.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

inline constexpr int CCH_PRINT_LINE = 250;
inline constexpr int PRINT_HEADER_LINES = 5;
inline constexpr int PRINT_TOP_LINES = 3;
inline constexpr char DEFAULT_PRINT_TITLE[] = "MorvayNet Digest";

// The bytes of a printout of lines 0 to cLines - 1: every page starts with 3
// empty lines and the 5-line header (the title, or the default title when it
// is empty), pages after the first with a form feed; a line is cut at 250
// characters, its first collapsed mark printed as "+" and its first expanded
// mark as "-"; line ends are CR LF. fFinalFormFeed adds a form feed at the end.
std::string PrintPages(const char* const* ppszLines, uint32_t cLines, int32_t lLinesPerPage,
                       bool fFinalFormFeed, const char* pszTitle);

// True for the printer device names (PRN, LPT1, LPT2, case ignored).
bool IsPrinterName(const char* pszDevice);

// One open print device.
class PrintDevice {
 public:
  PrintDevice() = default;
  PrintDevice(const PrintDevice&) = delete;
  PrintDevice& operator=(const PrintDevice&) = delete;
  ~PrintDevice();

  // Opens pszDevice; false with Error() set when it cannot be opened.
  bool Open(const char* pszDevice);
  // Writes all of bytes; false with Error() set when a write fails.
  bool Write(const std::string& bytes);
  // Closes the output (and waits for the spooler); false with Error() set
  // when closing fails or the spooler reports a failure.
  bool Close();
  // Why the last call failed, in words for the user.
  const std::string& Error() const { return error_; }

 private:
  bool OpenSpooler();
  bool Fail(const std::string& what);

  int fd_ = -1;
  pid_t pidSpooler_ = -1;
  std::string error_;
};

// The print spooler's program path, searched on PATH; empty when none is
// installed.
std::string FindSpooler();
