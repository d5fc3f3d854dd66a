// Opening and closing library handles: the start steps and their codes,
// primary and child handles, and the small handle services. The suite runs
// under AddressSanitizer, so a finish that leaves anything behind fails it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kwscreen.h"
#include "kwsinternal.h"
#include "memdriver.h"
#include "platform.h"
#include "screen_fixture.h"

namespace {

class HandleTest : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("PNLMONO");
    unsetenv("NO_COLOR");
    config_ = new screentest::ConfigFile("");
    memdrv::Reset();
    PlatformInstall(MemDriver());
    KwsResetPrimaryForTests();
  }
  void TearDown() override {
    KwsFailAllocationsAfter(-1);
    if (child) KWPFINISH(&child);
    if (h) KWPFINISH(&h);
    PlatformInstall(nullptr);
    delete config_;
  }
  void UseConfig(const std::string& text) {
    delete config_;
    config_ = new screentest::ConfigFile(text);
  }

  HKWP h = nullptr;
  HKWP child = nullptr;
  screentest::ConfigFile* config_ = nullptr;
};

// The physical screen, the virtual screen and the viewport are the size the
// driver reports (the terminal driver reports the window's), so that an
// application can lay its panels out for it.
TEST_F(HandleTest, ScreenTakesTheSizeTheDriverReports) {
  struct Size {
    int rows, cols;
  };
  for (Size size : {Size{24, 80}, Size{25, 80}, Size{40, 120}, Size{60, 200}}) {
    SCOPED_TRACE(std::to_string(size.cols) + " x " + std::to_string(size.rows));
    memdrv::Reset();
    memdrv::SetSize(size.rows, size.cols);
    KwsResetPrimaryForTests();
    ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_FMAP), 0);
    EXPECT_EQ(h->xMaxPhys + 1, size.cols);
    EXPECT_EQ(h->yMaxPhys + 1, size.rows);
    EXPECT_EQ(h->xMaxVirt, h->xMaxPhys);
    EXPECT_EQ(h->yMaxVirt, h->yMaxPhys);
    EXPECT_EQ(h->xMaxView, h->xMaxPhys);
    EXPECT_EQ(h->yMaxView, h->yMaxPhys);
    ASSERT_EQ(KWPSTART(&child, h, 0), 0);
    EXPECT_EQ(child->xMaxPhys, h->xMaxPhys);
    EXPECT_EQ(child->yMaxVirt, h->yMaxPhys);
    KWPFINISH(&child);
    KWPFINISH(&h);
  }
}

TEST_F(HandleTest, PrimaryHandleAsTheViewerOpensIt) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_FMAP), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->pkwpsParent, nullptr);
  EXPECT_EQ(h->pkwpsChild, nullptr);
  EXPECT_EQ(h->fbStart, FBSTART_PRIMARY | FBSTART_OSINIT | FBSTART_OWNINPUT);
  EXPECT_EQ(h->fbOptions, FBOPT_MADE | FBOPT_SHADOWS);
  EXPECT_EQ(std::string(h->achTermName, 10), "IBMPC     ");
  EXPECT_EQ(h->fsPaint, 0x0FFF);
  EXPECT_EQ(h->usLevelMin, 0);
  EXPECT_EQ(h->usLevelMax, 1);
  EXPECT_EQ(h->cCfgMax, KWP_CFG_ENTRIES);
  EXPECT_EQ(h->papbCfg, nullptr);  // let go after start-up
  EXPECT_NE(h->pcell, nullptr);
  EXPECT_NE(h->pfmap, nullptr);
  EXPECT_EQ(h->usFmapBase, 0);
  EXPECT_EQ(h->cCells, 80 * 25);
  EXPECT_TRUE(memdrv::IsOpen());
  EXPECT_EQ(memdrv::OpenCount(), 1);
}

TEST_F(HandleTest, StartOnARecordAlreadyMade) {
  ASSERT_EQ(KWPMKKWP(&h, nullptr), 0);
  HKWP made = h;
  h->fsPaint = 1;
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_NOPAINT | STARTF_RETURN), 0);
  EXPECT_EQ(h, made);
  EXPECT_EQ(h->fsPaint, 1);  // the paint flag is for records the start makes
  EXPECT_NE(h->pcell, nullptr);
}

