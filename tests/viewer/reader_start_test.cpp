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

class ReaderEndsWith : public ReaderTest, public ::testing::WithParamInterface<EndKey> {};

TEST_P(ReaderEndsWith, StatusZeroAndTheScreenGivenBack) {
  fixture::TempFile file(fixture::SampleSpec());
  Start(file.path());
  EXPECT_TRUE(memdrv::IsOpen());
  EXPECT_EQ(Finish(GetParam().key), 0);
  EXPECT_FALSE(memdrv::IsOpen());
  EXPECT_EQ(hKWP, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Keys, ReaderEndsWith,
                         ::testing::Values(EndKey{"AltX", kAltX}, EndKey{"F3", kF3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderStartTest, ADigestThatCannotBeOpenedIsReportedAndTheReaderGoesOn) {
  Start("/nonexistent/none.tdg");
  EXPECT_NE(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  EXPECT_NE(Screen().find("none.tdg"), std::string::npos) << Screen();
  Keys({kEnter});
  EXPECT_EQ(Screen().find("TAVRO Error"), std::string::npos) << Screen();
  EXPECT_EQ(Title(), "");
  EXPECT_EQ(Status(), "");
  EXPECT_EQ(Finish(), 0);
}

}  // namespace
