// Child windows shown over their parent: merged into the parent's rows when
// it paints, their area marked dirty, closing them, and the frozen copy that
// keeps the picture while children close.
#include "screen_fixture.h"

namespace {

using screentest::ScreenTest;

// A 20 x 5 child window at physical (10, 5), showing its virtual rows 0 to 4
// filled with a letter per row ("a" to "e") over a parent filled with "P".
class ChildWindowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_EQ(KWPSTART(&child, h, STARTF_RETURN), 0);
    PlaceWindow(child, 10, 5, 20, 5);
    child->fsPaint = PAINT_OVERPARENT;  // shown over the parent; paints only when told
    for (int y = 0; y < 5; ++y) FillRow(child, y, char('a' + y));
    for (int y = 0; y < 25; ++y) FillRow(h, y, 'P');
    h->fsPaint = PAINT_MASK_ALL;
    memdrv::ClearCounters();
  }

  static void PlaceWindow(HKWP k, int x, int y, int w, int hgt) {
    k->xViewPos = int16_t(x);
    k->yViewPos = int16_t(y);
    k->xMaxView = int16_t(w - 1);
    k->yMaxView = int16_t(hgt - 1);
    k->xViewOrg = 0;
    k->yViewOrg = 0;
  }
  static void FillRow(HKWP k, int y, char ch) {
    KWPASBAD(k, 0, int16_t(y));
    KWPAMOUT(k, uint8_t(ch), int16_t(k->xMaxVirt + 1));
  }
  static std::string ParentRowWithChild(char childCh) {
    return std::string(10, 'P') + std::string(20, childCh) + std::string(50, 'P');
  }
};

TEST_F(ChildWindowTest, ParentPaintMergesTheChildsCells) {
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(memdrv::RowText(4), std::string(80, 'P'));
  for (int y = 0; y < 5; ++y) EXPECT_EQ(memdrv::RowText(5 + y), ParentRowWithChild(char('a' + y))) << y;
  EXPECT_EQ(memdrv::RowText(10), std::string(80, 'P'));
  // The parent's own virtual screen is untouched.
  EXPECT_EQ(VirtualRow(5), std::string(80, 'P'));
}

TEST_F(ChildWindowTest, ChildNotShownOverItsParentIsNotMerged) {
  child->fsPaint = 0;
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(memdrv::RowText(5), std::string(80, 'P'));
}

TEST_F(ChildWindowTest, ChildShowsTheCellsUnderItsOwnViewportOrigin) {
  child->xViewOrg = 2;  // child column 2 at physical column 10
  child->yViewOrg = 1;
  KWPASBAD(child, 2, 1);
  KWPANOUT(child, "XY", 2);
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(memdrv::RowText(5, 9, 4), "PXYb");
  // The last row of the window shows child row 5, which holds blanks.
  EXPECT_EQ(memdrv::RowText(9, 10, 20), std::string(20, ' '));
}

TEST_F(ChildWindowTest, ChildPaintsItsOwnChangesAtItsPosition) {
  KWPAPAINT(child, PAINT_NOW);
  memdrv::ClearCounters();
  child->fsPaint = PAINT_OVERPARENT | PAINT_TEXT;
  KWPASBAD(child, 0, 2);
  KWPASOUT(child, "hello");
  EXPECT_EQ(memdrv::RowText(7, 10, 5), "hello");
  EXPECT_EQ(memdrv::CellsPerFlush().back(), 5);
}

TEST_F(ChildWindowTest, MarkdMarksTheParentCellsUnderTheChild) {
  KWPAPAINT(h, PAINT_NOW);
  ASSERT_TRUE(AllClean());
  KWPASBAD(h, 3, 3);
  KWPMARKD(h, child);
  EXPECT_EQ(h->yDirtyFirst, 5);
  EXPECT_EQ(h->yDirtyLast, 9);
  for (int y = 5; y <= 9; ++y) {
    EXPECT_EQ(h->pxDirtyFirst[y], 10) << y;
    EXPECT_EQ(h->pxDirtyLast[y], 29) << y;
  }
  EXPECT_EQ(h->pxDirtyFirst[4], DIRTY_NONE_FIRST);
  EXPECT_EQ(h->xCur, 3);
  EXPECT_EQ(h->yCur, 3);
  EXPECT_EQ(VirtualRow(5), std::string(80, 'P'));  // marking changes no cell
}

