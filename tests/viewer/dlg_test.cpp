// The reader's dialog services on the memory driver: opening and closing
// dialogs (nested, with and without a mouse), the stack of function-key
// areas, waiting for a dismissing key, and fields as strings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../kws/screen_fixture.h"
#include "digest.h"
#include "tsfkey.h"
#include "tvr.h"
#include "tvrcolor.h"
#include "tvrdlg.h"
#include "tvrpabt.h"
#include "tvrpclr.h"
#include "tvrpdir.h"
#include "tvrperr.h"
#include "tvrphelp.h"
#include "tvrpidx.h"
#include "tvrpopen.h"
#include "tvrpprnt.h"
#include "tvrpsrch.h"


namespace {

// Exercises opening, closing, key waiting and string access for dialogs against an in-memory
// screen, keyboard and mouse. A typical test opens a panel on its box field, perhaps with a
// function-key area, queues input, reads back what was shown or returned, and closes the dialogs
// innermost first. The handle h carries the state between these calls: the level range that
// selects a panel's fields, the count of save slots in use, the cursor mode and the current area.
// Before-and-after comparisons of that state reveal anything a close fails to give back. String
// access is tried on a small field built by hand, and internal errors are provoked in child
// processes.
constexpr uint16_t kSaveSlots = 50;  // as many as the reader reserves
constexpr uint8_t kKeepHidden = 0x01;
constexpr uint16_t kDown1 = 0x0004;  // mouse events: button 1 pressed,
constexpr uint16_t kDown2 = 0x0010;  // button 2 pressed,
constexpr uint16_t kUp = 0x0000;     // every button up

class DlgTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_EQ(KWPASVIN(h, kSaveSlots), 0);
    hKWP = h;
    h->usLevelMin = 0;
    h->usLevelMax = 100;
    h->fbCursorMode |= kKeepHidden;  // as the reader keeps it between dialogs
  }
  // The two checks run while the handle is still set up, so a test that leaves a dialog open or an
  // area stacked fails here even if its own expectations held.
  void TearDown() override {
    EXPECT_FALSE(DlgIsOpen());
    EXPECT_EQ(FkaCount(), 0);
    hKWP = nullptr;
    ScreenTest::TearDown();
  }

  // Something on the screen for the dialogs to cover and give back.
  void FillBackground() {
    // Neighbouring rows get different letters, 'a' for row 0, 'b' for row 1 and 'a' again from row
    // 26, so a row given back in the wrong place shows up as a difference.
    for (int y = 0; y <= h->yMaxVirt; ++y) Put(0, y, std::string(80, char('a' + y % 26)));
    KWPAPAINT(h, PAINT_NOW);
  }
  std::vector<std::string> Screen() {
    std::vector<std::string> rows;
    for (int y = 0; y <= h->yMaxVirt; ++y) rows.push_back(VirtualRow(y));
    return rows;
  }
  // Taken before and after a dialog, the two lists show whether opening and closing left the
  // fields' levels as they were.
  std::vector<uint8_t> Levels(const PCB* ppcb) {
    std::vector<uint8_t> ab;
    for (uint16_t i = 0; i < ppcb->cFields; ++i) ab.push_back(ppcb->apfcb[i]->bLevel);
    return ab;
  }

  // Gives the function code of a button press at a screen position. The release is queued only
  // after the code has been read, so it is still waiting when this returns and the next read meets
  // it first.
  uint16_t PressAt(uint16_t fs, int row, int col) {
    // Static, so that the event times keep rising from one call to the next.
    static uint32_t t = 0;
    memdrv::PushMouse(MOUEVENTINFO{fs, ++t, uint16_t(row), uint16_t(col)});
    const uint16_t usFunc = KWPAGETF(h);
    memdrv::PushMouse(MOUEVENTINFO{kUp, ++t, uint16_t(row), uint16_t(col)});
    return usFunc;
  }
};

