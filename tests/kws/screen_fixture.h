// A started primary handle on the memory driver for the screen layer's
// tests, with helpers that read the virtual screen and the display.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <unistd.h>

#include "kwscreen.h"
#include "kwsinternal.h"
#include "memdriver.h"
#include "platform.h"

namespace screentest {

// A configuration file in a private directory, named by TSCONFIG while a
// test runs; with no text the name points at a file that does not exist, so
// the built-in defaults apply.
class ConfigFile {
 public:
  explicit ConfigFile(const std::string& text) {
    char tmpl[] = "/tmp/kwsscreen-XXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = dir_ + "/tessera.cnf";
    if (!text.empty()) {
      FILE* f = std::fopen(path_.c_str(), "w");
      std::fputs(text.c_str(), f);
      std::fclose(f);
    }
    setenv("TSCONFIG", path_.c_str(), 1);
  }
  ~ConfigFile() {
    unsetenv("TSCONFIG");
    std::remove(path_.c_str());
    rmdir(dir_.c_str());
  }

 private:
  std::string dir_;
  std::string path_;
};

// What part of a virtual row showed while a read was still running: a key
// preprocessor copies cx cells of row y from column x when the nth key is
// read, or when the key with the given code comes (neither: at every key,
// the last copy kept). A preprocessor is a plain function, so the watch
// lives in one static place: one watch at a time.
struct WatchWhen {  // (outside the class, so that {} can be its default)
  int nth = 0;
  uint16_t code = 0;
};
class RowWatch {
 public:
  using When = WatchWhen;
  static void Start(HKWP h, int y, int x, int cx, When when = {}) {
    State() = Watch{y, x, cx, when, 0, ""};
    KWPINSKPP(h, Hook);
  }
  // Takes the preprocessor off and gives what it saw.
  static std::string Stop(HKWP h) {
    KWPREMKPP(h);
    return std::exchange(State().seen, "");
  }

 private:
  struct Watch {
    int y, x, cx;
    When when;
    int keys;
    std::string seen;
  };
  static Watch& State() {
    static Watch w{};
    return w;
  }
  static uint16_t Hook(KWPS* k, uint16_t* pcode) {
    Watch& w = State();
    ++w.keys;
    const bool now = w.when.nth != 0      ? w.keys == w.when.nth
                     : w.when.code != 0 ? *pcode == w.when.code
                                        : true;
    if (now) {
      std::string row(size_t(k->xMaxVirt + 2), '\0');
      KWPAVSLN(k, row.data(), int16_t(w.y));
      w.seen = row.substr(size_t(w.x), size_t(w.cx));
    }
    return 0;
  }
};

class ScreenTest : public ::testing::Test {
 protected:
  // The configuration text for the handle; none gives the 80x25 defaults.
  virtual std::string Config() { return ""; }
  // The start flags of the handle: a field map unless a test says otherwise.
  virtual uint16_t StartFlags() { return STARTF_FMAP; }

  void SetUp() override {
    unsetenv("PNLMONO");
    unsetenv("NO_COLOR");
    config_ = new ConfigFile(Config());
    memdrv::Reset();
    PlatformInstall(MemDriver());
    KwsResetPrimaryForTests();
    ASSERT_EQ(KWPSTART(&h, nullptr, uint16_t(StartFlags() | STARTF_RETURN)), 0);
    // The start's blank picture waits for the program's first paint; the
    // tests begin with it on the display.
    Platform().Flush();
    memdrv::ClearCounters();
  }

  void TearDown() override {
    if (child != nullptr) KWPFINISH(&child);
    if (h != nullptr) KWPFINISH(&h);
    PlatformInstall(nullptr);
    delete config_;
  }

  // The characters of virtual row y.
  std::string VirtualRow(int y) {
    std::string buf(size_t(h->xMaxVirt + 2), '\0');
    KWPAVSLN(h, buf.data(), int16_t(y));
    buf.resize(std::char_traits<char>::length(buf.c_str()));
    return buf;
  }
  uint16_t VirtualCell(int x, int y) { return h->pcell[y * (h->xMaxVirt + 1) + x]; }
  uint8_t Attr(unsigned i) { return h->ptd->pbAttrMap[i]; }
  bool AllClean() {
    for (int y = 0; y <= h->yMaxVirt; ++y) {
      if (h->pxDirtyFirst[y] != DIRTY_NONE_FIRST || h->pxDirtyLast[y] != DIRTY_NONE_LAST) {
        return false;
      }
    }
    return h->yDirtyFirst == DIRTY_NONE_FIRST && h->yDirtyLast == DIRTY_NONE_LAST;
  }
  // Writes text at (x, y) without painting.
  void Put(int x, int y, const std::string& text) {
    KWPASBAD(h, int16_t(x), int16_t(y));
    KWPANOUT(h, text.data(), int16_t(text.size()));
  }

  HKWP h = nullptr;
  HKWP child = nullptr;

 private:
  ConfigFile* config_ = nullptr;
};

}  // namespace screentest
