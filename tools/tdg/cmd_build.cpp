// tdg build SOURCE -o OUT: compiles a digest source. Every diagnostic goes to
// standard error, with control bytes escaped; a source with errors writes no
// digest at all. OUT "-" is standard output.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "commands.h"
#include "digestwriter.h"
#include "replacefile.h"
#include "showbytes.h"
#include "tdgsource.h"

namespace {

constexpr char kBuildUsage[] = "usage: tdg build SOURCE -o OUT.tdg\n";

struct BuildArgs {
  std::string source;
  std::string output;
};

bool ParseBuildArgs(int argc, char** argv, BuildArgs& args) {
  for (int k = 0; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "-o" && k + 1 < argc && args.output.empty()) {
      args.output = argv[++k];
    } else if (!a.empty() && a[0] != '-' && args.source.empty()) {
      args.source = a;
    } else {
      return false;
    }
  }
  return !args.source.empty() && !args.output.empty();
}

// Far more than any digest source; a device or a runaway pipe named as the
// source must not make the build read without end.
constexpr size_t kMaxSourceBytes = size_t(64) << 20;

bool ReadWholeFile(const std::string& path, std::string& text, std::string& reason) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    reason = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  size_t n;
  bool tooLarge = false;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    if (text.size() + n > kMaxSourceBytes) {
      tooLarge = true;
      break;
    }
    text.append(buffer, n);
  }
  bool ok = !tooLarge && !std::ferror(f);
  if (tooLarge)
    reason = "the source is larger than 64 MiB";
  else if (!ok)
    reason = std::strerror(errno);
  std::fclose(f);
  return ok;
}

bool ToStandardOutput(const BuildArgs& args) { return args.output == "-"; }

// Why the output cannot be written where it is named (said after its name),
// or empty. Only a
// regular file (or a new name) is replaced: a device, a directory or a pipe
// named as the output stays as it is. A digest is bytes no terminal shows.
std::string OutputRefusal(const BuildArgs& args) {
  if (ToStandardOutput(args)) {
    if (isatty(STDOUT_FILENO)) return "is a terminal (redirect it or name a file)";
    return "";
  }
  std::error_code ec;
  if (std::filesystem::equivalent(args.source, args.output, ec)) return "would replace the source";
  struct stat st {};
  if (stat(args.output.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return "exists and is not a regular file";
  return "";
}

bool WriteToStandardOutput(const std::vector<uint8_t>& bytes, std::string* reason) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *reason = std::strerror(n == 0 ? EIO : errno);
      return false;
    }
    done += size_t(n);
  }
  return true;
}

bool WriteOutput(const BuildArgs& args, const std::vector<uint8_t>& bytes, std::string* reason) {
  if (ToStandardOutput(args)) return WriteToStandardOutput(bytes, reason);
  const int err = ReplaceFile(args.output, bytes.data(), bytes.size());
  if (err != 0) *reason = std::strerror(err);
  return err == 0;
}

std::string OutputName(const BuildArgs& args) {
  return ToStandardOutput(args) ? "standard output" : showbytes::Shown(args.output);
}

}  // namespace

int CmdBuild(int argc, char** argv) {
  BuildArgs args;
  if (!ParseBuildArgs(argc, argv, args)) {
    std::fputs(kBuildUsage, stderr);
    return 1;
  }
  const std::string output = OutputName(args);
  const std::string source = showbytes::Shown(args.source);
  if (std::string refusal = OutputRefusal(args); !refusal.empty()) {
    std::fprintf(stderr, "tdg: %s %s; not written\n", output.c_str(), refusal.c_str());
    return 1;
  }
  std::string text, reason;
  if (!ReadWholeFile(args.source, text, reason)) {
    std::fprintf(stderr, "tdg: cannot read %s: %s\n", source.c_str(), reason.c_str());
    return 1;
  }
  tdg::CompileResult result = tdg::CompileSource(text, args.source);
  for (const tdg::Diagnostic& d : result.diagnostics)
    std::fprintf(stderr, "%s\n", showbytes::Shown(d.text).c_str());
  if (!result.ok()) {
    int n = result.errorCount();
    std::fprintf(stderr, "tdg: %d error%s; %s not written\n", n, n == 1 ? "" : "s", output.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = tdg::WriteDigest(result.spec).bytes;
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "tdg: %s; %s not written\n", showbytes::Shown(e.what()).c_str(),
                 output.c_str());
    return 1;
  }
  if (!WriteOutput(args, bytes, &reason)) {
    std::fprintf(stderr, "tdg: cannot write %s: %s\n", output.c_str(), reason.c_str());
    return 1;
  }
  return 0;
}
