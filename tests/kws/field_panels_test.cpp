// The viewer's dialog panels: every field lies on the screen inside its
// dialog, names are unique and found, buffers hold their texts, and each
// dialog shows its title and texts when displayed as the viewer does.
#include <set>
#include <string>

#include "field_fixture.h"
#include "tvrpabt.h"
#include "tvrpclr.h"
#include "tvrpdir.h"
#include "tvrperr.h"
#include "tvrphelp.h"
#include "tvrpidx.h"
#include "tvrpmain.h"
#include "tvrpopen.h"
#include "tvrpprnt.h"
#include "tvrpsrch.h"

namespace {

struct PanelCase {
  const char* name;
  PCB* ppcb;
  uint16_t cFields;
  const char* title;  // on the top line of the first field's box
};

std::string Name(const FCB* f) { return std::string(f->achName, 8); }

class PanelDataTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelDataTest, FieldsLieInsideTheDialogAndAreFoundByName) {
  const PanelCase& c = GetParam();
  PCB* ppcb = c.ppcb;
  ASSERT_EQ(ppcb->cFields, c.cFields);
  EXPECT_EQ(ppcb->apfcb[c.cFields], nullptr);
  const FCB* box = ppcb->apfcb[0];
  EXPECT_TRUE(box->fs & FS_BOX);
  ASSERT_NE(box->pext, nullptr);
  // The box and its shadow fit the 80 x 25 screen.
  EXPECT_GE(box->x, 1);
  EXPECT_GE(box->y, 1);
  EXPECT_LE(box->x + box->sl + 2, 79);
  EXPECT_LE(box->y + box->nl + 1, 24);
  std::set<std::string> names;
  for (int i = 0; i < c.cFields; ++i) {
    const FCB* f = ppcb->apfcb[i];
    SCOPED_TRACE(Name(f));
    EXPECT_TRUE(names.insert(Name(f)).second);
    EXPECT_EQ(KWPFNAME(ppcb->apfcb, 0, Name(f).c_str()), i);
    // Inside the dialog's box.
    EXPECT_GE(f->x, box->x);
    EXPECT_GE(f->y, box->y);
    EXPECT_LE(f->x + f->sl, box->x + box->sl);
    EXPECT_LE(f->y + f->nl, box->y + box->nl);
    // A buffer either shows nothing (one byte) or holds the whole field.
    if (f->cbLine > 1) {
      EXPECT_EQ(f->cbLine, f->sl + 1);
      EXPECT_EQ(f->cLines, f->nl);
      for (int l = 0; l < f->cLines; ++l) EXPECT_EQ(f->pchText[(l + 1) * f->cbLine - 1], '\0');
    }
    // Push buttons are constant texts beginning with "[".
    if (f->pchText[0] == '[') {
      EXPECT_EQ(f->fs, 0x8040);
    }
    if (f->fs & FS_INPUT) {
      EXPECT_GT(f->cbLine, 1);
    }
  }
  // The last field is the dialog's function-key line, blank, at its bottom.
  const FCB* zap = ppcb->apfcb[c.cFields - 1];
  EXPECT_NE(Name(zap).find("ZAP"), std::string::npos);
}

// The panels are static data shared by the tests; each display test puts
// their blocks back.
class PanelDisplayTest : public fieldtest::FieldTest,
                         public ::testing::WithParamInterface<PanelCase> {
 protected:
  void TearDown() override {
    PCB* ppcb = GetParam().ppcb;
    for (size_t i = 0; i < saved_.size(); ++i) *ppcb->apfcb[i] = saved_[i];
    FieldTest::TearDown();
  }
  void Save(PCB* ppcb) {
    for (int i = 0; i < ppcb->cFields; ++i) saved_.push_back(*ppcb->apfcb[i]);
  }
  std::vector<FCB> saved_;
};

TEST_P(PanelDisplayTest, ShowsItsTitleAndItsTexts) {
  const PanelCase& c = GetParam();
  PCB* ppcb = c.ppcb;
  Save(ppcb);
  ASSERT_EQ(KWPASVIN(h, 50), 0);
  h->usLevelMin = 0;
  h->usLevelMax = 100;
  // The first field's level and the next: the box and what it holds.
  const FCB* box = ppcb->apfcb[0];
  h->usLevelMin = box->bLevel;
  h->usLevelMax = uint16_t(box->bLevel + 2);
  ASSERT_EQ(KWPAPD(h, ppcb, FNOVER, LDOBOTH), 0);
  const std::string top = VirtualRow(box->y - 1).substr(box->x, box->sl);
  EXPECT_NE(top.find(c.title), std::string::npos) << top;
  for (int i = 1; i < ppcb->cFields; ++i) {
    const FCB* f = ppcb->apfcb[i];
    if (f->bLevel > h->usLevelMax || (f->fs & FS_CONST) == 0 || f->cbLine <= 1) continue;
    SCOPED_TRACE(Name(f));
    EXPECT_EQ(VirtualRow(f->y).substr(f->x, f->sl), std::string(f->pchText, f->sl));
  }
  EXPECT_EQ(h->cSaveUsed, 0);  // FNOVER: nothing saved
}

