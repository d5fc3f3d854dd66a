// The reader's command line is checked before anything reaches the screen.
#include <gtest/gtest.h>

#include <string>

#include "runprocess.h"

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

}  // namespace
