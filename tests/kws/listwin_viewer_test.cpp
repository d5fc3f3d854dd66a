// The viewer's instance of the list window: its line special item groups
// (hits and link buttons in the formatter's order, whole-line colours), its
// own warning routine and its report of a list field it cannot display.
#include "lnspig.h"
#include "listwin_fixture.h"
#include "tvrslw.h"

namespace {

using namespace listtest;

uint8_t** gGroups = nullptr;
SLW* gGroupsFor = nullptr;
int gBeeps = 0;

uint8_t** Groups(SLW* pslw) { return pslw == gGroupsFor ? gGroups : nullptr; }
void CountBeep(KWPS*) { ++gBeeps; }

class ViewerListTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    gBeeps = 0;
    gGroupsFor = &slw;
    KWPslwhooks(Groups, CountBeep);
  }
  void TearDown() override {
    KWPslwfree(h, &slw);
    KWPslwhooks(nullptr, nullptr);
    gGroups = nullptr;
    ListTest::TearDown();
  }

  // A group with items of (kind, column, length, attribute).
  uint8_t* Group(std::initializer_list<std::array<int, 4>> items) {
    auto& g = blocks_.emplace_back(lnspig::GroupSize(int(items.size())), 0);
    lnspig::SetHeader(g.data(), uint16_t(items.size()), -1);
    int k = 0;
    for (const auto& it : items) {
      lnspig::SetItem(lnspig::Item(g.data(), k++), uint32_t(it[0]), uint16_t(it[1]),
                      uint16_t(it[2]), uint16_t(it[3]));
    }
    return g.data();
  }

  int16_t PrepareViewer(int cx, int cy, const std::vector<std::string>& lines, uint32_t modes) {
    ListField(10, 5, cx, cy);
    SetLines(lines);
    Colours();
    slw.lModeFlags = modes;
    table_.assign(lines.size(), nullptr);
    gGroups = table_.data();
    return KWPslwinit(h, &slw);
  }
  int16_t DrawViewer() {
    slw.lModeFlags |= SLWM_DRAWONLY;
    auto run = std::async(std::launch::async, [this] { return KWPslw(h, &slw); });
    return run.get();
  }
  uint8_t A(int i) { return Attr(unsigned(i)); }

  std::vector<uint8_t*> table_;

 private:
  std::deque<std::vector<uint8_t>> blocks_;
};

TEST_F(ViewerListTest, FoundTextStaysWithItsCharactersWhenScrolled) {
  ASSERT_EQ(PrepareViewer(20, 3, {"0123456789abcdefghijklmnop", "x"}, SLWM_KEEPPOS), 0);
  table_[0] = Group({{LNSPIG_FOUND, 10, 5, A_SPECIAL}});
  slw.iLeftCol = 5;
  DrawViewer();
  EXPECT_EQ(FieldRow(0), "56789abcdefghijklmno");
  for (int c = 0; c < 20; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(FieldAttr(c, 0), c >= 5 && c <= 9 ? A(A_SPECIAL) : A(A_FIELD));
  }
}

TEST_F(ViewerListTest, OverlappingItemsTakeTheFirstThatCovers) {
  // The formatter's order: hits first, then buttons; a hit inside a button
  // keeps the hit's colour.
  ASSERT_EQ(PrepareViewer(20, 3, {"see the link here", "x"}, 0), 0);
  table_[0] = Group({{LNSPIG_FOUND, 8, 2, A_SPECIAL}, {LNSPIG_LINK, 4, 8, A_SPECIAL2}});
  DrawViewer();
  const int expected[] = {A_FIELD, A_FIELD, A_FIELD, A_FIELD, A_SPECIAL2, A_SPECIAL2,
                          A_SPECIAL2, A_SPECIAL2, A_SPECIAL, A_SPECIAL, A_SPECIAL2, A_SPECIAL2,
                          A_FIELD, A_FIELD};
  for (int c = 0; c < 14; ++c) EXPECT_EQ(FieldAttr(c, 0), A(expected[c])) << c;
  EXPECT_EQ(FieldAttr(19, 0), A(A_FIELD));  // the fill after the text
}

