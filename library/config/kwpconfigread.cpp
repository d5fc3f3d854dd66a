// Reading the configuration file into the handle's table.
//
// Only the sections of the handle's terminal are read, and only its first
// block of them: a header of anything else after the block ends reading.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kwpconfigimpl.h"

namespace {

constexpr int kNameLength = 10;
constexpr const char* kSectionNames[] = {"FUNC]", "ATTR]", "KEYS]", "KEYN]", "USER]"};

// Never destroyed: the entries outlive every handle, to the end of the
// process, and must stay reachable until then.
std::vector<uint8_t*>& Entries() {
  static auto* entries = new std::vector<uint8_t*>;
  return *entries;
}

struct Reader {
  KWPS* h;
  char achMatch[kNameLength];  // the terminal name headers are matched against
  uint8_t abHighest[5] = {};   // highest code per section 1..5
  int iSection = 0;            // current section, 0 outside one
  int iMarker = 0;             // a section of the terminal has been read
  unsigned iSlot = 0;          // last used slot of the table
  int16_t result = 0;
  bool fEnd = false;
};

// The length of the terminal name part that matched, or -1: a blank in the
// match name where the header has "-" ends the name; a match name of blanks
// matches any terminal name.
int MatchName(const Reader& r, const char* pszName) {
  bool anyName = std::memcmp(r.achMatch, "          ", kNameLength) == 0;
  if (anyName) {
    const char* dash = std::strchr(pszName, '-');
    return dash ? int(dash - pszName) : -1;
  }
  for (int i = 0; i < kNameLength; ++i) {
    if (r.achMatch[i] == pszName[i]) continue;
    if (r.achMatch[i] == ' ' && pszName[i] == '-') return i;
    return -1;
  }
  return kNameLength;
}

// The section a header names, or 0.
int HeaderSection(const Reader& r, const char* pszHeader) {
  int n = MatchName(r, pszHeader + 1);
  if (n < 0 || pszHeader[1 + n] != '-') return 0;
  const char* pszSection = pszHeader + 2 + n;
  for (int i = 0; i < 5; ++i)
    if (std::strncmp(pszSection, kSectionNames[i], 5) == 0) return i + 1;
  return 0;
}

void Header(Reader& r, const char* pszLine) {
  int iSection = HeaderSection(r, pszLine);
  if (iSection) {
    r.iSection = r.iMarker = iSection;
    return;
  }
  r.iSection = 0;
  if (r.iMarker) r.fEnd = true;
}

void SwitchTerminal(Reader& r, const std::vector<uint8_t>& value) {
  std::memset(r.achMatch, ' ', kNameLength);
  if (!value.empty())
    std::memcpy(r.achMatch, value.data(), std::min(value.size(), size_t(kNameLength)));
  r.iSection = r.iMarker = 0;
}

void Store(Reader& r, uint8_t bCode, const std::vector<uint8_t>& value) {
  uint8_t& highest = r.abHighest[r.iSection - 1];
  if (bCode > highest) highest = bCode;
  if (!r.h->papbCfg || r.iSlot + 1 >= r.h->cCfgMax) return;  // the table is full: dropped
  uint8_t* pb = KwsConfigEntryMake(uint8_t(r.iSection), bCode, value.data(), value.size());
  if (!pb) {
    r.result = START_ERR_CONFIG;
    r.fEnd = true;
    return;
  }
  r.h->papbCfg[++r.iSlot] = pb;
}

void Line(Reader& r, const char* pszLine) {
  const char* p = pszLine;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '[') {
    Header(r, p);
    return;
  }
  if (r.iSection == 0) return;
  uint8_t bCode = 0;
  std::vector<uint8_t> value;
  if (!KwsConfigParseEntry(p, &bCode, &value)) return;
  if (r.iSection == CFG_USER && bCode == CFGU_TERMNAME) {
    SwitchTerminal(r, value);
    return;
  }
  Store(r, bCode, value);
}

void StoreSummary(Reader& r) {
  if (!r.h->papbCfg) return;
  uint8_t* pb = KwsConfigEntryMake(uint8_t(CFG_SUMMARY), 0, r.abHighest, sizeof r.abHighest);
  if (!pb) {
    r.result = START_ERR_CONFIG;
    return;
  }
  r.h->papbCfg[0] = pb;
}

const char* FileName(const char* pszFile) {
  if (pszFile && *pszFile) return pszFile;
  const char* env = std::getenv("TSCONFIG");
  return (env && *env) ? env : "tessera.cnf";
}

// Lines are kept up to this many characters; the rest of a longer line is
// passed over (no value can use more: it holds at most 255 bytes).
constexpr size_t kMaxLine = 4096;

// Reads the next line without its newline; false at the end of the file.
bool NextLine(std::FILE* f, std::string* pLine) {
  pLine->clear();
  int c;
  while ((c = std::getc(f)) != EOF && c != '\n') {
    if (pLine->size() < kMaxLine) *pLine += char(c);
  }
  return c != EOF || !pLine->empty();
}

void ReadLines(Reader& r, std::FILE* f) {
  std::string line;
  while (!r.fEnd && NextLine(f, &line)) Line(r, line.c_str());
}

// Opens the configuration file when it is a regular file: a FIFO would
// block the start, and a device such as /dev/zero never ends.
std::FILE* OpenRegular(const char* pszName) {
  int fd = open(pszName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = fdopen(fd, "r");
  if (!f) close(fd);
  return f;
}

}  // namespace

uint8_t* KwsConfigEntryMake(uint8_t bSection, uint8_t bCode, const uint8_t* pbValue, size_t cb) {
  if (cb > size_t(CFG_MAX_VALUE)) cb = CFG_MAX_VALUE;
  uint8_t* pb = static_cast<uint8_t*>(KWPACA(CFGE_VALUE + cb, 1));
  if (!pb) return nullptr;
  try {
    Entries().push_back(pb);
  } catch (const std::bad_alloc&) {
    KWPFREE(pb);
    return nullptr;
  }
  pb[CFGE_SECTION] = bSection;
  pb[CFGE_CODE] = bCode;
  pb[CFGE_LENGTH] = uint8_t(cb);
  if (cb) std::memcpy(pb + CFGE_VALUE, pbValue, cb);
  return pb;
}

void KwsConfigEntriesFree() {
  for (uint8_t* pb : Entries()) KWPFREE(pb);
  Entries().clear();
  Entries().shrink_to_fit();
}

int16_t KWPCONFIG(KWPS* hKWP, const char* pszFile) {
  if (hKWP->cCfgMax && !hKWP->papbCfg) {
    hKWP->papbCfg = static_cast<uint8_t**>(KWPACA(hKWP->cCfgMax, sizeof(uint8_t*)));
    if (!hKWP->papbCfg) return START_ERR_CONFIG;
  } else if (hKWP->papbCfg) {
    // Read again: the new entries replace what the table held.
    std::memset(hKWP->papbCfg, 0, hKWP->cCfgMax * sizeof(uint8_t*));
  }
  std::FILE* f = OpenRegular(FileName(pszFile));
  if (!f) return 0;
  Reader r{hKWP, {}};
  std::memcpy(r.achMatch, hKWP->achTermName, kNameLength);
  try {
    ReadLines(r, f);
  } catch (const std::bad_alloc&) {
    r.result = START_ERR_CONFIG;
  }
  StoreSummary(r);
  std::fclose(f);
  return r.result;
}
