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

namespace {

// A new file of its own beside the path, for the whole to be renamed over
// it: made with a name no other file has (a name known in advance in a
// directory others may write to could be a link to any file, which would
// be overwritten), with the permissions a plain new file gets. Null with
// errno set when it cannot be made.
FILE* CreateBeside(const std::string& path, std::string* pTmp) {
  std::string name = path + ".XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) return nullptr;
  const mode_t mask = umask(0);
  umask(mask);
  FILE* f = fchmod(fd, 0666 & ~mask) == 0 ? fdopen(fd, "wb") : nullptr;
  if (f == nullptr) {
    const int err = errno;
    close(fd);
    unlink(name.c_str());
    errno = err;
    return nullptr;
  }
  *pTmp = name;
  return f;
}

}  // namespace

int PrefWrite(const char* pszPath) {
  uint8_t ab[2 + NUMCOLORS];
  le::Put16(ab, INI_FILE_VERSION);
  for (int i = 0; i < NUMCOLORS; ++i) ab[2 + i] = ColorGet(i);

  std::string tmp;
  FILE* f = CreateBeside(pszPath, &tmp);
  if (!f) return errno;
  bool ok = std::fwrite(ab, 1, sizeof ab, f) == sizeof ab;
  int err = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && std::rename(tmp.c_str(), pszPath) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) std::remove(tmp.c_str());
  return ok ? 0 : (err ? err : EIO);
}
