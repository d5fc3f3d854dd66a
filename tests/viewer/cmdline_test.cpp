// The reader's command line is checked before anything reaches the screen.
#include <gtest/gtest.h>

#include <unistd.h>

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
// with or without a tavro.tdg there, and with or without an argument.
struct NameCase {
  const char* name;
  bool fDefaultPresent;            // a tavro.tdg in the current directory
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
  if (c.fDefaultPresent) {
    FILE* f = std::fopen("tavro.tdg", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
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
    ::testing::Values(NameCase{"NoArgumentNoDefault", false, {}, ""},
                      NameCase{"NoArgumentWithDefault", true, {}, "tavro.tdg"},
                      NameCase{"ArgumentBeforeDefault", true, {"other.tdg"}, "other.tdg"},
                      NameCase{"NameOf259", false, {std::string(259, 'n')},
                               std::string(259, 'n')}),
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
