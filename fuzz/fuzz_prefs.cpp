// libFuzzer target over the preferences file tavro.ini: any file leaves
// exactly the slots a version-3 file holds and the defaults for the rest
// (all of them for any other file), and what is read is written back and
// read again unchanged.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "digest.h"
#include "lebytes.h"
#include "prefs.h"

namespace {

std::string PathFor(const char* what) {
  const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/fuzz_prefs-" + std::to_string(getpid()) + what;
}

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "prefs fuzz: %s\n", what);
  std::abort();
}

bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

struct Slots {
  uint8_t ab[NUMCOLORS];
};

Slots Current() {
  Slots s;
  for (int i = 0; i < NUMCOLORS; ++i) s.ab[i] = ColorGet(i);
  return s;
}

void SetAll(const Slots& s) {
  for (int i = 0; i < NUMCOLORS; ++i) ColorSet(i, s.ab[i]);
}

// What the reader must end up with: the slots a file of its version holds,
// the defaults for the rest.
Slots Expected(const Slots& defaults, const uint8_t* data, size_t size) {
  Slots s = defaults;
  if (size < 2 || le::Get16(data) != INI_FILE_VERSION) return s;
  for (size_t i = 0; i < size - 2 && i < size_t(NUMCOLORS); ++i) s.ab[i] = data[2 + i];
  return s;
}

bool Same(const Slots& a, const Slots& b) {
  for (int i = 0; i < NUMCOLORS; ++i)
    if (a.ab[i] != b.ab[i]) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Slots kDefaults = Current();
  static const std::string kInput = PathFor(".ini");
  static const std::string kWritten = PathFor("-written.ini");
  SetAll(kDefaults);
  if (!WriteInput(kInput, data, size)) return 0;
  PrefRead(kInput.c_str());
  const Slots read = Current();
  Check(Same(read, Expected(kDefaults, data, size)), "slots differ from the file");

  Check(PrefWrite(kWritten.c_str()) == 0, "writing the slots failed");
  SetAll(kDefaults);
  PrefRead(kWritten.c_str());
  Check(Same(Current(), read), "slots changed on the way through the file");
  std::remove(kWritten.c_str());
  return 0;
}
