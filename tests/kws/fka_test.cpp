// The function-key area: showing it, its key preprocessor turning presses
// on labels and Enter into the labels' codes, and taking it down.
#include "field_fixture.h"

namespace {

using fieldtest::FieldSpec;
using fieldtest::FieldTest;
using fieldtest::TestField;

constexpr int kRow = 12;            // the area's row
constexpr uint16_t kDown1 = 0x0004;  // mouse events: button 1 pressed,
constexpr uint16_t kUp = 0x0000;     // every button up

class FkaTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    // A background of dots, so that drawing it again shows; three labels,
    // the third of which the area does not offer.
    TestField& back = Add({10, kRow, 40, 1, 4, FS_SHOW, 1, 0, 0, "ZAPTK"});
    SetLine(back, 0, std::string(40, '.'));
    TestField& ok = Add({11, kRow, 4, 1, 3, FS_SHOW | FS_CONST, 2, 0, 0, "OK"});
    SetLine(ok, 0, "[Ok]");
    TestField& cancel = Add({18, kRow, 8, 1, 3, FS_SHOW | FS_CONST, 2, 0, 0, "CANCEL"});
    SetLine(cancel, 0, "[Cancel]");
    TestField& help = Add({30, kRow, 6, 1, 3, FS_SHOW | FS_CONST, 2, 0, 0, "HELP"});
    SetLine(help, 0, "[Help]");
    fka.pfcbArea = &back.fcb;
    fka.apfcbKey[0] = &ok.fcb;
    fka.apfcbKey[1] = &cancel.fcb;
    fka.apfcbKey[2] = &help.fcb;
    fka.fsActive = 0x0003;
    fka.akeyCode[0] = TSKEY_ENTER;
    fka.akeyCode[1] = TSKEY_ESC;
    fka.akeyCode[2] = TSKEY_F1;
  }

  std::string ScreenRow() { return memdrv::RowText(kRow, 10, 40); }
  // The function code of a left press at a column of the area's row.
  uint16_t PressAt(int col) {
    static uint32_t t = 0;
    memdrv::PushMouse(MOUEVENTINFO{kDown1, ++t, uint16_t(kRow), uint16_t(col)});
    const uint16_t usFunc = KWPAGETF(h);
    // Released at once (not reported), so that the next press is a press.
    memdrv::PushMouse(MOUEVENTINFO{kUp, ++t, uint16_t(kRow), uint16_t(col)});
    return usFunc;
  }
  uint16_t Key(uint16_t code) {
    memdrv::PushKeyCode(code);
    return KWPAGETF(h);
  }

  FKA fka{};
};

TEST_F(FkaTest, ShowingDrawsTheActiveLabelsOverTheBackgroundAndSavesNothing) {
  const uint16_t cSaveUsed = h->cSaveUsed;
  EXPECT_EQ(h->pfkaCur, nullptr);  // none after start-up
  EXPECT_EQ(KWPFKA(h, &fka), &fka);
  EXPECT_EQ(ScreenRow(), ".[Ok]...[Cancel]........................");
  EXPECT_EQ(h->cSaveUsed, cSaveUsed);
  EXPECT_EQ(fields_[1].fcb.bLevel, 3);  // not marked as saved
  EXPECT_EQ(h->pfkaCur, &fka);
  EXPECT_EQ(fka.fInstalled, 1);
}

TEST_F(FkaTest, ShowingAgainKeepsTheOnePreprocessor) {
  const uint16_t cKpp = h->pinp->cKpp;  // the library's own alone: 0
  KWPFKA(h, &fka);
  const uint16_t cKppShown = h->pinp->cKpp;
  EXPECT_EQ(cKppShown, cKpp == 0 ? 2 : cKpp + 1);
  fka.fsActive = 0x0007;  // a changed mask is drawn, nothing pushed
  KWPFKA(h, &fka);
  EXPECT_EQ(h->pinp->cKpp, cKppShown);
  EXPECT_EQ(ScreenRow(), ".[Ok]...[Cancel]....[Help]..............");
}

