// cmake --install into a temporary prefix: the programs, the library with
// its SONAME, header, pkg-config file and CMake package, the manual and the
// man pages; and the library's example programs (C++ and C) built against
// the installed files alone, through pkg-config.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "digestfixture.h"
#include "runprocess.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// A shell command line, with its output and status.
ProcessResult Shell(const std::string& command, const std::string& cwd = "") {
  return RunProcess({"/bin/sh", "-c", command}, cwd);
}

bool Have(const char* program) {
  return Shell(std::string("command -v ") + program + " >/dev/null 2>&1").status == 0;
}

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new fixture::TempDir();
    result_ = new ProcessResult(RunProcess(
        {TAVRO_CMAKE, "--install", TAVRO_BUILD_DIR, "--prefix", prefix_->path()}));
  }
  static void TearDownTestSuite() {
    delete result_;
    delete prefix_;
  }
  void SetUp() override { ASSERT_EQ(result_->status, 0) << result_->out << result_->err; }
  static std::string At(const std::string& rel) { return prefix_->path() + "/" + rel; }
  static std::string Lib() { return At(TAVRO_INSTALL_LIBDIR); }

  static fixture::TempDir* prefix_;
  static ProcessResult* result_;
};

fixture::TempDir* Installed::prefix_ = nullptr;
ProcessResult* Installed::result_ = nullptr;

TEST_F(Installed, EveryFileInItsPlace) {
  for (const std::string& rel :
       {std::string("bin/tvr"), std::string("bin/tdg"), std::string(TAVRO_INSTALL_LIBDIR) + "/libkwscreen.so",
        std::string(TAVRO_INSTALL_LIBDIR) + "/pkgconfig/kwscreen.pc",
        std::string(TAVRO_INSTALL_LIBDIR) + "/cmake/kwscreen/kwscreenConfig.cmake",
        std::string(TAVRO_INSTALL_LIBDIR) + "/cmake/kwscreen/kwscreenConfigVersion.cmake",
        std::string("include/kwscreen/kwscreen.h"), std::string("include/kwscreen/kwsbase.h"),
std::string("share/tavro/tavro.tdg"),
        std::string("share/man/man1/tvr.1"), std::string("share/man/man1/tdg.1"),
        std::string("share/man/man3/kwscreen.3")}) {
    EXPECT_TRUE(Exists(At(rel))) << rel;
  }
}

TEST_F(Installed, TheLibraryHasItsSonameAndTheReaderFindsIt) {
  ProcessResult soname = Shell("readelf -d " + Lib() + "/libkwscreen.so | grep SONAME");
  ASSERT_EQ(soname.status, 0) << soname.err;
  EXPECT_NE(soname.out.find("[libkwscreen.so.1]"), std::string::npos) << soname.out;
  EXPECT_TRUE(Exists(Lib() + "/libkwscreen.so.1"));
  // The installed reader runs from its prefix, the build tree aside.
  ProcessResult version = RunProcess({At("bin/tvr"), "--version"});
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_EQ(version.out.rfind("tvr (TAVRO) ", 0), 0u) << version.out;
  ProcessResult ldd = Shell("ldd " + At("bin/tvr"));
  EXPECT_NE(ldd.out.find("libkwscreen.so.1 => " + prefix_->path() + "/"), std::string::npos) << ldd.out;
}

