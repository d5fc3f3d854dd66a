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
#include "tvrpmenu.h"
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
  // The box (and its shadow when it asks for one) fits the 80 x 25 screen.
  const bool fShadow = std::string(static_cast<const char*>(box->pext->apv[FEXT_BOX])).find('X') !=
                       std::string::npos;
  EXPECT_GE(box->x, 1);
  EXPECT_GE(box->y, 1);
  EXPECT_LE(box->x + box->sl + (fShadow ? 2 : 0), 79);
  EXPECT_LE(box->y + box->nl + (fShadow ? 1 : 0), 24);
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
  // Every dialog has its function-key line.
  bool fZap = false;
  for (const std::string& name : names) fZap = fZap || name.find("ZAP") != std::string::npos;
  EXPECT_TRUE(fZap);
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
  // The first field's level and the next: the box and what it holds.
  const FCB* box = ppcb->apfcb[0];
  h->usLevelMin = box->bLevel;
  h->usLevelMax = uint16_t(box->bLevel + 1);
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
  EXPECT_EQ(VirtualRow(11).find("progress"), std::string::npos);
  EXPECT_EQ(CharOf(19, 9), ' ');   // no corner of the message box
  EXPECT_EQ(CharOf(14, 4), 0xDA);  // the dialog's own box
}

TEST(PrintPanel, InputFieldsCarryTheFlagsOfTheirKinds) {
  PCB* ppcb = pTVRPPRNT.Pcb();
  EXPECT_EQ(ppcb->apfcb[TVRPPRNT_PRTDEVCE - 1]->fs, 0x6050);
  EXPECT_EQ(ppcb->apfcb[TVRPPRNT_PRTLPP - 1]->fs, 0x6054);  // typed over, the number is replaced
  const FCB* ffeed = ppcb->apfcb[TVRPPRNT_PRTFFEED - 1];
  EXPECT_EQ(ffeed->fs, 0x62C0);
  ASSERT_NE(ffeed->pext, nullptr);
  EXPECT_EQ(ffeed->pext->fsPresent, 1u << FEXT_ACCEPT);
  EXPECT_STREQ(static_cast<const char*>(ffeed->pext->apv[FEXT_ACCEPT]), "\\Y\\N\\");
  EXPECT_STREQ(static_cast<const char*>(ppcb->apfcb[0]->pext->apv[FEXT_BOX]), "///X/+[ Print ]/");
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

namespace {

const char* Submenus(const FCB* f) {
  if (f->pext == nullptr || (f->pext->fsPresent & (1u << FEXT_SUBMENUS)) == 0) return nullptr;
  return static_cast<const char*>(f->pext->apv[FEXT_SUBMENUS]);
}

TEST(MenuPanel, BarsNameTheirPullDownsByFieldName) {
  PCB* ppcb = tvrpmenu.Pcb();
  ASSERT_EQ(ppcb->cFields, TVRPMENU_FIELDS);
  for (int i = 0; i < ppcb->cFields; ++i) EXPECT_EQ(ppcb->apfcb[i]->fs & FS_SHORT, 0);
  struct Bar {
    uint16_t iField;
    const char* text;
    const char* menus;
  };
  const Bar bars[] = {
      {TVRPMENU_TOPBARC, " _File_  _Locate_  _Options_  _Tree_  _Help_",
       "/FILESM/LOCATESM/OPTIONSM/TREEM/HELPM/"},
      {TVRPMENU_TOPBART, " _File_  _Navigate_  _Options_  _Help_",
       "/FILES3M/NAVGATEM/OPTIONSM/HELPM/"},
      {TVRPMENU_TOPBARC2, " _File_  _Options_  _Help_", "/FILES2M/OPTIONSM/HELPM/"},
  };
  for (const Bar& b : bars) {
    const FCB* f = ppcb->apfcb[b.iField - 1];
    SCOPED_TRACE(Name(f));
    EXPECT_EQ(f->cLines, 1);
    EXPECT_EQ(f->sl, 78);
    EXPECT_EQ(f->fs & FS_FULL, FS_FULL);  // items have mnemonics
    std::string text = b.text;
    text.resize(78, ' ');
    EXPECT_EQ(std::string(f->pchText), text);
    ASSERT_NE(Submenus(f), nullptr);
    EXPECT_STREQ(Submenus(f), b.menus);
    // Every named pull-down exists in the panel.
    AXAST xast{};
    xast.pszSource = b.menus;
    ASSERT_GT(KWPAXAST(&xast), 0);
    for (int k = 0; k < xast.cItems; ++k) {
      EXPECT_GE(KWPFNAME(ppcb->apfcb, 0, xast.apszItem[k]), 0) << xast.apszItem[k];
    }
    KWPFREE(xast.pchDest);
  }
  EXPECT_EQ(Submenus(ppcb->apfcb[TVRPMENU_TOPBAR - 1]), nullptr);
}

TEST(MenuPanel, PullDownLinesArePaddedToTheirWidth) {
  PCB* ppcb = tvrpmenu.Pcb();
  const FCB* options = ppcb->apfcb[TVRPMENU_OPTIONSM - 1];
  EXPECT_EQ(options->sl, 11);
  EXPECT_STREQ(options->pchText, " Colors... ");
  EXPECT_STREQ(options->pchText + options->cbLine, " Sound off ");
  const FCB* nav = ppcb->apfcb[TVRPMENU_NAVGATEM - 1];
  EXPECT_EQ(nav->nl, 5);
  EXPECT_EQ(nav->x, 10);
  EXPECT_EQ(nav->y, 3);
  EXPECT_STREQ(nav->pchText + 4 * nav->cbLine, " Retrace            Esc ");
}

TEST(MenuPanel, MarkerColumnsPlaceTheSharedPullDowns) {
  PCB* ppcb = tvrpmenu.Pcb();
  struct Marker {
    const char* name;
    int x;
  };
  for (const Marker& m :
       {Marker{"ABCPOS3", 20}, Marker{"ABCPOS4", 31}, Marker{"ABCPOS5", 39}, Marker{"ABTPOS3", 22},
        Marker{"ABTPOS4", 33}, Marker{"ABC2POS2", 10}, Marker{"ABC2POS3", 21}}) {
    const int16_t i = KWPFNAME(ppcb->apfcb, 0, m.name);
    ASSERT_GE(i, 0) << m.name;
    EXPECT_EQ(ppcb->apfcb[i]->x, m.x) << m.name;
    EXPECT_EQ(ppcb->apfcb[i]->bLevel, 9) << m.name;
  }
}

}  // namespace

namespace {

// A dialog that pops up over the screen and closes: its box is taken away
// and every slot its fields still hold is let go, so that opening it again
// and again never runs out of save slots.
class DialogCycleTest : public fieldtest::FieldTest {
 protected:
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) *pTVRPPRNT.apfcb[i] = saved_[i];
    FieldTest::TearDown();
  }
  std::vector<FCB> saved_;
};

