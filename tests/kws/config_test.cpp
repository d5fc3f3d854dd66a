// The configuration reader: token forms, terminal blocks, lookups; and the
// terminal set-up it feeds: default and monochrome attribute maps, the
// terminal functions.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

using Bytes = std::vector<uint8_t>;

// A primary handle record on which the reader runs (no screen: the
// reader needs none).
class ConfigReader : public testing::Test {
 protected:
  // The reset comes first so that each test makes a new primary handle instead of meeting the
  // state of the test before.
  void SetUp() override {
    KwsResetPrimaryForTests();
    ASSERT_EQ(KWPMKKWP(&h, nullptr), 0);
  }
  void TearDown() override { KWPFINISH(&h); }

  // Reads text as the configuration file named by TSCONFIG.
  int16_t Read(const std::string& text) {
    // The file object has to live until KWPCONFIG returns, since the null name sends the reader to
    // TSCONFIG. Later lookups work on the table in the handle.
    screentest::ConfigFile file(text);
    return KWPCONFIG(h, nullptr);
  }
  // The value of an entry, or nullopt-like empty with found = false.
  bool Lookup(int16_t section, uint16_t code, Bytes* pValue) {
    // Goes through both lookups and checks that they agree on the length, which is the first byte
    // behind the pointer. The pointer lookup also sets FBOPT_CFGBYPTR in the handle, and so do
    // Value, Has and Summary, which come through here.
    const uint8_t* pb = KWPGETCNFP(h, section, code);
    uint8_t buf[255];
    uint16_t n = KWPGETCNF(h, section, code, sizeof buf, buf);
    pValue->assign(buf, buf + n);
    EXPECT_EQ(pb[0], n);
    // A length of 0 stands both for a missing entry and for one with an empty value; the table
    // itself settles which it is.
    return pb[0] != 0 || FindsEmpty(section, code);
  }
  // An entry with an empty value exists although it copies nothing.
  bool FindsEmpty(int16_t section, uint16_t code) {
    // A negative section asks for the second entry with the code, so one match is passed over
    // before the search succeeds.
    int want = section < 0 ? 2 : 1;
    // The entries are packed from slot 0 and the first null slot ends them. A null slot 0
    // therefore makes the whole table read as empty.
    for (unsigned i = 0; i < h->cCfgMax && h->papbCfg && h->papbCfg[i]; ++i) {
      const uint8_t* pb = h->papbCfg[i];
      // An entry starts with its section and its code. The countdown stands last in the condition
      // so that it runs on a full match alone.
      if (pb[0] == std::abs(section) && pb[1] == code && --want == 0) return true;
    }
    return false;
  }
  // Gives an empty result for a missing entry as well as for an empty value; tests that need the
  // difference ask Has.
  Bytes Value(int16_t section, uint16_t code) {
    Bytes v;
    Lookup(section, code, &v);
    return v;
  }
  bool Has(int16_t section, uint16_t code) {
    Bytes v;
    return Lookup(section, code, &v);
  }
  // Five bytes, one for each section in the order FUNC, ATTR, KEYS, KEYN, USER.
  Bytes Summary() { return Value(CFG_SUMMARY, 0); }

  HKWP h = nullptr;
};

// A number is decimal unless h or H follows it: "1F" stops at the F and gives 1, and 300 keeps its
// low byte, 300 - 256 = 44. In quotes a caret takes 64 off the next character, so ^M is 77 - 64 =
// 13, but ^a stays a plain caret. Single letters such as D become a marker of two bytes, 255 and a
// number. A slash starts a comment except inside quotes, and an open quote runs to the end of the
// line.
TEST_F(ConfigReader, TokenForms) {
  struct Case {
    const char* tokens;
    Bytes value;
  } cases[] = {
      {"1Fh", {0x1F}},
      {"1F", {0x01}},
      {"0FFh", {0xFF}},
      {"0a0H", {0xA0}},
      {"300", {44}},
      {"65 66\t67", {65, 66, 67}},
      {"ESC", {27}},
      {"e", {27}},
      {"'A'", {'A'}},
      {"'^M'", {13}},
      {"'^a'", {'^'}},
      {"\"^[x\"", {27, 'x'}},
      {"\"a b\"", {'a', ' ', 'b'}},
      {"\"a/b\" 1", {'a', '/', 'b', 1}},
      {"\"open", {'o', 'p', 'e', 'n'}},
      {"\"^@^_\"", {0, 31}},
      {"[", {'['}},
      {"D", {255, 0}},
      {"P X", {255, 1, 255, 1}},
      {"N I S Y", {255, 2, 255, 2, 255, 3, 255, 3}},
      {"M J K L U V", {255, 4, 255, 4, 255, 5, 255, 6, 255, 7, 255, 8}},
      {"Quit", {}},
      {"65 / 66 comment", {65}},
      {"/ all comment", {}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Read(std::string("[IBMPC-USER]\n7 ") + c.tokens + "\n"), 0);
    // "Quit" and a line that is all comment after its code still make an entry, one without value
    // bytes. Comparing values alone would not tell that from no entry.
    EXPECT_TRUE(Has(CFG_USER, 7)) << c.tokens;
    EXPECT_EQ(Value(CFG_USER, 7), c.value) << c.tokens;
  }
}

