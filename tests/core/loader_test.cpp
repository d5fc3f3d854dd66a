// Opening and loading digests, and reading their text records, on digests
// written by the project's writer and damaged at the offsets it records.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "coreseam.h"
#include "digest.h"
#include "digestfixture.h"
#include "memalloc.h"

namespace {

using fixture::TempFile;

// Checks how digest files are opened, loaded, refused and read, by writing a digest from a spec,
// often damaging its bytes at an offset the writer recorded, and comparing the outcome with the
// spec or an exact message. Tests go in by two ways: Loaded calls LoadDigest on a stream of its
// own, while OpenDigest and CloseDigest work on the global current digest, fIn and phdinf. The
// core's callbacks record messages, openings and closings in the variables here, which the fixture
// resets before each of its tests. After each it closes the current digest and checks that no
// memory is left held.
std::vector<std::string> messages;
int cOpened = 0;
int cClosed = 0;

class LoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    messages.clear();
    cOpened = cClosed = 0;
    CoreSeam seam{};
    seam.ErrorMessage = [](const char* psz) { messages.emplace_back(psz); };
    seam.DigestOpened = [] { ++cOpened; };
    seam.DigestClosed = [] { ++cClosed; };
    SetCoreSeam(seam);
    // Taken after the seam is set and before the test body runs, as the baseline that TearDown
    // compares with. A baseline is used rather than zero so that memory held from earlier does not
    // fail this test.
    cbHeldBefore_ = MemTotal();
  }
  void TearDown() override {
    // The digest is closed while the test's callbacks are still installed, and before memory is
    // compared, since a digest left open would count as held. Loaded objects are locals of the
    // test body, so they are already gone by now.
    CloseDigest();
    SetCoreSeam(CoreSeam{});
    EXPECT_EQ(MemTotal(), cbHeldBefore_) << "memory left held";
  }

  uint32_t cbHeldBefore_ = 0;
};

// A digest loaded from a file of its own, released when it goes.
struct Loaded {
  // Opens the file and loads it, leaving p null when the load is refused. Tests that need the
  // digest must therefore check d.p first. The stream stays open for ReadText, which goes back to
  // the file for the texts.
  explicit Loaded(const std::vector<uint8_t>& bytes) : file(bytes) {
    f = std::fopen(file.path().c_str(), "rb");
    if (f) p = LoadDigest(f, file.path().c_str());
  }
  ~Loaded() {
    if (p) FreeDigest(p);
    if (f) std::fclose(f);
  }
  // Reads an entry's text into a buffer of cbText bytes filled with 0x7F, so the string returned
  // is right only if ReadText wrote the terminating NUL itself. The return code is passed on
  // through prc when the caller gives one.
  std::string Text(uint32_t entry, uint16_t cbText = 10000, uint16_t* prc = nullptr) const {
    std::vector<char> buf(cbText, '\x7F');
    const uint16_t rc = ReadText(f, buf.data(), cbText, p, entry, 0, 0);
    if (prc) *prc = rc;
    return buf.data();
  }
  // Reads the text at an explicit offset from the text base. The entry index 0xFFFF is out of
  // range for the digests used here, so a good result also shows that RT_USE_LOFF makes the index
  // irrelevant.
  std::string Keyword(uint32_t loff, uint16_t* prc = nullptr) const {
    char buf[100];
    const uint16_t rc = ReadText(f, buf, sizeof buf, p, 0xFFFF, loff, RT_USE_LOFF);
    if (prc) *prc = rc;
    return buf;
  }
  // Declared first, so the file is written before the constructor body opens it and is destroyed
  // only after the destructor has closed the stream.
  TempFile file;
  FILE* f = nullptr;
  HDINF* p = nullptr;
};

// Builds the full message for a reason. The loader's wording must match it to the last full stop,
// because tests compare whole messages.
std::string Damaged(const std::string& path, const std::string& what) {
  return "The digest file " + path + " is damaged or incomplete: " + what + ".";
}

const char kVersionMessage[] = "The digest is not in the correct format for this version of Tavro.";

// ---------------------------------------------------------------- sound digests

TEST_F(LoaderTest, LoadsEveryTableOfTheSampleDigest) {
  const tdg::DigestSpec spec = fixture::SampleSpec();
  const tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  Loaded d(wd.bytes);
  ASSERT_NE(d.p, nullptr) << (messages.empty() ? "" : messages[0]);
  EXPECT_TRUE(messages.empty());
  const HDINF& h = *d.p;
  ASSERT_EQ(h.uscEntries, spec.entries.size());
  // Entry fields, ids and text offsets are checked against the spec and the writer's record of
  // where it put things, then each text is decoded through the loaded table. The heading map must
  // start out as zeros.
  for (size_t i = 0; i < spec.entries.size(); ++i) {
    EXPECT_EQ(h.phdinfi[i].bKind, spec.entries[i].kind) << i;
    EXPECT_EQ(h.phdinfi[i].bLevel, spec.entries[i].level) << i;
    EXPECT_EQ(h.phdinfi[i].flHead, spec.entries[i].flags) << i;
    EXPECT_EQ(h.phdinfi[i].loffText, wd.entryTextOffset[i]) << i;
    EXPECT_STREQ(h.paszHeadId[i], spec.entries[i].id.c_str()) << i;
    EXPECT_EQ(h.pHeadMap[i], 0) << i;
    EXPECT_EQ(d.Text(uint32_t(i)), spec.entries[i].text) << i;
  }
  EXPECT_EQ(h.uscbWidestHeadLine, 0);
  ASSERT_EQ(h.lcLinks, spec.links.size());
  for (size_t i = 0; i < spec.links.size(); ++i) {
    EXPECT_EQ(h.plnkinfi[i].iParagraph, spec.links[i].paragraph);
    EXPECT_EQ(h.plnkinfi[i].offLink, spec.links[i].offset);
    EXPECT_EQ(h.plnkinfi[i].cbLink, spec.links[i].length);
    EXPECT_STREQ(h.plnkinfi[i].szTargetId, spec.links[i].target.c_str());
  }
  ASSERT_EQ(h.lcIndexEntries, spec.keywords.size());
  // Keyword offsets count from the same text base as entry offsets, so the value from the table
  // can be handed directly to ReadText.
  for (size_t i = 0; i < spec.keywords.size(); ++i) {
    EXPECT_EQ(h.piin[i].usIndent, spec.keywords[i].indent);
    EXPECT_EQ(h.piin[i].loffKeyword, wd.keywordTextOffset[i]);
    EXPECT_EQ(h.piin[i].iHeading, spec.keywords[i].heading);
    EXPECT_EQ(d.Keyword(h.piin[i].loffKeyword), spec.keywords[i].text);
  }
  EXPECT_EQ(h.loffTextBase, wd.textBase);
  EXPECT_EQ(h.lcbFile, wd.bytes.size());
  EXPECT_STREQ(h.szFileName, d.file.path().c_str());
}

