// Panel reads through a form of five input fields: each movement key, the
// wrap flags, mouse presses, the nearest field on the screen, skip sets and
// levels, and what the handle holds afterwards.
#include <cstring>

#include "read_fixture.h"

namespace {

using readtest::ReadTest;

class PanelReadTest : public ReadTest {
 protected:
  // Five one-line fields of width 6, one under the other at column 10,
  // rows 2 to 6, shown so that the field map knows them.
  PCB* Form() {
    for (int i = 0; i < 5; ++i) Input(10, 2 + i, 6);
    PCB* ppcb = MakePanel();
    h->usFmapBase = 1;  // record the field map, as an application does
    KWPAPD(h, ppcb, DEFAULT, LDOBOTH);
    return ppcb;
  }
  uint16_t ReadPanel(PCB* ppcb, const std::string& keys, uint16_t fsList) {
    return Run(keys, [&] { return KWPAPR(h, ppcb, DEFAULT, fsList); });
  }
  std::string Texts() {
    std::string s;
    for (size_t i = 0; i < fields_.size(); ++i) s += Text(fields_[i]).substr(0, 1);
    return s;
  }
};

struct MoveCase {
  const char* name;
  const char* keys;   // each field types its letter, then the key
  uint16_t fsList;
  const char* texts;  // first character of each field afterwards
  uint16_t key;
  int iStop;
};

constexpr uint16_t kDialog = LDOIN | LWRAPBACK | LWRAPFWD;

const MoveCase kMoves[] = {
    {"TabMovesOn", "a<TAB>b<TAB>c<ESC>", LDOIN, "abc  ", TSKEY_ESC, 3},
    {"EnterMovesOn", "a<ENTER>b<ESC>", LDOIN, "ab   ", TSKEY_ESC, 2},
    {"DownMovesOn", "a<D>b<ESC>", LDOIN, "ab   ", TSKEY_ESC, 2},
    {"FullFieldMovesOn", "aaaaaab<ESC>", LDOIN, "ab   ", TSKEY_ESC, 2},
    {"ShiftTabMovesBack", "<TAB><TAB>c<BTAB>b<ESC>", LDOIN, " bc  ", TSKEY_ESC, 2},
    {"UpMovesBack", "<TAB>b<U>a<ESC>", LDOIN, "ab   ", TSKEY_ESC, 1},
    {"LeftAtStartMovesBack", "<TAB>b<H><L>a<ESC>", LDOIN, "ab   ", TSKEY_ESC, 1},
    {"HomeAtStartMovesBack", "<TAB><H>a<ESC>", LDOIN, "a    ", TSKEY_ESC, 1},
    {"FirstFieldStaysWithoutWrapBack", "<BTAB>a<ESC>", LDOIN, "a    ", TSKEY_ESC, 1},
    {"WrapBackGoesToLast", "<BTAB>e<ESC>", LDOIN | LWRAPBACK, "    e", TSKEY_ESC, 5},
    {"LastFieldEndsWithoutWrapForward", "<CEND>e<TAB>", LDOIN, "    e", TSKEY_TAB, 5},
    {"LastFieldEndsWithEnter", "<CEND>e<ENTER>", LDOIN, "    e", TSKEY_ENTER, 5},
    {"WrapForwardGoesToFirst", "<CEND><TAB>a<ESC>", kDialog, "a    ", TSKEY_ESC, 1},
    {"CtrlHomeAndCtrlEnd", "<CEND>e<CHOME>a<ESC>", LDOIN, "a   e", TSKEY_ESC, 1},
    {"PadEnterEnds", "a<PADENTER>", kDialog, "a    ", TSKEY_PADENTER, 1},
    {"F3Ends", "<TAB><F3>", kDialog, "     ", TSKEY_F3, 2},
    {"F12Ends", "<F12>", kDialog, "     ", TSKEY_F12, 1},
};

class MoveTable : public PanelReadTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTable, MovesBetweenFields) {
  const MoveCase& c = GetParam();
  PCB* ppcb = Form();
  EXPECT_EQ(ReadPanel(ppcb, c.keys, c.fsList), c.key);
  EXPECT_EQ(Texts(), c.texts);
  EXPECT_EQ(h->iFieldStop, c.iStop);
  EXPECT_EQ(h->iFieldCur, 0);
  EXPECT_EQ(h->iFieldNext, 0);
  EXPECT_EQ(h->usFmapBase, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, MoveTable, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelReadTest, StartsAtTheHandlesNextField) {
  PCB* ppcb = Form();
  h->iFieldNext = 3;
  EXPECT_EQ(ReadPanel(ppcb, "c<ESC>", LDOIN), TSKEY_ESC);
  EXPECT_EQ(Texts(), "  c  ");
}

TEST_F(PanelReadTest, SkipSetAndLevelsPassFieldsOver) {
  PCB* ppcb = Form();
  ASSERT_EQ(KWPASETS(h, 6), 0);
  h->pbSkip[2] = 1;
  fields_[3].fcb.bLevel = 9;
  h->usLevelMin = 0;
  h->usLevelMax = 5;
  EXPECT_EQ(ReadPanel(ppcb, "a<TAB>c<TAB>e<BTAB>x<ESC>", LDOIN), TSKEY_ESC);
  EXPECT_EQ(Texts(), "a x e");
  // Without the level check the fourth field is read.
  EXPECT_EQ(ReadPanel(ppcb, "<TAB>c<TAB>d<ESC>", LDOIN | LNOLEV), TSKEY_ESC);
  EXPECT_EQ(Texts(), "a cde");
}

TEST_F(PanelReadTest, CtrlHomeOnASkippedFirstFieldGoesOnForward) {
  PCB* ppcb = Form();
  ASSERT_EQ(KWPASETS(h, 6), 0);
  h->pbSkip[1] = 1;
  h->pbSkip[5] = 1;
  EXPECT_EQ(ReadPanel(ppcb, "b<CEND>d<CHOME>x<ESC>", LDOIN), TSKEY_ESC);
  EXPECT_EQ(Texts(), " x d ");
}

TEST_F(PanelReadTest, NoReadableFieldCancels) {
  PCB* ppcb = Form();
  ASSERT_EQ(KWPASETS(h, 6), 0);
  for (int i = 1; i <= 5; ++i) h->pbSkip[i] = 1;
  EXPECT_EQ(ReadPanel(ppcb, "", kDialog), KWP_CANCEL);
  EXPECT_EQ(ReadPanel(ppcb, "", LDOIN), KWP_CANCEL);
  // Only display fields, read for input fields.
  EXPECT_EQ(ReadPanel(ppcb, "", LDONOIN | LWRAPFWD), KWP_CANCEL);
  FCB* none[] = {nullptr};
  EXPECT_EQ(Run("", [&] { return KWPALR(h, none, DEFAULT, kDialog); }), KWP_CANCEL);
}

// One field of the panel read on its own, found by name (in any case) or by
// number; the read stays in that field whatever key ends it.
TEST_F(PanelReadTest, OneFieldByNameOrNumber) {
  PCB* ppcb = Form();
  std::memcpy(fields_[1].fcb.achName, "SECOND  ", 8);
  std::memcpy(fields_[3].fcb.achName, "FOURTH  ", 8);
  EXPECT_EQ(Run("ab<TAB>", [&] { return KWPANR(h, ppcb, "second", DEFAULT); }), TSKEY_TAB);
  EXPECT_EQ(Texts(), " a   ");
  EXPECT_EQ(Text(fields_[1]).substr(0, 2), "ab");
  EXPECT_EQ(Run("d<ENTER>", [&] { return KWPAXR(h, ppcb, 4, DEFAULT); }), TSKEY_ENTER);
  EXPECT_EQ(Texts(), " a d ");
  EXPECT_EQ(Run("", [&] { return KWPANR(h, ppcb, "NOSUCH", DEFAULT); }), KWPERR_NOFIELD);
  EXPECT_EQ(Run("", [&] { return KWPAXR(h, ppcb, 0, DEFAULT); }), KWPERR_NOFIELD);
  EXPECT_EQ(Run("", [&] { return KWPAXR(h, ppcb, 6, DEFAULT); }), KWPERR_NOFIELD);
  EXPECT_EQ(Texts(), " a d ");
}

TEST_F(PanelReadTest, FieldsTooBigForTheirBuffersAreNotReadAndTheReadEnds) {
  // Both fields wider than their lines: nothing can be read, and a read
  // that goes round the panel ends with cancel.
  readtest::FieldSpec s{10, 2, 6, 1};
  s.fs = FS_INPUT | FS_SHOW;
  s.level = 0;
  s.cbLine = 4;
  Add(s);
  s.y = 3;
  Add(s);
  PCB* ppcb = MakePanel();
  EXPECT_EQ(ReadPanel(ppcb, "", kDialog), KWP_CANCEL);
  EXPECT_EQ(ReadPanel(ppcb, "", LDOIN), KWP_CANCEL);
}

TEST_F(PanelReadTest, APressOnAnotherFieldMovesTheRead) {
  PCB* ppcb = Form();
  Clicks({{12, 5}, {60, 20}});
  // The press on field 4 at its third column; then a press on no field
  // beeps and the read stays.
  EXPECT_EQ(ReadPanel(ppcb, "a<CLICK>d<CLICK>e<ESC>", LDOIN), TSKEY_ESC);
  EXPECT_EQ(Text(fields_[0]), "a     ");
  EXPECT_EQ(Text(fields_[3]), "  de  ");
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

TEST_F(PanelReadTest, APressFindsTheFieldWithoutAFieldMap) {
  for (int i = 0; i < 5; ++i) Input(10, 2 + i, 6);
  PCB* ppcb = MakePanel();
  h->usFmapBase = 0;  // displayed without recording the map
  KWPAPD(h, ppcb, DEFAULT, LDOBOTH);
  Clicks({{10, 6}});
  EXPECT_EQ(ReadPanel(ppcb, "<CLICK>e<ESC>", LDOIN), TSKEY_ESC);
  EXPECT_EQ(Texts(), "    e");
}

TEST_F(PanelReadTest, NearestFieldByDirection) {
  // Two columns: 1 3 5 on the left, 2 4 on the right, shown without
  // recording the field map: the search finds fields by their rectangles.
  Input(2, 2, 6);
  Input(30, 2, 6);
  Input(2, 4, 6);
  Input(30, 4, 6);
  Input(2, 6, 6);
  PCB* ppcb = MakePanel();
  KWPAPD(h, ppcb, DEFAULT, LDOBOTH);
  const uint16_t fs = LDOIN | LNEAREST | LWRAPFWD | LWRAPBACK;

  // Down from 1 finds 3 below it; Tab finds 4 to the right of 3; Up from 4
  // finds 2; Shift+Tab from 2 finds 1 to its left.
  EXPECT_EQ(ReadPanel(ppcb, "<D>c<TAB>d<U>b<BTAB>a<ESC>", fs), TSKEY_ESC);
  EXPECT_EQ(Texts(), "abcd ");
  // Without the flag the same keys go by field order.
  for (auto& f : fields_) Fill(f, 0, "");
  EXPECT_EQ(ReadPanel(ppcb, "<D>b<TAB>c<ESC>", LDOIN), TSKEY_ESC);
  EXPECT_EQ(Texts(), " bc  ");
}

TEST_F(PanelReadTest, ListReadTakesAnyListOfFields) {
  Form();
  FCB** papfcb = List();
  EXPECT_EQ(Run("x<TAB>y<ESC>", [&] { return KWPALR(h, papfcb, DEFAULT, LDOIN); }), TSKEY_ESC);
  EXPECT_EQ(Texts(), "xy   ");
}

TEST_F(PanelReadTest, PanelReadTakesAtMostCFields) {
  PCB* ppcb = Form();
  ppcb->cFields = 2;
  EXPECT_EQ(ReadPanel(ppcb, "a<TAB>b<TAB>", LDOIN), TSKEY_TAB);
  EXPECT_EQ(Texts(), "ab   ");
  EXPECT_EQ(h->iFieldStop, 2);
}

TEST_F(PanelReadTest, EachFieldIsShownInTheFocusAttributeWhileRead) {
  PCB* ppcb = Form();
  h->iAttrFocus = 3;
  static uint8_t seen[2];
  static int n = 0;
  n = 0;
  KWPINSKPP(h, [](KWPS* k, uint16_t*) -> uint16_t {
    const int i = n;
    if (i < 2) seen[i] = uint8_t(k->pcell[(2 + i) * (k->xMaxVirt + 1) + 10] >> 8);
    n = i + 1;
    return 0;
  });
  EXPECT_EQ(ReadPanel(ppcb, "<TAB><ESC>", LDOIN), TSKEY_ESC);
  KWPREMKPP(h);
  EXPECT_EQ(seen[0], Attr(3));
  EXPECT_EQ(seen[1], Attr(3));
  EXPECT_EQ(AttrOf(10, 2), Attr(1));
  EXPECT_EQ(AttrOf(10, 3), Attr(1));
}

}  // namespace