// The code is read like a number in a value: 300 becomes 44, "12abc" stops at 12, and a word
// without digits gives code 0. Blanks before the code and the carriage return at the end do not
// count.
TEST_F(ConfigReader, EntryCodes) {
  ASSERT_EQ(Read("[IBMPC-FUNC]\n300 1\nx 2\n12abc 3\n  \t 9 4\r\n"), 0);
  EXPECT_EQ(Value(CFG_FUNC, 44), Bytes{1});
  EXPECT_EQ(Value(CFG_FUNC, 0), Bytes{2});
  EXPECT_EQ(Value(CFG_FUNC, 12), Bytes{3});
  EXPECT_EQ(Value(CFG_FUNC, 9), Bytes{4});
}

// Slot 0 belongs to the summary, so the first entry read from the file is in slot 1. The empty
// slot 2 shows that the comment and blank lines left nothing behind.
TEST_F(ConfigReader, BlankAndCommentLinesMakeNoEntry) {
  ASSERT_EQ(Read("[IBMPC-FUNC]\n\n   \n/ 11 1 1\n  / x\n11 2 2\n"), 0);
  ASSERT_NE(h->papbCfg[1], nullptr);
  EXPECT_EQ(h->papbCfg[1][1], 11);
  EXPECT_EQ(h->papbCfg[2], nullptr);
}

// Each D gives two bytes, 400 in all. The cap leaves 127 whole markers in 254 bytes and the first
// byte of the 128th at index 254.
TEST_F(ConfigReader, ValueIsCappedAt255Bytes) {
  std::string line = "1";
  for (int i = 0; i < 200; ++i) line += " D";
  ASSERT_EQ(Read("[IBMPC-USER]\n" + line + "\n2 9\n"), 0);
  Bytes v = Value(CFG_USER, 1);
  ASSERT_EQ(v.size(), 255u);
  EXPECT_EQ(v[253], 0);    // the last whole marker
  EXPECT_EQ(v[254], 255);  // half of the next one: the cap cuts it
  EXPECT_EQ(Value(CFG_USER, 2), Bytes{9});
}

// The line is longer than a value can be. What does not fit is dropped, and the entry on the next
// line still has to arrive.
TEST_F(ConfigReader, LongLinesAreReadWhole) {
  std::string line = "3 \"" + std::string(400, 'x') + "\" 5";
  ASSERT_EQ(Read("[IBMPC-USER]\n" + line + "\n4 6\n"), 0);
  EXPECT_EQ(Value(CFG_USER, 3).size(), 255u);
  EXPECT_EQ(Value(CFG_USER, 4), Bytes{6});
  EXPECT_FALSE(Has(CFG_USER, 'x'));
}

