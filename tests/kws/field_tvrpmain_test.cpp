// The viewer's main panel: its definition, and its display at start-up as
// the viewer makes it (initial put, then the display of levels 0 and 1).
#include <string>

#include "field_fixture.h"
#include "tvrpmain.h"

namespace {

// A row's position in the table is the field's index in apfcb, so the rows must stay in panel
// order. cbLine counts the terminating zero: "[Esc=Retrace]" has 13 characters and a cbLine of 14.
struct MainField {
  const char* name;
  int x, y, sl, nl, level;
  uint16_t fs;
  int attr, cbLine, cLines;
  const char* text;  // null: blanks
};

const MainField kMainFields[TVRPMAIN_FIELDS] = {
    {"BORDER  ", 1, 1, 78, 23, 0, 0x0E40, 1, 1, 1, nullptr},
    {"TITLE1  ", 1, 2, 78, 1, 1, 0x0040, 4, 79, 1, nullptr},
    {"MAICONT ", 2, 3, 76, 20, 1, 0x0840, 199, 1, 1, nullptr},
    {"MAIBODY ", 1, 3, 78, 20, 2, 0x0840, 5, 1, 1, nullptr},
    {"NAVRETRC", 2, 23, 13, 1, 3, 0x8040, 0, 14, 1, "[Esc=Retrace]"},
    {"NAVPREV ", 27, 23, 8, 1, 3, 0x8040, 0, 9, 1, "[P=Prev]"},
    {"NAVNEXT ", 37, 23, 8, 1, 3, 0x8040, 0, 9, 1, "[N=Next]"},
    {"NAVCONT ", 56, 23, 21, 1, 3, 0x8040, 0, 22, 1, "[T=Table of Contents]"},
    {"NAVZAPTK", 2, 23, 75, 1, 4, 0x0040, 0, 76, 1, nullptr},
    {"STATLINE", 1, 23, 78, 1, 5, 0x0040, 7, 79, 1, nullptr},
};

TEST(MainPanel, HoldsItsTenFieldsInOrder) {
  PCB* ppcb = pTVRPMAIN.Pcb();
  EXPECT_EQ(ppcb->cFields, 10);
  EXPECT_EQ(ppcb->cbTextArea, 0x0126);
  EXPECT_EQ(ppcb->usKind, 0);
  EXPECT_EQ(ppcb->pfcbStore, nullptr);
  EXPECT_EQ(ppcb->apfcb[10], nullptr);
  for (int i = 0; i < TVRPMAIN_FIELDS; ++i) {
    const MainField& m = kMainFields[i];
    const FCB* f = ppcb->apfcb[i];
    SCOPED_TRACE(m.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::string(f->achName, 8), m.name);
    EXPECT_EQ(f->x, m.x);
    EXPECT_EQ(f->y, m.y);
    EXPECT_EQ(f->sl, m.sl);
    EXPECT_EQ(f->nl, m.nl);
    EXPECT_EQ(f->bLevel, m.level);
    EXPECT_EQ(f->fs, m.fs);
    EXPECT_EQ(f->bAttr, m.attr);
    EXPECT_EQ(f->cbLine, m.cbLine);
    EXPECT_EQ(f->cLines, m.cLines);
    EXPECT_EQ(f->chFill, ' ');
    // Every buffer lies in the panel's text area.
    EXPECT_GE(reinterpret_cast<const uint8_t*>(f->pchText), ppcb->pbTextArea);
    // The end may equal the end of the area, since it points one past the last byte. The ten
    // buffers add up to 291 bytes and the area has 294.
    EXPECT_LE(reinterpret_cast<const uint8_t*>(f->pchText) + f->cbLine * f->cLines,
              ppcb->pbTextArea + ppcb->cbTextArea);
    // A field without a text holds blanks up to its terminating zero: TITLE1, with a cbLine of 79,
    // gives 78 blanks. A cbLine of 1 leaves no room for a character, so those fields skip the
    // comparison.
    const std::string expected = m.text ? m.text : std::string(size_t(m.cbLine - 1), ' ');
    if (m.cbLine > 1) {
      EXPECT_STREQ(f->pchText, expected.c_str());
    }
    EXPECT_EQ(f->pext != nullptr, i == 0);
    // The search by name and by number both find it.
    EXPECT_EQ(KWPFNAME(ppcb->apfcb, 0, m.name), i);
  }
  const FEXT* ext = ppcb->apfcb[0]->pext;
  EXPECT_EQ(ext->fsPresent, 1u << FEXT_BOX);
  EXPECT_STREQ(static_cast<const char*>(ext->apv[FEXT_BOX]), "////+[ TAVRO ]/");
}

// The main panel as start-up shows it, on a handle with 50 save slots and
// the paint mask of the viewer.
class MainPanelDisplayTest : public fieldtest::FieldTest {
 protected:
  // The blocks are copied before the first call that can change them, because a display that saves
  // the screen overwrites bLevel in the static panel.
  void SetUp() override {
    FieldTest::SetUp();
    saved_ = SaveBlocks();
    ASSERT_EQ(KWPASVIN(h, 50), 0);
    h->fsPaint = 1;
    ppcb = pTVRPMAIN.Pcb();
    ASSERT_EQ(KWPAPP(h, ppcb, DEFAULT, LDOBOTH | LNOLEV), 0);
    // KWPFNAME gives a zero-based index, so it goes straight into apfcb. The limit becomes
    // MAICONT's own level, 1, and the next display, made without LNOLEV, leaves out the fields of
    // levels 2 to 5.
    h->usLevelMax = ppcb->apfcb[KWPFNAME(ppcb->apfcb, 0, "MAICONT ")]->bLevel;
    ASSERT_EQ(h->usLevelMax, 1);
    ASSERT_EQ(KWPAPD(h, ppcb, DEFAULT, LDOBOTH), 0);
    h->usLevelMax = 999;
  }
  void TearDown() override {
    RestoreBlocks(saved_);  // the panel is static data shared by the tests
    FieldTest::TearDown();
  }
  // Copies the FCB structures but not the text they point to; a test that writes into a field's
  // buffer has to undo that itself.
  std::vector<FCB> SaveBlocks() {
    std::vector<FCB> blocks;
    for (int i = 0; i < TVRPMAIN_FIELDS; ++i) blocks.push_back(*pTVRPMAIN.apfcb[i]);
    return blocks;
  }
  void RestoreBlocks(const std::vector<FCB>& blocks) {
    for (int i = 0; i < TVRPMAIN_FIELDS; ++i) *pTVRPMAIN.apfcb[i] = blocks[size_t(i)];
  }
  // The display as painted.
  uint8_t Ch(int row, int col) { return memdrv::CharAt(row, col); }
  uint8_t At(int row, int col) { return memdrv::AttrAt(row, col); }

