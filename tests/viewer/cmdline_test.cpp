// The reader's command line is checked before anything reaches the screen.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "digestfixture.h"
#include "runprocess.h"
#include "tvr.h"

namespace {

struct CmdLineCase {
  const char* name;
  std::vector<std::string> args;
  const char* stderrText;
};

void PrintTo(const CmdLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineRefused : public ::testing::TestWithParam<CmdLineCase> {};

TEST_P(CommandLineRefused, EndsWithStatusOneAndDrawsNothing) {
  const CmdLineCase& c = GetParam();
  std::vector<std::string> argv = {TAVRO_TVR};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  ProcessResult r = RunProcess(argv);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, c.stderrText);
  EXPECT_EQ(r.out, "") << "nothing may be written to the screen";
}

INSTANTIATE_TEST_SUITE_P(
    Tvr, CommandLineRefused,
    ::testing::Values(
        CmdLineCase{"TwoArguments", {"a.tdg", "b.tdg"}, "Usage: TAVRO digest-filename\n"},
        CmdLineCase{"ThreeArguments", {"a", "b", "c"}, "Usage: TAVRO digest-filename\n"},
        CmdLineCase{"NameOf260", {std::string(260, 'n')},
                    "TAVRO: the digest name is too long (260 characters; at most 259).\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The digest name the reader starts with, read in a directory of its own:
// with or without a tavro.tdg there, and with or without an argument. Only
// a regular file of that name is the default digest; a FIFO is not waited
// for.
enum class Default { None, File, Directory, Fifo };

struct NameCase {
  const char* name;
  Default kDefault;                // what tavro.tdg in the current directory is
  std::vector<std::string> args;   // after the program name
  std::string digestName;          // the name the reader opens ("" none)
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class CommandLineName : public ::testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override {
    char sz[4096];
    ASSERT_NE(getcwd(sz, sizeof sz), nullptr);
    cwd_ = sz;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override { EXPECT_EQ(chdir(cwd_.c_str()), 0); }

 private:
  fixture::TempDir dir_;
  std::string cwd_;
};

TEST_P(CommandLineName, IsTheArgumentWholeOrTheDefaultWhenItExists) {
  const NameCase& c = GetParam();
  if (c.kDefault == Default::File) {
    FILE* f = std::fopen("tavro.tdg", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  if (c.kDefault == Default::Directory) {
    ASSERT_EQ(mkdir("tavro.tdg", 0700), 0);
  }
  if (c.kDefault == Default::Fifo) {
    ASSERT_EQ(mkfifo("tavro.tdg", 0600), 0);
  }
  std::vector<std::string> words = {"tvr"};
  words.insert(words.end(), c.args.begin(), c.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  ::testing::internal::CaptureStderr();
  const CommandLine cl = ReadCommandLine(int(words.size()), argv.data());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(cl.status, -1) << "the reader goes on";
  EXPECT_EQ(std::string(cl.szDigestName), c.digestName);
}

INSTANTIATE_TEST_SUITE_P(
    Tvr, CommandLineName,
    ::testing::Values(NameCase{"NoArgumentNoDefault", Default::None, {}, ""},
                      NameCase{"NoArgumentWithDefault", Default::File, {}, "tavro.tdg"},
                      NameCase{"ArgumentBeforeDefault", Default::File, {"other.tdg"}, "other.tdg"},
                      NameCase{"NameOf259", Default::None, {std::string(259, 'n')},
                               std::string(259, 'n')},
                      NameCase{"DefaultIsADirectory", Default::Directory, {}, ""},
                      NameCase{"DefaultIsAFifo", Default::Fifo, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --help and --version answer on standard output and end at once; any
// other argument, "-h" included, stays a digest name.
TEST(CommandLineInfo, HelpSaysWhatTheReaderIsHowToStartItItsKeysAndFiles) {
  ProcessResult r = RunProcess({TAVRO_TVR, "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  for (const char* text : {"reader for digests", "Usage: tvr [DIGEST]", "Enter", "Esc",
                           "Alt+X, F3", "Alt+F", "tavro.ini", "tessera.cnf", "80 columns by 24"}) {
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  }
}

// The keys of --help's list, one by one: its key column (the first 36
// columns of a line that starts with two blanks) split at commas and
// "and", a note in brackets dropped.
std::vector<std::string> HelpKeys(const std::string& help) {
  std::vector<std::string> keys;
  const size_t begin = help.find("Keys:\n");
  const size_t end = help.find("\n\n", begin);
  if (begin == std::string::npos) return keys;
  size_t at = begin + 6;
  while (at < end) {
    size_t eol = help.find('\n', at);
    std::string line = help.substr(at, eol - at);
    at = eol + 1;
    if (line.rfind("  ", 0) != 0 || line[2] == ' ') continue;  // a description goes on
    std::string column = line.substr(2, 34);
    if (size_t bracket = column.find(" ("); bracket != std::string::npos) column.resize(bracket);
    for (size_t from = 0; from < column.size();) {
      size_t cut = column.find(", ", from);
      size_t skip = 2;
      if (size_t a = column.find(" and ", from); a < cut) {
        cut = a;
        skip = 5;
      }
      std::string key = column.substr(from, cut == std::string::npos ? cut : cut - from);
      while (!key.empty() && key.back() == ' ') key.pop_back();
      if (!key.empty()) keys.push_back(key);
      from = cut == std::string::npos ? column.size() : cut + skip;
    }
  }
  return keys;
}

// The key as a word of the text: not a part of a longer key name.
bool NamesKey(const std::string& text, const std::string& key) {
  auto inName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+'; };
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    const bool fStart = at == 0 || !inName(text[at - 1]) || key == "+";
    const bool fEnd = at + key.size() >= text.size() || !inName(text[at + key.size()]);
    if (fStart && fEnd) return true;
  }
  return false;
}

// Each bar item's menu opens with Alt and its letter: --help names them all.
TEST(CommandLineInfo, HelpNamesTheKeyOfEveryMenu) {
  ProcessResult r = RunProcess({TAVRO_TVR, "--help"});
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> keys = HelpKeys(r.out);
  for (const char* key : {"Alt+F", "Alt+L", "Alt+N", "Alt+O", "Alt+T", "Alt+H"}) {
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key << "\n" << r.out;
  }
}

// The reader's manual tells the same keys and the same least window as
// --help does.
TEST(CommandLineInfo, TheManualNamesEveryKeyAndTheWindowHelpNames) {
  ProcessResult help = RunProcess({TAVRO_TVR, "--help"});
  ASSERT_EQ(help.status, 0);
  ProcessResult glance = RunProcess({TAVRO_TDG, "text", TAVRO_MANUAL, "keys"});
  ASSERT_EQ(glance.status, 0) << glance.err;
  const std::vector<std::string> keys = HelpKeys(help.out);
  EXPECT_GT(keys.size(), 20u) << help.out;
  for (const std::string& key : keys) {
    EXPECT_TRUE(NamesKey(glance.out, key)) << key << "\n" << glance.out;
  }

  const size_t least = help.out.find("at least ");
  ASSERT_NE(least, std::string::npos) << help.out;
  const size_t rows = help.out.find(" rows", least);
  const std::string window = help.out.substr(least, rows + 5 - least);
  ProcessResult start = RunProcess({TAVRO_TDG, "text", TAVRO_MANUAL, "start"});
  ASSERT_EQ(start.status, 0) << start.err;
  std::string text;
  for (char c : start.out) text += c == '\n' ? ' ' : c;  // the window may be named over a line end
  while (text.find("  ") != std::string::npos) text.replace(text.find("  "), 2, " ");
  EXPECT_NE(text.find(window), std::string::npos) << window << "\n" << start.out;
}

TEST(CommandLineInfo, VersionIsOneLine) {
  ProcessResult r = RunProcess({TAVRO_TVR, "--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.out.rfind("tvr (TAVRO) ", 0), 0u) << r.out;
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(r.out[12]))) << r.out;
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
}

TEST(CommandLineInfo, OtherDashArgumentsAreDigestNames) {
  CommandLine cl;
  for (const char* arg : {"-h", "--helpme", "--version2"}) {
    char* argv[] = {const_cast<char*>("tvr"), const_cast<char*>(arg)};
    cl = ReadCommandLine(2, argv);
    EXPECT_STREQ(cl.szDigestName, arg);
    EXPECT_LT(cl.status, 1) << arg;
  }
}

}  // namespace