TEST_F(DialogCycleTest, OpeningAndClosingThreeTimesKeepsTheSlotsInUse) {
  PCB* ppcb = pTVRPPRNT.Pcb();
  for (int i = 0; i < ppcb->cFields; ++i) saved_.push_back(*ppcb->apfcb[i]);
  ASSERT_EQ(KWPASVIN(h, 50), 0);
  for (int y = 0; y <= 24; ++y) Put(0, y, std::string(80, char('A' + y)));
  h->usLevelMin = 0;
  h->usLevelMax = 100;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(KWPAFD(h, ppcb->apfcb[0], FOVER), 0);       // the box, over the screen
    ASSERT_EQ(KWPAPD(h, ppcb, DEFAULT, LDOBOTH), 0);       // the rest saves above level 0
    EXPECT_GT(h->cSaveUsed, 1);
    ASSERT_EQ(KWPAFUF(h, ppcb->apfcb[0], DEFAULT), 0);    // the box gives the screen back
    KWPAPLF(h, ppcb, DEFAULT, LDOBOTH | LNOLEV);           // and the fields let go
    EXPECT_EQ(h->cSaveUsed, 0);
    for (int y = 0; y <= 24; ++y) EXPECT_EQ(VirtualRow(y), std::string(80, char('A' + y))) << y;
    for (int i = 0; i < ppcb->cFields; ++i) EXPECT_EQ(ppcb->apfcb[i]->bLevel & 0x80, 0) << i;
  }
}

}  // namespace

namespace {

TEST(PrintPanelCheck, EmptyDeviceNameFailsTheCompletenessCheck) {
  KWPS h{};
  h.usLevelMax = 100;
  PCB* ppcb = pTVRPPRNT.Pcb();
  FCB* device = ppcb->apfcb[TVRPPRNT_PRTDEVCE - 1];
  FCB* lines = ppcb->apfcb[TVRPPRNT_PRTLPP - 1];
  FCB* ffeed = ppcb->apfcb[TVRPPRNT_PRTFFEED - 1];
  const std::string deviceBefore(device->pchText), linesBefore(lines->pchText),
      ffeedBefore(ffeed->pchText);
  std::strcpy(lines->pchText, "60  ");
  std::strcpy(ffeed->pchText, "Y");
  EXPECT_EQ(KWPAPCM(&h, ppcb, DEFAULT, 0), TVRPPRNT_PRTDEVCE);
  std::memcpy(device->pchText, "LPT1", 4);
  EXPECT_EQ(KWPAPCM(&h, ppcb, DEFAULT, 0), 0);
  std::strcpy(device->pchText, deviceBefore.c_str());
  std::strcpy(lines->pchText, linesBefore.c_str());
  std::strcpy(ffeed->pchText, ffeedBefore.c_str());
}

}  // namespace
