/*
 * Writes a buffer to a temporary file, flushes it and renames it over the target, keeping the
 * first failing step's errno through the clean-up.
 */
#include "replacefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", not an empty string; the temporary file must share the target's filesystem for
  // rename to work.
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const uint8_t* pb, size_t cb) {
  size_t done = 0;
  while (done < cb) {
    ssize_t n = write(fd, pb + done, cb - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so one is supplied.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// The mode a newly created file would get under the process's umask.
mode_t NewFileMode() {
  // umask can be read only by setting it; a mask of 022 gives 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int ReplaceFile(const std::string& path, const uint8_t* pb, size_t cb) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = DirectoryOf(path) + "/." + name + "-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return errno;
  // mkstemp creates the file as 0600, hence fchmod; fsync precedes the rename so that the name
  // does not reach unflushed data.
  bool ok = fchmod(fd, NewFileMode()) == 0 && WriteAll(fd, pb, cb) && fsync(fd) == 0;
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (ok) return 0;
  unlink(temp.c_str());
  return saved != 0 ? saved : EIO;
}
