// tdg build from end to end: statuses, messages, and no digest left behind
// by a failed build.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "digest.h"
#include "digestfixture.h"
#include "ptyterm.h"
#include "replacefile.h"
#include "runprocess.h"
#include "tdgsource.h"

namespace {

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A file that cannot be opened gives an empty vector, so a comparison with expected bytes fails
// rather than crashes.
std::vector<uint8_t> Contents(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  // An int, so that a byte 0xFF stays distinct from EOF.
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
  std::fclose(f);
  return bytes;
}

// Counts regular files directly in dir, following links: directories, pipes and links to devices
// do not count. The tests use it to catch temporary files under whatever name.
size_t FilesIn(const std::string& dir) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

const char kGood[] = "Good digest\ntitle: Good\n# A {#a}\nsee [b](#b)\n# B {#b}\ntext\n";
const char kBad[] = "Bad digest\n# A {#a}\nsee [b](#nowhere)\n# B {#a}\n";

TEST(TdgBuild, GoodSourceWritesTheDigestTheWriterMakes) {
  fixture::TempDir dir;
  std::string src = dir.Write("good.md", kGood);
  std::string out = dir.path() + "/good.tdg";
  ProcessResult r = RunProcess({TAVRO_TDG, "build", src, "-o", out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The expected bytes come from the same compiler and writer, called in the test's process. So
  // this checks what the command does with them, not the format itself.
  tdg::CompileResult c = tdg::CompileSource(kGood, src);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(Contents(out), tdg::WriteDigest(c.spec).bytes);
  EXPECT_EQ(FilesIn(dir.path()), 2u);  // no temporary file is left
}

TEST(TdgBuild, ErrorsAreAllReportedAndNothingIsWritten) {
  fixture::TempDir dir;
  std::string src = dir.Write("bad.md", kBad);
  std::string out = dir.path() + "/bad.tdg";
  ProcessResult r = RunProcess({TAVRO_TDG, "build", src, "-o", out});
  EXPECT_EQ(r.status, 1);
  // Both faults of kBad must appear in one run, in line order, followed by the count. Stopping at
  // the first would break the comparison.
  EXPECT_EQ(r.err, src + ":3: a link to the undefined id \"nowhere\"\n" + src +
                       ":4: the id \"a\" is defined twice (first at line 2)\n"
                       "tdg: 2 errors; " + out + " not written\n");
  EXPECT_FALSE(Exists(out));
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(TdgBuild, FailedBuildLeavesAnOlderDigestAlone) {
  fixture::TempDir dir;
  // The old content is no digest, so any touch by the build, even truncation, shows in the
  // comparison below.
  std::string out = dir.Write("keep.tdg", "old bytes");
  std::string src = dir.Write("bad.md", kBad);
  EXPECT_EQ(RunProcess({TAVRO_TDG, "build", src, "-o", out}).status, 1);
  EXPECT_EQ(Contents(out), std::vector<uint8_t>({'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'}));
}

TEST(TdgBuild, OutputNamingTheSourceIsRefused) {
  fixture::TempDir dir;
  std::string src = dir.Write("same.md", kGood);
  // The extra "/./" makes the two paths differ as strings while naming one file, so a plain
  // comparison of names would miss it.
  ProcessResult r = RunProcess({TAVRO_TDG, "build", src, "-o", dir.path() + "/./same.md"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tdg: " + dir.path() + "/./same.md would replace the source; not written\n");
  // The - 1 leaves out the literal's closing NUL, which is not part of the file.
  EXPECT_EQ(Contents(src), std::vector<uint8_t>(kGood, kGood + sizeof kGood - 1));
}

// Only a regular file is replaced: a device, a directory or a pipe named as
// the output is refused and stays what it was (as root, a rename would have
// put a file in place of /dev/null).
TEST(TdgBuild, AnOutputThatIsNoRegularFileIsRefused) {
  fixture::TempDir dir;
  std::string src = dir.Write("good.md", kGood);
  std::string sub = dir.path() + "/sub";
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  // Opening a pipe for writing waits for a reader, and there is none here: a build that opened its
  // output before checking the type would hang.
  std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A device of the test's own when it runs as root, who could replace the
  // real /dev/null should the refusal ever fail; nobody else can.
  std::string device = "/dev/null";
  if (geteuid() == 0) {
    device = dir.path() + "/null";
    // Character device 1, 3 is the null device on Linux. Making one needs root, which is why other
    // users get the real one.
    ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  // A link is judged by what it leads to: both the refusal and the stat below follow it, so the
  // type expected is S_IFCHR and not S_IFLNK.
  std::string link = dir.path() + "/device-link";
  ASSERT_EQ(symlink(device.c_str(), link.c_str()), 0);
  struct Case {
    std::string path;
    mode_t type;
  };
  for (const Case& c : {Case{device, S_IFCHR}, Case{sub, S_IFDIR}, Case{fifo, S_IFIFO},
                        Case{link, S_IFCHR}}) {
    SCOPED_TRACE(c.path);
    ProcessResult r = RunProcess({TAVRO_TDG, "build", src, "-o", c.path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tdg: " + c.path + " exists and is not a regular file; not written\n");
    struct stat st {};
    ASSERT_EQ(stat(c.path.c_str(), &st), 0);
    // The message alone would not prove that the output was left alone; the type would change if a
    // regular file had taken its place.
    EXPECT_EQ(st.st_mode & S_IFMT, c.type);
  }
  EXPECT_EQ(FilesIn(dir.path()), 1u);  // the source alone: no temporary file
}

TEST(TdgBuild, DashWritesTheDigestToStandardOutput) {
  fixture::TempDir dir;
  std::string src = dir.Write("good.md", kGood);
  ProcessResult r = RunProcess({TAVRO_TDG, "build", src, "-o", "-"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  tdg::CompileResult c = tdg::CompileSource(kGood, src);
  ASSERT_TRUE(c.ok());
  const std::vector<uint8_t> bytes = tdg::WriteDigest(c.spec).bytes;
  // Built from iterators, so that zero bytes in the digest count too; a C string would end at the
  // first one.
  EXPECT_EQ(r.out, std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(TdgBuild, DashIsRefusedWhenStandardOutputIsATerminal) {
  fixture::TempDir dir;
  std::string src = dir.Write("good.md", kGood);
  // RunProcess gives its program pipes, so a real pty is needed for standard output to be a
  // terminal.
  ptyterm::PtyTerm term;
  ASSERT_TRUE(term.Start({TAVRO_TDG, "build", src, "-o", "-"}));
  int status = -1;
  // Comes before the search for the message: WaitExit pumps the output, so the text is already on
  // the screen by then.
  ASSERT_TRUE(term.WaitExit(10000, &status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // WaitForText looks within one row, and the message has 76 characters, so it fits the default 80
  // columns. A longer wording could wrap and not be found.
  EXPECT_TRUE(term.WaitForText(
      "tdg: standard output is a terminal (redirect it or name a file); not written"))
      << term.ScreenText();
  // Looks through the raw output rather than the screen, where later output could have covered the
  // bytes.
  EXPECT_EQ(term.Output().find("TAVRO"), std::string::npos);  // no digest bytes
}

TEST(TdgBuild, WarningsGoToStandardErrorAndTheBuildSucceeds) {
  fixture::TempDir dir;
  std::string src = dir.Write("w.md", "W\n# Star \xE2\x98\x85\n");
  std::string out = dir.path() + "/w.tdg";
  ProcessResult r = RunProcess({TAVRO_TDG, "build", src, "-o", out});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, src + ":2: warning: U+2605 has no code page 437 character; written as \"?\"\n");
  EXPECT_TRUE(Exists(out));
}

TEST(TdgBuild, ASourceThatNeverEndsIsRefused) {
  fixture::TempDir dir;
  // /dev/zero gives bytes without end, so the build can finish only by stopping at its size limit.
  // The missing output file shows that it gave up before writing.
  ProcessResult r = RunProcess({TAVRO_TDG, "build", "/dev/zero", "-o", dir.path() + "/x.tdg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tdg: cannot read /dev/zero: the source is larger than 64 MiB\n");
  EXPECT_EQ(FilesIn(dir.path()), 0u);
}

// A description line longer than the loader takes would make a digest no
// reader opens: refused, naming the limit, and nothing written. The longest
// one it takes is written and loads.
TEST(TdgBuild, ADescriptionLineTooLongToLoadIsRefused) {
  fixture::TempDir dir;
  const std::string out = dir.path() + "/d.tdg";
  const size_t most = tdg::kMaxDescriptionBytes;
  // One byte over the limit, with the description as the first line of the source; the accepted
  // case below has exactly the limit and gives it in a front block instead.
  std::string src = dir.Write("long.md", std::string(most + 1, 'd') + "\n\n# A\ntext\n");
  ProcessResult r = RunProcess({TAVRO_TDG, "build", src, "-o", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, src + ":1: the description line has " + std::to_string(most + 1) +
                       " bytes; the reader holds at most " + std::to_string(most) +
                       "\ntdg: 1 error; " + out + " not written\n");
  EXPECT_FALSE(Exists(out));

  src = dir.Write("longest.md", "---\ndescription: " + std::string(most, 'd') + "\n---\n# A\ntext\n");
  r = RunProcess({TAVRO_TDG, "build", src, "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  std::FILE* f = std::fopen(out.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The file is closed right after loading, and the digest is read and freed after that.
  HDINF* p = LoadDigest(f, "d.tdg");
  std::fclose(f);
  ASSERT_NE(p, nullptr);
  // The heading and its paragraph; the description is not an entry.
  EXPECT_EQ(p->uscEntries, 2u);
  FreeDigest(p);
}

TEST(TdgBuild, UnreadableSourceAndUnwritableOutputFailCleanly) {
  fixture::TempDir dir;
  std::string src = dir.Write("good.md", kGood);
  ProcessResult r = RunProcess({TAVRO_TDG, "build", dir.path() + "/missing.md", "-o",
                                dir.path() + "/x.tdg"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tdg: cannot read " + dir.path() + "/missing.md: No such file or directory\n");

  // The parent directory does not exist, and the build is expected to report that rather than
  // create it.
  std::string out = dir.path() + "/no/such/dir/x.tdg";
  r = RunProcess({TAVRO_TDG, "build", src, "-o", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tdg: cannot write " + out + ": No such file or directory\n");

  if (geteuid() != 0) {  // root writes anywhere
    std::string locked = dir.path() + "/locked";
    // Mode 0500 lets the directory be entered and listed but takes no new file, so even a
    // temporary file cannot be made there.
    ASSERT_EQ(mkdir(locked.c_str(), 0500), 0);
    r = RunProcess({TAVRO_TDG, "build", src, "-o", locked + "/x.tdg"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tdg: cannot write " + locked + "/x.tdg: Permission denied\n");
    // Gives write permission back; without it, a file left inside could not be removed along with
    // the directory.
    chmod(locked.c_str(), 0700);
  }
}

// A file size limit makes writes fail as a full disk does (EFBIG in place of
// ENOSPC): the failure is reported and neither the digest nor the temporary
// file is left.
TEST(ReplaceFile, FailedWriteLeavesNothing) {
  fixture::TempDir dir;
  std::string out = dir.path() + "/big.tdg";
  // The limit is set in a child, because an unprivileged process cannot raise a lowered hard limit
  // again and every later test would run under it.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default SIGXFSZ ends the process at the limit. Ignored, it lets the write fail with EFBIG
    // instead.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<uint8_t> bytes(5000, 'x');
    // 5000 bytes against a limit of 100, so the file starts to fill before the failure and there
    // is something to clean up. The result travels as the exit status, and _exit keeps the child
    // from removing the directory the parent still checks.
    _exit(ReplaceFile(out, bytes.data(), bytes.size()) == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(Exists(out));
  EXPECT_EQ(FilesIn(dir.path()), 0u);
}

TEST(ReplaceFile, ReplacesAnExistingFileWhole) {
  fixture::TempDir dir;
  std::string out = dir.Write("x.tdg", "old");
  // One byte longer than the old content and different from its start, so neither an append nor a
  // partial overwrite would pass.
  const std::vector<uint8_t> bytes = {'n', 'e', 'w', '!'};
  const int err = ReplaceFile(out, bytes.data(), bytes.size());
  ASSERT_EQ(err, 0) << std::strerror(err);
  EXPECT_EQ(Contents(out), std::vector<uint8_t>({'n', 'e', 'w', '!'}));
  EXPECT_EQ(FilesIn(dir.path()), 1u);
}

struct UsageCase {
  std::vector<std::string> args;
  std::string err;
};

TEST(TdgBuild, BadCommandLinesShowUsage) {
  // The whole of standard error is compared, so a complaint about reading a.md in place of the
  // usage text fails: the arguments are judged before the source is.
  const UsageCase cases[] = {
      {{}, "usage: tdg build|contents|text|search|dump|source ARGUMENTS...\n"},
      {{"frobnicate"}, "tdg: unknown command frobnicate\n"
                       "usage: tdg build|contents|text|search|dump|source ARGUMENTS...\n"},
      {{"build"}, "usage: tdg build SOURCE -o OUT.tdg\n"},
      {{"build", "a.md"}, "usage: tdg build SOURCE -o OUT.tdg\n"},
      {{"build", "a.md", "-o"}, "usage: tdg build SOURCE -o OUT.tdg\n"},
      {{"build", "a.md", "b.md", "-o", "x"}, "usage: tdg build SOURCE -o OUT.tdg\n"},
      {{"build", "-x", "a.md", "-o", "x"}, "usage: tdg build SOURCE -o OUT.tdg\n"},
  };
  for (const UsageCase& c : cases) {
    std::vector<std::string> argv = {TAVRO_TDG};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessResult r = RunProcess(argv);
    // The arguments are printed with a failure, since the cases share these two lines.
    EXPECT_EQ(r.status, 1) << testing::PrintToString(c.args);
    EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.args);
  }
}

}  // namespace
