// Running out of memory in the screen layer: every service reports it and
// leaves the handle as it was.
#include <functional>

#include "screen_fixture.h"

namespace {

using screentest::ScreenTest;

struct MemoryCase {
  const char* name;
  bool makeSlots;                      // make four save slots first
  long granted;                        // allocations KWPACA still grants
  std::function<uint16_t(HKWP)> run;   // the service under test
  uint16_t result;
  std::function<bool(HKWP)> unchanged; // the handle state that must not move
};

class OutOfMemoryTest : public ScreenTest, public ::testing::WithParamInterface<MemoryCase> {
 protected:
  void TearDown() override {
    KwsFailAllocationsAfter(-1);
    ScreenTest::TearDown();
  }
};

TEST_P(OutOfMemoryTest, ReportsAndChangesNothing) {
  const MemoryCase& c = GetParam();
  if (c.makeSlots) {
    ASSERT_EQ(KWPASVIN(h, 4), 0);
  }
  KwsFailAllocationsAfter(c.granted);
  EXPECT_EQ(c.run(h), c.result);
  KwsFailAllocationsAfter(-1);
  EXPECT_TRUE(c.unchanged(h));
}

uint16_t SaveSmallArea(HKWP h) {
  uint16_t slot = 99;
  return KwsSaveArea(h, 2, 0, 0, 4, 2, &slot);
}

bool NoSlotUsed(HKWP h) {
  return h->cSaveUsed == 0 && h->psave[0].bLevel == 0 && h->psave[0].pcell == nullptr &&
         h->psave[0].pfmap == nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Services, OutOfMemoryTest,
    ::testing::Values(
        MemoryCase{"SvinWithoutMemory", false, 0, [](HKWP k) { return KWPASVIN(k, 10); }, SAVE_NOMEMORY,
                   [](HKWP k) { return k->psave == nullptr && k->cSave == 0; }},
        MemoryCase{"SaveWithoutMemoryForCells", true, 0, SaveSmallArea, SAVE_NOMEMORY, NoSlotUsed},
        MemoryCase{"SaveWithoutMemoryForTheFieldMap", true, 1, SaveSmallArea, SAVE_NOMEMORY, NoSlotUsed},
        MemoryCase{"FreezeWithoutMemory", true, 0, [](HKWP k) { return KWPFREEZE(k); }, 1,
                   [](HKWP k) { return k->pcellFrozen == nullptr; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, BuffersThatCannotBeMadeAreAllReleased) {
  KwsScreenBuffersRelease(h);
  h->usFmapBase = 1;  // ask for a field map too
  for (long granted = 0; granted < 4; ++granted) {
    KwsFailAllocationsAfter(granted);
    EXPECT_EQ(KwsScreenBuffersMake(h), 1) << granted;
    KwsFailAllocationsAfter(-1);
    EXPECT_EQ(h->pcell, nullptr) << granted;
    EXPECT_EQ(h->pfmap, nullptr) << granted;
    EXPECT_EQ(h->pxDirtyFirst, nullptr) << granted;
    EXPECT_EQ(h->pxDirtyLast, nullptr) << granted;
  }
  // Without buffers the services do nothing rather than fail.
  EXPECT_EQ(KWPAPAINT(h, PAINT_NOW), 0);
  EXPECT_EQ(KWPACOUT(h, 'x'), 0);
  EXPECT_EQ(KWPAGFLN(h, 0, 0), 0);
  ASSERT_EQ(KwsScreenBuffersMake(h), 0);
  EXPECT_NE(h->pfmap, nullptr);
  h->usFmapBase = 0;
  EXPECT_EQ(VirtualRow(0), std::string(80, ' '));
}

}  // namespace