TEST_F(HandleTest, TablesMadeAtStartUp) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  EXPECT_EQ(h->iType1Max, 19);
  EXPECT_EQ(h->iType2Max, 19);
  EXPECT_EQ(h->iType3Max, 19);
  EXPECT_EQ(h->iLocateMax, 0);
  EXPECT_EQ(h->iHookMax, 4);
  for (int i = 0; i < KWP_HOOK_SLOTS; ++i) EXPECT_EQ(h->papfnDisplayHook[i], nullptr);
  EXPECT_STREQ(h->pszAlpha, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  EXPECT_STREQ(h->pszNumeric, " 0123456789-.");
  // Behind the NUL: what a money field accepts.
  std::string money =
      std::string(h->pctry->szThousandsSep) + h->pctry->szDecimalSep + h->pctry->szCurrency + "()";
  EXPECT_STREQ(h->pszNumeric + 14, money.c_str());
  EXPECT_STREQ(h->pszOther, "");
  EXPECT_EQ(h->pctry->fValid, 1);
  EXPECT_STREQ(h->pctryDefault->szCurrency, "");
  EXPECT_EQ(h->pctryDefault->usCurrencyFmt, 0);
  EXPECT_STREQ(h->pctryDefault->szDecimalSep, h->pctry->szDecimalSep);
  ASSERT_NE(h->pfcbMessage, nullptr);
  EXPECT_EQ(std::string(h->pfcbMessage->achName, 8), "MESSAGE ");
  EXPECT_EQ(h->pfcbMessage->pchText, h->pszMsgText);
  EXPECT_EQ(h->pfcbMessage->sl, 254);
  EXPECT_EQ(h->pfcbMessage->fs, FS_NONUL);
  EXPECT_EQ(std::string(h->pfcbHelpLine->achName, 8), "HELPMSGE");
  EXPECT_EQ(h->pfcbHelpLine->cbLine, 132);
  EXPECT_EQ(std::string(h->pfcbHelpBox->achName, 8), "HELPBOX ");
  EXPECT_EQ(h->pfcbHelpBox->bLevel, 1);
  EXPECT_EQ(h->pfcbHelpBox->fs, FS_BOX);
  EXPECT_STREQ(h->pszMsgPrefix, "");
}

TEST_F(HandleTest, NumericSlotsAnswerNotInstalled) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  FI fi{};
  FCB fcb{};
  int32_t l = 42;
  double d = 1.5;
  EXPECT_EQ(h->pfnNfigl(h, &fi, &l, 0, 0), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfipl(h, &fi, 1, 0), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfgl(h, &fcb, 0, &l, 0, 0), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfpl(h, &fcb, 0, 1, 0), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfigd(h, &fi, &d), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfipd(h, &fi, d), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfgd(h, &fcb, 0, &d), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfpd(h, &fcb, 0, d), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfcheck(h, &fi, NFCHECK_CHECK), TSERR_NF_NOTINST);
  EXPECT_EQ(l, 42);
  EXPECT_EQ(h->cSavedLong, 0);
  EXPECT_EQ(h->plSaved, nullptr);
}

TEST_F(HandleTest, StartFlags) {
  struct Case {
    uint16_t fs;
    bool fmap, keepCfg;
    uint16_t fsPaint;
  } cases[] = {
      {0, false, false, 0x0FFF},
      {STARTF_FMAP, true, false, 0x0FFF},
      {STARTF_KEEPCFG, false, true, 0x0FFF},
      {STARTF_NOPAINT, false, false, 0},
      {0x8000 | 0x0001, false, false, 0x0FFF},  // other bits are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fs);
    KwsResetPrimaryForTests();
    ASSERT_EQ(KWPSTART(&h, nullptr, uint16_t(c.fs | STARTF_RETURN)), 0);
    EXPECT_EQ(h->pfmap != nullptr, c.fmap);
    EXPECT_EQ(h->papbCfg != nullptr, c.keepCfg);
    EXPECT_EQ(h->fsPaint, c.fsPaint);
    EXPECT_EQ(h->usFmapBase, 0);
    KWPFINISH(&h);
  }
}