// Which FUNC] 11 value the terminal named IBMPC ends up with.
TEST_F(ConfigReader, TerminalBlocks) {
  // The reader looks for the terminal's name and takes its first block. Sections of the same
  // terminal carry on the block; another terminal's header or an unknown section ends it, and
  // later sections of that name are passed over. An unknown section ahead of the block ends
  // nothing. USER entry 255 changes the name looked for: after "VT100" the IBMPC section is
  // skipped and the VT100 one gives 4 4.
  struct Case {
    const char* name;
    const char* text;
    Bytes func11;  // empty: no entry
  } cases[] = {
      {"own block", "[IBMPC-FUNC]\n11 1 1\n", {1, 1}},
      {"other terminal first", "[VT100-FUNC]\n11 9 9\n[IBMPC-FUNC]\n11 2 2\n", {2, 2}},
      {"later block not read",
       "[IBMPC-ATTR]\n0 7\n[VT100-FUNC]\n11 9 9\n[IBMPC-FUNC]\n11 3 3\n",
       {}},
      {"unknown section ends the block",
       "[IBMPC-ATTR]\n0 7\n[IBMPC-XXXX]\n[IBMPC-FUNC]\n11 3 3\n",
       {}},
      {"unknown section before the block", "[IBMPC-XXXX]\n11 8 8\n[IBMPC-FUNC]\n11 4 4\n", {4, 4}},
      {"no closing bracket", "[IBMPC-FUNC\n11 5 5\n", {}},
      {"longer name", "[IBMPCX-FUNC]\n11 6 6\n", {}},
      {"lower case", "[ibmpc-func]\n11 6 6\n", {}},
      {"indented header", "   [IBMPC-FUNC]\n\t11 7 7\n", {7, 7}},
      {"crlf", "[IBMPC-FUNC]\r\n11 7 8\r\n", {7, 8}},
      {"entries before any header", "11 9 9\n[IBMPC-FUNC]\n", {}},
      {"switch to VT100", "[IBMPC-USER]\n255 \"VT100\"\n[VT100-FUNC]\n11 3 3\n", {3, 3}},
      {"switch then own name",
       "[IBMPC-USER]\n255 \"VT100\"\n[IBMPC-FUNC]\n11 3 3\n[VT100-FUNC]\n11 4 4\n",
       {4, 4}},
      {"empty switch matches any", "[IBMPC-USER]\n255\n[WYSE50-FUNC]\n11 5 5\n", {5, 5}},
      {"ten-letter name", "[IBMPC-USER]\n255 \"ABCDEFGHIJ\"\n[ABCDEFGHIJ-FUNC]\n11 6 6\n", {6, 6}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Read(c.text), 0) << c.name;
    Bytes v;
    bool found = Lookup(CFG_FUNC, 11, &v);
    // The entries in these cases all have a value, so an empty func11 can stand for "no entry".
    EXPECT_EQ(found, !c.func11.empty()) << c.name;
    EXPECT_EQ(v, c.func11) << c.name;
  }
}

// Entry 255 directs the reader and is neither stored nor counted: the highest USER code is 2, not
// 255. Entry 1, read before the switch, is kept beside entry 2 from the VT100 section.
TEST_F(ConfigReader, TerminalSwitchIsNotStored) {
  ASSERT_EQ(Read("[IBMPC-USER]\n1 1\n255 \"VT100\"\n[VT100-USER]\n2 2\n"), 0);
  EXPECT_TRUE(Has(CFG_USER, 1));
  EXPECT_TRUE(Has(CFG_USER, 2));
  EXPECT_FALSE(Has(CFG_USER, 255));
  EXPECT_EQ(Summary(), (Bytes{0, 0, 0, 0, 2}));
}

// The highest code counts, not the last: ATTR has 0, 4 and 2 and reports 4. Slot 0 is the
// summary's place, ahead of the file's entries.
TEST_F(ConfigReader, SummaryHoldsTheHighestCodeOfEachSection) {
  ASSERT_EQ(Read("[IBMPC-FUNC]\n11 1\n27 0\n[IBMPC-ATTR]\n0 7\n4 1\n2 3\n"
                 "[IBMPC-KEYS]\n3 1 0\n[IBMPC-KEYN]\n200 \"F1\"\n[IBMPC-USER]\n9 1\n"),
            0);
  EXPECT_EQ(Summary(), (Bytes{27, 4, 3, 200, 9}));
  ASSERT_NE(h->papbCfg[0], nullptr);
  EXPECT_EQ(h->papbCfg[0][0], CFG_SUMMARY);
}

// Of the three entries with code 5, a positive section gives the first and a negative one the
// second. The third, 0Fh, is reached by neither.
TEST_F(ConfigReader, SecondMatchWithNegativeSection) {
  ASSERT_EQ(Read("[IBMPC-ATTR]\n5 17h\n5 70h\n5 0Fh\n"), 0);
  EXPECT_EQ(Value(CFG_ATTR, 5), Bytes{0x17});
  EXPECT_EQ(Value(-CFG_ATTR, 5), Bytes{0x70});
  EXPECT_FALSE(Has(-CFG_FUNC, 5));
}

TEST_F(ConfigReader, CopyIsBoundedByTheMaximum) {
  ASSERT_EQ(Read("[IBMPC-FUNC]\n25 1 2 3 4 5 6\n"), 0);
  // The 0xEE bytes show whether the copy stops at the maximum it is given.
  uint8_t buf[8] = {0xEE, 0xEE, 0xEE};
  EXPECT_EQ(KWPGETCNF(h, CFG_FUNC, 25, 1, buf), 1);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[1], 0xEE);
  EXPECT_EQ(KWPGETCNF(h, CFG_FUNC, 25, 8, buf), 6);
  EXPECT_EQ(KWPGETCNF(h, CFG_FUNC, 26, 8, buf), 0);
}

