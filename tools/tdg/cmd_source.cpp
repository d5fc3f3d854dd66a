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
#include "sourcewriter.h"

namespace {

constexpr char kSourceUsage[] =
    "usage: tdg source FILE.tdg\n"
    "  writes a source of the digest on standard output; tdg build makes the same\n"
    "  digest from it\n";

void PrintLoadMessage(const char* pszMessage) { std::fprintf(stderr, "tdg: %s\n", pszMessage); }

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
    std::fprintf(stderr, "tdg: cannot open %s: %s\n", argv[0], std::strerror(errno));
    return 1;
  }
  tdg::DigestSpec spec;
  std::string error;
  bool ok = tdg::ReadDigestSpec(f, argv[0], &spec, &error);
  std::fclose(f);
  if (!ok) {
    std::fprintf(stderr, "tdg: %s: %s\n", argv[0], error.c_str());
    return 1;
  }
  tdg::WrittenSource source = tdg::WriteSource(spec);
  for (const std::string& w : source.warnings)
    std::fprintf(stderr, "tdg: %s: warning: %s\n", argv[0], w.c_str());
  std::fwrite(source.text.data(), 1, source.text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "tdg: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