TEST_F(HandleTest, KeptConfigurationTableCanBeRead) {
  UseConfig("[IBMPC-USER]\n1 \"hello\"\n");
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_KEEPCFG | STARTF_RETURN), 0);
  uint8_t buf[8] = {};
  EXPECT_EQ(KWPGETCNF(h, CFG_USER, 1, sizeof buf, buf), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 5), "hello");
}

TEST_F(HandleTest, FinishGivesEverythingBack) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_FMAP | STARTF_RETURN), 0);
  ASSERT_EQ(KWPASETS(h, 10), 0);
  ASSERT_EQ(KWPASVIN(h, 5), 0);
  EXPECT_EQ(KWPFINISH(&h), 0);
  EXPECT_EQ(h, nullptr);
  EXPECT_FALSE(memdrv::IsOpen());
  EXPECT_EQ(memdrv::CloseCount(), 1);
  // A null variable: nothing to do.
  EXPECT_EQ(KWPFINISH(&h), 0);
}

TEST_F(HandleTest, SecondPrimaryHandleIsRefusedEvenAfterTheFirstClosed) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  HKWP second = nullptr;
  EXPECT_EQ(KWPSTART(&second, nullptr, STARTF_RETURN), START_ERR_NOPARENT);
  EXPECT_EQ(second, nullptr);
  KWPFINISH(&h);
  // Without STARTF_RETURN too: no record, so the code comes back.
  EXPECT_EQ(KWPSTART(&second, nullptr, STARTF_FMAP), START_ERR_NOPARENT);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(memdrv::OpenCount(), 1);
}

TEST_F(HandleTest, FirstHandleWithAParentIsRefused) {
  KWPS fakeParent{};
  EXPECT_EQ(KWPSTART(&h, &fakeParent, STARTF_RETURN), START_ERR_PARENT);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(fakeParent.pkwpsChild, nullptr);
  // The process may still open its primary handle.
  EXPECT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
}

TEST_F(HandleTest, ChildHandle) {
  UseConfig("[IBMPC-FUNC]\n24 86 20\n25 1 2 0 0 3 4\n");
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  ASSERT_EQ(h->ptd->bBeepDiv, 86);
  ASSERT_EQ(h->ptd->abCursor[4], 3);
  ASSERT_EQ(KWPSTART(&child, h, 0), 0);
  EXPECT_EQ(child->pkwpsParent, h);
  EXPECT_EQ(h->pkwpsChild, child);
  EXPECT_EQ(child->fbStart, 0);
  EXPECT_EQ(child->cCfgMax, 0);
  EXPECT_EQ(child->papbCfg, nullptr);
  EXPECT_EQ(child->ptd, h->ptd);
  EXPECT_EQ(child->cAttr, h->cAttr);
  EXPECT_EQ(child->xMaxPhys, 79);
  EXPECT_EQ(child->yMaxVirt, 24);
  EXPECT_NE(child->pcell, nullptr);
  EXPECT_NE(child->pcell, h->pcell);
  EXPECT_EQ(child->pbxSingle, h->pbxSingle);
  // A child has no configuration table: opening it puts the beep and the
  // cursor shapes of the shared description back to their defaults.
  EXPECT_EQ(h->ptd->bBeepDiv, 43);
  EXPECT_EQ(h->ptd->bBeepTime, 8);
  EXPECT_EQ(std::vector<uint8_t>(h->ptd->abCursor, h->ptd->abCursor + 6),
            (std::vector<uint8_t>{0, 13, 14, 0, 0, 3}));
  EXPECT_EQ(memdrv::OpenCount(), 1);

  EXPECT_EQ(KWPFINISH(&child), 0);
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(h->pkwpsChild, nullptr);
  EXPECT_TRUE(memdrv::IsOpen());  // only the primary gives the screen back
  EXPECT_NE(h->ptd, nullptr);
}

TEST_F(HandleTest, ParentWithAChildRefusesASecondOne) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  ASSERT_EQ(KWPSTART(&child, h, 0), 0);
  HKWP second = nullptr;
  EXPECT_EQ(KWPSTART(&second, h, 0), START_ERR_HASCHILD);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(h->pkwpsChild, child);
}