// The flag has to be checked before any look-up by pointer, so the fixture's own helpers cannot be
// used ahead of it.
TEST_F(ConfigReader, PointerLookupMarksEntriesAsReferenced) {
  ASSERT_EQ(Read("[IBMPC-USER]\n1 \"abc\"\n"), 0);
  EXPECT_EQ(h->fbOptions & FBOPT_CFGBYPTR, 0);
  const uint8_t* pb = KWPGETCNFP(h, CFG_USER, 1);
  EXPECT_NE(h->fbOptions & FBOPT_CFGBYPTR, 0);
  ASSERT_EQ(pb[0], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pb + 1), 3), "abc");
  // A missing entry gives a pointer to a zero length, not null, so callers may read the first byte
  // without a test.
  EXPECT_EQ(KWPGETCNFP(h, CFG_USER, 2)[0], 0);
}

// The file has 519 + 1 = 520 entries for slots 1 to 511, so the last nine are dropped, code 200
// among them. The summary still reports 200: a code in the summary does not prove that its entry
// was kept.
TEST_F(ConfigReader, TableKeeps511EntriesButCountsEveryCode) {
  std::string text = "[IBMPC-FUNC]\n";
  for (int i = 0; i < 519; ++i) text += "1 1\n";
  text += "200 2\n";
  ASSERT_EQ(Read(text), 0);
  EXPECT_NE(h->papbCfg[511], nullptr);
  EXPECT_FALSE(Has(CFG_FUNC, 200));
  EXPECT_EQ(Summary()[0], 200);
}

TEST_F(ConfigReader, MissingFileIsAnEmptyConfiguration) {
  screentest::ConfigFile none("");  // TSCONFIG names a file that is not there
  EXPECT_EQ(KWPCONFIG(h, nullptr), 0);
  // The table is there but holds no summary, which is how a missing file differs from one that was
  // read.
  EXPECT_NE(h->papbCfg, nullptr);
  EXPECT_FALSE(Has(CFG_SUMMARY, 0));
  EXPECT_EQ(KWPGETCNFP(h, CFG_FUNC, 11)[0], 0);
}

TEST_F(ConfigReader, ExplicitFileNameWinsOverTsconfig) {
  screentest::ConfigFile env("[IBMPC-FUNC]\n11 1 1\n");
  char path[] = "/tmp/kwscfg-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const char text[] = "[IBMPC-FUNC]\n11 2 2\n";
  ASSERT_EQ(write(fd, text, sizeof text - 1), ssize_t(sizeof text - 1));
  close(fd);
  // The check does not end the test on failure, so the file is removed either way. The value is
  // looked up after the removal because it comes from the handle's table.
  EXPECT_EQ(KWPCONFIG(h, path), 0);
  unlink(path);
  EXPECT_EQ(Value(CFG_FUNC, 11), (Bytes{2, 2}));
}

TEST_F(ConfigReader, OnlyRegularFilesAreRead) {
  char tmpl[] = "/tmp/kwscfg-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  // Opening a FIFO to read normally waits for a writer, and this one has none.
  std::string fifo = std::string(tmpl) + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // None of these may block or run on for ever; each is an empty file.
  for (const char* name : {"/tmp", fifo.c_str(), "/dev/zero", "/dev/null"}) {
    EXPECT_EQ(KWPCONFIG(h, name), 0) << name;
    EXPECT_EQ(h->papbCfg[0], nullptr) << name;
  }
  // The FIFO goes first, since rmdir takes away empty directories alone.
  unlink(fifo.c_str());
  rmdir(tmpl);
}

// The Q tokens add no bytes, so a reader that took the whole line of some 20000 characters would
// give entry 1 the value 9. The empty value shows that it stopped before that, and entry 2 that it
// found the next line's start.
TEST_F(ConfigReader, OverlongLineDoesNotHideTheNextOnes) {
  std::string line = "1";
  for (int i = 0; i < 10000; ++i) line += " Q";
  ASSERT_EQ(Read("[IBMPC-USER]\n" + line + " 9\n2 5\n"), 0);
  EXPECT_TRUE(Has(CFG_USER, 1));
  EXPECT_EQ(Value(CFG_USER, 1), Bytes{});  // the far end of the line is passed over
  EXPECT_EQ(Value(CFG_USER, 2), Bytes{5});
}