// A dialog's function-key area as the dialogs make it: the function-key line
// (the panel's last field) as background, the push buttons as keys.
struct DialogArea {
  FKA fka{};
  // Each pair is a field number and the code its button gives. Field numbers count from 1 and the
  // panel's array from 0, hence the subtraction. Field, code and active bit share the index i, so
  // two pairs give fsActive 0x0003.
  DialogArea(PCB* ppcb, const std::vector<std::pair<uint16_t, uint16_t>>& keys) {
    fka.pfcbArea = ppcb->apfcb[ppcb->cFields - 1];
    for (size_t i = 0; i < keys.size(); ++i) {
      fka.apfcbKey[i] = ppcb->apfcb[keys[i].first - 1];
      fka.akeyCode[i] = keys[i].second;
      fka.fsActive = uint16_t(fka.fsActive | (1u << i));
    }
  }
};

// ---- Opening and closing ---------------------------------------------------

TEST_F(DlgTest, NestedDialogsKeepTheCursorFreeUntilTheOuterCloses) {
  // The rows are recorded before anything opens, to be compared once both dialogs are gone.
  FillBackground();
  const std::vector<std::string> before = Screen();
  PCB* ppcbOuter = pTVRPSRCH.Pcb();
  PCB* ppcbInner = pTVRPERR.Pcb();
  FCB* pfcbOuterBox = ppcbOuter->apfcb[TVRPSRCH_SCHBRDR - 1];
  FCB* pfcbInnerBox = ppcbInner->apfcb[TVRPERR_ERRBODY - 1];
  h->usLevelMax = 4;  // the search's box, texts, inputs, buttons and key line

  EXPECT_EQ(DlgOpen(h, ppcbOuter, pfcbOuterBox, nullptr), 0);
  EXPECT_TRUE(DlgIsOpen());
  EXPECT_EQ(h->fbCursorMode & kKeepHidden, 0);
  EXPECT_EQ(h->iAttrFocus, 3);
  EXPECT_EQ(h->usFmapBase, 1);
  EXPECT_EQ(VirtualRow(6).substr(16, 29), "Enter the text to search for:");

  // The limit of 4 was meant for the search panel alone; the error panel opens with the full range
  // again.
  h->usLevelMax = 100;
  EXPECT_EQ(DlgOpen(h, ppcbInner, pfcbInnerBox, nullptr), 0);
  EXPECT_NE(VirtualRow(5).find("[ TAVRO Error ]"), std::string::npos);
  // The inner dialog goes first. Its close must uncover the outer one's text without hiding the
  // cursor again, which is left to the last close.
  EXPECT_EQ(DlgClose(h, nullptr, pfcbInnerBox), 0);
  EXPECT_TRUE(DlgIsOpen());
  EXPECT_EQ(h->fbCursorMode & kKeepHidden, 0);  // the outer dialog still runs
  EXPECT_EQ(VirtualRow(6).substr(16, 29), "Enter the text to search for:");

  EXPECT_EQ(DlgClose(h, nullptr, pfcbOuterBox), 0);
  EXPECT_FALSE(DlgIsOpen());
  EXPECT_EQ(h->fbCursorMode & kKeepHidden, kKeepHidden);
  EXPECT_EQ(Screen(), before);
}