struct TextPartCase {
  const char* name;
  std::vector<std::string> lines;
  bool dropWrittenEnd;  // take away the writer's own form-feed line
  uint32_t tableBase;   // 0: where the writer put it
};

class TextPart : public LoaderTest, public testing::WithParamInterface<TextPartCase> {};

// Gives a line of x with one form feed in it; at must be less than length.
std::string LineWithFormFeedAt(size_t length, size_t at) {
  std::string line(length, 'x');
  line[at] = '\x0C';
  return line;
}

TEST_P(TextPart, TablePartBeginsAfterTheFirstPieceStartingWithAFormFeed) {
  tdg::DigestSpec spec = fixture::SampleSpec();
  spec.textPart = GetParam().lines;
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  uint32_t tableBase = wd.tableBase;
  if (GetParam().dropWrittenEnd) {
    // Removes the writer's form feed and newline, so that the case's own form feed has to end the
    // text part. The rest of the file moves down by two bytes, which makes the offsets in wd two
    // too high from here on.
    wd.bytes.erase(wd.bytes.begin() + wd.tableBase - 2, wd.bytes.begin() + wd.tableBase);
    tableBase -= 2;
  }
  // A nonzero tableBase pins the expected place as a number, which also checks the arithmetic of
  // the case itself.
  if (GetParam().tableBase) {
    ASSERT_EQ(GetParam().tableBase, tableBase);
  }
  Loaded d(wd.bytes);
  ASSERT_NE(d.p, nullptr) << (messages.empty() ? "" : messages[0]);
  // The text base moves down by as much as the table part did: 2 when the writer's line was
  // dropped, otherwise 0.
  EXPECT_EQ(d.p->loffTextBase, wd.textBase - (wd.tableBase - tableBase));
  EXPECT_EQ(d.Text(1), "Introduction");
}

// Lines are read in pieces of at most 99 bytes, and only a piece's first byte counts. With 150
// bytes and the form feed at 99, the pieces are bytes 0 to 98 and bytes 99 to 150 with the
// newline, so the tables begin at 151. At byte 50 the form feed is inside the first piece and is
// plain text. In the last case the form feed is at offset 1048575, the last byte of the first MiB,
// and the tables begin at 1048577.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextPart,
    testing::Values(TextPartCase{"OnlyTheFormFeedLine", {}, false, 2},
                    TextPartCase{"FormFeedAtByte99OfALongLine", {LineWithFormFeedAt(150, 99)}, true, 151},
                    TextPartCase{"FormFeedAtByte198OfALongLine", {LineWithFormFeedAt(250, 198)}, true, 251},
                    TextPartCase{"FormFeedInsideAPieceIsText", {LineWithFormFeedAt(150, 50)}, false, 0},
                    TextPartCase{"FormFeedLineWithText", {"one", "\x0C" "and more"}, true, 0},
                    TextPartCase{"LineOfExactly99Bytes", {std::string(99, 'y'), "z"}, false, 0},
                    // A long description still loads: the form-feed line
                    // begins just inside the first MiB.
                    TextPartCase{"FormFeedLineJustInsideTheFirstMiB",
                                 {std::string((1 << 20) - 2, 'd')}, false, (1 << 20) + 1}),
    [](const testing::TestParamInfo<TextPartCase>& info) { return std::string(info.param.name); });

// However large a file without a form-feed line, the loader reads no more
// than the first MiB of it before it gives up, with the one message.
TEST_F(LoaderTest, AHugeFileWithoutAFormFeedLineIsRefusedAfterItsFirstMiB) {
  const std::string what = "the text part has no form-feed line in its first 1048576 bytes";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"text lines", {}});
  // Each line has 37 bytes with its newline, so 40000 of them make 1480000 bytes, well beyond the
  // 1048576 that the loader looks through.
  for (int i = 0; i < 40000; ++i)
    for (char c : std::string("a line of a description, long enough\n")) cases[0].bytes.push_back(uint8_t(c));
  // The form-feed line begins one byte past the first MiB.
  tdg::DigestSpec spec = fixture::SampleSpec();
  spec.textPart = {std::string(1 << 20, 'd')};
  cases.push_back({"form feed past the first MiB", tdg::WriteDigest(spec).bytes});
  for (const Case& c : cases) {
    messages.clear();
    Loaded d(c.bytes);
    EXPECT_EQ(d.p, nullptr) << c.name;
    EXPECT_EQ(messages, std::vector<std::string>{Damaged(d.file.path(), what)}) << c.name;
  }
  // A sparse file of 2 GiB, zeros throughout: one MiB of it is read.
  TempFile sparse(std::vector<uint8_t>{});
  FILE* f = std::fopen(sparse.path().c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  // Growing the file this way writes no data, but a file system may refuse the size. The stream
  // has to be closed by hand before the skip, which leaves the test at once.
  if (ftruncate(fileno(f), off_t(2) << 30) != 0) {
    std::fclose(f);
    GTEST_SKIP() << "no sparse file here";
  }
  messages.clear();
  // The name given here differs from the real path, which shows that the message uses the name
  // passed in.
  EXPECT_EQ(LoadDigest(f, "z.tdg"), nullptr);
  EXPECT_EQ(messages, std::vector<std::string>{Damaged("z.tdg", what)});
  // The stream's position may be ahead of what the loader has used because of buffering, so the
  // bound is 2 MiB rather than exactly one.
  EXPECT_LE(ftello(f), off_t(2) << 20) << "read far past the bound";
  std::fclose(f);
}