// The second file does not mention 11 and 12, so they would still be found if the entries were
// merged.
TEST_F(ConfigReader, ReadingAgainReplacesTheEntries) {
  ASSERT_EQ(Read("[IBMPC-FUNC]\n11 1 1\n12 2 2\n"), 0);
  ASSERT_EQ(Read("[IBMPC-FUNC]\n13 3 3 3 3 3 3\n"), 0);
  EXPECT_FALSE(Has(CFG_FUNC, 11));
  EXPECT_FALSE(Has(CFG_FUNC, 12));
  EXPECT_TRUE(Has(CFG_FUNC, 13));
}

TEST_F(ConfigReader, OutOfMemoryEndsReadingWithMinus8) {
  // With the table gone, the reader has to allocate it again, and the counts given below start
  // with that allocation.
  KWPFREE(h->papbCfg);
  h->papbCfg = nullptr;
  KwsFailAllocationsAfter(0);
  EXPECT_EQ(Read("[IBMPC-FUNC]\n11 1 1\n"), START_ERR_CONFIG);
  // The table and one entry are granted: the second entry ends reading.
  KwsFailAllocationsAfter(2);
  EXPECT_EQ(Read("[IBMPC-FUNC]\n11 1 1\n12 2 2\n13 3 3\n"), START_ERR_CONFIG);
  // -1 lifts the limit. It is not tied to the handle, so it would otherwise last beyond this test.
  KwsFailAllocationsAfter(-1);
  ASSERT_NE(h->papbCfg[1], nullptr);
  EXPECT_EQ(h->papbCfg[1][1], 11);
  EXPECT_EQ(h->papbCfg[2], nullptr);
  // Memory ran out before the summary too: the table reads as empty.
  EXPECT_EQ(h->papbCfg[0], nullptr);
  // Entry 11 is still in slot 1, but a search stops at the null slot 0 and does not get there.
  EXPECT_FALSE(Has(CFG_FUNC, 11));
}

// The name is ten characters filled up with blanks, with no terminating null, so it is compared by
// length. The 0x8000 shows that the display test looks at the whole 16 bits and answers 1 for what
// is not zero.
TEST(ConfigServices, NameAndDisplayTest) {
  KWPS h{};
  std::memcpy(h.achTermName, "VT100     ", 10);
  EXPECT_EQ(KWPNAME(&h), 0);
  EXPECT_EQ(std::string(h.achTermName, 10), "IBMPC     ");
  EXPECT_EQ(KWPATDSP(&h, 0), 0);
  EXPECT_EQ(KWPATDSP(&h, 1), 1);
  EXPECT_EQ(KWPATDSP(&h, 0x8000), 1);
}

// ---- Terminal set-up -------------------------------------------------------

// A started primary handle on the memory driver, with a configuration and
// environment of the test's choosing.
class TerminalSetup : public testing::Test {
 protected:
  // The variables are cleared because a NO_COLOR set in the developer's shell would turn the
  // colour tests monochrome.
  void SetUp() override {
    unsetenv("PNLMONO");
    unsetenv("NO_COLOR");
    memdrv::Reset();
    PlatformInstall(MemDriver());
  }
  void TearDown() override {
    // Some tests finish their handles themselves, and one never starts any. The handle is finished
    // while the memory driver it runs on is still installed.
    if (h) KWPFINISH(&h);
    PlatformInstall(nullptr);
    unsetenv("PNLMONO");
    unsetenv("NO_COLOR");
  }
  void Start(const std::string& config) {
    screentest::ConfigFile file(config);
    // A test may start several handles in turn, so the reset is made here and not once in SetUp.
    KwsResetPrimaryForTests();
    ASSERT_EQ(KWPSTART(&h, nullptr, STARTF_RETURN | STARTF_FMAP), 0);
  }
  // Takes the cAttr entries in use; the block behind the pointer is larger.
  Bytes Map() { return Bytes(h->ptd->pbAttrMap, h->ptd->pbAttrMap + h->cAttr); }
  Bytes Set(const uint8_t* pb, int n) { return Bytes(pb, pb + n); }

  HKWP h = nullptr;
};

