// The preferences file: read at start-up, written by the colour dialog.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "digest.h"
#include "digestfixture.h"
#include "prefs.h"

namespace {

// One value per colour slot, in slot order; ResetSlots indexes it up to NUMCOLORS, so it must not
// be shorter than that.
const std::vector<uint8_t> kDefaults = {1, 1, 1, 199, 5, 209, 199, 5, 199, 209, 5, 199, 199, 199, 123, 123, 62};

std::vector<uint8_t> Slots() {
  std::vector<uint8_t> v;
  for (int i = 0; i < NUMCOLORS; ++i) v.push_back(ColorGet(i));
  return v;
}

void ResetSlots() {
  for (int i = 0; i < NUMCOLORS; ++i) ColorSet(i, kDefaults[i]);
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The names in a directory, sorted, without . and ..
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      // The name is copied because the next readdir may overwrite the entry.
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  // readdir promises no order, so sorting makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// The mask can only be read by setting it, so the second call puts the old value back at once.
mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

class Prefs : public ::testing::Test {
 protected:
  // The slots outlive a single test, so they are reset on both sides of it.
  void SetUp() override { ResetSlots(); }
  void TearDown() override { ResetSlots(); }
  std::string Write(const std::vector<uint8_t>& bytes) { return dir.Write("tavro.ini", bytes); }
  fixture::TempDir dir;
};

struct ReadCase {
  const char* name;
  std::vector<uint8_t> file;
  std::vector<uint8_t> expected;
};

// Puts the two version bytes in front, low byte first; the case with 0, 3 must therefore be
// refused.
std::vector<uint8_t> Version3(std::vector<uint8_t> slots) {
  slots.insert(slots.begin(), {3, 0});
  return slots;
}

// Overwrites base from index from onwards without growing it, so part must fit in what remains.
std::vector<uint8_t> Replaced(std::vector<uint8_t> base, size_t from, const std::vector<uint8_t>& part) {
  for (size_t i = 0; i < part.size(); ++i) base[from + i] = part[i];
  return base;
}

// Prefs already derives from Test, so only the parameter interface is added here.
class PrefReadCases : public Prefs, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PrefReadCases, TakesWhatTheFileHolds) {
  const ReadCase& c = GetParam();
  PrefRead(Write(c.file).c_str());
  EXPECT_EQ(Slots(), c.expected);
}

// None of these values occurs among the defaults, so a slot that was not read shows up.
const std::vector<uint8_t> kSeventeen = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

// A file without the full version 3 header leaves every slot alone. One that ends early changes
// only the slots it holds: 3, 0, 40, 41, 42 sets slots 0 to 2 and the other fourteen keep their
// defaults. A twentieth byte is ignored.
INSTANTIATE_TEST_SUITE_P(
    File, PrefReadCases,
    ::testing::Values(ReadCase{"WholeFile", Version3(kSeventeen), kSeventeen},
                      ReadCase{"OtherVersion", {2, 0, 9, 9, 9}, kDefaults},
                      ReadCase{"VersionInHighByte", {0, 3, 9, 9, 9}, kDefaults},
                      ReadCase{"Empty", {}, kDefaults},
                      ReadCase{"OneByte", {3}, kDefaults},
                      ReadCase{"EndsInsideTheSlots", {3, 0, 40, 41, 42}, Replaced(kDefaults, 0, {40, 41, 42})},
                      ReadCase{"LongerThanNineteenBytes", [] {
                                 auto v = Version3(kSeventeen);
                                 v.push_back(99);
                                 return v;
                               }(), kSeventeen}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Prefs, MissingFileKeepsTheDefaults) {
  PrefRead((dir.path() + "/none.ini").c_str());
  EXPECT_EQ(Slots(), kDefaults);
}

TEST_F(Prefs, FifoIsNotWaitedForAndKeepsTheDefaults) {
  std::string path = dir.path() + "/tavro.ini";
  // A plain blocking open for reading would wait here for a writer, so a mistake shows as a hang
  // rather than a failed check.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  PrefRead(path.c_str());  // returns at once: no writer is waited for
  EXPECT_EQ(Slots(), kDefaults);
}

TEST_F(Prefs, DirectoryKeepsTheDefaults) {
  std::string path = dir.path() + "/tavro.ini";
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  PrefRead(path.c_str());
  EXPECT_EQ(Slots(), kDefaults);
}

TEST_F(Prefs, WriteGivesNineteenBytesThatReadBack) {
  // 300 is stored as 44, and slot 11 lands at byte 13, after the two version bytes.
  ColorSet(11, 300);  // stored modulo 256
  std::string path = dir.path() + "/tavro.ini";
  ASSERT_EQ(PrefWrite(path.c_str()), 0);
  std::vector<uint8_t> bytes = ReadAll(path);
  ASSERT_EQ(bytes.size(), 19u);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2 + 11], 300 % 256);
  // Slot 11 goes back to 199, so the 44 read afterwards can only come from the file.
  ResetSlots();
  PrefRead(path.c_str());
  EXPECT_EQ(ColorGet(11), 300 % 256);
}

TEST_F(Prefs, FailedWriteLeavesTheOldFileAndReportsWhy) {
  std::string path = Write(Version3(kSeventeen));
  if (geteuid() == 0) {
    // Root writes into a read-only directory anyway: make the disk "full".
    rlimit old{}, tiny{};
    getrlimit(RLIMIT_FSIZE, &old);
    tiny = old;
    // Four bytes is less than the nineteen to be written. Only the soft limit is lowered, so it
    // can be raised again.
    tiny.rlim_cur = 4;
    // By default this signal would end the process; ignored, it lets the write fail with an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    int err = PrefWrite(path.c_str());
    // The limit covers the whole process, so it is lifted before anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_NE(err, 0);
  } else {
    // Without write permission on the directory no new file can be created in it or renamed over
    // the old one.
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    EXPECT_NE(PrefWrite(path.c_str()), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0700), 0);
  }
  EXPECT_EQ(ReadAll(path), Version3(kSeventeen)) << "the old file must stay whole";
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"tavro.ini"})
      << "no half-written file left behind";
}

// The file is written beside tavro.ini first under a name of its own: a
// link or a file that stands under a name known in advance is neither
// written through nor in the way.
TEST_F(Prefs, WriteGoesThroughNoLinkAndPastAnyStaleFile) {
  const std::string path = dir.path() + "/tavro.ini";
  const std::string victim = dir.path() + "/victim";
  {
    // The inner scope closes the stream, so the text is on disk before PrefWrite runs.
    std::ofstream out(victim, std::ios::binary);
    out << "keep me";
  }
  // Writing through any of these links would change victim, and refusing to replace one would make
  // PrefWrite fail.
  for (const char* suffix : {".new", ".tmp", "~"})
    ASSERT_EQ(symlink(victim.c_str(), (path + suffix).c_str()), 0);
  ASSERT_EQ(PrefWrite(path.c_str()), 0);
  EXPECT_EQ(ReadAll(path).size(), 19u);
  const std::vector<uint8_t> kept = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};
  EXPECT_EQ(ReadAll(victim), kept);
  struct stat st {};
  // lstat does not follow links, so a link left at path would fail the regular-file check.
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // With a umask of 022 this is 0644; a temporary file left at 0600 would not pass.
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~CurrentUmask()) << "the permissions of a plain new file";
  // The five are tavro.ini, victim and the three links.
  EXPECT_EQ(Names(dir.path()).size(), 5u) << "only tavro.ini is new";
}

}  // namespace