// Only the area on top may answer: the same Enter key gives TSKEY_F10 under the outer area and
// plain TSKEY_ENTER under the inner one, and the outer answers again after the inner is popped.
TEST_F(DlgTest, NestedDialogAreasStackAndTheOuterComesBack) {
  const uint16_t cKpp = h->pinp->cKpp;
  PCB* ppcbOuter = pTVRPSRCH.Pcb();
  PCB* ppcbInner = pTVRPERR.Pcb();
  FCB* pfcbOuterBox = ppcbOuter->apfcb[TVRPSRCH_SCHBRDR - 1];
  FCB* pfcbInnerBox = ppcbInner->apfcb[TVRPERR_ERRBODY - 1];
  DialogArea outer(ppcbOuter, {{TVRPSRCH_SCHOK, TSKEY_F10}, {TVRPSRCH_SCHCNCL, TSKEY_ESC}});
  // Bit 0 stands for the first key of the area, "[Ok]", so Enter returns that key's code,
  // TSKEY_F10.
  outer.fka.fsEnter = 0x0001;
  DialogArea inner(ppcbInner, {{TVRPERR_ERCANCEL, TSKEY_F3}});
  h->usLevelMax = 4;

  DlgOpen(h, ppcbOuter, pfcbOuterBox, &outer.fka);
  EXPECT_EQ(FkaCount(), 1);
  EXPECT_EQ(h->pfkaCur, &outer.fka);
  EXPECT_EQ(VirtualRow(14).substr(16, 15), "[Ok]   [Cancel]");
  // The labels start at column 16: "[Ok]" covers 16 to 19 and "[Cancel]" 23 to 30, so column 24
  // hits Cancel and column 17, used below, hits Ok.
  EXPECT_EQ(PressAt(kDown1, 14, 24), TSKEY_ESC);

  h->usLevelMax = 100;
  DlgOpen(h, ppcbInner, pfcbInnerBox, &inner.fka);
  EXPECT_EQ(FkaCount(), 2);
  EXPECT_EQ(h->pfkaCur, &inner.fka);
  EXPECT_EQ(PressAt(kDown1, 15, 14), TSKEY_F3);
  memdrv::PushKeyCode(0x000D);  // the inner area leaves Enter alone
  EXPECT_EQ(KWPAGETF(h), TSKEY_ENTER);

  DlgClose(h, &inner.fka, pfcbInnerBox);
  EXPECT_EQ(FkaCount(), 1);
  EXPECT_EQ(h->pfkaCur, &outer.fka);
  EXPECT_EQ(inner.fka.fsActive, 0x0001);  // kept for the next time
  EXPECT_EQ(VirtualRow(14).substr(16, 15), "[Ok]   [Cancel]");
  EXPECT_EQ(PressAt(kDown1, 14, 17), TSKEY_F10);
  memdrv::PushKeyCode(0x000D);
  EXPECT_EQ(KWPAGETF(h), TSKEY_F10);

  DlgClose(h, &outer.fka, pfcbOuterBox);
  EXPECT_EQ(FkaCount(), 0);
  // Both areas are popped, so the key table is back at its first length and the press below, on
  // the spot where "[Ok]" was, is an ordinary left click.
  EXPECT_EQ(h->pinp->cKpp, cKpp);
  EXPECT_EQ(PressAt(kDown1, 14, 17), TSKEY_MOUSE_LEFT);
}

// An area is handed over, but with fsMouse at 0 neither call may touch the stack, the key table or
// the area's own installed mark.
TEST_F(DlgTest, WithoutAMouseNoAreaIsPushedOrPopped) {
  h->pinp->fsMouse = 0;
  const uint16_t cKpp = h->pinp->cKpp;
  PCB* ppcb = pTVRPDIR.Pcb();
  FCB* pfcbBox = ppcb->apfcb[TVRPDIR_DIRBRDR - 1];
  DialogArea area(ppcb, {{TVRPDIR_DIROK, TSKEY_ENTER}, {TVRPDIR_DIRCNCL, TSKEY_ESC}});
  DlgOpen(h, ppcb, pfcbBox, &area.fka);
  EXPECT_EQ(FkaCount(), 0);
  EXPECT_EQ(h->pinp->cKpp, cKpp);
  EXPECT_EQ(area.fka.fInstalled, 0);
  DlgClose(h, &area.fka, pfcbBox);
  EXPECT_EQ(FkaCount(), 0);
  EXPECT_EQ(h->pinp->cKpp, cKpp);
}

// The area is pushed while there is a mouse and must be popped although the mouse is gone at
// closing. A close that looked only at the present fsMouse would leave the area on the stack.
TEST_F(DlgTest, AMouseLostWhileTheDialogRunsLeavesTheStackBalanced) {
  PCB* ppcb = pTVRPDIR.Pcb();
  FCB* pfcbBox = ppcb->apfcb[TVRPDIR_DIRBRDR - 1];
  DialogArea area(ppcb, {{TVRPDIR_DIROK, TSKEY_ENTER}});
  const uint16_t cKpp = h->pinp->cKpp;
  DlgOpen(h, ppcb, pfcbBox, &area.fka);
  const uint16_t fsMouse = h->pinp->fsMouse;
  h->pinp->fsMouse = 0;
  DlgClose(h, &area.fka, pfcbBox);
  // Put back before the expectations, so the rest of the test and TearDown see the mouse state the
  // fixture set up.
  h->pinp->fsMouse = fsMouse;
  EXPECT_EQ(FkaCount(), 0);
  EXPECT_EQ(h->pinp->cKpp, cKpp);
}

