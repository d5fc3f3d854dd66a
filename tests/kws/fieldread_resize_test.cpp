// A field read waiting for its key while the screen takes a new size: the
// resize routine moves the handle's origin (the field's dialog centred in
// the new window), and the read goes on at the field's new place.
#include <chrono>
#include <future>
#include <thread>

#include "eventually.h"
#include "read_fixture.h"

namespace {

using readtest::ReadTest;

fieldtest::TestField* gpField = nullptr;

// The routine of an application that centres its dialog in the new window.
void Recentre(KWPS* h) {
  h->xOrigin = 20;
  h->yOrigin = 5;
  KWPAFD(h, &gpField->fcb, DEFAULT);
}

using testwait::Eventually;

class ReadResizeTest : public ReadTest {
 protected:
  void TearDown() override {
    KWPSETRESIZE(h, nullptr);
    gpField = nullptr;
    ReadTest::TearDown();
  }
};

TEST_F(ReadResizeTest, AReadWaitingForItsKeyGoesOnAtTheFieldsNewPlace) {
  fieldtest::TestField& f = Input(5, 3, 10);
  gpField = &f;
  KWPSETRESIZE(h, Recentre);
  auto read = std::async(std::launch::async, [&] { return KWPAFR(h, &f.fcb, 0); });
  memdrv::PushKeyCode('a');
  memdrv::PushKeyCode('b');
  ASSERT_TRUE(Eventually([] { return memdrv::RowText(3, 5, 2) == "ab"; })) << memdrv::ScreenText();
  memdrv::Resize(40, 120);
  // Shown at its new place, the cursor after what was typed.
  EXPECT_TRUE(Eventually([] {
    const memdrv::CursorState c = memdrv::Cursor();
    return memdrv::RowText(8, 25, 2) == "ab" && c.row == 8 && c.col == 27;
  })) << memdrv::ScreenText();
  memdrv::PushKeyCode('c');
  memdrv::PushKeyCode('d');
  memdrv::PushKeyCode(0x000D);
  ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(read.get(), TSKEY_ENTER);
  h->xOrigin = h->yOrigin = 0;
  EXPECT_EQ(Text(f).substr(0, 4), "abcd");
  EXPECT_EQ(memdrv::RowText(8, 25, 4), "abcd");
  // Nothing typed after the resize went to the old place.
  EXPECT_EQ(memdrv::RowText(3, 7, 2), "  ");
}

}  // namespace
