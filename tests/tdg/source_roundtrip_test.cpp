// tdg source: the command, the kept inputs of the build fuzz target, and
// the fuzzed digests of the digest target's corpus that load, each turned
// into a source and built again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/build_exercise.h"
#include "digestfixture.h"
#include "digestreader.h"
#include "readerview.h"
#include "runprocess.h"
#include "sourcewriter.h"
#include "tdgsource.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> Corpus(const std::string& dir) {
  std::vector<fs::path> paths;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) paths.push_back(e.path());
  std::sort(paths.begin(), paths.end());
  return paths;
}

ProcessResult Tdg(std::vector<std::string> args) {
  args.insert(args.begin(), TAVRO_TDG);
  return RunProcess(args);
}

TEST(BuildCorpus, EveryKeptSourcePassesTheBuildExercise) {
  std::vector<fs::path> paths = Corpus(TAVRO_SOURCE_DIR "/fuzz/corpus/build");
  ASSERT_FALSE(paths.empty());
  for (const fs::path& path : paths) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    EXPECT_EQ(build_exercise::ExerciseBuild(bytes.data(), bytes.size()), "") << path;
  }
}

// A fuzzed digest may hold what no source can (other entry kinds, links to
// nowhere, flags that do not fit its headings): tdg source names each such
// thing, and what it writes still builds with the same headings; without
// such a thing the contents, texts and tables are the same.
TEST(DigestCorpus, EveryDigestThatLoadsComesBackThroughItsSource) {
  int loaded = 0;
  for (const fs::path& path : Corpus(TAVRO_DIGEST_CORPUS)) {
    SCOPED_TRACE(path.string());
    std::vector<uint8_t> bytes = ReadBytes(path);
    readerview::View before = readerview::ViewBytes(bytes);
    if (!before.loaded) continue;
    ++loaded;
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(f, nullptr);
    tdg::DigestSpec spec;
    std::string error;
    const CoreSeam seam = Seam();
    CoreSeam quiet{};
    quiet.ErrorMessage = [](const char*) {};
    SetCoreSeam(quiet);
    bool read = tdg::ReadDigestSpec(f, "corpus.tdg", &spec, &error);
    SetCoreSeam(seam);
    std::fclose(f);
    ASSERT_TRUE(read) << error;
    tdg::WrittenSource source = tdg::WriteSource(spec);
    tdg::CompileResult again = tdg::CompileSource(source.text, "again.md");
    ASSERT_TRUE(again.ok()) << again.diagnostics.at(0).text;
    readerview::View after = readerview::ViewSpec(again.spec);
    EXPECT_EQ(after.headings, before.headings);
    if (!source.warnings.empty()) continue;  // the differences named
    EXPECT_EQ(after.contents, before.contents);
    EXPECT_EQ(after.texts, before.texts);
    EXPECT_EQ(after.tables, before.tables);
  }
  EXPECT_GT(loaded, 0);
}

TEST(TdgSource, WritesASourceThatBuildsTheSameDigest) {
  fixture::TempDir dir;
  std::string source =
      dir.Write("guide.md",
                "Guide\ntitle: The Guide\n# One {#one .collapsed}\nSee [two](#two), "
                "*not* emphasis\\*.\n## Two\nA line\\\nand one more.\n\nkeywords:\n"
                "- second -> #two\n");
  std::string first = dir.path() + "/first.tdg", second = dir.path() + "/second.tdg";
  ASSERT_EQ(Tdg({"build", source, "-o", first}).status, 0);
  ProcessResult r = Tdg({"source", first});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(
      r.out,
      "description: Guide\ntitle: The Guide\n\n# One {#one .collapsed}\n\nSee [two](#two), not "
      "emphasis\\*.\n\n## Two {#two}\n\nA line\\\nand one more.\n\nkeywords:\n- second -> "
      "#two\n");
  std::string written = dir.Write("again.md", r.out);
  ASSERT_EQ(Tdg({"build", written, "-o", second}).status, 0);
  EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

// The open dialog shows only the start of a long description line, but the
// digest holds all of it, and so must its source.
TEST(TdgSource, KeepsALongDescriptionLineWhole) {
  fixture::TempDir dir;
  const std::string description(20000, 'd');
  std::string source = dir.Write("long.md", "description: " + description + "\n# One\nText.\n");
  std::string digest = dir.path() + "/long.tdg";
  ASSERT_EQ(Tdg({"build", source, "-o", digest}).status, 0);
  ProcessResult r = Tdg({"source", digest});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "description: " + description);
}

// A description line with a blank after it is written as a bare first
// line, which is the description only when something other than text
// follows it: a heading, or in an empty digest an empty keyword section.
// Otherwise it would come back as text, or lose its blanks.
TEST(TdgSource, ADescriptionWithNothingAfterItComesBackAsTheDescription) {
  tdg::DigestSpec spec;
  spec.textPart = {"padded "};
  tdg::WrittenSource source = tdg::WriteSource(spec);
  EXPECT_TRUE(source.warnings.empty()) << source.warnings.at(0);
  tdg::CompileResult again = tdg::CompileSource(source.text, "again.md");
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.spec.textPart, std::vector<std::string>{"padded "});
  EXPECT_TRUE(again.spec.entries.empty());
  EXPECT_TRUE(again.spec.keywords.empty());
}

TEST(TdgSource, NamesWhatASourceCannotHold) {
  fixture::TempFile f(ReadBytes(TAVRO_DIGEST_CORPUS "/links.tdg"));
  ProcessResult r = Tdg({"source", f.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("warning: link 2 leads to no heading; left out"), std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("Go to [h0](#h0), [h1](#h1), h2 or back\\\nto the start: here."),
            std::string::npos)
      << r.out;
}

TEST(TdgSource, RefusesWhatIsNoDigest) {
  fixture::TempDir dir;
  ProcessResult r = Tdg({"source", dir.Write("x.tdg", "not a digest\n")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("tdg: "), std::string::npos);
  EXPECT_EQ(r.out, "");
  r = Tdg({"source", dir.path() + "/missing.tdg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot open"), std::string::npos) << r.err;
  r = Tdg({"source"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("usage: tdg source FILE.tdg"), std::string::npos);
}

}  // namespace