// Sizes are kept as the highest index, so 79 and 24 stand for 80 columns and 25 rows. The
// characters of a box set start at its third byte, hence the + 2.
TEST_F(TerminalSetup, DefaultsWithoutConfiguration) {
  Start("");
  EXPECT_EQ(h->usTermClass, TERMCLASS_PC);
  EXPECT_NE(h->fbTerm & FBTERM_READY, 0);
  EXPECT_NE(h->fbOptions & FBOPT_SHADOWS, 0);
  EXPECT_EQ(h->xMaxPhys, 79);
  EXPECT_EQ(h->yMaxPhys, 24);
  EXPECT_EQ(h->xMaxVirt, 79);
  EXPECT_EQ(h->yMaxVirt, 24);
  EXPECT_EQ(h->xMaxView, 79);
  EXPECT_EQ(h->yMaxView, 24);
  EXPECT_EQ(h->dxView, 0);
  EXPECT_EQ(h->dyView, 0);
  EXPECT_EQ(h->fInsToggle, 1);
  KWPTD* td = h->ptd;
  EXPECT_EQ(td->fMono, 0);
  EXPECT_EQ(td->bBeepDiv, 43);
  EXPECT_EQ(td->bBeepTime, 8);
  EXPECT_EQ(Set(td->abCursor, 6), (Bytes{0, 13, 14, 0, 0, 3}));
  EXPECT_EQ(td->fBright, 1);
  EXPECT_EQ(td->bShadow, 8);
  EXPECT_EQ(td->bBorder, 1);  // background of 0x17
  EXPECT_EQ(Set(h->pbxSingle + 2, 6), (Bytes{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3}));
  EXPECT_EQ(Set(h->pbxDouble + 2, 6), (Bytes{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA}));
  EXPECT_EQ(Set(h->pbxShade + 2, 6), (Bytes{' ', ' ', ' ', 0xB0, 0xB0, 0xB0}));
  EXPECT_EQ(Set(h->psbar, 7), (Bytes{0, 0x18, 0x19, 0x1B, 0x1A, 0xB2, 0xB0}));
  EXPECT_EQ(h->pbxSingle[0] | h->pbxDouble[0] | h->pbxShade[0], 0);
}

TEST_F(TerminalSetup, DefaultColourMap) {
  Start("");
  ASSERT_EQ(h->cAttr, KWP_ATTR_COLOUR);
  Bytes map = Map();
  EXPECT_EQ(Bytes(map.begin(), map.begin() + 7), (Bytes{0x17, 0x70, 0x47, 0x0F, 0x7E, 0x1F, 0x6E}));
  EXPECT_EQ(map[7], 0x80);
  EXPECT_EQ(map[22], 0x01);
  EXPECT_EQ(map[187], 0x71);  // the viewer's dialogs
  EXPECT_EQ(map[210], 0xFD);
  // The map covers every 8-bit index, so an index past cAttr reads a
  // defined 0 rather than past the block.
  for (int i = KWP_ATTR_COLOUR; i < KWP_ATTRMAP_SIZE; ++i) EXPECT_EQ(h->ptd->pbAttrMap[i], 0) << i;
}