TEST_F(ChildWindowTest, MarkdCutsTheAreaToTheParentsScreen) {
  PlaceWindow(child, 70, 22, 20, 5);
  KWPAPAINT(h, PAINT_NOW);
  KWPMARKD(h, child);
  EXPECT_EQ(h->yDirtyFirst, 22);
  EXPECT_EQ(h->yDirtyLast, 24);
  EXPECT_EQ(h->pxDirtyFirst[24], 70);
  EXPECT_EQ(h->pxDirtyLast[24], 79);
}

TEST_F(ChildWindowTest, ClosingTheChildRepaintsTheParentUnderIt) {
  KWPAPAINT(h, PAINT_NOW);
  ASSERT_EQ(memdrv::RowText(5), ParentRowWithChild('a'));
  KWPFINISH(&child);
  child = nullptr;
  EXPECT_EQ(h->pkwpsChild, nullptr);
  for (int y = 5; y < 10; ++y) EXPECT_EQ(memdrv::RowText(y), std::string(80, 'P')) << y;
}

TEST_F(ChildWindowTest, GrandchildIsMergedOverTheChild) {
  HKWP grand = nullptr;
  ASSERT_EQ(KWPSTART(&grand, child, STARTF_RETURN), 0);
  PlaceWindow(grand, 15, 6, 4, 2);
  grand->fsPaint = PAINT_OVERPARENT;
  FillRow(grand, 0, 'G');
  FillRow(grand, 1, 'H');
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(memdrv::RowText(5), ParentRowWithChild('a'));
  EXPECT_EQ(memdrv::RowText(6, 8, 14), "PPbbbbbGGGGbbb");
  EXPECT_EQ(memdrv::RowText(7, 8, 14), "PPcccccHHHHccc");
  KWPFINISH(&grand);
}

TEST_F(ChildWindowTest, FrozenParentKeepsThePictureWhileTheChildCloses) {
  ASSERT_EQ(KWPFREEZE(h), 0);
  EXPECT_EQ(KWPFREEZE(h), 1);  // already frozen
  // The parent's virtual screen now holds what the display shows.
  EXPECT_EQ(VirtualRow(5), ParentRowWithChild('a'));
  EXPECT_EQ(VirtualRow(9), ParentRowWithChild('e'));
  h->fsPaint = PAINT_CURSOR;  // the viewer's mask: closing paints nothing at once
  KWPFINISH(&child);
  child = nullptr;
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(memdrv::RowText(7), ParentRowWithChild('c'));
  ASSERT_EQ(KWPUNFREEZE(h), 0);
  EXPECT_EQ(VirtualRow(7), std::string(80, 'P'));
  EXPECT_EQ(memdrv::RowText(7), ParentRowWithChild('c'));  // painting is left to the caller
  EXPECT_EQ(KWPUNFREEZE(h), 1);
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(memdrv::RowText(7), std::string(80, 'P'));
}

TEST_F(ScreenTest, UnfreezeWithNothingFrozenIsRefused) { EXPECT_EQ(KWPUNFREEZE(h), 1); }

TEST_F(ScreenTest, FrozenCellsGoBackWhereTheyWereTakenEvenAfterAViewportChange) {
  Put(0, 0, "origin");
  ASSERT_EQ(KWPFREEZE(h), 0);
  Put(0, 0, "change");
  h->xMaxView = 9;  // a narrower viewport in between
  h->yMaxView = 1;
  ASSERT_EQ(KWPUNFREEZE(h), 0);
  EXPECT_EQ(VirtualRow(0).substr(0, 6), "origin");
}

}  // namespace

namespace {

// The cursor shape belongs to the whole display: placing a child's cursor
// records the shape on the root handle.
TEST_F(ChildWindowTest, ChildCursorShapeIsRecordedOnTheRoot) {
  child->fInsert = 1;
  h->fbCursor = 0;
  child->fbCursor = 0;
  KWPACURS(child, 3, 1);
  EXPECT_EQ(h->fbCursor, 0x10);
  EXPECT_EQ(child->fbCursor, 0);
  EXPECT_EQ(memdrv::Cursor().start, h->ptd->abCursor[4]);
  EXPECT_EQ(memdrv::Cursor().row, 6);
  EXPECT_EQ(memdrv::Cursor().col, 13);
}

}  // namespace
