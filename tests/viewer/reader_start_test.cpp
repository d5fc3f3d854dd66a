// Start-up and shutdown of the reader on the memory driver.
#include "reader_fixture.h"

namespace {

using namespace readertest;

class ReaderStartTest : public ReaderTest {};

TEST_F(ReaderStartTest, WithoutADigestTheContentsAndTheStatusLineAreEmpty) {
  Start("");
  EXPECT_NE(Row(0).find("[ TAVRO ]"), std::string::npos) << Screen();
  EXPECT_EQ(Title(), "");
  EXPECT_EQ(Status(), "");
  for (int r = 3; r <= 22; ++r) EXPECT_EQ(ListRow(r), "") << Screen();
  // Esc and Enter change nothing without a digest.
  Keys({kEsc, kEnter, Typed('+')});
  EXPECT_EQ(ListRow(3), "");
  EXPECT_EQ(Finish(), 0);
}

TEST_F(ReaderStartTest, WithADigestShowsItsContentsTitleLinesAndStatusLine) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  EXPECT_EQ(Title(), "CONTENTS - Sample Digest") << Screen();
  EXPECT_EQ(Status(),
            "Alt-X to Exit       +/- to Expand/Collapse Headings      Enter to Open Text");
  EXPECT_EQ(Trimmed(ListRow(3)), "Introduction") << Screen();
  EXPECT_EQ(Trimmed(ListRow(4)).substr(1), " Chapter") << Screen();
  EXPECT_EQ(Trimmed(ListRow(5)), "Details") << Screen();
  EXPECT_EQ(Trimmed(ListRow(6)), "End") << Screen();
  // The cursor bar is on the first line, in the contents cursor colour.
  EXPECT_EQ(Attr(3, 4), SlotAttr(7));
  EXPECT_EQ(Attr(4, 10), SlotAttr(6));
  EXPECT_EQ(Finish(), 0);
}

struct EndKey {
  const char* name;
  uint16_t key;
};

void PrintTo(const EndKey& k, std::ostream* os) { *os << k.name; }

class ReaderEndsWith : public ReaderTest, public ::testing::WithParamInterface<EndKey> {};

TEST_P(ReaderEndsWith, StatusZeroAndTheScreenGivenBack) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  EXPECT_TRUE(memdrv::IsOpen());
  EXPECT_EQ(Finish(GetParam().key), 0);
  EXPECT_FALSE(memdrv::IsOpen());
  EXPECT_EQ(hKWP, nullptr);
}

TEST_P(ReaderEndsWith, InTheTextScreenWithItsButtonsUp) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path(), true);
  Keys({kEnter});
  ASSERT_EQ(FkaCount(), 1) << "the navigation buttons";
  EXPECT_EQ(Finish(GetParam().key), 0);
  EXPECT_EQ(FkaCount(), 0);
  EXPECT_FALSE(memdrv::IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Keys, ReaderEndsWith,
                         ::testing::Values(EndKey{"AltX", kAltX}, EndKey{"F3", kF3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A digest the reader cannot use, written into dir; its path.
struct BadDigest {
  const char* name;
  std::string (*make)(const fixture::TempDir& dir);
  const char* message;  // a part of the error panel's text
};

std::string Missing(const fixture::TempDir& dir) { return dir.path() + "/none.tdg"; }
std::string WrongVersion(const fixture::TempDir& dir) {
  tdg::DigestSpec spec = fixture::SampleSpec();
  spec.major = 9;
  return dir.Write("new.tdg", tdg::WriteDigest(spec).bytes);
}
std::string Truncated(const fixture::TempDir& dir) {
  tdg::WrittenDigest wd = tdg::WriteDigest(fixture::SampleSpec());
  wd.bytes.resize(wd.entryTableAt + 5);
  return dir.Write("cut.tdg", wd.bytes);
}
std::string NotADigest(const fixture::TempDir& dir) {
  return dir.Write("notes.tdg", "Just some notes, no form feed at all.\n");
}

void PrintTo(const BadDigest& d, std::ostream* os) { *os << d.name; }

class ReaderRefuses : public ReaderTest, public ::testing::WithParamInterface<BadDigest> {};

TEST_P(ReaderRefuses, TheDigestOnTheErrorPanelAndGoesOnWithout) {
  fixture::TempDir dir;
  const std::string path = GetParam().make(dir);
  Start(path);
  EXPECT_NE(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find(GetParam().message), std::string::npos) << Screen();
  EXPECT_EQ(memdrv::BeepCount(), 1) << "the panel warns once";
  Keys({kEnter});
  EXPECT_EQ(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  EXPECT_EQ(Title(), "");
  EXPECT_EQ(Status(), "");
  Keys({kEnter, kEsc, Typed('+')});
  EXPECT_FALSE(Exited());
  EXPECT_EQ(Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Digests, ReaderRefuses,
    ::testing::Values(BadDigest{"Missing", Missing, "can not open the digest file"},
                      BadDigest{"WrongVersion", WrongVersion, "not in the correct format"},
                      BadDigest{"Truncated", Truncated, "damaged"},
                      BadDigest{"NotADigest", NotADigest, "damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