TEST_F(LoaderTest, DigestWithoutLinksOrKeywordsHasNoSuchTables) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Plain");
  fixture::AddHeading(spec, 0, "Only heading");
  const tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  Loaded d(wd.bytes);
  ASSERT_NE(d.p, nullptr);
  EXPECT_EQ(d.p->lcLinks, 0u);
  EXPECT_EQ(d.p->plnkinfi, nullptr);
  EXPECT_EQ(d.p->lcIndexEntries, 0u);
  EXPECT_EQ(d.p->piin, nullptr);
  // With no keywords, the four-byte count is followed directly by the code tables.
  EXPECT_EQ(wd.indexCountAt + 4, wd.codeAt);
  // The code tables take 1280 bytes: 256 code words of 4 bytes, then 256 lengths of one byte. The
  // texts begin right after them.
  EXPECT_EQ(d.p->loffTextBase, wd.codeAt + 1280);
  EXPECT_EQ(d.Text(1), "Only heading");
}

TEST_F(LoaderTest, DigestWithoutEntriesLoadsEmpty) {
  const tdg::WrittenDigest wd = tdg::WriteDigest(tdg::DigestSpec{});
  Loaded d(wd.bytes);
  ASSERT_NE(d.p, nullptr);
  EXPECT_EQ(d.p->uscEntries, 0);
  EXPECT_EQ(d.p->phdinfi, nullptr);
  EXPECT_EQ(d.p->paszHeadId, nullptr);
  EXPECT_EQ(d.p->pHeadMap, nullptr);
  // Set to RT_OK beforehand so that the check below proves ReadText's own answer. Index 0 is
  // already out of range when there are no entries.
  uint16_t rc = RT_OK;
  EXPECT_EQ(d.Text(0, 255, &rc), "");
  EXPECT_EQ(rc, RT_DAMAGED);
}

