// Scroll bars drawn from the scroll bar character set.
#include "screen_fixture.h"

namespace {

using screentest::ScreenTest;

constexpr char kUp = 0x18, kDown = 0x19, kLeft = 0x1B, kRight = 0x1A;
constexpr char kThumb = char(0xB2), kTrack = char(0xB0);

struct BarCase {
  const char* name;
  uint16_t orientation;
  int16_t before, thumb, after;
  std::string expected;  // across for horizontal bars, downwards for vertical ones
};

class ScrollBarTest : public ScreenTest, public ::testing::WithParamInterface<BarCase> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // An 'x' background shows where drawing stopped.
    for (int y = 0; y < 25; ++y) Put(0, y, std::string(80, 'x'));
  }
};

TEST_P(ScrollBarTest, DrawsArrowsTrackAndThumb) {
  const BarCase& c = GetParam();
  KWPAHTYP(h, 4);
  KWPASBAR(h, c.orientation, 60, 3, c.before, c.thumb, c.after);
  std::string drawn;
  if (c.orientation != 0) {
    drawn = VirtualRow(3).substr(60, c.expected.size() + 1);
    EXPECT_EQ(drawn.back(), 'x') << "drew past the bar";
    drawn.pop_back();
  } else {
    for (size_t i = 0; i < c.expected.size(); ++i) drawn += VirtualRow(3 + int(i))[60];
    EXPECT_EQ(VirtualRow(3 + int(c.expected.size()))[60], 'x') << "drew past the bar";
  }
  EXPECT_EQ(drawn, c.expected);
  EXPECT_EQ(VirtualCell(60, 3) >> 8, Attr(4));
  EXPECT_EQ(h->iAttrCur, 4);
  // Painted with the text event, so the default mask shows it at once.
  EXPECT_EQ(memdrv::CharAt(3, 60), uint8_t(c.expected[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Bars, ScrollBarTest,
    ::testing::Values(
        BarCase{"Vertical", 0, 1, 2, 1, std::string{kUp, kTrack, kThumb, kThumb, kTrack, kDown}},
        BarCase{"VerticalThumbAtTop", 0, 0, 3, 0, std::string{kUp, kThumb, kThumb, kThumb, kDown}},
        BarCase{"Horizontal", 1, 2, 1, 0, std::string{kLeft, kTrack, kTrack, kThumb, kRight}},
        BarCase{"HorizontalWithBlank", 2, 0, 1, 2,
                std::string{kLeft, kThumb, kTrack, kTrack, kRight, ' '}}),
    [](const auto& info) { return std::string(info.param.name); });

// A set whose flag byte is nonzero draws with bit 7 added to the attribute
// index, and the index is given back afterwards.
TEST_F(ScreenTest, FlaggedSetDrawsInTheAlternateAttribute) {
  const uint8_t flag = h->psbar[0];
  h->psbar[0] = 1;
  KWPAHTYP(h, 5);
  KWPASBAR(h, 1, 0, 0, 0, 1, 0);
  h->psbar[0] = flag;
  EXPECT_EQ(VirtualCell(0, 0) >> 8, Attr(0x85));
  EXPECT_EQ(h->iAttrCur, 5);
}

TEST_F(ScreenTest, VerticalBarStopsAtTheLastRow) {
  KWPASBAR(h, 0, 0, 20, 2, 10, 2);
  EXPECT_EQ(VirtualRow(20)[0], kUp);
  EXPECT_EQ(VirtualRow(24)[0], kThumb);
  EXPECT_EQ(VirtualRow(19)[0], ' ');
}

}  // namespace
