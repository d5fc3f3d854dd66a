// The display's cursor and the screen services of KWPAFUNC.
#include "screen_fixture.h"

namespace {

using screentest::ScreenTest;

// One row of the shape table: fInsert and fbCursorMode are set on the handle before the call, the
// other values are what the display and the handle must show after it.
struct ShapeCase {
  const char* name;
  uint16_t fInsert;
  uint8_t fbCursorMode;
  int shapeIndex;  // first byte of the expected shape in abCursor
  bool hidden;
  uint8_t fbCursor;
};

class CursorShapeTest : public ScreenTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(CursorShapeTest, SetcSetsShapeAndPosition) {
  const ShapeCase& c = GetParam();
  h->fInsert = c.fInsert;
  h->fbCursorMode = c.fbCursorMode;
  // Both bits the cases look at start set, so the call has to clear as well as set them: from
  // 0x11, Normal must reach 0x00 and Insert 0x10, while KeptHidden stays at 0x11.
  h->fbCursor = 0x11;
  KWPACURS(h, 7, 9);
  const memdrv::CursorState cur = memdrv::Cursor();
  EXPECT_EQ(cur.hidden, c.hidden);
  EXPECT_EQ(cur.row, 9);
  EXPECT_EQ(cur.col, 7);
  // The shape is compared only for a visible cursor, so the shapeIndex of KeptHidden is never
  // used. A shape takes two neighbouring bytes, start then end: index 4 for Insert reads bytes 4
  // and 5.
  if (!c.hidden) {
    EXPECT_EQ(cur.start, h->ptd->abCursor[c.shapeIndex]);
    EXPECT_EQ(cur.end, h->ptd->abCursor[c.shapeIndex + 1]);
  }
  EXPECT_EQ(h->fbCursor, c.fbCursor);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CursorShapeTest,
                         ::testing::Values(ShapeCase{"Normal", 0, 0, 0, false, 0x00},
                                           ShapeCase{"Insert", 1, 0, 4, false, 0x10},
                                           ShapeCase{"KeptHidden", 0, 1, 0, true, 0x11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, CurcHidesTheCursorWithoutMovingIt) {
  KWPACURS(h, 4, 4);
  // The position passed here differs from the current one and row 30 lies below the 25-row screen;
  // column 4 must survive on both the display and the handle.
  KWPACURC(h, 30, 30);
  EXPECT_TRUE(memdrv::Cursor().hidden);
  EXPECT_EQ(memdrv::Cursor().col, 4);
  EXPECT_EQ(h->xCur, 4);
  EXPECT_TRUE(h->fbCursor & 0x01);
}

TEST_F(ScreenTest, ClearToEndOfLineBlanksInNormalAttributeAndGoesToColumnZero) {
  Put(0, 6, std::string(80, 'x'));
  // A current attribute other than 0 makes the switch visible: the blanks must carry attribute 0,
  // and the service leaves 0 as the current one.
  KWPAHTYP(h, 5);
  KWPASBAD(h, 30, 6);
  KWPAFUNC(h, FUNC_CLEAREOL);
  EXPECT_EQ(VirtualRow(6), std::string(30, 'x') + std::string(50, ' '));
  EXPECT_EQ(VirtualCell(79, 6) >> 8, Attr(0));
  EXPECT_EQ(h->iAttrCur, 0);
  EXPECT_EQ(h->xCur, 0);
  EXPECT_EQ(h->yCur, 6);
  // Put does not paint, so the two x at columns 28 and 29 can only have reached the display
  // through the service itself.
  EXPECT_EQ(memdrv::RowText(6, 28, 4), "xx  ");
  EXPECT_EQ(memdrv::Cursor().row, 6);
  EXPECT_EQ(memdrv::Cursor().col, 0);
}

TEST_F(ScreenTest, ColumnBackMovesTheCursorButNotPastColumnZero) {
  KWPACURS(h, 1, 3);
  KWPAFUNC(h, FUNC_BACKSPACE);
  EXPECT_EQ(h->xCur, 0);
  EXPECT_EQ(memdrv::Cursor().col, 0);
  KWPAFUNC(h, FUNC_BACKSPACE);
  EXPECT_EQ(h->xCur, 0);
}

TEST_F(ScreenTest, BeepSoundsUnlessSilencedOrDividerZero) {
  KWPAFUNC(h, FUNC_BEEP);
  EXPECT_EQ(memdrv::BeepCount(), 1);
  h->fbOptions |= FBOPT_SILENT;
  KWPAFUNC(h, FUNC_BEEP);
  EXPECT_EQ(memdrv::BeepCount(), 1);
  // Sound is allowed again before the divider goes to zero, so each cause of silence is tested
  // alone. The count is cumulative and stays at 1.
  h->fbOptions &= uint8_t(~FBOPT_SILENT);
  h->ptd->bBeepDiv = 0;
  KWPAFUNC(h, FUNC_BEEP);
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

TEST_F(ScreenTest, UnknownServiceNumbersDoNothing) {
  Put(0, 0, "stay");
  for (uint16_t n : {0, 7, 255}) EXPECT_EQ(KWPAFUNC(h, n), 0);
  EXPECT_EQ(VirtualRow(0).substr(0, 4), "stay");
  EXPECT_EQ(memdrv::BeepCount(), 0);
  EXPECT_EQ(memdrv::FlushCount(), 0);
}

TEST_F(ScreenTest, ClearPaintsBlanksAndShowsTheCursorAtTheOrigin) {
  Put(5, 5, "gone");
  KWPAPAINT(h, PAINT_NOW);
  KWPAHTYP(h, 4);
  KWPAFUNC(h, FUNC_CLEAR);
  EXPECT_EQ(memdrv::RowText(5, 5, 4), "    ");
  EXPECT_EQ(memdrv::AttrAt(5, 5), Attr(0));
  EXPECT_EQ(memdrv::Cursor().row, 0);
  EXPECT_EQ(memdrv::Cursor().col, 0);
  EXPECT_FALSE(memdrv::Cursor().hidden);
}

TEST_F(ScreenTest, ClearWithoutClearEventWaitsAndOnlyPositions) {
  // With only the cursor event in the mask the clear still homes the cursor and marks rows 0 to 24
  // dirty, but sends nothing to the display.
  h->fsPaint = PAINT_CURSOR;
  KWPASBAD(h, 9, 9);
  KWPAFUNC(h, FUNC_CLEAR);
  EXPECT_EQ(h->xCur, 0);
  EXPECT_EQ(h->yCur, 0);
  EXPECT_EQ(memdrv::FlushCount(), 0);
  EXPECT_EQ(h->yDirtyFirst, 0);
  EXPECT_EQ(h->yDirtyLast, 24);
}

TEST_F(ScreenTest, ChclSetsTheNormalAttributeAndBorder) {
  // The colour goes into entry 0 of the attribute map, which the later clear reads for its blanks.
  KWPACHCL(h, 0x4E, 3);
  EXPECT_EQ(Attr(0), 0x4E);
  EXPECT_EQ(h->ptd->bBorder, 3);
  KWPAFUNC(h, FUNC_CLEAR);
  EXPECT_EQ(memdrv::AttrAt(10, 10), 0x4E);
}

TEST_F(ScreenTest, GiveBackClearsInPlainAttributeAndRestoresTheCursor) {
  Put(0, 0, "text");
  KWPACURS(h, 20, 20);
  KWPAFUNC(h, FUNC_GIVEBACK);
  EXPECT_EQ(Attr(0), 0x07);
  EXPECT_EQ(memdrv::RowText(0, 0, 4), "    ");
  EXPECT_EQ(memdrv::AttrAt(0, 0), 0x07);
  EXPECT_EQ(memdrv::Cursor().row, 0);
  EXPECT_EQ(memdrv::Cursor().col, 0);
  EXPECT_FALSE(memdrv::Cursor().hidden);
}

TEST_F(ScreenTest, GiveBackWithoutClearEventLeavesTheScreen) {
  Put(0, 0, "text");
  KWPAPAINT(h, PAINT_NOW);
  // Saved beforehand because a give-back that does clear overwrites entry 0 with 0x07.
  const uint8_t normal = Attr(0);
  h->fsPaint = PAINT_CURSOR;
  KWPAFUNC(h, FUNC_GIVEBACK);
  EXPECT_EQ(Attr(0), normal);
  EXPECT_EQ(memdrv::RowText(0, 0, 4), "text");
}

}  // namespace

namespace {

TEST_F(ScreenTest, TakeOverClearsTheDisplayInTheNormalAttribute) {
  Put(0, 12, "old");
  KWPAPAINT(h, PAINT_NOW);
  KWPAFUNC(h, FUNC_TAKEOVER);
  EXPECT_EQ(VirtualRow(12), std::string(80, ' '));
  EXPECT_EQ(h->xCur, 0);
  EXPECT_EQ(h->yCur, 0);
  // The cleared picture goes out with the next paint, not on its own.
  EXPECT_EQ(memdrv::RowText(12, 0, 3), "old");
  Platform().Flush();
  EXPECT_EQ(memdrv::RowText(12, 0, 3), "   ");
  EXPECT_EQ(memdrv::AttrAt(12, 0), Attr(0));
}

TEST_F(ScreenTest, TakeOverWithoutClearEventLeavesTheScreen) {
  Put(0, 12, "old");
  h->fsPaint = PAINT_CURSOR;
  KWPAFUNC(h, FUNC_TAKEOVER);
  EXPECT_EQ(VirtualRow(12).substr(0, 3), "old");
  // Put paints nothing and SetUp cleared the counters, so a single flush here would come from the
  // service.
  EXPECT_EQ(memdrv::FlushCount(), 0);
}

}  // namespace
