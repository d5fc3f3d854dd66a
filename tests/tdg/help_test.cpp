// tdg --help and tdg help COMMAND: the commands and their options on
// standard output, status 0; an unknown command's help is refused.
#include <gtest/gtest.h>

#include <string>

#include "runprocess.h"

namespace {

// Runs the program named by TAVRO_TDG as a child process and checks its exit status, standard
// output and standard error. Successful help and version calls must leave standard error empty, a
// refused one standard output. Help texts and the refusal are searched for as substrings, so the
// wording around them can change without breaking a test.
TEST(TdgHelp, ListsEveryCommand) {
  for (const char* how : {"--help", "help"}) {
    SCOPED_TRACE(how);
    ProcessResult r = RunProcess({TAVRO_TDG, how});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* text : {"Usage: tdg COMMAND", "tdg build SOURCE -o OUT.tdg", "tdg contents FILE",
                             "tdg text FILE HEADING [--links]", "tdg search FILE PATTERN [--case]",
                             "tdg dump FILE", "tdg source FILE.tdg"}) {
      EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
  }
}

TEST(TdgHelp, VersionNamesTheProgramAndItsVersion) {
  ProcessResult r = RunProcess({TAVRO_TDG, "--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // With position 0, rfind can match only at the very start, so this is a prefix test.
  EXPECT_EQ(r.out.rfind("tdg (TAVRO) ", 0), 0u) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
  // Longer than the prefix plus the newline means at least one character of version stands between
  // them.
  EXPECT_GT(r.out.size(), std::string("tdg (TAVRO) \n").size()) << r.out;
}

struct HelpCase {
  const char* command;
  const char* text;  // a line of its help
};

TEST(TdgHelp, TellsOneCommandsOptions) {
  const HelpCase cases[] = {
      {"build", "\"-o -\" writes it to standard output"},
      {"contents", "Usage: tdg contents FILE"},
      {"text", "--links"},
      {"search", "Status: 0 found, 2 nothing found, 1 an error."},
      {"dump", "code lengths"},
      {"source", "tdg build makes the same"},
  };
  for (const HelpCase& c : cases) {
    SCOPED_TRACE(c.command);
    ProcessResult r = RunProcess({TAVRO_TDG, "help", c.command});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(c.text), std::string::npos) << r.out;
  }
}

TEST(TdgHelp, RefusesACommandItDoesNotHave) {
  ProcessResult r = RunProcess({TAVRO_TDG, "help", "frobnicate"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("no help for frobnicate"), std::string::npos) << r.err;
  // The refusal has to list the commands in exactly this order with single blanks, so a new or
  // moved command may need a change here.
  EXPECT_NE(r.err.find("build contents text search dump source"), std::string::npos) << r.err;
}

}  // namespace