// The five colour slots get different values, 30 to 34, so a field's attribute tells which slot it
// came from: 31 for the box passed to DlgOpen, 30 for another box, 34 for a text that begins with
// "[".
TEST_F(DlgTest, OpeningColoursTheFieldsByKind) {
  const int aiSlot[] = {COLOR_BORDERS, COLOR_DIALOG_BOXES, COLOR_PROMPTS, COLOR_INPUT_FIELDS,
                        COLOR_PUSHBUTTONS};
  std::vector<uint8_t> abKept;
  for (int i = 0; i < 5; ++i) {
    abKept.push_back(ColorGet(aiSlot[i]));
    ColorSet(aiSlot[i], 30 + i);
  }
  PCB* ppcb = pTVRPSRCH.Pcb();
  FCB** apfcb = ppcb->apfcb;
  h->usLevelMax = 2;
  DlgOpen(h, ppcb, apfcb[TVRPSRCH_SCHBRDR - 1], nullptr);
  EXPECT_EQ(apfcb[TVRPSRCH_SCHBRDR - 1]->bAttr, 31);   // the dialog's box
  EXPECT_EQ(apfcb[TVRPSRCH_SCHWAIT - 1]->bAttr, 30);   // another box
  EXPECT_EQ(apfcb[TVRPSRCH_SCHSTRNG - 1]->bAttr, 33);  // input
  EXPECT_EQ(apfcb[TVRPSRCH_F_15 - 1]->bAttr, 32);      // prompt
  EXPECT_EQ(apfcb[TVRPSRCH_SCHOK - 1]->bAttr, 34);     // "[Ok]"
  EXPECT_EQ(apfcb[TVRPSRCH_SCHCNCL - 1]->bAttr, 34);   // "[Cancel]"
  EXPECT_EQ(apfcb[TVRPSRCH_SCHNMCAN - 1]->bAttr, 32);  // not "[": a text
  DlgClose(h, nullptr, apfcb[TVRPSRCH_SCHBRDR - 1]);
  // The colour settings are not part of the handle, so they are put back by hand for the tests
  // that follow.
  for (int i = 0; i < 5; ++i) ColorSet(aiSlot[i], abKept[size_t(i)]);
}

// With no flag set the field matches none of the kinds, and its attribute must stay at 77 and not
// fall back to some default.
TEST_F(DlgTest, AFieldOfNoKindKeepsItsColour) {
  FCB fcb{};
  fcb.fs = 0;
  fcb.bAttr = 77;
  PANELDEF<1> panel{};
  panel.cFields = 1;
  panel.apfcb[0] = &fcb;
  ColorApplyPanel(panel.Pcb(), nullptr);
  EXPECT_EQ(fcb.bAttr, 77);
}

// ---- Save slots: every dialog panel, opened and closed three times ---------

