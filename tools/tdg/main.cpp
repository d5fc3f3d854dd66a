// tdg: builds digests from their sources and prints what the reader would
// show of a digest, without a screen.
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "help.h"
#include "showbytes.h"

namespace {

struct Command {
  const char* name;
  // Gets only the arguments after the command's name; its result becomes the exit status.
  int (*run)(int, char**);
};

constexpr Command kCommands[] = {
    {"build", CmdBuild}, {"contents", CmdContents}, {"text", CmdText},
    {"search", CmdSearch}, {"dump", CmdDump}, {"source", CmdSource},
};

constexpr char kUsage[] = "usage: tdg build|contents|text|search|dump|source ARGUMENTS...\n";

}  // namespace

int main(int argc, char** argv) {
  // The exact count matters: "tdg --help build" falls through to the command lookup and ends as an
  // unknown command with status 1.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return CmdHelp(0, nullptr);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    // TAVRO_VERSION must expand to a string literal, because it is joined to its neighbours at
    // compile time.
    std::fputs("tdg (TAVRO) " TAVRO_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (argc >= 2 && std::strcmp(argv[1], "help") == 0) return CmdHelp(argc - 2, argv + 2);
  if (argc >= 2) {
    for (const Command& c : kCommands)
      if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 2, argv + 2);
    std::fprintf(stderr, "tdg: unknown command %s\n", showbytes::Shown(argv[1]).c_str());
  }
  // Reached without arguments or after the unknown-command message.
  std::fputs(kUsage, stderr);
  return 1;
}
