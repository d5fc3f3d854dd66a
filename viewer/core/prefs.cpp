#include "prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "digest.h"
#include "lebytes.h"
#include "replacefile.h"

// Only a regular file is read: opening a FIFO named tavro.ini would wait for
// a writer that never comes, and a device may never end.
void PrefRead(const char* pszPath) {
  const int fd = open(pszPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  uint8_t ab[2 + NUMCOLORS];
  size_t cb = 0;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    for (ssize_t n; cb < sizeof ab && (n = read(fd, ab + cb, sizeof ab - cb)) != 0;) {
      if (n > 0) cb += size_t(n);
      else if (errno != EINTR) break;
    }
  }
  close(fd);
  if (cb < 2 || le::Get16(ab) != INI_FILE_VERSION) return;
  for (size_t i = 2; i < cb; ++i) ColorSet(int(i - 2), ab[i]);
}

int PrefWrite(const char* pszPath) {
  uint8_t ab[2 + NUMCOLORS];
  le::Put16(ab, INI_FILE_VERSION);
  for (int i = 0; i < NUMCOLORS; ++i) ab[2 + i] = ColorGet(i);
  return ReplaceFile(pszPath, ab, sizeof ab);
}