TEST_F(HandleTest, ChildOfAChild) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  ASSERT_EQ(KWPSTART(&child, h, 0), 0);
  HKWP grandchild = nullptr;
  ASSERT_EQ(KWPSTART(&grandchild, child, 0), 0);
  EXPECT_EQ(grandchild->ptd, h->ptd);
  // Closing the middle one joins the chain over the gap.
  EXPECT_EQ(KWPFINISH(&child), 0);
  EXPECT_EQ(h->pkwpsChild, grandchild);
  EXPECT_EQ(grandchild->pkwpsParent, h);
  child = grandchild;
}

// The variable passed may be the parent's own link to the child: the chain
// closes over the gap and the link then names the grandchild.
TEST_F(HandleTest, ClosingAChildThroughItsParentsLinkKeepsTheGrandchild) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  ASSERT_EQ(KWPSTART(&child, h, 0), 0);
  HKWP grandchild = nullptr;
  ASSERT_EQ(KWPSTART(&grandchild, child, 0), 0);
  EXPECT_EQ(KWPFINISH(&h->pkwpsChild), 0);
  EXPECT_EQ(h->pkwpsChild, grandchild);
  EXPECT_EQ(grandchild->pkwpsParent, h);
  child = grandchild;
}

TEST_F(HandleTest, ClosingThePrimaryClosesItsChildren) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  ASSERT_EQ(KWPSTART(&child, h, 0), 0);
  HKWP grandchild = nullptr;
  ASSERT_EQ(KWPSTART(&grandchild, child, 0), 0);
  EXPECT_EQ(KWPFINISH(&h), 0);
  EXPECT_EQ(h, nullptr);
  EXPECT_FALSE(memdrv::IsOpen());
  child = nullptr;  // freed with the primary handle (ASan reports a leak otherwise)
}

TEST_F(HandleTest, ClosedChildIsPaintedOverOnTheParent) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  ASSERT_EQ(KWPSTART(&child, h, 0), 0);
  KWPASBAD(h, 0, 3);
  KWPASOUT(h, "parent row");
  memdrv::ClearCounters();
  EXPECT_EQ(KWPFINISH(&child), 0);
  EXPECT_GT(memdrv::FlushCount(), 0);
  EXPECT_EQ(memdrv::RowText(3, 0, 10), "parent row");
}

// Every allocation of the start in turn runs out: each step fails with its
// own code, in the order of the steps, and a finish after the failure
// releases what the steps before it made.
TEST_F(HandleTest, EachStepFailsWithItsCode) {
  const std::vector<int16_t> order = {START_ERR_NOMEM,   START_ERR_CONFIG, START_ERR_TYPES,
                                      START_ERR_NUMERIC, START_ERR_TERM,   START_ERR_HELP,
                                      START_ERR_INPUT,   START_ERR_SCREEN};
  std::vector<int16_t> seen;
  int16_t rc = -99;
  for (long n = 0; n < 200 && rc != 0; ++n) {
    KwsResetPrimaryForTests();
    KwsFailAllocationsAfter(n);
    rc = KWPSTART(&h, nullptr, STARTF_FMAP | STARTF_RETURN);
    KwsFailAllocationsAfter(-1);
    if (rc != 0) {
      EXPECT_FALSE(memdrv::IsOpen()) << "code " << rc;
      if (h) {
        EXPECT_EQ(h->fbStart & FBSTART_OSINIT, 0);
      }
      if (seen.empty() || seen.back() != rc) seen.push_back(rc);
    }
    KWPFINISH(&h);
  }
  EXPECT_EQ(rc, 0);
  // The codes appear in step order; the steps that allocate nothing yet
  // (numeric stubs, the input layer) may be absent.
  std::vector<int16_t> expected;
  for (int16_t code : order)
    if (std::find(seen.begin(), seen.end(), code) != seen.end()) expected.push_back(code);
  EXPECT_EQ(seen, expected);
  for (int16_t code : {START_ERR_NOMEM, START_ERR_CONFIG, START_ERR_TYPES, START_ERR_TERM,
                       START_ERR_HELP, START_ERR_SCREEN})
    EXPECT_NE(std::find(seen.begin(), seen.end(), code), seen.end()) << code;
}