TEST_F(LoaderTest, IdsAndTargetsWithoutTheirNulAreCutTo20Bytes) {
  tdg::DigestSpec spec;
  // Twenty-one characters fill the whole field in the file and leave no room for a NUL. The loaded
  // copy must still be a terminated string, so it keeps the first 20.
  const std::string id21(21, 'i');
  fixture::AddHeading(spec, 0, "Heading", 0, id21);
  const uint16_t p = fixture::AddParagraph(spec, "Some text");
  fixture::AddLink(spec, p, 0, 4, std::string(21, 't'));
  const std::vector<uint8_t> bytes = tdg::WriteDigest(spec).bytes;
  Loaded d(bytes);
  ASSERT_NE(d.p, nullptr);
  EXPECT_EQ(std::string(d.p->paszHeadId[0]), std::string(20, 'i'));
  EXPECT_EQ(std::string(d.p->plnkinfi[0].szTargetId), std::string(20, 't'));
  // The cut is the reader's own: the file keeps its 21 bytes.
  std::ifstream in(d.file.path(), std::ios::binary);
  const std::vector<uint8_t> after((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(after, bytes);
}

// The ids are there as soon as the digest is loaded. A file cut short since
// no longer holds them: a user asks first, and the damage is reported.
TEST_F(LoaderTest, IdsAreHeldFromTheLoadAndAFileCutShortSinceIsReported) {
  const tdg::WrittenDigest wd = tdg::WriteDigest(fixture::SampleSpec());
  Loaded d(wd.bytes);
  ASSERT_NE(d.p, nullptr);
  for (size_t i = 0; i < fixture::SampleSpec().entries.size(); ++i)
    EXPECT_STREQ(d.p->paszHeadId[i], fixture::SampleSpec().entries[i].id.c_str()) << i;
  EXPECT_TRUE(HeadIdsIntact(d.f, d.p));
  EXPECT_TRUE(messages.empty());
  // The 6 bytes are the version (4) and the entry count (2). After them comes the entry table, and
  // the last 5 bytes kept are the start of the id table, so the cut falls inside that table.
  ASSERT_EQ(truncate(d.file.path().c_str(), off_t(wd.tableBase) + 6 + CB_HDINFI * d.p->uscEntries + 5), 0);
  EXPECT_FALSE(HeadIdsIntact(d.f, d.p));
  EXPECT_EQ(messages, std::vector<std::string>{Damaged(
                          d.file.path(), "the id table cannot be read: the file became shorter")});
  // What was loaded before the cut stays usable; only the check against the file fails.
  EXPECT_EQ(d.p->phdinfi[1].bKind, fixture::SampleSpec().entries[1].kind);
}

TEST_F(LoaderTest, AFailedLoadKeepsTheDecodeTableOfTheDigestLoadedBefore) {
  Loaded first(tdg::WriteDigest(fixture::SampleSpec()).bytes);
  ASSERT_NE(first.p, nullptr);
  tdg::DigestSpec other;
  fixture::AddTitle(other, "qqqq zzzz");
  tdg::WrittenDigest bad = tdg::WriteDigest(other);
  // Gives a byte value a one-bit word, which is the beginning of many longer words, so the load
  // fails at the code tables, after the other tables have been accepted. That is late enough to
  // show whether a failing load disturbs the decode table in use.
  bad.bytes[bad.codeLengthAt + 0xFF] = 1;  // collides with a word of its own code
  Loaded second(bad.bytes);
  EXPECT_EQ(second.p, nullptr);
  // Decoding a text of the first digest is the real check: it would come out wrong if the refused
  // load had replaced the table.
  EXPECT_EQ(first.Text(2), "Welcome. See Details here.");
}

TEST_F(LoaderTest, DamageFoundLaterIsReportedNamingTheFile) {
  Loaded d(tdg::WriteDigest(fixture::SampleSpec()).bytes);
  ASSERT_NE(d.p, nullptr);
  // The caller gives only the reason; the file name and the sentence around it are added from the
  // digest.
  ReportDamagedDigest(d.p, "text 12 cannot be decoded");
  EXPECT_EQ(messages, std::vector<std::string>{Damaged(d.file.path(), "text 12 cannot be decoded")});
}

// Loaded from a file alone, a digest's messages name the file by its path.
TEST_F(LoaderTest, ADigestLoadedWithoutItsNameIsNamedByItsPath) {
  tdg::WrittenDigest wd = tdg::WriteDigest(fixture::SampleSpec());
  // Must be written before the bytes are cut on the next line, since both files come from the same
  // buffer.
  TempFile sound(wd.bytes);
  wd.bytes.resize(wd.linkTableAt);
  TempFile cut(wd.bytes);
  char szPath[PATH_MAX];
  // The loader finds the path from the open stream alone, so the expected name is the resolved
  // one, which can differ from the temporary path where a symbolic link is involved.
  ASSERT_NE(realpath(cut.path().c_str(), szPath), nullptr);
  FILE* f = std::fopen(cut.path().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(LoadDigest(f), nullptr);
  std::fclose(f);
  EXPECT_EQ(messages,
            std::vector<std::string>{Damaged(szPath, "the link table runs past the end of the file")});
  messages.clear();
  f = std::fopen(sound.path().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  HDINF* p = LoadDigest(f);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->uscEntries, 11);
  FreeDigest(p);
  std::fclose(f);
  EXPECT_TRUE(messages.empty());
}

// The first damaged text of a digest is reported, naming its entry; every
// other one found while the digest is open is not, so that moving through
// a damaged digest does not bring one panel after another.
TEST_F(LoaderTest, OnlyTheFirstUnreadableTextOfADigestIsReported) {
  const std::vector<uint8_t> bytes = tdg::WriteDigest(fixture::SampleSpec()).bytes;
  {
    // The scope releases this digest before the same bytes are loaded again below.
    Loaded d(bytes);
    ASSERT_NE(d.p, nullptr);
    // The return value tells whether a message was shown. One report silences the digest for good,
    // for the same entry and for others, even an earlier one such as 2.
    EXPECT_TRUE(ReportDamagedText(d.p, 7));
    EXPECT_FALSE(ReportDamagedText(d.p, 7));
    EXPECT_FALSE(ReportDamagedText(d.p, 8));
    EXPECT_FALSE(ReportDamagedText(d.p, 2));
    EXPECT_EQ(messages,
              std::vector<std::string>{Damaged(d.file.path(), "the text of entry 7 cannot be read")});
  }
  messages.clear();
  Loaded again(bytes);
  ASSERT_NE(again.p, nullptr);
  // The memory of having reported belongs to the loaded digest, not to the file or the process, so
  // loading the same bytes again allows one more message.
  EXPECT_TRUE(ReportDamagedText(again.p, 8));
  EXPECT_EQ(messages,
            std::vector<std::string>{Damaged(again.file.path(), "the text of entry 8 cannot be read")});
}

TEST(CoreSeamDefaults, MessagesGoToStandardErrorOnePerLine) {
  // This is a plain TEST because the LoaderTest fixture would install its own callbacks. An empty
  // seam must bring the defaults back, whatever ran before.
  SetCoreSeam(CoreSeam{});
  const std::vector<uint8_t> bytes = {'n', 'o', ' ', 'e', 'n', 'd', '\n'};
  TempFile file(bytes);
  FILE* f = std::fopen(file.path().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // Capture begins just before the load, so the whole captured output must be the one message and
  // its newline.
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadDigest(f, "x.tdg"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            Damaged("x.tdg", "the text part has no form-feed line") + "\n");
  std::fclose(f);
}

// ---------------------------------------------------------------- versions

struct VersionCase {
  uint16_t major, minor;
  bool accepted;
};

class Versions : public LoaderTest, public testing::WithParamInterface<VersionCase> {};

// Accepts 0.3 and 1.0 and refuses the others with the version message. A refusal must leave no
// current digest and must not count as an opening.
TEST_P(Versions, OnlyTwoVersionsAreAccepted) {
  tdg::DigestSpec spec = fixture::SampleSpec();
  spec.major = GetParam().major;
  spec.minor = GetParam().minor;
  TempFile file(spec);
  const uint16_t rc = OpenDigest(file.path().c_str());
  if (GetParam().accepted) {
    EXPECT_EQ(rc, 0);
    ASSERT_NE(phdinf, nullptr);
    EXPECT_TRUE(messages.empty());
    // The loaded digest keeps the version it was found in (tdg dump shows it).
    EXPECT_EQ(phdinf->usVersionMajor, GetParam().major);
    EXPECT_EQ(phdinf->usVersionMinor, GetParam().minor);
  } else {
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(fIn, nullptr);
    EXPECT_EQ(phdinf, nullptr);
    EXPECT_EQ(messages, std::vector<std::string>{kVersionMessage});
    EXPECT_EQ(cOpened, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Versions,
                         testing::Values(VersionCase{0, 3, true}, VersionCase{1, 0, true},
                                         VersionCase{1, 1, false}, VersionCase{0, 0, false},
                                         VersionCase{2, 0, false}),
                         [](const testing::TestParamInfo<VersionCase>& info) {
                           // Test names may hold only letters, digits and underscores, so version
                           // 0.3 becomes V0_3.
                           return "V" + std::to_string(info.param.major) + "_" +
                                  std::to_string(info.param.minor);
                         });

// ---------------------------------------------------------------- opening

TEST_F(LoaderTest, OpenDigestMakesItTheCurrentDigest) {
  TempFile file(fixture::SampleSpec());
  // OpenDigest returns 0 on success and 1 on failure, and on success sets the globals fIn and
  // phdinf, which the rest of the test reads through.
  ASSERT_EQ(OpenDigest(file.path().c_str()), 0);
  ASSERT_NE(fIn, nullptr);
  ASSERT_NE(phdinf, nullptr);
  EXPECT_STREQ(phdinf->szFileName, file.path().c_str());
  EXPECT_EQ(cOpened, 1);
  EXPECT_EQ(cClosed, 0);
  char sz[255];
  EXPECT_EQ(ReadText(fIn, sz, sizeof sz, phdinf, 0, 0, 0), RT_OK);
  EXPECT_STREQ(sz, "Sample Digest");
  // TearDown calls CloseDigest again after this, so closing with no digest open has to be
  // harmless.
  CloseDigest();
  EXPECT_EQ(fIn, nullptr);
  EXPECT_EQ(phdinf, nullptr);
  EXPECT_EQ(cClosed, 1);
}

TEST_F(LoaderTest, OpeningASecondDigestClosesTheFirst) {
  TempFile a(fixture::SampleSpec());
  tdg::DigestSpec other;
  fixture::AddTitle(other, "Other");
  TempFile b(other);
  ASSERT_EQ(OpenDigest(a.path().c_str()), 0);
  ASSERT_EQ(OpenDigest(b.path().c_str()), 0);
  // The first digest is closed exactly once, by the second opening; the single entry below shows
  // that the current digest is now the second.
  EXPECT_EQ(cClosed, 1);
  EXPECT_EQ(cOpened, 2);
  EXPECT_EQ(phdinf->uscEntries, 1);
}

TEST_F(LoaderTest, FailedOpenStillClosesTheFirst) {
  TempFile a(fixture::SampleSpec());
  ASSERT_EQ(OpenDigest(a.path().c_str()), 0);
  const std::string missing = a.path() + ".missing";
  // The current digest is closed even though the new one cannot be opened. A caller therefore
  // cannot fall back on the old digest after a failure: both globals are null.
  EXPECT_EQ(OpenDigest(missing.c_str()), 1);
  EXPECT_EQ(fIn, nullptr);
  EXPECT_EQ(phdinf, nullptr);
  EXPECT_EQ(cClosed, 1);
  EXPECT_EQ(messages, std::vector<std::string>{"Tavro can not open the digest file " + missing +
                                               ": No such file or directory."});
}

TEST_F(LoaderTest, FailedLoadStillClosesTheFirst) {
  TempFile a(fixture::SampleSpec());
  tdg::WrittenDigest wd = tdg::WriteDigest(fixture::SampleSpec());
  // Keeps the link count but only three bytes of the link table, so the file opens and the failure
  // comes from the load instead.
  wd.bytes.resize(wd.linkTableAt + 3);
  TempFile b(wd.bytes);
  ASSERT_EQ(OpenDigest(a.path().c_str()), 0);
  EXPECT_EQ(OpenDigest(b.path().c_str()), 1);
  EXPECT_EQ(fIn, nullptr);
  EXPECT_EQ(phdinf, nullptr);
  EXPECT_EQ(cClosed, 1);
  // Only the first digest counts as opened; the refused one never reaches the callback.
  EXPECT_EQ(cOpened, 1);
  EXPECT_EQ(messages, std::vector<std::string>{
                          Damaged(b.path(), "the link table runs past the end of the file")});
}

TEST_F(LoaderTest, OnlyRegularFilesAreOpened) {
  fixture::TempDir dir;
  // A named pipe is the telling case: an ordinary open for reading waits until someone writes, so
  // this test would hang if the loader simply opened what it was given.
  const std::string fifo = dir.path() + "/pipe.tdg";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(OpenDigest(fifo.c_str()), 1);
  EXPECT_EQ(OpenDigest(dir.path().c_str()), 1);
  EXPECT_EQ(phdinf, nullptr);
  EXPECT_EQ(messages,
            (std::vector<std::string>{
                "Tavro can not open the digest file " + fifo + ": Not a regular file.",
                "Tavro can not open the digest file " + dir.path() + ": Is a directory."}));
}

// ---------------------------------------------------------------- damage

// Where to damage the sample digest, and what the loader must say.
struct DamageCase {
  const char* name;
  // Changes the bytes in place, using the offsets the writer recorded in the same object.
  std::function<void(tdg::WrittenDigest&)> damage;
  const char* what;  // the message's reason; null: the version message
};

// Keeps the first at bytes. An offset beyond the end would lengthen the file with zeros instead,
// so it has to lie within the file.
void CutAt(tdg::WrittenDigest& wd, uint32_t at) { wd.bytes.resize(at); }

class Damage : public LoaderTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, IsRejectedWithAMessageAndNothingHeld) {
  tdg::WrittenDigest wd = tdg::WriteDigest(fixture::SampleSpec());
  GetParam().damage(wd);
  TempFile file(wd.bytes);
  // Opened through the global way in, so that a refusal can be seen to leave fIn and phdinf null.
  // That no memory stays held is checked by the fixture's TearDown.
  EXPECT_EQ(OpenDigest(file.path().c_str()), 1);
  EXPECT_EQ(fIn, nullptr);
  EXPECT_EQ(phdinf, nullptr);
  EXPECT_EQ(cOpened, 0);
  const std::string expected = GetParam().what ? Damaged(file.path(), GetParam().what) : kVersionMessage;
  EXPECT_EQ(messages, std::vector<std::string>{expected});
}

using WD = tdg::WrittenDigest;

// The sample digest has 11 entries, 2 links and 3 keywords.
INSTANTIATE_TEST_SUITE_P(
    Cases, Damage,
    testing::Values(
        DamageCase{"EmptyFile", [](WD& wd) { CutAt(wd, 0); }, "the text part has no form-feed line"},
        DamageCase{"NoFormFeedLine", [](WD& wd) { CutAt(wd, wd.tableBase - 2); },
                   "the text part has no form-feed line"},
        DamageCase{"EndsAfterTheTextPart", [](WD& wd) { CutAt(wd, wd.tableBase); },
                   "the file ends before the format version"},
        DamageCase{"EndsInsideTheVersion", [](WD& wd) { CutAt(wd, wd.tableBase + 3); },
                   "the file ends before the format version"},
        DamageCase{"EndsBeforeTheEntryCount", [](WD& wd) { CutAt(wd, wd.tableBase + 4); },
                   "the file ends before the entry count"},
        DamageCase{"EndsBeforeTheEntryTable", [](WD& wd) { CutAt(wd, wd.entryTableAt); },
                   "the entry table runs past the end of the file"},
        DamageCase{"EndsInsideTheEntryTable", [](WD& wd) { CutAt(wd, wd.entryTableAt + 40); },
                   "the entry table runs past the end of the file"},
        DamageCase{"EndsBeforeTheIdTable", [](WD& wd) { CutAt(wd, wd.idTableAt); },
                   "the id table runs past the end of the file"},
        DamageCase{"EndsInsideTheIdTable", [](WD& wd) { CutAt(wd, wd.linkCountAt - 1); },
                   "the id table runs past the end of the file"},
        DamageCase{"EndsBeforeTheLinkCount", [](WD& wd) { CutAt(wd, wd.linkCountAt); },
                   "the file ends before the link count"},
        DamageCase{"EndsInsideTheLinkCount", [](WD& wd) { CutAt(wd, wd.linkCountAt + 2); },
                   "the file ends before the link count"},
        DamageCase{"EndsBeforeTheLinkTable", [](WD& wd) { CutAt(wd, wd.linkTableAt); },
                   "the link table runs past the end of the file"},
        DamageCase{"EndsInsideTheLinkTable", [](WD& wd) { CutAt(wd, wd.linkTableAt + 30); },
                   "the link table runs past the end of the file"},
        DamageCase{"EndsBeforeTheKeywordCount", [](WD& wd) { CutAt(wd, wd.indexCountAt); },
                   "the file ends before the keyword count"},
        DamageCase{"EndsBeforeTheKeywordTable", [](WD& wd) { CutAt(wd, wd.indexTableAt); },
                   "the keyword table runs past the end of the file"},
        DamageCase{"EndsInsideTheKeywordTable", [](WD& wd) { CutAt(wd, wd.codeAt - 1); },
                   "the keyword table runs past the end of the file"},
        DamageCase{"EndsBeforeTheCodeTables", [](WD& wd) { CutAt(wd, wd.codeAt); },
                   "the code tables run past the end of the file"},
        DamageCase{"EndsInsideTheCodeLengths", [](WD& wd) { CutAt(wd, wd.codeLengthAt + 100); },
                   "the code tables run past the end of the file"},
        DamageCase{"WrongVersionAndNothingElse", [](WD& wd) {
                     // The file is both of a wrong version and cut off right after it. The version
                     // message is expected, so the version has to be judged before the entry count
                     // is read.
                     fixture::Poke16(wd.bytes, wd.tableBase, 2);
                     CutAt(wd, wd.tableBase + 4);
                   }, nullptr},
        DamageCase{"LinkCount65536", [](WD& wd) { fixture::Poke32(wd.bytes, wd.linkCountAt, 65536); },
                   "the link count 65536 is too large"},
        DamageCase{"HugeLinkCount", [](WD& wd) { fixture::Poke32(wd.bytes, wd.linkCountAt, 0xFFFFFFFF); },
                   "the link count 4294967295 is too large"},
        DamageCase{"LinkCountPastTheFile", [](WD& wd) { fixture::Poke32(wd.bytes, wd.linkCountAt, 65535); },
                   "the link table runs past the end of the file"},
        DamageCase{"KeywordCount65536", [](WD& wd) { fixture::Poke32(wd.bytes, wd.indexCountAt, 65536); },
                   "the keyword count 65536 is too large"},
        DamageCase{"HugeKeywordCount", [](WD& wd) { fixture::Poke32(wd.bytes, wd.indexCountAt, 0x80000000); },
                   "the keyword count 2147483648 is too large"},
        DamageCase{"EntryCountPastTheFile", [](WD& wd) { fixture::Poke16(wd.bytes, wd.tableBase + 4, 0xFFFF); },
                   "the entry table runs past the end of the file"},
        DamageCase{"LinkToAMissingParagraph",
                   [](WD& wd) { fixture::Poke16(wd.bytes, wd.linkTableAt + 27, 11); },
                   "link 1 refers to entry 11 of only 11 entries"},
        DamageCase{"KeywordToAMissingHeading",
                   [](WD& wd) { fixture::Poke16(wd.bytes, wd.indexTableAt + 2 * 14 + 6, 0xFFFF); },
                   "keyword 2 refers to entry 65535 of only 11 entries"},
        DamageCase{"TextOffsetFarPastTheFile",
                   [](WD& wd) { fixture::Poke32(wd.bytes, wd.entryTableAt + 12 * 2 + 6, 0xFFFFFFF0); },
                   "the text of entry 2 lies past the end of the file"},
        DamageCase{"TextHeaderRunsPastTheFile", [](WD& wd) {
                     // A text record starts with a four-byte header. This offset leaves only three
                     // bytes before the end of the file, so the header itself does not fit.
                     // Entries are 12 bytes with the text offset at byte 6.
                     fixture::Poke32(wd.bytes, wd.entryTableAt + 12 * 2 + 6,
                                     uint32_t(wd.bytes.size() - wd.textBase - 3));
                   }, "the text of entry 2 lies past the end of the file"},
        DamageCase{"KeywordTextPastTheFile", [](WD& wd) {
                     // Keyword records are 14 bytes with the text offset at byte 2. The offset
                     // points exactly at the end of the file, where not one byte is left.
                     fixture::Poke32(wd.bytes, wd.indexTableAt + 14 * 1 + 2,
                                     uint32_t(wd.bytes.size() - wd.textBase));
                   }, "the text of keyword 1 lies past the end of the file"},
        DamageCase{"CutInsideTheTexts", [](WD& wd) {
                     // Entry 5's text begins at the cut: entries 0 to 4 are whole.
                     CutAt(wd, wd.textBase + wd.entryTextOffset[5] + 3);
                   }, "the text of entry 5 lies past the end of the file"},
        DamageCase{"CodeLength33", [](WD& wd) { wd.bytes[wd.codeLengthAt + 'e'] = 33; },
                   "the code length of byte value 101 is 33, above 32"},
        DamageCase{"CodeLength255", [](WD& wd) { wd.bytes[wd.codeLengthAt + 0] = 255; },
                   "the code length of byte value 0 is 255, above 32"},
        DamageCase{"CodeNotPrefixFree", [](WD& wd) {
                     // A one-bit word 0 for an unused value begins half the words.
                     fixture::Poke32(wd.bytes, wd.codeAt + 4 * 0xFE, 0);
                     // A length of 1 makes the value's word the single bit 0, so any longer word
                     // that starts with 0 now has this one as its beginning.
                     wd.bytes[wd.codeLengthAt + 0xFE] = 1;
                   }, "its code words are not prefix-free"},
        DamageCase{"CodeNeedsTooManyNodes", [](WD& wd) {
                     // The 256 words are different and equally long, so none is the beginning of
                     // another and the prefix check has nothing to object to. At 32 bits each they
                     // take more nodes than the decode table has room for, which is the limit
                     // tested here.
                     for (uint32_t v = 0; v < 256; ++v) {
                       fixture::Poke32(wd.bytes, wd.codeAt + 4 * v, v << 24);
                       wd.bytes[wd.codeLengthAt + v] = 32;
                     }
                   }, "its code words need a larger decode table"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- damaged texts

// Entry 2 of the sample digest is the paragraph "Welcome. See Details here.".
const std::string kWelcome = "Welcome. See Details here.";

// However much of a damaged record could still be decoded, none of it is
// trusted: the text reads as empty (only a sound text too long for its
// buffer is kept in part, see Fit below).
struct TextDamageCase {
  const char* name;
  std::function<void(tdg::WrittenDigest&)> damage;
};

class TextDamage : public LoaderTest, public testing::WithParamInterface<TextDamageCase> {};

TEST_P(TextDamage, LoadsButTheTextReadsAsDamaged) {
  tdg::WrittenDigest wd = tdg::WriteDigest(fixture::SampleSpec());
  GetParam().damage(wd);
  Loaded d(wd.bytes);
  // The load has to succeed, because these records have their headers inside the file. What is
  // wrong in them comes to light only when the text is decoded.
  ASSERT_NE(d.p, nullptr) << (messages.empty() ? "" : messages[0]);
  uint16_t rc = RT_OK;
  const std::string text = d.Text(2, 10000, &rc);
  EXPECT_EQ(rc, RT_DAMAGED);
  EXPECT_EQ(text, "");
  // Damage in one record must not affect the reading of its neighbours, even directly after a
  // failed read.
  EXPECT_EQ(d.Text(1), "Introduction");
  EXPECT_TRUE(messages.empty()) << "ReadText reports nothing itself";
}

// Gives the place of the offset field in the entry table, not of the text: for entry 2 that is 12
// * 2 + 6 = 30 bytes into the table. The record itself is found with fixture::EntryTextAt.
uint32_t TextOffsetAt(const tdg::WrittenDigest& wd, uint32_t entry) {
  return wd.entryTableAt + 12 * entry + 6;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextDamage,
    testing::Values(
        TextDamageCase{"NoCompressedBytes",
                       [](WD& wd) { fixture::Poke16(wd.bytes, fixture::EntryTextAt(wd, 2), 0); }},
        TextDamageCase{"CompressedBytesEndEarly",
                       [](WD& wd) { fixture::Poke16(wd.bytes, fixture::EntryTextAt(wd, 2), 2); }},
        TextDamageCase{"LengthClaimsMoreThanTheBytesHold", [](WD& wd) {
                         // The second two bytes of a record's header hold the length of the
                         // decoded text. 60000 is more than both the compressed bytes and the
                         // 10000-byte buffer can supply.
                         fixture::Poke16(wd.bytes, fixture::EntryTextAt(wd, 2) + 2, 60000);
                       }},
        TextDamageCase{"LengthClaimsOneMoreByteThanTheBytesHold", [](WD& wd) {
                         // Within the buffer: only the compressed bytes run out.
                         fixture::Poke16(wd.bytes, fixture::EntryTextAt(wd, 2) + 2,
                                         uint16_t(kWelcome.size() + 40));
                       }},
        TextDamageCase{"RecordRunsPastTheFile", [](WD& wd) {
                         // Entry 2's record moved to the file's last bytes, cut short.
                         const uint32_t at = fixture::EntryTextAt(wd, 2);
                         // Copies seven bytes, the four-byte header and the first three compressed
                         // ones. The header fits, so the loader accepts the record, but its
                         // compressed bytes run out at the end of the file.
                         std::vector<uint8_t> rec(wd.bytes.begin() + at, wd.bytes.begin() + at + 7);
                         // The offset must be worked out before the insertion below: the present
                         // size is where the copied record will begin.
                         fixture::Poke32(wd.bytes, TextOffsetAt(wd, 2), uint32_t(wd.bytes.size() - wd.textBase));
                         wd.bytes.insert(wd.bytes.end(), rec.begin(), rec.end());
                       }}),
    [](const testing::TestParamInfo<TextDamageCase>& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, EntryIndexOutOfRangeReadsAsDamaged) {
  Loaded d(tdg::WriteDigest(fixture::SampleSpec()).bytes);
  ASSERT_NE(d.p, nullptr);
  uint16_t rc = RT_OK;
  // Entries are numbered 0 to 10, so 11 is the first index out of range.
  EXPECT_EQ(d.Text(11, 255, &rc), "");
  EXPECT_EQ(rc, RT_DAMAGED);
  // Only the low 16 bits of the index count.
  EXPECT_EQ(d.Text(0x10002, 255, &rc), kWelcome);
  EXPECT_EQ(rc, RT_OK);
}

TEST_F(LoaderTest, ExplicitOffsetIgnoresTheEntryIndex) {
  const tdg::WrittenDigest wd = tdg::WriteDigest(fixture::SampleSpec());
  Loaded d(wd.bytes);
  ASSERT_NE(d.p, nullptr);
  uint16_t rc = RT_DAMAGED;
  // Reads entry 4's text by its offset while the index passed is 0xFFFF, so the offset alone must
  // decide.
  EXPECT_EQ(d.Keyword(wd.entryTextOffset[4], &rc), "Details");
  EXPECT_EQ(rc, RT_OK);
}

struct FitCase {
  uint16_t cbText;
  const char* expected;
  uint16_t rc;
};

class Fit : public LoaderTest, public testing::WithParamInterface<FitCase> {};

TEST_P(Fit, TextIsCutToItsBuffer) {
  Loaded d(tdg::WriteDigest(fixture::SampleSpec()).bytes);
  ASSERT_NE(d.p, nullptr);
  // One byte more than ReadText is told about, filled with 0x7F, serves as a guard: if it changes,
  // the text was written past its limit.
  std::vector<char> buf(GetParam().cbText + 1, '\x7F');
  EXPECT_EQ(ReadText(d.f, buf.data(), GetParam().cbText, d.p, 2, 0, 0), GetParam().rc);
  EXPECT_STREQ(buf.data(), GetParam().expected);
  EXPECT_EQ(buf[GetParam().cbText], '\x7F') << "written past cbText";
}

// The text has 26 characters and needs 27 bytes with its NUL. With 26 bytes the final full stop is
// lost and the result is RT_DAMAGED, though the part that fits is kept. With one byte there is
// room only for the NUL.
INSTANTIATE_TEST_SUITE_P(Cases, Fit,
                         testing::Values(FitCase{27, "Welcome. See Details here.", RT_OK},
                                         FitCase{26, "Welcome. See Details here", RT_DAMAGED},
                                         FitCase{5, "Welc", RT_DAMAGED},
                                         FitCase{1, "", RT_DAMAGED}));

TEST_F(LoaderTest, MarkBytesReadAsColons) {
  tdg::DigestSpec spec;
  // The literals are split because b and c are hex digits and would be read as part of the escape
  // before them.
  fixture::AddTitle(spec, "a\x01" "b\x01\x01" "c\x01");
  // The length 6 is given because the string contains a NUL, at which the constructor would
  // otherwise stop. The mark and the z after it must not show up in the result.
  fixture::AddTitle(spec, std::string("x\x01" "y\0\x01" "z", 6));
  Loaded d(tdg::WriteDigest(spec).bytes);
  ASSERT_NE(d.p, nullptr);
  EXPECT_EQ(d.Text(0), "a:b::c:");
  // A decoded NUL ends the text.
  EXPECT_EQ(d.Text(1), "x:y");
}

// A code of eight bits a byte: a text of n bytes has n compressed bytes.
tdg::PrefixCode ByteCode() {
  // Each byte value is its own code word, so the size of a record follows from the length of its
  // text and the test can choose it exactly.
  tdg::PrefixCode code;
  for (int v = 0; v < 256; ++v) {
    code.code[v] = uint32_t(v);
    code.length[v] = 8;
  }
  return code;
}

// Records of every size are decoded from the read-ahead, with no buffer of
// their own: the small, the large, and one larger than a read-ahead block.
class CompressedBuffer : public LoaderTest, public testing::WithParamInterface<size_t> {};

TEST_P(CompressedBuffer, NoRecordNeedsABufferOfItsOwn) {
  tdg::DigestSpec spec;
  spec.code = ByteCode();
  std::string text(GetParam(), 'w');
  // A first letter unlike the rest shows up a text decoded from the wrong starting place, which a
  // run of equal letters would hide.
  text[0] = 'S';
  fixture::AddTitle(spec, text);
  fixture::AddParagraph(spec, "after it");
  Loaded d(tdg::WriteDigest(spec).bytes);
  ASSERT_NE(d.p, nullptr);
  // Counted after the load, so that only the reads are measured. The large text is read before and
  // after the small one, so going back in the file must not allocate either.
  const uint32_t cAllocsBefore = MemAllocCount();
  const uint32_t cbBefore = MemTotal();
  EXPECT_EQ(d.Text(0, 65535), text);
  EXPECT_EQ(d.Text(1), "after it");
  EXPECT_EQ(d.Text(0, 65535), text);
  EXPECT_EQ(MemAllocCount() - cAllocsBefore, 0u);
  EXPECT_EQ(MemTotal(), cbBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompressedBuffer, testing::Values(500, 501, 9000, 65000));

// The read system calls this process has made so far.
long ReadCalls() {
  std::FILE* io = std::fopen("/proc/self/io", "r");
  if (!io) return -1;
  char line[128];
  long calls = -1;
  while (std::fgets(line, sizeof line, io))
    if (std::sscanf(line, "syscr: %ld", &calls) == 1) break;
  std::fclose(io);
  return calls;
}

// Reading every text in order takes one read per block of the file, not a
// seek and a read per text, and a text read again costs nothing.
TEST_F(LoaderTest, TextsReadInOrderCostAReadPerBlockNotPerText) {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Many paragraphs");
  const int cParagraphs = 3000;
  for (int i = 0; i < cParagraphs; ++i)
    fixture::AddParagraph(spec, "Paragraph " + std::to_string(i) + " with a few words in it.");
  const tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  Loaded d(wd.bytes);
  ASSERT_NE(d.p, nullptr);
  // Reading the count is itself a read or two.
  const long first = ReadCalls();
  // Two counts with nothing between them differ by the cost of taking one. That cost is subtracted
  // from each measurement below.
  const long overhead = ReadCalls() - first;
  const long before = ReadCalls();
  if (before < 0) GTEST_SKIP() << "no /proc/self/io here";
  for (int i = 0; i < cParagraphs; ++i)
    ASSERT_EQ(d.Text(uint32_t(i + 1)), "Paragraph " + std::to_string(i) + " with a few words in it.");
  // A record across the end of a block is read again with the next block.
  const long blocks = long((wd.bytes.size() - wd.textBase) / (64 * 1024)) + 1;
  EXPECT_LE(ReadCalls() - before - overhead, 2 * blocks);
  // A new starting count, so that the last paragraph, which the walk has just read, can be shown
  // to come from memory with no read at all.
  const long afterWalk = ReadCalls();
  EXPECT_EQ(d.Text(cParagraphs), "Paragraph " + std::to_string(cParagraphs - 1) + " with a few words in it.");
  EXPECT_EQ(ReadCalls() - afterWalk - overhead, 0);
}

}  // namespace
