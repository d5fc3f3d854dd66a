// A pull-down menu running while the screen takes a new size: once the
// application has laid its panels out again over it, the bar and the
// pull-down are shown again in place, and closing the pull-down gives back
// the new picture.
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "eventually.h"
#include "menu_fixture.h"

namespace {

using namespace menutest;

std::atomic<int> gcLayouts{0};

// The function code of a typed character.
uint16_t Typed(char c) { return uint16_t(uint8_t(c) << 8); }

// An application whose new layout covers the whole screen.
void CoverEverything(KWPS* h) {
  ++gcLayouts;
  for (int y = 0; y <= h->yMaxVirt; ++y) {
    KWPASBAD(h, 0, int16_t(y));
    KWPAMOUT(h, '=', int16_t(h->xMaxVirt + 1));
  }
}

using testwait::Eventually;

bool Shows(const std::string& text) { return memdrv::ScreenText().find(text) != std::string::npos; }

class MenuResizeTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    gcLayouts = 0;
  }
  void TearDown() override {
    KWPSETRESIZE(h, nullptr);
    MenuTest::TearDown();
  }
};

TEST_F(MenuResizeTest, APullDownRunningIsShownAgainOverTheNewLayout) {
  for (int y = 0; y < 25; ++y) Put(0, y, std::string(80, '%'));
  ASSERT_EQ(Build(), 0);
  KWPSETRESIZE(h, CoverEverything);
  ASSERT_NE(KWPHMCHECK(h, &hm, Typed('f')), 0);
  auto run = std::async(std::launch::async, [this] { return KWPHMTEST(h, &hm, -1); });
  ASSERT_TRUE(Eventually([] { return Shows(" Open"); })) << memdrv::ScreenText();
  memdrv::Resize(40, 120);
  // The old picture shows the pull-down too, and the count goes up as the
  // layout begins: the new picture is the one with nothing of the old left,
  // beside the pull-down or under it.
  EXPECT_TRUE(Eventually([] {
    return gcLayouts == 1 && memdrv::Cols() == 120 && !Shows("%") &&
           memdrv::RowText(FILE_Y + 1, FILE_X, 5) == " Open" && Shows("File");
  })) << memdrv::ScreenText();
  memdrv::PushKeyCode(K_ESC);
  ASSERT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  run.get();
  EXPECT_TRUE(Eventually([] { return !Shows(" Open"); })) << memdrv::ScreenText();
  EXPECT_FALSE(Shows("%")) << memdrv::ScreenText();
  EXPECT_EQ(memdrv::RowText(FILE_Y + 1, FILE_X, 5), "=====") << memdrv::ScreenText();
}

}  // namespace
