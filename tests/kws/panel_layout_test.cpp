// The reader's panels as the screens are laid out: every field of every
// panel in table order, with its place on the 80 x 25 screen, its size, its
// display level, its kind (box, input, text) and the text it starts with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kwscreen.h"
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

// The first three kinds are each checked by one flag of the field. kList and kOther have no flag
// of their own to check, so for them the test only makes sure that the field takes no input.
enum Kind { kBox, kInput, kText, kList, kOther };

// One expected field. A row that stops after its kind leaves text null, and the field's starting
// text is then not compared at all; an empty string would instead demand a blank first line.
struct FieldRow {
  const char* name;
  int x, y, sl, nl, level;
  Kind kind;
  const char* text = nullptr;  // the first line it starts with, if any
};

struct PanelLayout {
  const char* what;
  PCB* ppcb;
  // Compared as a whole string, so the slashes and the title between them must match to the
  // character.
  const char* box;  // the first field's box descriptor
  std::vector<FieldRow> fields;
};

// The name with its padding removed, so "BORDER" and two blanks compares equal to "BORDER". The
// length of 8 is given outright because a name such as NAVRETRC fills all eight characters, and
// nothing here relies on a terminator after them.
std::string Name(const FCB* f) {
  std::string s(f->achName, 8);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Reads one character less than cbLine, so a cbLine of 9 gives up to 8 characters, and a cbLine of
// 0 gives an empty string instead of a negative length. Trailing blanks go, leading ones stay, so
// expected texts are written without blanks at their end.
std::string FirstLine(const FCB* f) {
  std::string s(f->pchText, f->cbLine > 0 ? f->cbLine - 1 : 0);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class PanelLayoutTest : public ::testing::TestWithParam<PanelLayout> {};

// Row i of the table is held against field i of the panel, so the order is checked along with the
// values: a field inserted in the middle of a panel needs its row at the same place.
TEST_P(PanelLayoutTest, FieldsStandWhereTheScreenPutsThem) {
  const PanelLayout& p = GetParam();
  // Has to stop the test, not just note the failure: the loop below indexes the panel's fields by
  // table row and would read past them if the panel had fewer.
  ASSERT_EQ(p.ppcb->cFields, p.fields.size());
  ASSERT_NE(p.ppcb->apfcb[0]->pext, nullptr);
  EXPECT_STREQ(static_cast<const char*>(p.ppcb->apfcb[0]->pext->apv[FEXT_BOX]), p.box);
  for (size_t i = 0; i < p.fields.size(); ++i) {
    const FieldRow& r = p.fields[i];
    const FCB* f = p.ppcb->apfcb[i];
    SCOPED_TRACE(std::string(p.what) + " " + r.name);
    EXPECT_EQ(Name(f), r.name);
    EXPECT_EQ(f->x, r.x);
    EXPECT_EQ(f->y, r.y);
    EXPECT_EQ(f->sl, r.sl);
    EXPECT_EQ(f->nl, r.nl);
    EXPECT_EQ(f->bLevel, r.level);
    // Only the flag that makes the kind is looked at; a field may carry others besides it.
    switch (r.kind) {
      case kBox: EXPECT_TRUE(f->fs & FS_BOX); break;
      case kInput: EXPECT_TRUE(f->fs & FS_INPUT); break;
      case kText: EXPECT_TRUE(f->fs & FS_SHOW); break;
      default: break;
    }
    // Applies to boxes, texts, lists and the rest alike, so a label that began to take input fails
    // even though its own flag is still set.
    if (r.kind != kInput) {
      EXPECT_FALSE(f->fs & FS_INPUT);
    }
    if (r.text != nullptr) {
      EXPECT_EQ(FirstLine(f), r.text);
    }
  }
}

// The literal is in two pieces because a hex escape takes in every hex digit after it, and the C
// and a of Cancel are such digits. The whole is 1 + 6 + 1 = 8 characters, the width of SCHNMCAN.
const char kCancelArrows[] = "\x11" "Cancel\x10";

// Coordinates are screen positions, not offsets in the box. Buttons stand on the bottom row of
// their box, y + nl - 1: for search 5 + 10 - 1 = 14. Fields may overlap on different levels, as
// the ZAPTK rows do with the buttons. Moving a box therefore means changing the rows of its fields
// too.
const PanelLayout kLayouts[] = {
    {"main", pTVRPMAIN.Pcb(), "////+[ TAVRO ]/",
     {{"BORDER", 1, 1, 78, 23, 0, kBox},
      {"TITLE1", 1, 2, 78, 1, 1, kText},
      {"MAICONT", 2, 3, 76, 20, 1, kList},
      {"MAIBODY", 1, 3, 78, 20, 2, kList},
      {"NAVRETRC", 2, 23, 13, 1, 3, kText, "[Esc=Retrace]"},
      {"NAVPREV", 27, 23, 8, 1, 3, kText, "[P=Prev]"},
      {"NAVNEXT", 37, 23, 8, 1, 3, kText, "[N=Next]"},
      {"NAVCONT", 56, 23, 21, 1, 3, kText, "[T=Table of Contents]"},
      {"NAVZAPTK", 2, 23, 75, 1, 4, kOther},
      {"STATLINE", 1, 23, 78, 1, 5, kText}}},
    {"search", pTVRPSRCH.Pcb(), "///X/+[ Search ]/",
     {{"SCHBRDR", 15, 5, 50, 10, 1, kBox},
      {"SCHSTRNG", 24, 8, 40, 1, 2, kInput},
      {"SCHCASE", 38, 11, 1, 1, 2, kInput},
      {"F_15", 16, 6, 29, 1, 2, kText, "Enter the text to search for:"},
      {"F_16", 16, 8, 7, 1, 2, kText, "String:"},
      {"F_1", 24, 9, 25, 1, 2, kText, "(? matches any character)"},
      {"F_2", 16, 11, 21, 1, 2, kText, "Case sensitive (Y/N):"},
      {"SCHOK", 16, 14, 4, 1, 3, kText, "[Ok]"},
      {"SCHCNCL", 23, 14, 8, 1, 3, kText, "[Cancel]"},
      {"SCHZAPTK", 15, 14, 50, 1, 4, kOther},
      {"SCHWAIT", 20, 10, 40, 3, 6, kBox},
      {"SCHINPRG", 29, 11, 22, 1, 7, kText, "Search in progress ..."},
      {"SCHNOMCH", 20, 9, 40, 4, 8, kBox},
      {"SCHNOFND", 33, 10, 13, 1, 9, kText, "Nothing found"},
      {"SCHNMCAN", 21, 12, 8, 1, 9, kText, kCancelArrows},
      {"SCHNMZAP", 20, 12, 40, 1, 10, kOther}}},
    {"print", pTVRPPRNT.Pcb(), "///X/+[ Print ]/",
     {{"PRTBRDR", 17, 5, 51, 12, 1, kBox},
      {"PRTDEVCE", 34, 9, 33, 1, 2, kInput},
      {"PRTLPP", 52, 12, 4, 1, 2, kInput},
      {"PRTFFEED", 55, 14, 1, 1, 2, kInput},
      {"F_4", 18, 6, 46, 2, 2, kText, "Specify printer device, or to copy the text to"},
      {"F_2", 18, 9, 15, 1, 2, kText, "Printer device:"},
      {"F_3", 34, 10, 32, 1, 2, kText, "(PRN, LPT1, LPT2, or a filename)"},
      {"F_1", 18, 12, 33, 1, 2, kText, "Number of printed lines per page:"},
      {"F_5", 18, 14, 36, 1, 2, kText, "Send formfeed after last page (Y/N):"},
      {"PRTPRINT", 18, 16, 7, 1, 3, kText, "[Print]"},
      {"PRTCANCL", 28, 16, 8, 1, 3, kText, "[Cancel]"},
      {"PRTZAPTK", 17, 16, 50, 1, 4, kOther},
      {"PRTWAIT", 22, 8, 40, 3, 7, kBox}}},
    {"directory", pTVRPDIR.Pcb(), "///X/+[ Set File Directory ]/",
     {{"DIRBRDR", 7, 4, 65, 6, 1, kBox},
      {"F_1", 8, 5, 57, 1, 3, kText, "Specify the drive and path where *.TDG files are located."},
      {"DIRNAME", 8, 7, 63, 1, 3, kInput},
      {"DIROK", 8, 9, 4, 1, 3, kText, "[Ok]"},
      {"DIRCNCL", 15, 9, 8, 1, 3, kText, "[Cancel]"},
      {"DIRZAPTK", 7, 9, 65, 1, 4, kOther}}},
    {"open", pTVRPOPEN.Pcb(), "///X/+[ Open Digest ]/",
     {{"OPNBRDR", 7, 5, 65, 13, 11, kBox},
      {"OPNLIST", 7, 5, 65, 11, 12, kList},
      {"OPNOPEN", 8, 17, 6, 1, 13, kText, "[Open]"},
      {"OPNCNCL", 17, 17, 8, 1, 13, kText, "[Cancel]"},
      {"OPNZAPTK", 7, 17, 65, 1, 14, kOther}}},
    {"keywords", pTVRPIDX.Pcb(), "///X/+[ Keywords ]/",
     {{"IDXBRDR", 7, 4, 65, 18, 1, kBox},
      {"IDXLIST", 7, 4, 65, 17, 2, kList},
      {"IDXCNCL", 8, 21, 8, 1, 3, kText, "[Cancel]"},
      {"IDXZAPTK", 7, 21, 65, 1, 4, kOther}}},
    {"help", pTVRPHELP.Pcb(), "////+[ General Help ]/",
     {{"HLPBRDR", 2, 3, 76, 20, 1, kBox},
      {"HLPLIST", 2, 3, 76, 19, 2, kList},
      {"HLPCNCL", 3, 22, 8, 1, 3, kText, "[Cancel]"},
      {"HLPZAPTK", 2, 22, 76, 1, 4, kOther}}},
    {"error", pTVRPERR.Pcb(), "///X/+[ TAVRO Error ]/",
     {{"ERRBODY", 12, 6, 56, 10, 1, kBox},
      {"ERRMSG", 13, 7, 54, 7, 2, kText},
      {"ERCANCEL", 13, 15, 8, 1, 2, kText, "[Cancel]"},
      {"ERTOKZAP", 13, 15, 54, 1, 3, kOther}}},
    {"about", pTVRPABT.Pcb(), "///X/+[ About TAVRO ]/",
     {{"ABTBODY", 17, 5, 46, 15, 1, kBox},
      {"F_9", 18, 6, 42, 12, 2, kText},
      {"ABCANCEL", 18, 19, 8, 1, 2, kText, "[Cancel]"},
      {"ABTOKZAP", 17, 19, 46, 1, 3, kOther}}},
};

// The panel's short name becomes part of the test name, so it must be unique in the table and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Panels, PanelLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.what); });

// The colour panel: the box, the seventeen numbers in three columns beside
// their labels, the note and the buttons below them; rows 2 to 13 are left
// to the palette.
TEST(ColorPanelLayout, TheBoxTheNoteAndTheButtons) {
  PCB* ppcb = pTVRPCLR.Pcb();
  // Finds a field by its trimmed name, since this test does not fix the order of the fields. Gives
  // the first match, or null when there is none, which callers must check before using it.
  auto field = [&](const char* name) -> const FCB* {
    for (int i = 0; i < ppcb->cFields; ++i)
      if (Name(ppcb->apfcb[i]) == name) return ppcb->apfcb[i];
    return nullptr;
  };
  struct Row {
    const char* name;
    int x, y, sl, nl, level;
    const char* text;
  } rows[] = {
      {"CLRBRDR", 2, 2, 76, 21, 1, nullptr},
      {"F_18", 4, 21, 68, 1, 3,
       "Note: Color changes will take effect when you next start the program"},
      {"CLROK", 4, 22, 4, 1, 3, "[Ok]"},
      {"CLRCNCL", 11, 22, 8, 1, 3, "[Cancel]"},
      {"CLRZAPTK", 3, 22, 74, 1, 4, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const FCB* f = field(r.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->x, r.x);
    EXPECT_EQ(f->y, r.y);
    EXPECT_EQ(f->sl, r.sl);
    EXPECT_EQ(f->nl, r.nl);
    EXPECT_EQ(f->bLevel, r.level);
    if (r.text != nullptr) {
      EXPECT_EQ(FirstLine(f), r.text);
    }
  }
  EXPECT_STREQ(static_cast<const char*>(ppcb->apfcb[0]->pext->apv[FEXT_BOX]),
               "////+[ Set Colors ]/");
  // In the order of the number fields: labels[0] belongs to CLRV1 and labels[16] to CLRV17.
  const char* labels[17] = {"Borders:",        "Title:",           "Status:",
                            "Menu text:",      "Menu cursor:",     "Menu mnemonic:",
                            "Contents:",       "Contents Cursor:", "Text:",
                            "Hypertext links:", "Selected link:",  "Dialog boxes:",
                            "Prompts:",        "Input fields:",    "Found contents:",
                            "Found text:",     "Pushbuttons:"};
  // Six labels to a column, picked by i / 6: 0 to 5 stand at column 4, 6 to 11 at 26, and 12 to 16
  // at 49. "Contents Cursor:" is i = 7, so it is looked for at 26.
  const int labelColumns[3] = {4, 26, 49};
  for (int i = 0; i < 17; ++i) {
    const FCB* v = field(("CLRV" + std::to_string(i + 1)).c_str());
    ASSERT_NE(v, nullptr);
    SCOPED_TRACE(labels[i]);
    EXPECT_EQ(v->bLevel, 2);
    EXPECT_TRUE(v->fs & FS_INPUT);
    // Only the range is fixed, six rows for six numbers to a column; the exact row comes from the
    // field itself and is then used to find its label.
    EXPECT_GE(v->y, 15);
    EXPECT_LE(v->y, 20);
    // Its label: on its row, in the label column of its column, level 2.
    const FCB* label = nullptr;
    // Labels are found by place, not by name. Input fields are passed over so that a number is not
    // taken for a label, and if several fields fit, the last one counts.
    for (int j = 0; j < ppcb->cFields; ++j) {
      const FCB* f = ppcb->apfcb[j];
      if (f->y == v->y && f->x == labelColumns[i / 6] && !(f->fs & FS_INPUT)) label = f;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(FirstLine(label), labels[i]);
    EXPECT_EQ(label->bLevel, 2);
  }
}

// The menu bar panel: the bars and pull-downs where the menus open.
TEST(MenuPanelLayout, BarsAndPullDownsStandWhereTheMenusOpen) {
  PCB* ppcb = tvrpmenu.Pcb();
  // Pull-downs may share a place and differ only in level: FILESM, FILES2M and FILES3M all open at
  // column 2, row 3, on levels 2, 6 and 7.
  struct Row {
    const char* name;
    int x, y, sl, nl, level;
  } rows[] = {
      {"TOPBAR", 1, 1, 78, 1, 1},   {"TOPBARC", 1, 11, 78, 1, 1},  {"TOPBART", 1, 13, 78, 1, 1},
      {"TOPBARC2", 1, 15, 78, 1, 1}, {"FILESM", 2, 3, 21, 4, 2},    {"TREEM", 31, 3, 25, 4, 2},
      {"LOCATESM", 10, 3, 22, 3, 3}, {"OPTIONSM", 20, 3, 11, 2, 4}, {"HELPM", 39, 3, 16, 2, 4},
      {"NAVGATEM", 10, 3, 24, 5, 5}, {"FILES2M", 2, 3, 21, 3, 6},   {"FILES3M", 2, 3, 21, 2, 7},
  };
  // Guards the indexing below; the exact count is left to the end of the test.
  ASSERT_GE(ppcb->cFields, std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    const FCB* f = ppcb->apfcb[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Name(f), r.name);
    EXPECT_EQ(f->x, r.x);
    EXPECT_EQ(f->y, r.y);
    EXPECT_EQ(f->sl, r.sl);
    EXPECT_EQ(f->nl, r.nl);
    EXPECT_EQ(f->bLevel, r.level);
  }
  // The one-character position fields follow, at level 9 on rows 12 to 16.
  for (int i = int(std::size(rows)); i < ppcb->cFields; ++i) {
    const FCB* f = ppcb->apfcb[i];
    SCOPED_TRACE(Name(f));
    EXPECT_EQ(f->sl, 1);
    EXPECT_EQ(f->bLevel, 9);
    EXPECT_GE(f->y, 12);
    EXPECT_LE(f->y, 16);
  }
  // The loop above would pass with no position fields at all, so the count is pinned here: 12 bars
  // and pull-downs + 7 = 19.
  EXPECT_EQ(ppcb->cFields, std::size(rows) + 7);
}

}  // namespace
