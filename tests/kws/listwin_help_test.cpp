// The list window's help key shows the list field's help box, and the next
// key takes it away with the screen under it put back.
#include "listwin_fixture.h"

namespace {

using namespace listtest;

class ListHelpTest : public ListTest {};

TEST_F(ListHelpTest, F1ShowsTheHelpBoxUntilTheNextKey) {
  ASSERT_EQ(Prepare(2, 3, 20, 5, 10, SLWM_DISPLAY | SLWM_CURSORBAR | SLWM_CURSOR), 0);
  std::string help = "/0/0/Pick a line/";
  field_->ext.apv[FEXT_HELP2] = help.data();
  field_->ext.fsPresent |= 1u << FEXT_HELP2;
  field_->fcb.pext = &field_->ext;
  KWPSLWFREE(h, &slw);  // set up again with the extension in place
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  const std::string under = Row(9, 3, 11);
  screentest::RowWatch::Start(h, 9, 3, 11, {.nth = 2});
  EXPECT_EQ(RunList({K_F1, K_DOWN, K_ESC}), 0);
  // Under the field (rows 3 to 7): the box's text on row 9, column 3.
  EXPECT_EQ(screentest::RowWatch::Stop(h), "Pick a line");
  EXPECT_EQ(Row(9, 3, 11), under);
  EXPECT_EQ(h->fsHelp, 0);
}

}  // namespace
