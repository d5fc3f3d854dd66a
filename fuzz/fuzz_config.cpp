// libFuzzer target over the configuration reader and the terminal set-up
// that reads its entries: any file must give a table whose entries are
// well formed, lookups that stay inside them, and a usable attribute map.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kwscreen.h"
#include "kwsinternal.h"

namespace {

const std::string& InputPath() {
  static const std::string path = [] {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/fuzz_config-" + std::to_string(getpid()) + ".cnf";
  }();
  return path;
}

bool WriteInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(InputPath().c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "config fuzz: %s\n", what);
  std::abort();
}

// Every stored entry: a section from 1 to 6, a value the length byte counts.
void CheckTable(const KWPS& h) {
  Check(h.papbCfg != nullptr, "no table");
  for (unsigned i = 0; i < h.cCfgMax && h.papbCfg[i]; ++i) {
    const uint8_t* pb = h.papbCfg[i];
    Check(pb[CFGE_SECTION] >= 1 && pb[CFGE_SECTION] <= CFG_SUMMARY, "bad section");
    Check((pb[CFGE_SECTION] == CFG_SUMMARY) == (i == 0), "summary out of place");
    if (pb[CFGE_LENGTH]) {
      volatile uint8_t last = pb[CFGE_VALUE + pb[CFGE_LENGTH] - 1];  // ASan checks the block
      (void)last;
    }
  }
}

void CheckLookups(KWPS& h) {
  uint8_t buf[CFG_MAX_VALUE];
  for (int16_t section = -6; section <= 6; ++section) {
    for (unsigned code = 0; code < 256; code += 17) {
      uint16_t n = KWPGETCNF(&h, section, uint16_t(code), sizeof buf, buf);
      const uint8_t* pb = KWPGETCNFP(&h, section, uint16_t(code));
      Check(pb[0] == n, "lookups disagree");
    }
  }
  // The pointer lookup marks the entries as handed out; this run hands
  // nothing on, so they may be freed with the table.
  h.fbOptions &= uint8_t(~FBOPT_CFGBYPTR);
}

void CheckTerminal(const KWPS& h) {
  Check(h.ptd && h.ptd->pbAttrMap, "no terminal description");
  Check(h.cAttr >= 1 && h.cAttr <= KWP_ATTRMAP_SIZE, "attribute count out of range");
  Check(h.xMaxPhys >= 0 && h.yMaxPhys >= 0 && h.yMaxPhys <= 24, "physical size");
  Check((h.xMaxVirt + 1) * (h.yMaxVirt + 1) <= 65535, "virtual screen too large");
  volatile uint8_t last = h.ptd->pbAttrMap[KWP_ATTRMAP_SIZE - 1];
  (void)last;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteInput(data, size)) return 0;
  KWPS h{};
  h.fbStart = FBSTART_PRIMARY;
  h.cCfgMax = KWP_CFG_ENTRIES;
  KWPNAME(&h);
  int16_t rc = KWPCONFIG(&h, InputPath().c_str());
  Check(rc == 0, "reading failed without a memory shortage");
  CheckTable(h);
  CheckLookups(h);
  Check(KWPAINIT(&h) == 0, "terminal set-up failed");
  CheckTerminal(h);
  KWPATERM(&h);
  return 0;
}
