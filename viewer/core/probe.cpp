/*
 * Takes a file's first line as its description, then rewinds the same stream for the format check
 * that decides the result.
 */
#include "probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "digest.h"

namespace {

// Opens a regular file for reading without waiting on a FIFO's writer.
FILE* OpenRegular(const char* pszName) {
  const int fd = open(pszName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  FILE* f = fdopen(fd, "rb");
  // Once fdopen succeeds the stream owns fd, and fclose releases both.
  if (!f) close(fd);
  return f;
}

}  // namespace

bool ProbeDigest(const char* pszName, std::string* pDescription) {
  FILE* f = OpenRegular(pszName);
  if (!f) return false;
  char szLine[CCH_DESCRIPTION + 1];
  bool ok = std::fgets(szLine, sizeof szLine, f) != nullptr;
  if (ok) {
    std::string line(szLine);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    *pDescription = line;
    // The description is already stored, so a refused format still changes it; an empty file
    // leaves it untouched.
    ok = std::fseek(f, 0, SEEK_SET) == 0 && DigestFormatAccepted(f);
  }
  std::fclose(f);
  return ok;
}
