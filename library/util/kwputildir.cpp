// Directory listing: the names of the regular files that match a pattern.
//
// The pattern is a directory part (up to its last "/") and a shell pattern
// for the name. Names are matched without regard to case, as the systems
// the panels were made for did, so "*.tdg" also lists X.TDG. Directories,
// other special files and hidden files (a leading ".") are left out. Names
// are stored whole, however long, and in name order so that a listing does
// not depend on the order of the directory's entries.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kwsinternal.h"

namespace {

struct Pattern {
  std::string dir;  // "" for the current directory
  std::string name;
};

Pattern SplitPattern(const char* pszPattern) {
  std::string text(pszPattern);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  size_t slash = text.rfind('/');
  if (slash == std::string::npos) return {"", text};
  return {text.substr(0, slash + 1), text.substr(slash + 1)};
}

bool IsListedFile(const std::string& dir, const char* name) {
  if (name[0] == '.') return false;
  struct stat st {};
  std::string path = dir + name;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> MatchingNames(const Pattern& p) {
  std::vector<std::string> names;
  DIR* d = opendir(p.dir.empty() ? "." : p.dir.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    if (fnmatch(p.name.c_str(), e->d_name, FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
    if (IsListedFile(p.dir, e->d_name)) names.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int16_t KWPDIR(const char* pszPattern, char** apszNames, uint16_t cMax) {
  if (std::strlen(pszPattern) > size_t(KWP_DIR_MAXPATTERN)) return -2;
  Pattern p = SplitPattern(pszPattern);
  if (p.name.empty()) return 0;
  std::vector<std::string> names = MatchingNames(p);
  int16_t count = 0;
  for (const std::string& name : names) {
    if (count >= cMax || count == INT16_MAX) break;
    KWPFREE(apszNames[count]);
    apszNames[count] = nullptr;
    // At least the 13 bytes an 8.3 name needs, as callers have always had.
    char* psz = static_cast<char*>(KWPACA(std::max<size_t>(name.size() + 1, 13), 1));
    if (!psz) return -1;
    std::memcpy(psz, name.c_str(), name.size() + 1);
    apszNames[count++] = psz;
  }
  return count;
}
