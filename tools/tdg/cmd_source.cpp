// tdg source FILE.tdg: writes on standard output a source that tdg build
// turns back into the same digest, so that a digest can be edited. What a
// source cannot hold is named on standard error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "coreseam.h"
#include "digestreader.h"
#include "showbytes.h"
#include "sourcewriter.h"

namespace {

constexpr char kSourceUsage[] =
    "usage: tdg source FILE.tdg\n"
    "  writes a source of the digest on standard output; tdg build makes the same\n"
    "  digest from it\n";

// Every message goes through here: the file's name and what the digest
// holds are outside bytes, shown with their control bytes escaped.
void Say(const std::string& message) {
  std::fprintf(stderr, "tdg: %s\n", showbytes::Shown(message).c_str());
}

void PrintLoadMessage(const char* pszMessage) { Say(pszMessage); }

}  // namespace

int CmdSource(int argc, char** argv) {
  if (argc != 1) {
    std::fputs(kSourceUsage, stderr);
    return 1;
  }
  CoreSeam seam = Seam();
  seam.ErrorMessage = PrintLoadMessage;
  SetCoreSeam(seam);
  std::FILE* f = std::fopen(argv[0], "rb");
  if (!f) {
    Say(std::string("cannot open ") + argv[0] + ": " + std::strerror(errno));
    return 1;
  }
  tdg::DigestSpec spec;
  std::string error;
  bool ok = tdg::ReadDigestSpec(f, argv[0], &spec, &error);
  std::fclose(f);
  if (!ok) {
    Say(std::string(argv[0]) + ": " + error);
    return 1;
  }
  tdg::WrittenSource source = tdg::WriteSource(spec);
  for (const std::string& w : source.warnings) Say(std::string(argv[0]) + ": warning: " + w);
  std::fwrite(source.text.data(), 1, source.text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Say(std::string("cannot write the output: ") + std::strerror(errno));
    return 1;
  }
  return 0;
}
