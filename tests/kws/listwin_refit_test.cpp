// Laying a prepared list window out again after its field moved or changed
// size: the current line stays and stays in view, a window without one keeps
// its top line, and the lines are drawn where the field is now.
#include "listwin_fixture.h"

namespace {

using listtest::ListTest;

constexpr int kLines = 30;

struct RefitCase {
  const char* name;
  uint32_t modes;
  int rows;      // the field's rows before
  int line;      // current line (without a cursor: the top line)
  int row;       // its row
  int newRows;   // the field's rows after
  int wantLine;  // current line after
  int wantRow;   // its row after
};

class RefitTest : public ListTest, public ::testing::WithParamInterface<RefitCase> {};

TEST_P(RefitTest, KeepsTheCurrentLineInViewAndFillsTheRows) {
  const RefitCase& c = GetParam();
  ASSERT_EQ(Prepare(4, 2, 20, c.rows, kLines, c.modes), 0);
  slw.iCurLine = int16_t(c.line);
  slw.iCurRow = int16_t(c.row);
  slw.pfcb->nl = uint8_t(c.newRows);
  ASSERT_EQ(KWPSLWREFIT(h, &slw), 0);
  EXPECT_EQ(slw.pfi->cy, c.newRows);
  EXPECT_EQ(slw.iCurLine, c.wantLine);
  EXPECT_EQ(slw.iCurRow, c.wantRow);
  // The rows show the lines from the top one on.
  const int top = c.wantLine - c.wantRow;
  for (int r = 0; r < c.newRows; ++r) {
    const std::string want = top + r < kLines ? Line(top + r) : "";
    EXPECT_EQ(FieldRow(r).substr(0, want.size()), want) << "row " << r;
  }
}

constexpr uint32_t kCursor = SLWM_CURSOR | SLWM_CURSORBAR;

INSTANTIATE_TEST_SUITE_P(
    Sizes, RefitTest,
    ::testing::Values(
        // Taller: the rows would reach past the last line, so the top comes up.
        RefitCase{"TallerAtTheEnd", kCursor, 10, 25, 9, 20, 25, 15},
        // Taller with room below: the top stays.
        RefitCase{"TallerAtTheStart", kCursor, 10, 5, 5, 20, 5, 5},
        // Shorter: the current line would fall below the last row.
        RefitCase{"ShorterBelow", kCursor, 10, 25, 9, 5, 25, 4},
        // Shorter with the line near the top: it keeps its row.
        RefitCase{"ShorterAbove", kCursor, 10, 17, 1, 5, 17, 1},
        // No current line: the top line stays where the lines allow.
        RefitCase{"ScrollOnlyTaller", 0, 10, 12, 0, 20, 10, 0},
        RefitCase{"ScrollOnlyShorter", 0, 10, 12, 0, 5, 12, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class RefitPlaceTest : public ListTest {};

// The field's new place, with the handle's origin, is where the lines go.
TEST_F(RefitPlaceTest, TheWindowMovesWithItsFieldAndTheOrigin) {
  ASSERT_EQ(Prepare(4, 2, 20, 5, kLines, kCursor), 0);
  slw.pfcb->x = 30;
  slw.pfcb->y = 6;
  h->xOrigin = 10;
  h->yOrigin = 3;
  ASSERT_EQ(KWPSLWREFIT(h, &slw), 0);
  h->xOrigin = h->yOrigin = 0;
  EXPECT_EQ(slw.pfi->x, 40);
  EXPECT_EQ(slw.pfi->y, 9);
  EXPECT_EQ(Row(9, 40, 6), Line(0));
  EXPECT_EQ(Row(13, 40, 6), Line(4));
}

TEST_F(RefitPlaceTest, ARecordNotPreparedIsRefused) {
  ListField(4, 2, 20, 5);
  NumberedLines(10);
  EXPECT_EQ(KWPSLWREFIT(h, &slw), SLWERR_FIELD);
}

}  // namespace