const PanelCase kPanels[] = {
    {"Search", pTVRPSRCH.Pcb(), 16, "[ Search ]"},
    {"Print", pTVRPPRNT.Pcb(), 13, "[ Print ]"},
    {"Colors", pTVRPCLR.Pcb(), 39, "[ Set Colors ]"},
    {"Directory", pTVRPDIR.Pcb(), 6, "[ Set File Directory ]"},
    {"Open", pTVRPOPEN.Pcb(), 5, "[ Open Digest ]"},
    {"Keywords", pTVRPIDX.Pcb(), 4, "[ Keywords ]"},
    {"Help", pTVRPHELP.Pcb(), 4, "[ General Help ]"},
    {"Error", pTVRPERR.Pcb(), 4, "[ TAVRO Error ]"},
    {"About", pTVRPABT.Pcb(), 4, "[ About TAVRO ]"},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, PanelDataTest, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Dialogs, PanelDisplayTest, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

class SearchPanelTest : public fieldtest::FieldTest {
 protected:
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) *pTVRPSRCH.apfcb[i] = saved_[i];
    FieldTest::TearDown();
  }
  std::vector<FCB> saved_;
};

TEST_F(SearchPanelTest, LevelWindowZeroToTwoShowsTheBoxTextsAndInputsOnly) {
  PCB* ppcb = pTVRPSRCH.Pcb();
  for (int i = 0; i < ppcb->cFields; ++i) saved_.push_back(*ppcb->apfcb[i]);
  h->usLevelMin = 0;
  h->usLevelMax = ppcb->apfcb[TVRPSRCH_SCHSTRNG - 1]->bLevel;
  ASSERT_EQ(KWPAPD(h, ppcb, FNOVER, LDOBOTH), 0);
  EXPECT_EQ(Row(6, 16, 29), "Enter the text to search for:");
  EXPECT_EQ(Row(11, 16, 21), "Case sensitive (Y/N):");
  // The buttons, the wait box and the message box are not drawn.
  EXPECT_EQ(Row(14, 16, 15), std::string(15, ' '));
  EXPECT_EQ(Row(11, 29, 22), std::string(22, ' '));
  EXPECT_EQ(CharOf(19, 9), ' ');   // no corner of the message box
  EXPECT_EQ(CharOf(14, 4), 0xDA);  // the dialog's own box
}

TEST(PrintPanel, InputFieldsCarryTheFlagsOfTheirKinds) {
  PCB* ppcb = pTVRPPRNT.Pcb();
  EXPECT_EQ(ppcb->apfcb[TVRPPRNT_PRTDEVCE - 1]->fs, 0x6050);
  EXPECT_EQ(ppcb->apfcb[TVRPPRNT_PRTLPP - 1]->fs, 0x6044);
  const FCB* ffeed = ppcb->apfcb[TVRPPRNT_PRTFFEED - 1];
  EXPECT_EQ(ffeed->fs, 0x62C0);
  ASSERT_NE(ffeed->pext, nullptr);
  EXPECT_EQ(ffeed->pext->fsPresent, 1u << FEXT_ACCEPT);
  EXPECT_STREQ(static_cast<const char*>(ffeed->pext->apv[FEXT_ACCEPT]), "\\Y\\N\\");
  EXPECT_STREQ(static_cast<const char*>(ppcb->apfcb[0]->pext->apv[FEXT_BOX]),
               "///X/+[ Print ]/");
}

TEST(ColorPanel, SeventeenNumbersBesideTheirLabels) {
  PCB* ppcb = pTVRPCLR.Pcb();
  for (int i = 0; i < 17; ++i) {
    const FCB* v = ppcb->apfcb[TVRPCLR_CLRV1 - 1 + i];
    const FCB* label = ppcb->apfcb[TVRPCLR_F_1 - 1 + i];
    SCOPED_TRACE(Name(v));
    EXPECT_EQ(Name(v), "CLRV" + std::to_string(i + 1) + std::string(i < 9 ? 3 : 2, ' '));
    EXPECT_EQ(v->sl, 3);
    EXPECT_EQ(v->fs & (FS_INPUT | FS_INTEGER), FS_INPUT | FS_INTEGER);
    const int columns[3] = {20, 43, 66};
    EXPECT_EQ(v->x, columns[i / 6]);
    EXPECT_EQ(v->y, 15 + i % 6);
    EXPECT_EQ(label->y, v->y);
    EXPECT_LT(label->x + label->sl, v->x);
  }
  EXPECT_STREQ(ppcb->apfcb[TVRPCLR_F_1 - 1]->pchText, "Borders:");
  EXPECT_STREQ(ppcb->apfcb[TVRPCLR_F_17 - 1]->pchText, "Pushbuttons:");
}

}  // namespace