// The three switches differ in what counts as on: PNLMONO when it is set, even to nothing;
// NO_COLOR when it has a value; FUNC 27 when its byte is not zero.
TEST_F(TerminalSetup, MonochromeSelection) {
  struct Case {
    const char* name;
    const char* pnlmono;  // null: unset
    const char* noColor;
    const char* config;
    bool mono;
  } cases[] = {
      {"nothing", nullptr, nullptr, "", false},
      {"PNLMONO", "1", nullptr, "", true},
      {"PNLMONO empty", "", nullptr, "", true},
      {"NO_COLOR", nullptr, "1", "", true},
      {"NO_COLOR empty", nullptr, "", "", false},
      {"FUNC 27", nullptr, nullptr, "[IBMPC-FUNC]\n27 1\n", true},
      {"FUNC 27 zero", nullptr, nullptr, "[IBMPC-FUNC]\n27 0\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.pnlmono)
      setenv("PNLMONO", c.pnlmono, 1);
    else
      unsetenv("PNLMONO");
    if (c.noColor)
      setenv("NO_COLOR", c.noColor, 1);
    else
      unsetenv("NO_COLOR");
    // The environment has to be settled before the start, which picks the map. Both variables are
    // set or cleared for each case, since those of the case before would last.
    Start(c.config);
    EXPECT_EQ(h->ptd->fMono, c.mono ? 1 : 0);
    if (c.mono) {
      EXPECT_EQ(h->cAttr, KWP_ATTR_MONO);
      EXPECT_EQ(Map(), (Bytes{0x07, 0x70, 0x07, 0x09, 0x0F, 0x0F, 0x0F}));
      EXPECT_EQ(h->ptd->bBorder, 0);
    } else {
      EXPECT_EQ(h->cAttr, KWP_ATTR_COLOUR);
    }
    KWPFINISH(&h);
  }
}

// The size is the highest code plus one: codes 0, 1 and 3 give 4 entries, with 0 in the gap at 2.
// Monochrome takes a code's second definition and falls back on the first, so 1Eh stays for code 0
// while code 1 gets 0Fh. Code 0 alone leaves the default map in place.
TEST_F(TerminalSetup, ConfiguredAttributeMap) {
  struct Case {
    const char* name;
    bool mono;
    const char* config;
    // 255 as the highest code gives 256 entries, one more than a byte can count.
    uint16_t cAttr;
    Bytes start;  // the first entries of the map
  } cases[] = {
      {"colour", false, "[IBMPC-ATTR]\n0 1Eh\n1 70h\n3 0Fh\n", 4, {0x1E, 0x70, 0x00, 0x0F}},
      {"mono takes the second",
       true,
       "[IBMPC-ATTR]\n0 1Eh\n0 07h\n1 70h\n1 0Fh\n",
       2,
       {0x07, 0x0F}},
      {"colour takes the first",
       false,
       "[IBMPC-ATTR]\n0 1Eh\n0 07h\n1 70h\n1 0Fh\n",
       2,
       {0x1E, 0x70}},
      {"mono with one definition", true, "[IBMPC-ATTR]\n0 1Eh\n1 70h\n1 0Fh\n", 2, {0x1E, 0x0F}},
      {"only code 0", false, "[IBMPC-ATTR]\n0 4Eh\n", KWP_ATTR_COLOUR, {0x17, 0x70}},
      {"highest 255", false, "[IBMPC-ATTR]\n255 12h\n", 256, {0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.mono)
      setenv("PNLMONO", "", 1);
    else
      unsetenv("PNLMONO");
    Start(c.config);
    EXPECT_EQ(h->cAttr, c.cAttr);
    EXPECT_EQ(Bytes(h->ptd->pbAttrMap, h->ptd->pbAttrMap + c.start.size()), c.start);
    if (c.cAttr == 256) {
      EXPECT_EQ(h->ptd->pbAttrMap[255], 0x12);
    }
    KWPFINISH(&h);
  }
}

// Function 19 fills the single box set, 22 the scroll bar, 23 the border, 24 the beep, 25 the
// cursor, 34 fBright and 35 the shadow. The double box set is not configured and must keep its
// default.
TEST_F(TerminalSetup, TerminalFunctionsFromConfiguration) {
  Start(
      "[IBMPC-FUNC]\n"
      "19 1 0 'a' 'b' 'c' 'd' 'e' 'f'\n"
      "22 0 1 2 3 4 5 6\n"
      "23 4\n"
      "24 86 20\n"
      "25 1 2 0 0 3 4\n"
      "34 0\n"
      "35 70h\n");
  KWPTD* td = h->ptd;
  EXPECT_EQ(Set(h->pbxSingle, 8), (Bytes{1, 0, 'a', 'b', 'c', 'd', 'e', 'f'}));
  EXPECT_EQ(Set(h->psbar, 7), (Bytes{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Set(h->pbxDouble + 2, 6), (Bytes{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA}));
  EXPECT_EQ(td->bBorder, 4);
  EXPECT_EQ(td->bBeepDiv, 86);
  EXPECT_EQ(td->bBeepTime, 20);
  EXPECT_EQ(Set(td->abCursor, 6), (Bytes{1, 2, 0, 0, 3, 4}));
  EXPECT_EQ(td->fBright, 0);
  EXPECT_EQ(td->bShadow, 0x70);
}

// A configured set must not overwrite the defaults themselves, or the second handle would start
// with 'a'.
TEST_F(TerminalSetup, CharacterSetsGoBackToDefaultsForTheNextHandle) {
  Start("[IBMPC-FUNC]\n19 0 0 'a' 'b' 'c' 'd' 'e' 'f'\n");
  EXPECT_EQ(h->pbxSingle[2], 'a');
  KWPFINISH(&h);
  Start("");
  EXPECT_EQ(h->pbxSingle[2], 0xDA);
}

// The virtual size and the viewport follow the physical size unless configured. Function 13 gives
// the viewport's size, position and origin: 39 9, 2 3 and 4 5, so dxView is 4 - 2 = 2 and dyView 5
// - 3 = 2. A physical height of 49 is brought down to 24, and a size with one number is ignored.
TEST_F(TerminalSetup, Geometry) {
  struct Case {
    const char* name;
    const char* config;
    int16_t phys[2], virt[2], view[2], pos[2], org[2];
  } cases[] = {
      {"small physical", "[IBMPC-FUNC]\n11 39 9\n", {39, 9}, {39, 9}, {39, 9}, {0, 0}, {0, 0}},
      {"tall becomes 25 rows",
       "[IBMPC-FUNC]\n11 79 49\n",
       {79, 24},
       {79, 24},
       {79, 24},
       {0, 0},
       {0, 0}},
      {"large virtual", "[IBMPC-FUNC]\n12 159 49\n", {79, 24}, {159, 49}, {79, 24}, {0, 0}, {0, 0}},
      {"viewport",
       "[IBMPC-FUNC]\n12 99 30\n13 39 9 2 3 4 5\n",
       {79, 24},
       {99, 30},
       {39, 9},
       {2, 3},
       {4, 5}},
      {"half a size is none",
       "[IBMPC-FUNC]\n11 39\n",
       {79, 24},
       {79, 24},
       {79, 24},
       {0, 0},
       {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The set-up alone: a started handle moves its viewport to the cursor.
    screentest::ConfigFile file(c.config);
    KwsResetPrimaryForTests();
    // The order matters: the set-up takes its sizes from the entries read before it, and the
    // buffers are made to the virtual size it has worked out.
    ASSERT_EQ(KWPMKKWP(&h, nullptr), 0);
    ASSERT_EQ(KWPCONFIG(h, nullptr), 0);
    ASSERT_EQ(KWPAINIT(h), 0);
    EXPECT_EQ(h->xMaxPhys, c.phys[0]);
    EXPECT_EQ(h->yMaxPhys, c.phys[1]);
    EXPECT_EQ(h->xMaxVirt, c.virt[0]);
    EXPECT_EQ(h->yMaxVirt, c.virt[1]);
    EXPECT_EQ(h->xMaxView, c.view[0]);
    EXPECT_EQ(h->yMaxView, c.view[1]);
    EXPECT_EQ(h->xViewPos, c.pos[0]);
    EXPECT_EQ(h->yViewPos, c.pos[1]);
    EXPECT_EQ(h->xViewOrg, c.org[0]);
    EXPECT_EQ(h->yViewOrg, c.org[1]);
    EXPECT_EQ(h->dxView, c.org[0] - c.pos[0]);
    EXPECT_EQ(h->dyView, c.org[1] - c.pos[1]);
    ASSERT_EQ(KwsScreenBuffersMake(h), 0);
    // A virtual screen of 159 by 49 has 160 * 50 = 8000 cells, whatever the physical size.
    EXPECT_EQ(h->cCells, (c.virt[0] + 1) * (c.virt[1] + 1));
    KWPFINISH(&h);
  }
}

// 256 * 256 = 65536 is one more than 16 bits hold. The width is kept and the height gives way:
// with 256 columns at most 255 rows fit, 65280 cells.
TEST_F(TerminalSetup, HugeVirtualScreenKeepsItsCellCountIn16Bits) {
  Start("[IBMPC-FUNC]\n12 255 255\n");
  EXPECT_EQ(h->xMaxVirt, 255);
  EXPECT_LE((h->xMaxVirt + 1) * (h->yMaxVirt + 1), 65535);
  EXPECT_EQ(h->cCells, (h->xMaxVirt + 1) * (h->yMaxVirt + 1));
}

TEST_F(TerminalSetup, SecondSetUpDoesNothing) {
  Start("");
  // 99 is not the default of 43, so a second set-up that did its work again would put 43 back.
  h->ptd->bBeepDiv = 99;
  EXPECT_EQ(KWPAINIT(h), 0);
  EXPECT_EQ(h->ptd->bBeepDiv, 99);
}

// Fails the first allocation, then the second, so KWPATERM has to clean up a set-up that stopped
// part way and leave ptd null. The record is a local one; the fixture's h stays null.
TEST_F(TerminalSetup, OutOfMemoryGivesOne) {
  for (long n = 0; n < 2; ++n) {
    KWPS rec{};
    rec.fbStart = FBSTART_PRIMARY;
    KwsFailAllocationsAfter(n);
    EXPECT_EQ(KWPAINIT(&rec), 1) << n;
    KwsFailAllocationsAfter(-1);
    KWPATERM(&rec);
    EXPECT_EQ(rec.ptd, nullptr);
  }
}

}  // namespace
