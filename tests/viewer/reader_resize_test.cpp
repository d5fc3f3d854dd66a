// The reader while its window is resized: the main panel fills the new
// window, the contents list and a text keep their lines, a dialog is centred
// again over the new main panel and gives it back when it closes.
#include <cstdio>

#include "reader_fixture.h"

namespace {

using namespace readertest;

// Code page 437 box corners.
constexpr uint8_t kTopLeft = 0xDA;
constexpr uint8_t kTopRight = 0xBF;
constexpr uint8_t kBottomLeft = 0xC0;
constexpr uint8_t kBottomRight = 0xD9;

std::string HeadingText(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Heading %02d", i);
  return buf;
}

std::string TextLine(int heading, int line) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "Line %02d of heading %02d.", line, heading);
  return buf;
}

// More headings than the tallest window has rows, each with a text longer
// than that.
tdg::DigestSpec LongSpec() {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Long");
  for (int i = 1; i <= 60; ++i) {
    fixture::AddHeading(spec, 0, HeadingText(i));
    for (int l = 1; l <= 60; ++l) fixture::AddParagraph(spec, TextLine(i, l));
  }
  return spec;
}

class ResizeTest : public ReaderTest {
 protected:
  // The keys pushed at once, the screen settled once after them.
  void Type(std::initializer_list<uint16_t> codes) {
    for (uint16_t c : codes) memdrv::PushKeyCode(c);
    Settle();
  }
  void Resize(int rows, int cols) {
    memdrv::Resize(rows, cols);
    Settle();
  }
  // The frame on the screen's edges.
  static bool FrameOnEdges() {
    const int r = memdrv::Rows() - 1;
    const int c = memdrv::Cols() - 1;
    return memdrv::CharAt(0, 0) == kTopLeft && memdrv::CharAt(0, c) == kTopRight &&
           memdrv::CharAt(r, 0) == kBottomLeft && memdrv::CharAt(r, c) == kBottomRight;
  }
  // The list row (3 to the row above the status line) whose text starts
  // with text, or -1.
  static int ListRowOf(const std::string& text) {
    for (int r = 3; r < memdrv::Rows() - 2; ++r) {
      if (Trimmed(memdrv::RowText(r, 1, memdrv::Cols() - 2)).rfind(text, 0) == 0) return r;
    }
    return -1;
  }
  static int CursorBarRow() {
    for (int r = 3; r < memdrv::Rows() - 2; ++r) {
      if (Attr(r, 3) == SlotAttr(7)) return r;
    }
    return -1;
  }
  static std::string LastInsideRow() {
    return Trimmed(memdrv::RowText(memdrv::Rows() - 2, 1, memdrv::Cols() - 2));
  }
};

struct Size {
  int rows;
  int cols;
};
constexpr Size kSizes[] = {{40, 120}, {60, 200}, {24, 80}, {30, 100}};

TEST_F(ResizeTest, TheContentsListFillsEachWindowAndKeepsItsCurrentLine) {
  fixture::TempFile file(LongSpec());
  Start(file.path());
  // Heading 31 lies below the first window's rows: the list has scrolled.
  for (int i = 0; i < 29; ++i) memdrv::PushKeyCode(kDown);
  Type({kDown});
  ASSERT_EQ(ListRowOf(HeadingText(31)), CursorBarRow()) << Screen();
  for (const Size& s : kSizes) {
    Resize(s.rows, s.cols);
    EXPECT_TRUE(FrameOnEdges()) << s.cols << " x " << s.rows << "\n" << Screen();
    const int row = ListRowOf(HeadingText(31));
    EXPECT_NE(row, -1) << Screen();
    EXPECT_EQ(row, CursorBarRow()) << Screen();
    // The list uses every row down to the one above the status line.
    const int top = 31 - (row - 3);
    EXPECT_EQ(ListRowOf(HeadingText(top)), 3) << Screen();
    EXPECT_EQ(ListRowOf(HeadingText(top + s.rows - 6)), s.rows - 3) << Screen();
    EXPECT_EQ(LastInsideRow().rfind("Alt-X to Exit", 0), 0u) << Screen();
    EXPECT_EQ(LastInsideRow().find("Table of Contents"), std::string::npos) << Screen();
  }
  Keys({kEnter});
  EXPECT_EQ(Title(), HeadingText(31)) << Screen();
  EXPECT_EQ(Finish(), 0);
}

TEST_F(ResizeTest, ATextKeepsItsTopLineInEachWindow) {
  fixture::TempFile file(LongSpec());
  Start(file.path());
  Type({kDown, kDown, kDown, kDown, kEnter, kPgDn, kDown});
  // The text's width, without the scroll bar.
  const std::string top = Trimmed(memdrv::RowText(3, 1, 40));
  ASSERT_EQ(top.rfind("Line ", 0), 0u) << Screen();
  ASSERT_NE(top, TextLine(5, 1)) << Screen();
  for (const Size& s : kSizes) {
    Resize(s.rows, s.cols);
    EXPECT_TRUE(FrameOnEdges()) << s.cols << " x " << s.rows << "\n" << Screen();
    EXPECT_EQ(Trimmed(memdrv::RowText(3, 1, 40)), top) << Screen();
    EXPECT_EQ(Trimmed(memdrv::RowText(2, 1, s.cols - 2)), HeadingText(5)) << Screen();
    EXPECT_EQ(LastInsideRow().rfind("Esc to Contents", 0), 0u) << Screen();
    // Without a mouse there are no buttons.
    EXPECT_EQ(LastInsideRow().find("Table of Contents"), std::string::npos) << Screen();
  }
  // Back in the contents the text's heading is the current line, and the
  // list lies where the text was taken away.
  Keys({kEsc});
  EXPECT_EQ(ListRowOf(HeadingText(5)), CursorBarRow()) << Screen();
  EXPECT_EQ(ListRowOf(HeadingText(1)), 3) << Screen();
  EXPECT_EQ(LastInsideRow().rfind("Alt-X to Exit", 0), 0u) << Screen();
  EXPECT_EQ(Finish(), 0);
}

