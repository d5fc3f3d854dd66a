// The first digest's load on a thread of its own: the digest, its contents
// lines and everything the load has for the user arrive as an open on the
// program's thread gives them, in the same order, and memory running out
// during the load still ends the program through the seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coreseam.h"
#include "digest.h"
#include "digestfixture.h"
#include "memalloc.h"
#include "tvrpreload.h"

namespace {

std::vector<std::string> calls;
struct EndedForMemory {};

struct ContentsLines {
  std::vector<char*> lines = std::vector<char*>(MAXLINES, nullptr);
  std::vector<uint8_t*> groups = std::vector<uint8_t*>(MAXLINES, nullptr);
  int16_t cLines = 0;
  char szHeading[CB_CONTENTS_HEADING] = "";

  std::vector<std::string> Texts() const { return {lines.begin(), lines.begin() + cLines}; }
  ~ContentsLines() {
    for (char* psz : lines)
      if (psz) MemFree(psz);
    for (uint8_t* g : groups)
      if (g) MemFree(g);
  }
};

class PreloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    SetCoreSeam(CoreSeam{
        .ErrorMessage = [](const char* psz) { calls.push_back(std::string("message: ") + psz); },
        .DigestOpened = [] { calls.push_back("opened"); },
        .DigestClosed = [] { calls.push_back("closed"); },
        .ShowContentsTitle = [](const char* psz) { calls.push_back(std::string("title: ") + psz); },
        .OutOfMemory =
            [](const char* psz) {
              calls.push_back(std::string("out of memory: ") + psz);
              throw EndedForMemory{};
            },
    });
  }
  void TearDown() override {
    MemFailAfter(0);
    CloseDigest();
    SetCoreSeam(CoreSeam{});
  }

  static bool Take(ContentsLines& c) {
    return TakePreloadedDigest(c.lines.data(), c.groups.data(), &c.cLines, c.szHeading,
                               sizeof c.szHeading);
  }
  // The same digest opened and its contents built on this thread.
  static std::vector<std::string> CallsOfAnOpenHere(const std::string& path, ContentsLines* pc) {
    calls.clear();
    if (OpenDigest(path.c_str()) == 0)
      BuildContents(phdinf, fIn, pc->lines.data(), pc->groups.data(), MAXLINES, &pc->cLines,
                    CB_CONTENTS_HEADING, pc->szHeading);
    std::vector<std::string> got = calls;
    CloseDigest();
    calls.clear();
    return got;
  }
};

TEST_F(PreloadTest, TheDigestAndItsContentsAreWhatAnOpenHereGives) {
  fixture::TempFile file(fixture::SampleSpec());
  ContentsLines here;
  const std::vector<std::string> callsHere = CallsOfAnOpenHere(file.path(), &here);
  ASSERT_EQ(callsHere, (std::vector<std::string>{"opened", "title: CONTENTS - Sample Digest"}));

  PreloadDigest(file.path().c_str());
  ContentsLines loaded;
  ASSERT_TRUE(Take(loaded));
  EXPECT_EQ(calls, callsHere);
  ASSERT_NE(phdinf, nullptr);
  ASSERT_NE(fIn, nullptr);
  EXPECT_EQ(phdinf->uscEntries, fixture::SampleSpec().entries.size());
  EXPECT_EQ(loaded.Texts(), here.Texts());
  EXPECT_STREQ(loaded.szHeading, here.szHeading);
  // The texts read from the digest now current, on this thread.
  char sz[100];
  EXPECT_EQ(ReadText(fIn, sz, sizeof sz, phdinf, 1, 0, 0), RT_OK);
  EXPECT_STREQ(sz, "Introduction");
}

TEST_F(PreloadTest, TheDigestOpenBeforeIsClosedFirst) {
  fixture::TempFile first(fixture::SampleSpec());
  fixture::TempFile second(fixture::SampleSpec());
  ASSERT_EQ(OpenDigest(first.path().c_str()), 0);
  calls.clear();
  PreloadDigest(second.path().c_str());
  ContentsLines loaded;
  ASSERT_TRUE(Take(loaded));
  EXPECT_EQ(calls,
            (std::vector<std::string>{"closed", "opened", "title: CONTENTS - Sample Digest"}));
  EXPECT_STREQ(phdinf->szFileName, second.path().c_str());
}

// What a failed load reports, it reports once the program takes it, with
// the digest open before closed and no digest current.
TEST_F(PreloadTest, AFailedLoadIsReportedWhenTaken) {
  fixture::TempFile damaged(std::vector<uint8_t>{'n', 'o', '\n'});
  struct Case {
    const char* name;
    std::string path;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing", damaged.path() + ".missing",
       "message: Tavro can not open the digest file " + damaged.path() +
           ".missing: No such file or directory."},
      {"no digest", damaged.path(),
       "message: The digest file " + damaged.path() +
           " is damaged or incomplete: the text part has no form-feed line."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    PreloadDigest(c.path.c_str());
    ContentsLines loaded;
    EXPECT_FALSE(Take(loaded));
    EXPECT_EQ(calls, std::vector<std::string>{c.message});
    EXPECT_EQ(fIn, nullptr);
    EXPECT_EQ(phdinf, nullptr);
    EXPECT_EQ(loaded.cLines, 0);
  }
}

// Nothing else allocates while the load runs, so the failing allocation is
// the load's: the program ends through the seam when it takes the load.
TEST_F(PreloadTest, MemoryRunningOutDuringTheLoadEndsTheProgramWhenTaken) {
  fixture::TempFile file(fixture::SampleSpec());
  for (uint32_t cAllocs : {1u, 2u, 5u}) {
    SCOPED_TRACE(cAllocs);
    calls.clear();
    MemFailAfter(cAllocs);
    PreloadDigest(file.path().c_str());
    ContentsLines loaded;
    EXPECT_THROW(Take(loaded), EndedForMemory);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(),
              "out of memory: TAVRO is unable to allocate enough memory to continue.");
    MemFailAfter(0);
  }
}

}  // namespace