struct PanelCase {
  const char* name;
  PCB* ppcb;
  std::vector<std::pair<uint16_t, uint16_t>> keys;  // push buttons and their codes
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages;
// otherwise it would dump the struct's bytes.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class DlgSlotsTest : public DlgTest, public ::testing::WithParamInterface<PanelCase> {};

// Runs once for each panel in the list below. The slot count is compared with the same starting
// value after every close, so even one slot lost per opening fails in the first round.
TEST_P(DlgSlotsTest, ThreeOpeningsLeaveTheSlotsAndTheScreenAsTheyWere) {
  const PanelCase& c = GetParam();
  // The panels listed below all have their box as the first field.
  FCB* pfcbBox = c.ppcb->apfcb[0];
  DialogArea area(c.ppcb, c.keys);
  FillBackground();
  const std::vector<std::string> before = Screen();
  const std::vector<uint8_t> abLevels = Levels(c.ppcb);
  const uint16_t cSaveUsed = h->cSaveUsed;
  for (int n = 0; n < 3; ++n) {
    DlgOpen(h, c.ppcb, pfcbBox, &area.fka);
    // The panel's fields above the base level hold slots while it is up.
    EXPECT_GT(h->cSaveUsed, cSaveUsed + 1) << "opening " << n;
    DlgClose(h, &area.fka, pfcbBox);
    EXPECT_EQ(h->cSaveUsed, cSaveUsed) << "closing " << n;
  }
  EXPECT_EQ(Levels(c.ppcb), abLevels);
  EXPECT_EQ(Screen(), before);
}

// No input is read in these cases, so the codes 1 and 2 only fill the areas and are never
// returned.
INSTANTIATE_TEST_SUITE_P(
    Panels, DlgSlotsTest,
    ::testing::Values(
        PanelCase{"search", pTVRPSRCH.Pcb(), {{TVRPSRCH_SCHOK, 1}, {TVRPSRCH_SCHCNCL, 2}}},
        PanelCase{"print", pTVRPPRNT.Pcb(), {{TVRPPRNT_PRTPRINT, 1}, {TVRPPRNT_PRTCANCL, 2}}},
        PanelCase{"colours", pTVRPCLR.Pcb(), {{TVRPCLR_CLROK, 1}, {TVRPCLR_CLRCNCL, 2}}},
        PanelCase{"directory", pTVRPDIR.Pcb(), {{TVRPDIR_DIROK, 1}, {TVRPDIR_DIRCNCL, 2}}},
        PanelCase{"open", pTVRPOPEN.Pcb(), {{TVRPOPEN_OPNOPEN, 1}, {TVRPOPEN_OPNCNCL, 2}}},
        PanelCase{"keywords", pTVRPIDX.Pcb(), {{TVRPIDX_IDXCNCL, 2}}},
        PanelCase{"help", pTVRPHELP.Pcb(), {{TVRPHELP_HLPCNCL, 2}}},
        PanelCase{"error", pTVRPERR.Pcb(), {{TVRPERR_ERCANCEL, 2}}},
        PanelCase{"about", pTVRPABT.Pcb(), {{TVRPABT_ABCANCEL, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both dialogs use one PCB, so the panel alone cannot tell whose slots are whose: the inner close
// must free the message's slots and leave the outer dialog's in use.
TEST_F(DlgTest, ANestedDialogOfTheSamePanelLetsGoOnlyOfItsOwnSlots) {
  // The search's message box over the search dialog: one panel, two levels.
  PCB* ppcb = pTVRPSRCH.Pcb();
  FCB* pfcbBox = ppcb->apfcb[TVRPSRCH_SCHBRDR - 1];
  FCB* pfcbMessage = ppcb->apfcb[TVRPSRCH_SCHNOMCH - 1];
  FillBackground();
  const std::vector<std::string> before = Screen();
  const uint16_t cSaveUsed = h->cSaveUsed;
  h->usLevelMax = 4;
  DlgOpen(h, ppcb, pfcbBox, nullptr);
  const uint16_t cSaveOuter = h->cSaveUsed;
  const std::vector<std::string> outer = Screen();
  // Levels 8 to 10 select the message's fields and leave out those up to 4 that the outer dialog
  // shows. The test does not set the range back, yet the outer close must still free what was
  // opened under the old one.
  h->usLevelMin = 8;
  h->usLevelMax = 10;
  DlgOpen(h, ppcb, pfcbMessage, nullptr);
  EXPECT_EQ(VirtualRow(10).substr(33, 13), "Nothing found");
  DlgClose(h, nullptr, pfcbMessage);
  EXPECT_EQ(h->cSaveUsed, cSaveOuter);
  EXPECT_EQ(Screen(), outer);
  DlgClose(h, nullptr, pfcbBox);
  EXPECT_EQ(h->cSaveUsed, cSaveUsed);
  EXPECT_EQ(Screen(), before);
}

// ---- Waiting for a dismissing key -----------------------------------------

TEST(DlgDismissKeyTest, OnlyTheFiveDismissingCodes) {
  const uint16_t aDismiss[] = {TSKEY_ENTER, TSKEY_ESC, TSKEY_F3, TSKEY_PADENTER, TSKEY_MOUSE_RIGHT};
  // Tries each code from 0 to 255, so one dismissing key too many fails as surely as one missing.
  // The counter needs more than 8 bits to reach 256 and end the loop.
  for (uint16_t usFunc = 0; usFunc < 256; ++usFunc) {
    const bool fExpected = std::find(std::begin(aDismiss), std::end(aDismiss), usFunc) != std::end(aDismiss);
    EXPECT_EQ(DlgIsDismissKey(usFunc), fExpected) << usFunc;
  }
  EXPECT_FALSE(DlgIsDismissKey(0x0D00));  // a typed character
}

struct WaitCase {
  const char* name;
  uint16_t keyCode;  // 0: a right press
  uint16_t expected;
};

class DlgWaitTest : public DlgTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(DlgWaitTest, IgnoresOtherKeysAndReturnsTheDismissingOne) {
  const WaitCase& c = GetParam();
  // For the right button, a left press and its release come first and must be passed over. The
  // right press has to be reported at all, hence the flag set in fsMouse.
  if (c.keyCode == 0) {
    // Mouse events come in order among themselves, not with the keys.
    h->pinp->fsMouse |= MOUSE_REPORT_RIGHT;
    memdrv::PushMouse(MOUEVENTINFO{kDown1, 1, 5, 5});
    memdrv::PushMouse(MOUEVENTINFO{kUp, 2, 5, 5});
    memdrv::PushMouse(MOUEVENTINFO{kDown2, 3, 5, 5});
    EXPECT_EQ(DlgWaitKey(h), c.expected);
    memdrv::PushMouse(MOUEVENTINFO{kUp, 4, 5, 5});
    return;
  }
  // Five keys that must not dismiss stand before the one that does, and 'y' behind it shows that
  // the wait reads no further.
  memdrv::PushKeyCode(0x3B00);  // F1
  memdrv::PushKeyCode(0x4BE0);  // grey Left
  memdrv::PushKeyCode(0x4800);  // Up
  memdrv::PushKeyCode('x');
  memdrv::PushKeyCode(0x3C00);  // F2
  memdrv::PushKeyCode(c.keyCode);
  memdrv::PushKeyCode('y');
  EXPECT_EQ(DlgWaitKey(h), c.expected);
  // A typed character comes back in the high byte: 'y' is 0x79 and is returned as 0x7900.
  EXPECT_EQ(KWPAGETF(h), 'y' << 8);  // the key after it is left for the caller
}

// One case for each of the five dismissing codes. Enter and the keypad's Enter share the low byte
// 0x0D but must come back as different codes.
INSTANTIATE_TEST_SUITE_P(Keys, DlgWaitTest,
                         ::testing::Values(WaitCase{"enter", 0x000D, TSKEY_ENTER},
                                           WaitCase{"esc", 0x001B, TSKEY_ESC},
                                           WaitCase{"f3", 0x3D00, TSKEY_F3},
                                           WaitCase{"pad_enter", 0xE00D, TSKEY_PADENTER},
                                           WaitCase{"right_button", 0, TSKEY_MOUSE_RIGHT}),
                         [](const auto& info) { return std::string(info.param.name); });

// A press counts by the code its label carries: the one off the label is read and ignored, the one
// on "[Cancel]" becomes TSKEY_ESC and ends the wait.
TEST_F(DlgTest, WaitKeyTakesTheCodeTheAreaGives) {
  PCB* ppcb = pTVRPERR.Pcb();
  FCB* pfcbBox = ppcb->apfcb[TVRPERR_ERRBODY - 1];
  DialogArea area(ppcb, {{TVRPERR_ERCANCEL, TSKEY_ESC}});
  DlgOpen(h, ppcb, pfcbBox, &area.fka);
  memdrv::PushMouse(MOUEVENTINFO{kDown1, 1, 15, 40});  // on the key line, off the label
  memdrv::PushMouse(MOUEVENTINFO{kUp, 2, 15, 40});
  memdrv::PushMouse(MOUEVENTINFO{kDown1, 3, 15, 15});  // on "[Cancel]"
  EXPECT_EQ(DlgWaitKey(h), TSKEY_ESC);
  // All three events were taken, so the first press was really read. The last release is queued
  // only afterwards, to keep it out of this count.
  EXPECT_EQ(memdrv::MiceLeft(), 0u);
  memdrv::PushMouse(MOUEVENTINFO{kUp, 4, 15, 15});
  DlgClose(h, &area.fka, pfcbBox);
}

// ---- Fields as strings -------------------------------------------------------

// A field of its own with a blank-padded buffer line.
struct StringField {
  std::vector<char> text;
  FCB fcb{};
  // The line holds cbLine - 1 characters and a final null, so cbLine must be at least 1, and both
  // sizes must fit in a byte. The FCB points into this object's own vector; a copy of the struct
  // would still point at the original's text.
  StringField(int width, int cbLine) : text(size_t(cbLine), ' ') {
    text.back() = '\0';
    fcb.x = 1;
    fcb.y = 20;
    fcb.sl = uint8_t(width);
    fcb.nl = 1;
    fcb.chFill = ' ';
    fcb.bLevel = 0;  // part of the screen: nothing saved under it
    fcb.fs = FS_SHOW;
    fcb.cbLine = uint8_t(cbLine);
    fcb.cLines = 1;
    fcb.pchText = text.data();
    // The name takes exactly eight bytes, blank padded, with no null after it.
    std::memcpy(fcb.achName, "STRING  ", 8);
  }
  // Built from the length and not up to a null, so a null written in the middle of the line would
  // show as a difference.
  std::string Line() const { return std::string(text.data(), text.size() - 1); }
};

struct GetCase {
  const char* name;
  const char* text;  // the field's line, blank padded
  uint16_t cbBuf;
  const char* expected;
};

class DlgGetStringTest : public DlgTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(DlgGetStringTest, StripsTrailingBlanks) {
  const GetCase& c = GetParam();
  StringField f(40, 41);
  // Copied without its null, which leaves the blanks behind it in place. The text may have at most
  // 40 characters, or it would overwrite the line's final null.
  std::memcpy(f.text.data(), c.text, std::strlen(c.text));
  // Filled with 'Z', so the null that ends the result must come from DlgGetString.
  std::vector<char> buf(c.cbBuf, 'Z');
  EXPECT_EQ(DlgGetString(h, &f.fcb, buf.data(), c.cbBuf), buf.data());
  EXPECT_STREQ(buf.data(), c.expected);
}

// The buffer size counts the null: 4 bytes take "abc" of "abcdef". Blanks are stripped after the
// cut, so "ab  cd" in 5 bytes is first "ab  " and then "ab".
INSTANTIATE_TEST_SUITE_P(
    Cases, DlgGetStringTest,
    ::testing::Values(GetCase{"word_then_blanks", "abc", 100, "abc"},
                      GetCase{"inner_blanks_stay", "a b  c", 100, "a b  c"},
                      GetCase{"leading_blanks_stay", "  x", 100, "  x"},
                      GetCase{"all_blanks", "", 100, ""},
                      GetCase{"buffer_cuts_the_text", "abcdef", 4, "abc"},
                      GetCase{"cut_text_ending_in_blanks", "ab  cd", 5, "ab"},
                      GetCase{"full_width", "0123456789012345678901234567890123456789", 100,
                              "0123456789012345678901234567890123456789"},
                      GetCase{"one_byte_buffer", "abc", 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct PutCase {
  const char* name;
  int width;
  int cbLine;
  std::string text;
  bool fCentre;
  std::string expected;  // the field's line after the put
};

class DlgPutStringTest : public DlgTest, public ::testing::WithParamInterface<PutCase> {};

// Checks the put twice: in the field's own line, and on the display at row 20, column 1, where
// StringField places it.
TEST_P(DlgPutStringTest, PutsAndShows) {
  const PutCase& c = GetParam();
  StringField f(c.width, c.cbLine);
  DlgPutString(&f.fcb, c.text.c_str(), c.fCentre);
  EXPECT_EQ(f.Line(), c.expected);
  KWPAPAINT(h, PAINT_NOW);
  EXPECT_EQ(memdrv::RowText(20, 1, c.width), c.expected.substr(0, size_t(c.width)));
}

const std::string k78(78, 'h');
const std::string k100 = std::string(50, 'x') + std::string(50, 'y');

// Centring puts half the gap, rounded down, on the left: 5 in 21 gives 8 and 8 blanks, 3 in 10
// gives 3 and 4. Centred text is cut to one less than the width, so 78 characters become 77 and a
// blank, while plain text may fill all 10 columns.
INSTANTIATE_TEST_SUITE_P(
    Cases, DlgPutStringTest,
    ::testing::Values(
        PutCase{"centred_5_in_21", 21, 22, "Hello", true, std::string(8, ' ') + "Hello" + std::string(8, ' ')},
        PutCase{"centred_even_gap_rounds_down", 10, 11, "abc", true, "   abc    "},
        PutCase{"centred_empty", 12, 13, "", true, std::string(12, ' ')},
        PutCase{"centred_width_minus_1", 10, 11, "123456789", true, "123456789 "},
        // A heading of the title line's full width or more is cut, not refused.
        PutCase{"centred_full_width_is_cut", 78, 79, k78, true, std::string(77, 'h') + " "},
        PutCase{"centred_over_80_is_cut", 78, 79, k100, true, k100.substr(0, 77) + " "},
        PutCase{"plain", 20, 21, "status", false, "status" + std::string(14, ' ')},
        PutCase{"plain_too_long_is_cut", 10, 11, "0123456789abc", false, "0123456789"},
        PutCase{"plain_fills_the_line", 10, 11, "", false, std::string(10, ' ')}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Internal errors ---------------------------------------------------------

class DlgDeathTest : public DlgTest {
 protected:
  // In the "threadsafe" style the child process runs the test again from its start, so the fixture
  // is set up there too before the fatal call.
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DlgTest::SetUp();
  }
};

TEST_F(DlgDeathTest, ANullHandleIsAnInternalError) {
  EXPECT_DEATH(DlgOpen(nullptr, pTVRPABT.Pcb(), nullptr, nullptr), "Assertion failed: pkwps, file");
  EXPECT_DEATH(DlgClose(nullptr, nullptr, nullptr), "Assertion failed: pkwps, file");
}

TEST_F(DlgDeathTest, PoppingAnEmptyStackIsAnInternalError) {
  FKA fka{};
  EXPECT_DEATH(FkaPop(h, &fka), "Assertion failed: iFka >= 0, file");
}

// The pushes happen in the child process only, so the parent's stack stays empty for TearDown. The
// expected text is a regular expression, which is why its brackets are escaped.
TEST_F(DlgDeathTest, PoppingAnAreaThatIsNotOnTopIsAnInternalError) {
  FKA below{};
  FKA above{};
  EXPECT_DEATH(
      {
        FkaPush(h, &below);
        FkaPush(h, &above);
        FkaPop(h, &below);
      },
      "Assertion failed: pfka == apfkaStack \\[iFka\\], file");
}

TEST_F(DlgDeathTest, ClosingWithNoDialogOpenIsAnInternalError) {
  EXPECT_DEATH(DlgClose(h, nullptr, nullptr), "Assertion failed: usDialogDepth > 0, file");
}

// The loop runs to i == MAX_FKAS, one push more than the stack holds, and it is that last push
// that must fail.
TEST_F(DlgDeathTest, TheFiftyFirstAreaIsAnInternalError) {
  FKA fka{};  // an empty mask: pushing it installs nothing
  EXPECT_DEATH(
      {
        for (int i = 0; i <= MAX_FKAS; ++i) FkaPush(h, &fka);
      },
      "Assertion failed: iFka \\+ 1 < MAX_FKAS, file");
}

// A zeroed FCB has no text line, so the field calls beneath report an error and the assertion
// turns it into an end. The two put messages differ because plain text is passed on as it is,
// while centred text goes through a buffer first.
TEST_F(DlgDeathTest, AFieldWithoutALineIsAnInternalError) {
  FCB fcb{};
  char buf[10];
  EXPECT_DEATH(DlgGetString(h, &fcb, buf, sizeof buf),
               "Assertion failed: ! KWPafgs \\(pkwps, pfcb, pszBuf, cbBuf\\), file");
  EXPECT_DEATH(DlgPutString(&fcb, "x", false), "Assertion failed: ! pafps \\(pfcb, psz\\), file");
  EXPECT_DEATH(DlgPutString(&fcb, "x", true), "Assertion failed: ! pafps \\(pfcb, szBuf\\), file");
}

}  // namespace
