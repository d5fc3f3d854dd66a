// Writing a whole file in one go, reporting failure through errno.
#include <cerrno>
#include <cstdio>

#include "digestwriter.h"

namespace tdg {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  int saved = errno;
  // A full disk may only show when the buffer is flushed.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  errno = saved;
  return ok;
}

}  // namespace tdg