TEST_F(ViewerListTest, WholeLineItemColoursTheRow) {
  ASSERT_EQ(PrepareViewer(20, 3, {"heading one", "heading two", "three"},
                          SLWM_CURSOR | SLWM_CURSORBAR),
            0);
  // A found heading: one short whole-line item, as the viewer allocates it.
  auto& shortGroup = table_[1];
  static uint8_t block[LNSPIG_SHORT_WHOLE_LINE];
  lnspig::SetHeader(block, 1, -1);
  lnspig::Put32(block + LNSPIG_HEADER, LNSPIG_WHOLELINE);
  lnspig::Put16(block + LNSPIG_HEADER + 4, 0);
  lnspig::Put16(block + LNSPIG_HEADER + 6, 0);
  lnspig::Put16(block + LNSPIG_HEADER + 8, A_SPECIAL);
  shortGroup = block;
  table_[0] = Group({{LNSPIG_WHOLELINE, 0, 0, A_SPECIAL}});
  DrawViewer();
  // The current line under the cursor bar ignores its group.
  EXPECT_EQ(FieldAttr(0, 0), A(A_CURSOR));
  EXPECT_EQ(FieldAttr(19, 0), A(A_CURSOR));
  // Another line with a whole-line item: text and fill in its colour.
  EXPECT_EQ(FieldAttr(0, 1), A(A_SPECIAL));
  EXPECT_EQ(FieldAttr(19, 1), A(A_SPECIAL));
  EXPECT_EQ(FieldAttr(0, 2), A(A_FIELD));
}

TEST_F(ViewerListTest, OnlyTheRegisteredRecordGetsGroups) {
  ASSERT_EQ(PrepareViewer(20, 3, {"abcdef"}, 0), 0);
  table_[0] = Group({{LNSPIG_FOUND, 0, 3, A_SPECIAL}});
  gGroupsFor = nullptr;
  DrawViewer();
  EXPECT_EQ(FieldAttr(0, 0), A(A_FIELD));
}

TEST_F(ViewerListTest, WarningsGoThroughTheViewersBeep) {
  ASSERT_EQ(PrepareViewer(20, 3, {"one", "two"}, SLWM_CURSOR | SLWM_CURSORBAR), 0);
  memdrv::PushKeyCode(K_UP);  // already on the first line
  memdrv::PushKeyCode(K_ESC);
  auto run = std::async(std::launch::async, [this] { return KWPslw(h, &slw); });
  ASSERT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(run.get(), 0);
  EXPECT_EQ(gBeeps, 1);
  EXPECT_EQ(memdrv::BeepCount(), 0);
}

TEST_F(ViewerListTest, DisplayFailureIsReportedOnStandardError) {
  ASSERT_EQ(KWPASVIN(h, 1), 0);  // one save slot, then taken by another field
  fieldtest::FieldSpec s{40, 10, 5, 2};
  FCB* other = &Add(s).fcb;
  ASSERT_EQ(KWPAFD(h, other, FOVER), 0);
  ASSERT_EQ(PrepareViewer(20, 3, {"one"}, SLWM_DISPLAY | SLWM_CURSOR), 0);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  auto run = std::async(std::launch::async, [this] { return KWPslw(h, &slw); });
  const int16_t rc = run.get();
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, SLWERR_DISPLAY);
  EXPECT_EQ(err, "pslw: KWPafid returned 253\n");
  EXPECT_EQ(out, "");
}

TEST_F(ViewerListTest, LibraryInstanceFailsSilently) {
  ASSERT_EQ(KWPASVIN(h, 1), 0);
  fieldtest::FieldSpec s{40, 10, 5, 2};
  ASSERT_EQ(KWPAFD(h, &Add(s).fcb, FOVER), 0);
  ListField(10, 5, 20, 3);
  SetLines({"one"});
  slw.lModeFlags = SLWM_DISPLAY | SLWM_CURSOR;
  ASSERT_EQ(KWPSLWINIT(h, &slw), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunList({}), SLWERR_DISPLAY);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