  PCB* ppcb = nullptr;

 private:
  std::vector<FCB> saved_;
};

// SetUp has drawn the panel, yet the display is still blank: the cells reach it when KWPASETC
// runs. Tests that read memdrv therefore call it after drawing.
TEST_F(MainPanelDisplayTest, NothingReachesTheDisplayBeforeTheCursorIsPlaced) {
  EXPECT_EQ(Ch(0, 0), ' ');
  KWPASETC(h);
  EXPECT_EQ(Ch(0, 0), 0xDA);
}

TEST_F(MainPanelDisplayTest, FrameWithTheCentredTitle) {
  KWPASETC(h);
  EXPECT_EQ(Ch(0, 0), 0xDA);
  EXPECT_EQ(Ch(0, 79), 0xBF);
  EXPECT_EQ(Ch(24, 0), 0xC0);
  EXPECT_EQ(Ch(24, 79), 0xD9);
  // 78 columns, a title of 9: it starts 34 columns into the top line.
  EXPECT_EQ(memdrv::RowText(0, 35, 9), "[ TAVRO ]");
  for (int x = 1; x <= 34; ++x) EXPECT_EQ(Ch(0, x), 0xC4) << x;
  // The title fills columns 35 to 43. The 69 columns left over do not halve evenly, so the line
  // has 34 cells on the left and 35 on the right.
  for (int x = 44; x <= 78; ++x) EXPECT_EQ(Ch(0, x), 0xC4) << x;
  for (int x = 1; x <= 78; ++x) EXPECT_EQ(Ch(24, x), 0xC4) << x;
  for (int y = 1; y <= 23; ++y) {
    EXPECT_EQ(Ch(y, 0), 0xB3) << y;
    EXPECT_EQ(Ch(y, 79), 0xB3) << y;
  }
  EXPECT_EQ(At(0, 0), Attr(1));
  EXPECT_EQ(At(0, 35), Attr(1));
  EXPECT_EQ(At(12, 79), Attr(1));
}

TEST_F(MainPanelDisplayTest, TitleLineAndContentsFieldInTheirAttributes) {
  KWPASETC(h);
  EXPECT_EQ(memdrv::RowText(2, 1, 78), std::string(78, ' '));
  for (int x = 1; x <= 78; ++x) EXPECT_EQ(At(2, x), Attr(4)) << x;
  EXPECT_EQ(At(1, 1), Attr(1));  // the frame's inside
  // MAICONT starts at column 2 and is 76 wide, so it ends at column 77; columns 1 and 78 keep the
  // frame's attribute.
  for (int y = 3; y <= 22; ++y) {
    EXPECT_EQ(At(y, 2), Attr(199)) << y;
    EXPECT_EQ(At(y, 77), Attr(199)) << y;
    EXPECT_EQ(At(y, 1), Attr(1)) << y;
    EXPECT_EQ(At(y, 78), Attr(1)) << y;
  }
  // Levels 2 to 5 wait: row 23 is still the frame's inside.
  EXPECT_EQ(memdrv::RowText(23, 1, 78), std::string(78, ' '));
  EXPECT_EQ(At(23, 40), Attr(1));
}

// A saved field's bLevel becomes 0x80 plus its slot number, and the slot keeps the old level.
// TITLE1 is drawn first and gets slot 0, MAICONT slot 1. The TVRPMAIN_ numbers count from 1, hence
// the minus 1 for apfcb.
TEST_F(MainPanelDisplayTest, FieldsAboveTheBaseLevelKeepTheScreenUnderThem) {
  EXPECT_EQ(h->cSaveUsed, 2);
  EXPECT_EQ(pTVRPMAIN.apfcb[TVRPMAIN_BORDER - 1]->bLevel, 0);
  EXPECT_EQ(pTVRPMAIN.apfcb[TVRPMAIN_TITLE1 - 1]->bLevel, 0x80);
  EXPECT_EQ(pTVRPMAIN.apfcb[TVRPMAIN_MAICONT - 1]->bLevel, 0x81);
  EXPECT_EQ(h->psave[1].bLevel, 1);
}

TEST_F(MainPanelDisplayTest, FieldMapNamesTheFieldOfEachCellAfterAClear) {
  // Start-up ends with recording off, so the first display records nothing.
  EXPECT_EQ(KWPAGFLN(h, 40, 10), 0);
  KWPCLEAR(h);
  // SetUp left the limit at 999, which would let the higher levels draw over the cells checked
  // here. KWPAGFLN takes the column before the row, the reverse of Ch and At.
  h->usLevelMax = 1;
  ASSERT_EQ(KWPAPD(h, ppcb, DEFAULT, LDOBOTH), 0);
  EXPECT_EQ(KWPAGFLN(h, 0, 0), TVRPMAIN_BORDER);
  EXPECT_EQ(KWPAGFLN(h, 40, 23), TVRPMAIN_BORDER);
  EXPECT_EQ(KWPAGFLN(h, 40, 2), TVRPMAIN_TITLE1);
  EXPECT_EQ(KWPAGFLN(h, 40, 10), TVRPMAIN_MAICONT);
  EXPECT_EQ(h->usFmapBase, 0);
}

TEST_F(MainPanelDisplayTest, StatusLineShownOnItsOwnAndTakenAway) {
  FCB* pfcb = pTVRPMAIN.apfcb[TVRPMAIN_STATLINE - 1];
  const std::string hint = "Alt-X to Exit";
  // Copies the 13 characters without a terminating zero, so the 65 blanks after them and the
  // buffer's own terminator stay as they are.
  std::memcpy(pfcb->pchText, hint.data(), hint.size());
  ASSERT_EQ(KWPAND(h, ppcb, "STATLINE", DEFAULT), 0);
  KWPASETC(h);
  EXPECT_EQ(memdrv::RowText(23, 1, 78), hint + std::string(78 - hint.size(), ' '));
  EXPECT_EQ(At(23, 1), Attr(7));
  EXPECT_EQ(At(23, 78), Attr(7));
  EXPECT_EQ(Ch(23, 0), 0xB3);
  ASSERT_EQ(KWPAXUF(h, ppcb, TVRPMAIN_STATLINE, DEFAULT), 0);
  KWPASETC(h);
  EXPECT_EQ(memdrv::RowText(23, 1, 78), std::string(78, ' '));
  EXPECT_EQ(At(23, 1), Attr(1));
  // TearDown restores the blocks, not the text. Without this the hint would stay in the static
  // buffer, where the definition test expects blanks.
  std::memset(pfcb->pchText, ' ', hint.size());
}

TEST_F(MainPanelDisplayTest, InputFieldPassHandlesNoField) {
  KWPCLEAR(h);
  h->iFieldStop = 0;
  EXPECT_EQ(KWPAPD(h, ppcb, DEFAULT, LDOIN | LNOLEV), 0);
  // Field numbers count from 1, so 11 is one past the last of the ten fields: the pass ran through
  // the panel without stopping.
  EXPECT_EQ(h->iFieldStop, 11);
  EXPECT_EQ(VirtualRow(0), std::string(80, ' '));
  EXPECT_EQ(VirtualRow(2), std::string(80, ' '));
}

TEST_F(MainPanelDisplayTest, LevelWindowZeroToOneShowsOnlyThoseLevels) {
  // The text screen's buttons (level 3) and the body list (level 2) appear
  // only when shown on their own.
  KWPASETC(h);
  EXPECT_EQ(memdrv::RowText(23, 2, 13), std::string(13, ' '));
  // The name is found although its case differs from the stored "NAVRETRC". FNOVER shows the field
  // without taking a save slot.
  ASSERT_EQ(KWPAND(h, ppcb, "navretrc", FNOVER), 0);
  KWPASETC(h);
  EXPECT_EQ(memdrv::RowText(23, 2, 13), "[Esc=Retrace]");
  EXPECT_EQ(At(23, 2), Attr(0));
}

}  // namespace
