/*
 * Prints the tool's help from one table of commands. Without arguments, CmdHelp sets the synopsis
 * of each row between a fixed intro and outro; with one, Find picks the row whose longer text is
 * shown. An unknown name or a surplus argument instead gets the list of known names on standard
 * error and status 1. Help that was asked for goes to standard output, where Finish turns a failed
 * write into status 1.
 */
#include "help.h"

#include <cstdio>
#include <cstring>

#include "showbytes.h"

namespace {

struct CommandHelp {
  const char* name;
  const char* synopsis;  // after "tdg "
  // Must end in its own line feed, since CmdHelp's format adds none after it.
  const char* text;      // what it does, its options and its status
};

// The row order is the order of the printed lists. The table is separate from kCommands in
// main.cpp: a command added only there would run but have no help.
constexpr CommandHelp kHelp[] = {
    {"build", "build SOURCE -o OUT.tdg",
     "  Compiles a digest source (Markdown-like text in UTF-8) into a digest for the\n"
     "  reader. A character without a code page 437 form becomes \"?\", with a\n"
     "  warning naming its line.\n"
     "  -o OUT.tdg   the digest to write, replaced only once it is complete;\n"
     "               \"-o -\" writes it to standard output\n"
     "  Status: 0 written, 1 an error (said on standard error; nothing written).\n"},
    {"contents", "contents FILE",
     "  Prints the contents heading, then each contents line as the reader shows\n"
     "  it (a collapsed heading's triangle as \"+\", an expanded one's as \"-\").\n"},
    {"text", "text FILE HEADING [--links]",
     "  Prints the body lines of the heading's text, one per line, as the reader\n"
     "  formats them. HEADING is an entry index (digits only), an entry id or a\n"
     "  heading's text.\n"
     "  --links      also lists the link buttons of each line\n"},
    {"search", "search FILE PATTERN [--case]",
     "  Searches every paragraph as the reader's Search does (\"?\" matches any one\n"
     "  character) and prints the contents lines of the headings found.\n"
     "  --case       upper and lower case differ\n"
     "  Status: 0 found, 2 nothing found, 1 an error.\n"},
    {"dump", "dump FILE",
     "  Prints the digest's versions, counts, text base, entries, links, keywords\n"
     "  and code lengths, for checking a digest.\n"},
    {"source", "source FILE.tdg",
     "  Writes a source of the digest on standard output; tdg build makes the same\n"
     "  digest from it.\n"},
};

constexpr char kIntro[] =
    "tdg: makes TAVRO digests (.tdg) from their sources and prints what the\n"
    "reader shows of a digest, without a screen.\n"
    "\n"
    "Usage: tdg COMMAND ARGUMENTS...\n"
    "       tdg help [COMMAND]    (or tdg --help)\n"
    "       tdg --version\n"
    "\n"
    "Commands:\n";

constexpr char kOutro[] =
    "\n"
    "Reading commands end with status 1 when the digest cannot be read or is\n"
    "damaged. \"tdg help COMMAND\" tells more of one command.\n";

// The name must match whole and in the same case. The result points into kHelp, so it stays valid
// for the whole run.
const CommandHelp* Find(const char* pszName) {
  for (const CommandHelp& c : kHelp) {
    if (std::strcmp(c.name, pszName) == 0) return &c;
  }
  return nullptr;
}

// Output is buffered, so a full disk may show only at the flush; ferror also catches a write that
// failed earlier.
int Finish() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

}  // namespace

int CmdHelp(int argc, char** argv) {
  // argv may be null here, as main passes it for --help, so this branch must not read it.
  if (argc == 0) {
    std::fputs(kIntro, stdout);
    for (const CommandHelp& c : kHelp) std::printf("  tdg %s\n", c.synopsis);
    std::fputs(kOutro, stdout);
    return Finish();
  }
  // Two or more arguments leave c null, just as an unknown name does, so both cases share the
  // error path below.
  const CommandHelp* c = argc == 1 ? Find(argv[0]) : nullptr;
  if (c == nullptr) {
    std::fprintf(stderr, "tdg: no help for %s; the commands are", argc == 1
                 ? showbytes::Shown(argv[0]).c_str() : "more than one command");
    for (const CommandHelp& k : kHelp) std::fprintf(stderr, " %s", k.name);
    std::fputs("\n", stderr);
    return 1;
  }
  std::printf("Usage: tdg %s\n%s", c->synopsis, c->text);
  return Finish();
}