TEST_F(HandleTest, ChildStartFailureReturnsTheCode) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  KwsFailAllocationsAfter(1);  // the record only
  EXPECT_EQ(KWPSTART(&child, h, 0), START_ERR_TYPES);
  KwsFailAllocationsAfter(-1);
  EXPECT_TRUE(memdrv::IsOpen());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(h->pkwpsChild, child);
}

// A copy of the memory driver whose terminal cannot be taken over.
int RefuseOpen(int*, int*) { return -1; }

TEST_F(HandleTest, TerminalThatCannotBeTakenOver) {
  static KwsPlatform refusing = *MemDriver();
  refusing.Open = RefuseOpen;
  PlatformInstall(&refusing);
  EXPECT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), START_ERR_INPUT);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->fbStart & FBSTART_OSINIT, 0);
  EXPECT_EQ(memdrv::CloseCount(), 0);
}

// Runs a start in a child process and gives back what it wrote on standard
// output and standard error, and how it ended.
struct Outcome {
  std::string out;
  std::string err;
  int status;
};

std::string ReadAll(int fd) {
  std::string text;
  char buf[256];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(fd);
  return text;
}

Outcome StartInChildProcess(long allocations, uint16_t fsStart,
                            const KwsPlatform* pDriver = MemDriver()) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {"", "", -1};
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    close(err[0]);
    close(err[1]);
    PlatformInstall(pDriver);
    KwsResetPrimaryForTests();
    HKWP hChild = nullptr;
    KwsFailAllocationsAfter(allocations);
    int16_t rc = KWPSTART(&hChild, nullptr, fsStart);
    std::printf("returned %d\n", rc);
    std::fflush(stdout);
    // A started handle is finished, its input threads with it: a process
    // that ends with threads running is held a second at its end by
    // ThreadSanitizer.
    KwsFailAllocationsAfter(-1);
    if (rc == 0) KWPFINISH(&hChild);
    _exit(0);
  }
  close(out[1]);
  close(err[1]);
  // The messages are short: reading one pipe after the other cannot block.
  Outcome o;
  o.out = ReadAll(out[0]);
  o.err = ReadAll(err[0]);
  waitpid(pid, &o.status, 0);
  return o;
}

// A failing start of the primary handle, in a child process: how many
// allocations are granted, the start flags, whether the terminal can be
// taken over, and what the process does then.
constexpr long kUntilTheScreen = -2;  // found by probing: the screen buffers fail
constexpr char kInitFailed[] = "**** Tessera II initialisation failed ****\n";

struct FailingStartCase {
  const char* name;
  long allocations;  // -1: all granted
  uint16_t fsStart;
  bool fRefuseTerminal;
  int exitCode;
  std::string out;
  const char* errPart;  // found in standard error, or null
};

class FailingStart : public HandleTest, public testing::WithParamInterface<FailingStartCase> {};

// The screen buffers are the last step, made after the input layer has
// started its threads: the allocation count at which only they fail. A
// count below it fails an earlier step; from it on the start reaches the
// screen, and fails there or starts. So the count is searched by halves,
// each probe a start in a child process, and the one found is checked.
long AllocationsUntilTheScreen() {
  const std::string screenFails = "returned " + std::to_string(START_ERR_SCREEN) + "\n";
  auto outcome = [](long n) { return StartInChildProcess(n, STARTF_FMAP | STARTF_RETURN).out; };
  auto reachesTheScreen = [&](long n) {
    const std::string out = outcome(n);
    return out == screenFails || out == "returned 0\n";
  };
  long below = -1, from = 200;  // below fails earlier (-1: none tried), from reaches the screen
  while (from - below > 1) {
    const long mid = below + (from - below) / 2;
    (reachesTheScreen(mid) ? from : below) = mid;
  }
  if (from == 200 || outcome(from) != screenFails) return -1;
  return from;
}

