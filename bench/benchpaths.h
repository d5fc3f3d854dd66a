// Where the programs a benchmark runs are found: its own file, and the
// build tree's programs in the folders beside it.
#pragma once

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace benchpaths {

// The running benchmark's own file; empty when the system does not say.
inline std::string SelfPath() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  return n > 0 ? std::string(self, size_t(n)) : std::string();
}

// A path relative to the folder of the running benchmark (as it stands
// when that folder is not known).
inline std::string BesideSelf(const char* pszRelative) {
  std::string dir = SelfPath();
  if (dir.empty()) return pszRelative;
  dir.erase(dir.rfind('/'));
  return dir + "/" + pszRelative;
}

// A program of the build tree: the environment's choice, else the path
// relative to this benchmark.
inline std::string ToolPath(const char* pszEnv, const char* pszRelative) {
  if (const char* p = getenv(pszEnv); p != nullptr && *p) return p;
  return BesideSelf(pszRelative);
}

}  // namespace benchpaths