struct CodeCase {
  const char* what;
  uint16_t fsEnter;
  int pressCol;      // -1: no press, the key below
  uint16_t keyCode;  // key code typed when there is no press
  uint16_t expected;
};

class FkaCodeTest : public FkaTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(FkaCodeTest, CodeAfterThePreprocessor) {
  const CodeCase& c = GetParam();
  fka.fsEnter = c.fsEnter;
  KWPFKA(h, &fka);
  const uint16_t got = c.pressCol >= 0 ? PressAt(c.pressCol) : Key(c.keyCode);
  EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FkaCodeTest,
    ::testing::Values(
        CodeCase{"press_on_first_label", 0, 11, 0, TSKEY_ENTER},
        CodeCase{"press_on_last_cell_of_a_label", 0, 25, 0, TSKEY_ESC},
        CodeCase{"press_on_the_background", 0, 16, 0, TSKEY_MOUSE_LEFT},
        CodeCase{"press_beside_the_area", 0, 60, 0, TSKEY_MOUSE_LEFT},
        CodeCase{"press_on_a_label_not_offered", 0, 31, 0, TSKEY_MOUSE_LEFT},
        CodeCase{"enter_means_key_1", 0x0002, -1, 0x000D, TSKEY_ESC},
        CodeCase{"enter_lowest_bit_wins", 0x0006, -1, 0x000D, TSKEY_ESC},
        CodeCase{"enter_keeps_its_meaning", 0, -1, 0x000D, TSKEY_ENTER},
        CodeCase{"typed_character_untouched", 0x0002, -1, 'a', 0x6100},
        CodeCase{"escape_untouched", 0x0001, -1, 0x001B, TSKEY_ESC}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FkaTest, TakingDownRedrawsTheBackgroundAndRemovesThePreprocessor) {
  const uint16_t cKpp = h->pinp->cKpp;
  const PFNKWPKPP pfnKpp = h->pinp->pfnKpp;
  fka.fsEnter = 0x0002;
  KWPFKA(h, &fka);
  EXPECT_EQ(KWPFKAOFF(h, &fka), &fka);
  EXPECT_EQ(ScreenRow(), std::string(40, '.'));
  EXPECT_EQ(fka.fInstalled, 0);
  EXPECT_EQ(fka.fsActive, 0x0003);  // given back for the next show
  EXPECT_EQ(h->pinp->cKpp, cKpp);
  EXPECT_EQ(h->pinp->pfnKpp, pfnKpp);
  // Presses and Enter mean themselves again.
  EXPECT_EQ(PressAt(11), TSKEY_MOUSE_LEFT);
  EXPECT_EQ(Key(0x000D), TSKEY_ENTER);
  // A second take-down pops nothing more.
  KWPFKAOFF(h, &fka);
  EXPECT_EQ(h->pinp->cKpp, cKpp);
  EXPECT_EQ(h->pinp->pfnKpp, pfnKpp);
}

TEST_F(FkaTest, ShowingWithAnEmptyMaskIsATakeDown) {
  KWPFKA(h, &fka);
  fka.fsActive = 0;
  KWPFKA(h, &fka);
  EXPECT_EQ(fka.fInstalled, 0);
  EXPECT_EQ(h->pfkaCur, &fka);
  EXPECT_EQ(ScreenRow(), std::string(40, '.'));
  EXPECT_EQ(Key(0x000D), TSKEY_ENTER);
}

TEST_F(FkaTest, LabelsFollowTheHandlesOrigin) {
  const uint8_t ab[2] = {5, 0};
  KWPRELXY(h, ab);
  KWPFKA(h, &fka);
  EXPECT_EQ(memdrv::RowText(kRow, 15, 16), ".[Ok]...[Cancel]");
  EXPECT_EQ(PressAt(11), TSKEY_MOUSE_LEFT);  // where the label was without the origin
  EXPECT_EQ(PressAt(16), TSKEY_ENTER);
  KWPRELXY(h, nullptr);
}

}  // namespace