// The directories a program's run path names, from readelf's dynamic section.
std::vector<std::string> RunPath(const std::string& program) {
  ProcessResult r = Shell("readelf -d " + program + " | grep -E '\\((RUNPATH|RPATH)\\)'");
  std::vector<std::string> dirs;
  const size_t open = r.out.find('[');
  const size_t close = r.out.find(']', open);
  if (open == std::string::npos || close == std::string::npos) return dirs;
  const std::string path = r.out.substr(open + 1, close - open - 1);
  size_t start = 0;
  for (;;) {
    const size_t colon = path.find(':', start);
    dirs.push_back(path.substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return dirs;
}

// An empty or relative run-path entry makes the loader look for the
// library, and for the C and C++ libraries after it, in whatever directory
// the program is started from: a file left there would be run.
TEST_F(Installed, RunPathsNameNoDirectoryRelativeToWhereTheProgramStarts) {
  for (const std::string& program :
       {std::string(TAVRO_BUILD_DIR "/viewer/tvr"), std::string(TAVRO_BUILD_DIR "/tools/tdg/tdg"),
        At("bin/tvr"), At("bin/tdg")}) {
    SCOPED_TRACE(program);
    for (const std::string& dir : RunPath(program))
      EXPECT_TRUE(dir.rfind('/', 0) == 0 || dir.rfind("$ORIGIN", 0) == 0) << "\"" << dir << "\"";
  }
  const std::vector<std::string> reader = RunPath(At("bin/tvr"));
  ASSERT_EQ(reader.size(), 1u);
  EXPECT_EQ(reader[0].rfind("$ORIGIN/", 0), 0u) << reader[0];
}

// In the shipped build the C++ runtime is linked into the programs and the
// library: no libstdc++ or libgcc_s to find and relocate at each start, and
// none for a C program using the library to carry.
TEST_F(Installed, ShippedProgramsAndLibraryNeedNoSharedCxxRuntime) {
  if (!TAVRO_CXX_RUNTIME_LINKED_IN) GTEST_SKIP() << "this build links the shared C++ runtime";
  for (const std::string& object : {At("bin/tvr"), At("bin/tdg"), Lib() + "/libkwscreen.so.1"}) {
    ProcessResult needed = Shell("readelf -d " + object + " | grep '(NEEDED)'");
    ASSERT_EQ(needed.status, 0) << object << needed.err;
    EXPECT_EQ(needed.out.find("libstdc++"), std::string::npos) << object << needed.out;
    EXPECT_EQ(needed.out.find("libgcc_s"), std::string::npos) << object << needed.out;
  }
}

// An example program and the compiler line it is built with.
struct Example {
  const char* name;
  const char* compile;
  const char* source;
};

TEST_F(Installed, TheExamplesBuildThroughPkgConfig) {
  if (!Have("pkg-config")) GTEST_SKIP() << "pkg-config is not installed";
  const std::string env = "PKG_CONFIG_PATH=" + Lib() + "/pkgconfig";
  ProcessResult flags = Shell(env + " pkg-config --cflags --libs kwscreen");
  ASSERT_EQ(flags.status, 0) << flags.err;
  EXPECT_NE(flags.out.find("/include/kwscreen"), std::string::npos) << flags.out;
  EXPECT_EQ(flags.out.find("/usr/local"), std::string::npos) << flags.out;
  const Example examples[] = {
      {"form", "c++ -std=c++20", "/examples/form/form.cpp"},
      // The C one as a C program must be: C11, no warning.
      {"menu-c", "cc -std=c11 -Wall -Wextra -Werror", "/examples/menu-c/menu.c"},
  };
  for (const Example& e : examples) {
    SCOPED_TRACE(e.name);
    const std::string program = prefix_->path() + "/" + e.name;
    ProcessResult build = Shell(std::string(e.compile) + " " TAVRO_SOURCE_DIR + e.source + " -o " + program +
                                " $(" + env + " pkg-config --cflags --libs kwscreen)");
    ASSERT_EQ(build.status, 0) << build.out << build.err;
    // It binds to the installed library, and without a terminal it runs up
    // to the library's start, which finds none to take.
    const std::string libPath = "LD_LIBRARY_PATH=" + Lib() + " ";
    ProcessResult ldd = Shell(libPath + "ldd " + program);
    EXPECT_NE(ldd.out.find("libkwscreen.so.1 => " + Lib() + "/libkwscreen.so.1"), std::string::npos)
        << ldd.out;
    ProcessResult run = Shell(libPath + "ASAN_OPTIONS=verify_asan_link_order=0 " + program + " </dev/null");
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ((run.out + run.err).find("error while loading"), std::string::npos) << run.err;
  }
}

TEST_F(Installed, FindPackageGivesTheImportedTarget) {
  fixture::TempDir project;
  project.Write("CMakeLists.txt",
                "cmake_minimum_required(VERSION 3.25)\n"
                "project(uses_kwscreen NONE)\n"
                "find_package(kwscreen 1 REQUIRED)\n"
                "if(NOT TARGET kwscreen::kwscreen)\n"
                "  message(FATAL_ERROR \"no kwscreen::kwscreen\")\n"
                "endif()\n");
  ProcessResult configure = RunProcess({TAVRO_CMAKE, "-S", project.path(), "-B", project.path() + "/b",
                                        "-DCMAKE_PREFIX_PATH=" + prefix_->path()});
  EXPECT_EQ(configure.status, 0) << configure.out << configure.err;
}

TEST_F(Installed, ManPagesHaveNoWarnings) {
  if (!Have("man")) GTEST_SKIP() << "man is not installed";
  for (const char* page : {"man1/tvr.1", "man1/tdg.1", "man3/kwscreen.3"}) {
    SCOPED_TRACE(page);
    ProcessResult r = Shell(std::string("MANWIDTH=80 man --warnings -E UTF-8 -l ") +
                            At("share/man/") + page + " >/dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