TEST_P(FailingStart, EndsTheProcessWithTheMessageOrReturnsTheCode) {
  const FailingStartCase& c = GetParam();
  static KwsPlatform refusing = *MemDriver();
  refusing.Open = RefuseOpen;
  long allocations = c.allocations;
  if (allocations == kUntilTheScreen) {
    allocations = AllocationsUntilTheScreen();
    ASSERT_GE(allocations, 0);
  }
  Outcome o = StartInChildProcess(allocations, c.fsStart,
                                  c.fRefuseTerminal ? &refusing : MemDriver());
  ASSERT_TRUE(WIFEXITED(o.status)) << o.err;
  EXPECT_EQ(WEXITSTATUS(o.status), c.exitCode);
  EXPECT_EQ(o.out, c.out);
  if (c.errPart != nullptr) {
    EXPECT_NE(o.err.find(c.errPart), std::string::npos) << o.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Primary, FailingStart,
    testing::Values(
        // The record and the configuration table are granted; the
        // field-type tables are not.
        FailingStartCase{"FieldTypeTablesEndTheProcessWithTheMessage", 2, STARTF_FMAP, false,
                         1, kInitFailed, nullptr},
        // After the input layer has started its threads the process still
        // ends cleanly, with the message and exit code 1.
        FailingStartCase{"ScreenAfterTheInputStartedEndsTheProcessWithTheMessage",
                         kUntilTheScreen, STARTF_FMAP, false, 1, kInitFailed, nullptr},
        FailingStartCase{"WithTheReturnFlagGoesOn", 2, STARTF_FMAP | STARTF_RETURN, false, 0,
                         "returned -7\n", nullptr},
        FailingStartCase{"TerminalThatCannotBeTakenOverIsExplained", -1, STARTF_FMAP, true, 1,
                         kInitFailed, "The terminal cannot be taken over"},
        FailingStartCase{"NoRecordAtAllReturnsTheCode", 0, STARTF_FMAP, false, 0,
                         "returned -10\n", nullptr}),
    [](const testing::TestParamInfo<FailingStartCase>& info) { return info.param.name; });

// ---- Small services ----------------------------------------------------------

TEST_F(HandleTest, SkipSet) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  EXPECT_EQ(KWPASETS(h, 5), 0);
  ASSERT_NE(h->pbSkip, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(h->pbSkip[i], 0);
  h->pbSkip[2] = 1;
  EXPECT_EQ(KWPASETS(h, 3), 0);  // replaced: all zero again
  EXPECT_EQ(h->pbSkip[2], 0);
  EXPECT_EQ(KWPASETS(h, 0), 0);
  EXPECT_EQ(h->pbSkip, nullptr);
  KwsFailAllocationsAfter(0);
  EXPECT_EQ(KWPASETS(h, 4), 1);
  KwsFailAllocationsAfter(-1);
  EXPECT_EQ(h->pbSkip, nullptr);
}

TEST_F(HandleTest, RelativeOrigin) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  const uint8_t ab[2] = {12, 7};
  EXPECT_EQ(KWPRELXY(h, ab), 7);
  EXPECT_EQ(h->xOrigin, 12);
  EXPECT_EQ(h->yOrigin, 7);
  EXPECT_EQ(KWPRELXY(h, nullptr), 0);
  EXPECT_EQ(h->xOrigin, 0);
  EXPECT_EQ(h->yOrigin, 0);
}

TEST_F(HandleTest, ClearReturnsTheSaveSlotsInUse) {
  ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN), 0);
  KWPASBAD(h, 5, 2);
  KWPASOUT(h, "text");
  ASSERT_EQ(KWPASVIN(h, 4), 0);
  uint16_t slot = 0;
  ASSERT_EQ(KwsSaveArea(h, 2, 0, 0, 3, 3, &slot), 0);
  EXPECT_EQ(KWPCLEAR(h), 1);
  EXPECT_EQ(memdrv::RowText(2, 5, 4), "    ");
  EXPECT_EQ(h->xCur, 0);
  EXPECT_EQ(h->yCur, 0);
}

TEST_F(HandleTest, SystemLayerOpensAndClosesTheTerminal) {
  EXPECT_EQ(KWPAOSINIT(), 0);
  EXPECT_TRUE(memdrv::IsOpen());
  EXPECT_EQ(KWPAOSTERM(), 0);
  EXPECT_FALSE(memdrv::IsOpen());
}

}  // namespace