// The About box: its top row and the columns of its corners.
struct Box {
  int top = -1;
  int left = -1;
  int right = -1;
};

Box TitledBox(const std::string& title) {
  Box b;
  for (int r = 0; r < memdrv::Rows() && b.top < 0; ++r) {
    const std::string row = memdrv::RowText(r);
    if (row.find(title) == std::string::npos) continue;
    b.top = r;
    b.left = int(row.find(char(kTopLeft)));
    b.right = int(row.rfind(char(kTopRight)));
  }
  return b;
}

Box AboutBox() { return TitledBox("[ About TAVRO ]"); }

TEST_F(ResizeTest, ADialogIsCentredAgainAndGivesBackTheNewMainPanel) {
  fixture::TempFile file(LongSpec());
  Start(file.path());
  Type({kAltH, Typed('a')});
  ASSERT_NE(AboutBox().top, -1) << Screen();
  for (const Size& s : kSizes) {
    Resize(s.rows, s.cols);
    EXPECT_TRUE(FrameOnEdges()) << Screen();
    const Box b = AboutBox();
    ASSERT_NE(b.top, -1) << Screen();
    EXPECT_EQ(b.right - b.left + 1, 48) << Screen();
    EXPECT_LE(std::abs(b.left - (s.cols - 1 - b.right)), 1) << Screen();
    EXPECT_EQ(ListRowOf(HeadingText(1)), 3) << Screen();
    EXPECT_EQ(ListRowOf(HeadingText(s.rows - 5)), s.rows - 3) << Screen();
  }
  Keys({kEsc});
  EXPECT_EQ(AboutBox().top, -1) << Screen();
  for (int r = 3; r < memdrv::Rows() - 2; ++r)
    EXPECT_EQ(ListRowOf(HeadingText(r - 2)), r) << Screen();
  EXPECT_EQ(Finish(), 0);
}

// The Set Colors dialog draws its palette itself: it stands in the box
// wherever the box is centred.
TEST_F(ResizeTest, TheColourPaletteIsDrawnAgainInItsCentredBox) {
  fixture::TempFile file(LongSpec());
  Start(file.path());
  Type({kAltO, kEnter});
  ASSERT_NE(TitledBox("[ Set Colors ]").top, -1) << Screen();
  for (const Size& s : kSizes) {
    Resize(s.rows, s.cols);
    const Box b = TitledBox("[ Set Colors ]");
    ASSERT_NE(b.top, -1) << Screen();
    EXPECT_LE(std::abs(b.left - (s.cols - 1 - b.right)), 1) << Screen();
    EXPECT_EQ(memdrv::RowText(b.top + 1, b.left + 3, 11), "000 012 024") << Screen();
    EXPECT_EQ(memdrv::RowText(b.top + 12, b.left + 3, 11), "011 023 035") << Screen();
  }
  Type({kEsc});
  EXPECT_EQ(TitledBox("[ Set Colors ]").top, -1) << Screen();
  EXPECT_EQ(Finish(), 0);
}

}  // namespace

namespace {

// The search's message box stands over the search dialog: a resize while it
// waits for its key shows both again, centred, and its Cancel area, not the
// dialog's buttons, answers the mouse.
TEST_F(ResizeTest, NothingFoundStaysOverTheSearchDialogThroughAResize) {
  fixture::TempFile file(LongSpec());
  Start(file.path(), /*fMouse=*/true);
  Type({kAltS, Typed('z'), Typed('q'), Typed('x'), kEnter});
  ASSERT_NE(TitledBox("Nothing found").top, -1) << Screen();
  for (const Size& s : kSizes) {
    Resize(s.rows, s.cols);
    const Box dialog = TitledBox("Enter the text to search for:");
    ASSERT_NE(dialog.top, -1) << Screen();
    const int row = TitledBox("Nothing found").top;
    ASSERT_NE(row, -1) << s.cols << " x " << s.rows << "\n" << Screen();
    EXPECT_GT(row, dialog.top) << Screen();
    EXPECT_NE(memdrv::RowText(row + 2).find("Cancel"), std::string::npos) << Screen();
  }
  // The message's Cancel area dismisses the message; the dialog then closes.
  const int row = TitledBox("Nothing found").top + 2;
  const int col = int(memdrv::RowText(row).find("Cancel"));
  Click(row, col + 1);
  const bool fDismissed = TitledBox("Nothing found").top == -1;
  EXPECT_TRUE(fDismissed) << Screen();
  if (!fDismissed) Keys({kEsc});  // the message takes no Alt+X
  EXPECT_FALSE(DlgIsOpen()) << Screen();
  EXPECT_EQ(Finish(), 0);
}

}  // namespace
