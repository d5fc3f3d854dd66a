// The open list's probe: which files of a directory are digests this reader
// opens, with their description lines, and no side effects on the digest
// that is open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "digest.h"
#include "digestfixture.h"
#include "probe.h"

namespace {

using fixture::TempDir;

// The first string of the text part is what the probe should report; the second is there to show
// that the description stops at the first line.
std::vector<uint8_t> DigestBytes(const std::string& description, uint16_t major = 1,
                                 uint16_t minor = 0) {
  tdg::DigestSpec spec = fixture::SampleSpec();
  spec.textPart = {description, "more of the text part"};
  spec.major = major;
  spec.minor = minor;
  return tdg::WriteDigest(spec).bytes;
}

// Versions 1.0 and 0.3 are accepted and 2.0 is refused, though all three are written by the same
// writer. The last case has a carriage return at the end of its first line, which must not reach
// the description.
TEST(ProbeDigest, AcceptsDigestsOfTheAcceptedVersionsWithTheirDescription) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
    const char* description;
  } cases[] = {
      {"a.tdg", DigestBytes("First digest"), true, "First digest"},
      {"old.tdg", DigestBytes("Old kind", 0, 3), true, "Old kind"},
      {"other.tdg", DigestBytes("Another version", 2, 0), false, ""},
      {"junk.tdg", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'}, false, ""},
      {"empty.tdg", {}, false, ""},
      {"crlf.tdg", DigestBytes("Windows line\r"), true, "Windows line"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Write(c.name, c.bytes);
    // No case expects this text, so a probe that accepts a file without setting the description
    // fails. For a refused file the string is not checked.
    std::string description = "unchanged";
    EXPECT_EQ(ProbeDigest(path.c_str(), &description), c.accepted) << c.name;
    if (c.accepted) {
      EXPECT_EQ(description, c.description) << c.name;
    }
  }
}

TEST(ProbeDigest, LeavesOutWhatIsNotARegularReadableFile) {
  TempDir dir;
  std::string description;
  // The names end in .tdg like those of real digests, so it is the kind of file that must decide.
  // Opening a FIFO for reading normally blocks until a writer comes, which would hang the test.
  const std::string fifo = dir.path() + "/f.tdg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ProbeDigest(fifo.c_str(), &description));  // and does not wait for a writer
  const std::string sub = dir.path() + "/d.tdg";
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  EXPECT_FALSE(ProbeDigest(sub.c_str(), &description));
  EXPECT_FALSE(ProbeDigest((dir.path() + "/missing.tdg").c_str(), &description));
  EXPECT_FALSE(ProbeDigest("/dev/null", &description));
}

TEST(ProbeDigest, ALongFirstLineIsCutAt199Characters) {
  TempDir dir;
  // 300 characters go in and 199 come back: the file is still accepted, with its description
  // shortened.
  const std::string path = dir.Write("long.tdg", DigestBytes(std::string(300, 'd')));
  std::string description;
  ASSERT_TRUE(ProbeDigest(path.c_str(), &description));
  EXPECT_EQ(description, std::string(199, 'd'));
}

TEST(ProbeDigest, DoesNotTouchTheOpenDigest) {
  TempDir dir;
  const std::string open = dir.Write("open.tdg", DigestBytes("Open one"));
  const std::string other = dir.Write("other.tdg", DigestBytes("Probed one"));
  ASSERT_EQ(OpenDigest(open.c_str()), 0);
  // OpenDigest sets the globals phdinf and fIn. The pointer, the entry count and the file name are
  // compared after the probe, to catch a digest replaced as well as one changed in place.
  const HDINF* before = phdinf;
  const uint16_t entries = phdinf->uscEntries;
  std::string description;
  ASSERT_TRUE(ProbeDigest(other.c_str(), &description));
  EXPECT_EQ(phdinf, before);
  EXPECT_EQ(phdinf->uscEntries, entries);
  EXPECT_STREQ(phdinf->szFileName, open.c_str());
  char szText[200];
  // Reads a text through fIn after the probe, which would fail if the probe had closed or
  // exchanged the open file.
  EXPECT_EQ(ReadText(fIn, szText, sizeof szText, phdinf, 2, 0, 0), 0);
  EXPECT_STREQ(szText, "Welcome. See Details here.");
  // The open digest is global state and would otherwise last into the next test.
  CloseDigest();
}

}  // namespace
