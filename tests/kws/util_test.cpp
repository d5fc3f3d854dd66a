// The library's utilities: allocator, byte and string helpers, integer
// parsing, letter case, clock and date, directory listing, country settings.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "kwscreen.h"
#include "kwsinternal.h"
#include "memdriver.h"
#include "platform.h"

namespace {

// ---- Allocator -------------------------------------------------------------

TEST(KwpAca, BlocksAreZeroFilledAndUsableToTheirFullSize) {
  // 65536 x 2 is 131072, which is 0 in 16 bits, and 300 x 300 is 90000, which becomes 24464. The
  // two small rows have products that fit either way.
  struct Case {
    size_t count, size;
  } cases[] = {{1, 1}, {10, 4}, {65536, 2}, {300, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " x " << c.size);
    auto* pb = static_cast<uint8_t*>(KWPACA(c.count, c.size));
    ASSERT_NE(pb, nullptr);
    size_t cb = c.count * c.size;
    // A product cut to 16 bits would make these blocks tiny: the last byte
    // must be there and zero (ASan reports a short block).
    EXPECT_EQ(pb[0], 0);
    EXPECT_EQ(pb[cb - 1], 0);
    // Writing the last byte shows that the whole block is the caller's to use, not only readable.
    pb[cb - 1] = 0xAA;
    KWPFREE(pb);
  }
}

TEST(KwpAca, ProductThatDoesNotFitGivesNull) {
  // Each product wraps to a small or plausible number in size_t: the first to exactly 0, the
  // second to SIZE_MAX - 1, the third to 1. The size check therefore has to come before the
  // multiplication is relied on.
  EXPECT_EQ(KWPACA(SIZE_MAX / 2 + 1, 2), nullptr);
  EXPECT_EQ(KWPACA(2, SIZE_MAX), nullptr);
  EXPECT_EQ(KWPACA(SIZE_MAX, SIZE_MAX), nullptr);
}

TEST(KwpAca, EmptyRequestStillGivesABlock) {
  // A count of zero must not look like a failure, because callers read null as out of memory. The
  // block still has to be released.
  void* pv = KWPACA(0, 16);
  EXPECT_NE(pv, nullptr);
  KWPFREE(pv);
  // Freeing null has to be harmless; the FreeNames helper further down relies on it for slots that
  // were not filled.
  KWPFREE(nullptr);
}

TEST(KwpAca, ExhaustedMemoryGivesNull) {
  // The argument is the number of allocations that still succeed, so the first request gets a
  // block and the second gets null. The setting belongs to no object, so -1 has to switch it off
  // again before the test ends or later tests would run out of memory too.
  KwsFailAllocationsAfter(1);
  void* first = KWPACA(1, 8);
  void* second = KWPACA(1, 8);
  KwsFailAllocationsAfter(-1);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  KWPFREE(first);
}

// ---- Bytes and strings -----------------------------------------------------

TEST(KwpAbm, OverlappingCopiesBehaveAsThroughATemporary) {
  // In the first row, a plain byte-by-byte copy upwards would read positions it had already
  // overwritten and give "abababahij". The second row is the mirror case, which a copy running
  // downwards would spoil.
  struct Case {
    size_t from, to, cb;
    const char* expect;
  } cases[] = {
      {0, 2, 5, "ababcdehij"},  // forward overlap
      {2, 0, 5, "cdefgfghij"},  // backward overlap
      {0, 5, 5, "abcdeabcde"},  // adjacent
      {3, 3, 4, "abcdefghij"},  // onto itself
      {0, 1, 0, "abcdefghij"},  // nothing
  };
  for (const Case& c : cases) {
    char buf[11] = "abcdefghij";
    // The source comes first and the destination second, the reverse of memmove.
    KWPABM(buf + c.from, buf + c.to, c.cb);
    EXPECT_STREQ(buf, c.expect) << c.from << "->" << c.to << " " << c.cb;
  }
}

TEST(KwpAbf, FillsExactlyTheGivenBytes) {
  char buf[8] = "abcdefg";
  // The count comes before the fill character, unlike memset. Positions 2 to 4 change, and the
  // neighbours on both sides show that nothing else did.
  KWPABF(buf + 2, 3, '*');
  EXPECT_STREQ(buf, "ab***fg");
  KWPABF(buf, 0, '#');
  EXPECT_STREQ(buf, "ab***fg");
}

TEST(KwpAix, FindsTheFirstOccurrenceButNeverTheNul) {
  const char* psz = "a=b=c";
  EXPECT_EQ(KWPAIX(psz, '='), psz + 1);
  EXPECT_EQ(KWPAIX(psz, 'c'), psz + 4);
  EXPECT_EQ(KWPAIX(psz, 'x'), nullptr);
  // This differs from strchr, which would return a pointer to the terminator. A caller can use a
  // non-null result as proof of a real character.
  EXPECT_EQ(KWPAIX(psz, '\0'), nullptr);
  EXPECT_EQ(KWPAIX("", 'a'), nullptr);
}

TEST(KwpAsa, ChainsAppendsAndReturnsTheNul) {
  char buf[32];
  // The result points at the new terminator, so the next append starts there without scanning the
  // text again: 4 after "File", 5 after the blank, 9 after "Open".
  char* p = KWPASA(buf, "File");
  EXPECT_EQ(p, buf + 4);
  EXPECT_EQ(*p, '\0');
  p = KWPASA(p, " ");
  p = KWPASA(p, "Open");
  EXPECT_STREQ(buf, "File Open");
  EXPECT_EQ(p, buf + 9);
  // Appending nothing still writes the terminator, but only that one byte, so the 'y' behind it
  // survives.
  char empty[4] = "xyz";
  EXPECT_EQ(KWPASA(empty, ""), empty);
  EXPECT_EQ(empty[0], '\0');
  EXPECT_EQ(empty[1], 'y');
}

TEST(KwpXbi, MakesCellsOfAttributeAndCharacter) {
  uint16_t cells[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  // The attribute goes into the high byte and the character into the low byte: 0x71 and 'A' (0x41)
  // make 0x7141. The character 0xC4 is negative where char is signed; without a cast to unsigned
  // its sign bits would overwrite the attribute. The fourth cell is a guard against writing past
  // the count.
  KWPXBI("A\xC4z", cells, 3, 0x71);
  EXPECT_EQ(cells[0], 0x7141);
  EXPECT_EQ(cells[1], 0x71C4);
  EXPECT_EQ(cells[2], 0x717A);
  EXPECT_EQ(cells[3], 0xFFFF);
}

// ---- Integers --------------------------------------------------------------

TEST(KwpAtoi, TableOfTexts) {
  // Success and a stored value are separate things: empty or blank text returns 1 but stores
  // nothing. A minus is accepted before, after or between the digits, so "1-2" reads as -12, while
  // a blank after the digits ends the number, so "3 4" reads as 3.
  struct Case {
    const char* text;
    uint16_t ok;
    int16_t value;  // expected result; 777 means "left unchanged"
  } cases[] = {
      {"12", 1, 12},     {"  12  ", 1, 12}, {"-5", 1, -5},    {"5-", 1, -5},
      {"--3", 1, -3},    {"3 4", 1, 3},     {"", 1, 777},     {"    ", 1, 777},
      {"1a", 0, 777},    {"+1", 0, 777},    {"0", 1, 0},      {"32767", 1, 32767},
      {"-32768", 1, -32768}, {"65536", 1, 0},  // 16-bit arithmetic wraps
      {"1-2", 1, -12},
  };
  for (const Case& c : cases) {
    // Set anew for each row, so that a result left alone can be told from one that was written.
    int16_t result = 777;
    EXPECT_EQ(KWPATOI(c.text, &result), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(result, c.value) << '"' << c.text << '"';
  }
}

TEST(KwpAtol, TableOfTexts) {
  // There is no status here: text without a number gives 0, just as a real zero would. Leading
  // blanks are skipped, but the minus must stand directly before the digits, which is why "- 5"
  // gives 0. Reading stops at the first other character.
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"123", 123},         {"   -123abc", -123}, {"abc", 0},  {"", 0},
      {"- 5", 0},           {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN}, {"007", 7},      {"12 34", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(KWPATOL(c.text), c.value) << '"' << c.text << '"';
}

// ---- Letter case -----------------------------------------------------------

class LetterCase : public testing::Test {
 protected:
  // The handle points at the fixture's own array, so a test can change the table in place after
  // this and the routines see the change.
  void SetUp() override { h.pszOther = table; }
  // Code page 437: a-umlaut 0x84 / A-umlaut 0x8E, o-umlaut 0x94 / O-umlaut 0x99.
  char table[17] = "\x84\x8E\x94\x99";
  KWPS h{};
};

TEST_F(LetterCase, UpperCaseTest) {
  // For A to Z the code is the position in the alphabet. For a letter of the table it is 0x20 plus
  // the offset of its partner: 0x99 has its lower-case partner at offset 2, giving 0x22. When the
  // character sits in the high byte over a zero low byte, 0x80 is added, so 0x4100 gives 0x81.
  struct Case {
    uint16_t ch, code;
  } cases[] = {
      {'A', 1},      {'Z', 26},     {'a', 0},      {'1', 0},     {0x8E, 0x20},
      {0x99, 0x22},  {0x84, 0},     {0x4100, 0x81}, {0x9900, 0xA2}, {0x6100, 0},
      {0, 0},        {0x1E41, 1},  // a key code: the character is the low byte
  };
  for (const Case& c : cases) EXPECT_EQ(KWPUTST(&h, c.ch), c.code) << std::hex << c.ch;
}

TEST_F(LetterCase, LowerCaseTest) {
  // Same coding as for upper case, but the partner is now the second of the pair: 0x94 has it at
  // offset 3, giving 0x23. 0x7A00 is 'z' in the high byte: 26 is 0x1A, plus 0x80 makes 0x9A.
  struct Case {
    uint16_t ch, code;
  } cases[] = {
      {'a', 1}, {'z', 26}, {'A', 0}, {0x84, 0x21}, {0x94, 0x23}, {0x8E, 0}, {0x7A00, 0x9A},
  };
  for (const Case& c : cases) EXPECT_EQ(KWPLTST(&h, c.ch), c.code) << std::hex << c.ch;
}

TEST_F(LetterCase, Conversions) {
  // A character that is no letter, or already has the wanted case, comes back unchanged. A letter
  // in the high byte is converted there and stays there.
  EXPECT_EQ(KWPUTOL(&h, 'A'), 'a');
  EXPECT_EQ(KWPUTOL(&h, 'Q'), 'q');
  EXPECT_EQ(KWPUTOL(&h, 0x8E), 0x84);
  EXPECT_EQ(KWPUTOL(&h, 0x99), 0x94);
  EXPECT_EQ(KWPUTOL(&h, 'a'), 'a');
  EXPECT_EQ(KWPUTOL(&h, '!'), '!');
  EXPECT_EQ(KWPUTOL(&h, 0x4100), 0x6100);
  EXPECT_EQ(KWPLTOU(&h, 'z'), 'Z');
  EXPECT_EQ(KWPLTOU(&h, 0x94), 0x99);
  EXPECT_EQ(KWPLTOU(&h, 0x8400), 0x8E00);
  EXPECT_EQ(KWPLTOU(&h, 0x1E61), 0x1E41);  // the scan byte stays
}

TEST_F(LetterCase, EmptyTableKnowsOnlyTheAlphabet) {
  // A zero byte ends the table, so this empties it. A null handle gives the same result: the plain
  // alphabet still works.
  table[0] = '\0';
  EXPECT_EQ(KWPUTST(&h, 0x8E), 0);
  EXPECT_EQ(KWPLTST(&h, 0x84), 0);
  EXPECT_EQ(KWPUTOL(&h, 0x8E), 0x8E);
  EXPECT_EQ(KWPUTST(nullptr, 'B'), 2);
  EXPECT_EQ(KWPLTOU(nullptr, 'b'), 'B');
}

TEST_F(LetterCase, LowerLetterWithoutPartnerIsNoLetter) {
  // This leaves 0x94 with the terminator where its partner should be. Taking that as a partner
  // would turn the letter into a zero byte, so it has to count as no letter.
  std::strcpy(table, "\x84\x8E\x94");
  EXPECT_EQ(KWPLTST(&h, 0x94), 0);
  EXPECT_EQ(KWPLTOU(&h, 0x94), 0x94);
}

// ---- Clock and date --------------------------------------------------------

class ClockTest : public testing::Test {
 protected:
  // The memory driver's state outlives a single test, so it is cleared before being installed.
  // TearDown uninstalls it so that tests outside this fixture do not run on its clock.
  void SetUp() override {
    memdrv::Reset();
    PlatformInstall(MemDriver());
  }
  void TearDown() override { PlatformInstall(nullptr); }
};

TEST_F(ClockTest, TimeIsTheDriversClock) {
  // The clock counts hundredths of a second since midnight: 13:05:07.42 is 47107 seconds, or
  // 4710742 hundredths.
  memdrv::SetClock(((13 * 60 + 5) * 60 + 7) * 100 + 42);
  EXPECT_EQ(KWPATIME(), uint32_t(4710742));
  memdrv::SetClock(KWP_CLOCK_DAY - 1);
  EXPECT_EQ(KWPATIME(), KWP_CLOCK_DAY - 1);
}

TEST_F(ClockTest, DelayWaitsHundredths) {
  memdrv::SetClock(1000);
  // The wait moves the driver's clock forward by the given amount, from 1000 to 1007, and a wait
  // of zero leaves it where it is.
  KWPADELA(7);
  EXPECT_EQ(KWPATIME(), uint32_t(1007));
  KWPADELA(0);
  EXPECT_EQ(KWPATIME(), uint32_t(1007));
}

TEST(KwsClockDiff, DifferencesAcrossMidnight) {
  // A later time that is numerically smaller is taken as one passed midnight: from 20 before
  // midnight to 5 after it is 25. A span of a whole day or more cannot be told from a shorter one.
  struct Case {
    uint32_t now, then, diff;
  } cases[] = {
      {100, 75, 25},
      {5, KWP_CLOCK_DAY - 20, 25},
      {0, 0, 0},
      {KWP_CLOCK_DAY - 1, 0, KWP_CLOCK_DAY - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(KwsClockDiff(c.now, c.then), c.diff) << c.now << " " << c.then;
}

TEST(KwpAdate, GivesTodayAndReturnsTheYear) {
  std::time_t before = std::time(nullptr);
  uint16_t year = 0, month = 0, day = 0;
  uint16_t result = KWPADATE(&year, &month, &day);
  std::time_t after = std::time(nullptr);
  std::tm a{}, b{};
  localtime_r(&before, &a);
  localtime_r(&after, &b);
  EXPECT_EQ(result, year);
  // Taken around midnight the call may see either day.
  bool isBefore = year == a.tm_year + 1900 && month == a.tm_mon + 1 && day == a.tm_mday;
  bool isAfter = year == b.tm_year + 1900 && month == b.tm_mon + 1 && day == b.tm_mday;
  EXPECT_TRUE(isBefore || isAfter) << year << "-" << month << "-" << day;
  EXPECT_GE(year, 2000);
}

// ---- Directory listing -----------------------------------------------------

class KwpDir : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kwpdir-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Each name tests one rule: upper case, another extension, a leading dot, and a name longer
    // than eight characters. The directory below matches *.tdg too, but must not be listed.
    for (const char* name : {"a.tdg", "B.TDG", "c.txt", ".hidden.tdg", "a-rather-long-name.tdg"})
      Touch(name);
    ASSERT_EQ(mkdir((dir_ + "/sub.tdg").c_str(), 0700), 0);
  }
  void TearDown() override {
    FreeNames();
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void Touch(const std::string& name) {
    FILE* f = std::fopen((dir_ + "/" + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  void FreeNames() {
    // Unused slots hold null, which KWPFREE accepts. Clearing each slot afterwards keeps a second
    // pass from freeing the same block twice.
    for (char*& psz : names_) {
      KWPFREE(psz);
      psz = nullptr;
    }
  }
  std::vector<std::string> Listed(int16_t count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(names_[size_t(i)]);
    return out;
  }

  std::string dir_;
  std::vector<char*> names_ = std::vector<char*>(8, nullptr);
};

TEST_F(KwpDir, ListsMatchingRegularVisibleFilesInNameOrder) {
  // Matching ignores case but the order goes by byte values: 'B' (0x42) comes before 'a' (0x61),
  // and '-' (0x2D) before '.' (0x2E), which puts the long name ahead of a.tdg.
  struct Case {
    std::string pattern;
    std::vector<std::string> expect;
  } cases[] = {
      {"/*.tdg", {"B.TDG", "a-rather-long-name.tdg", "a.tdg"}},
      {"/*.TDG", {"B.TDG", "a-rather-long-name.tdg", "a.tdg"}},
      {"/?.*", {"B.TDG", "a.tdg", "c.txt"}},
      {"/c.txt   ", {"c.txt"}},  // trailing blanks do not count
      {"/*.none", {}},
  };
  for (const Case& c : cases) {
    int16_t n = KWPDIR((dir_ + c.pattern).c_str(), names_.data(), 8);
    EXPECT_EQ(Listed(n), c.expect) << c.pattern;
  }
}

TEST_F(KwpDir, CurrentDirectoryWhenThePatternHasNoDirectory) {
  // With a null buffer getcwd allocates the result itself, hence the std::free. The test goes back
  // before checking the list, so a mismatch cannot leave the process in a directory that TearDown
  // removes.
  char* cwd = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  int16_t n = KWPDIR("*.txt", names_.data(), 8);
  ASSERT_EQ(chdir(cwd), 0);
  std::free(cwd);
  EXPECT_EQ(Listed(n), std::vector<std::string>{"c.txt"});
}

TEST_F(KwpDir, MaximumLimitsAndSlotsAreReused) {
  // With room for one name the first in name order is kept, not whichever the directory happens to
  // yield first.
  EXPECT_EQ(KWPDIR((dir_ + "/*.tdg").c_str(), names_.data(), 1), 1);
  EXPECT_STREQ(names_[0], "B.TDG");
  EXPECT_EQ(names_[1], nullptr);
  // The same array again: the old names are freed first (ASan sees a leak
  // otherwise).
  EXPECT_EQ(KWPDIR((dir_ + "/*.tdg").c_str(), names_.data(), 8), 3);
  EXPECT_EQ(KWPDIR((dir_ + "/*.tdg").c_str(), names_.data(), 8), 3);
  EXPECT_STREQ(names_[2], "a.tdg");
}

TEST_F(KwpDir, PatternLengthLimit) {
  std::string base = dir_ + "/*.txt";
  // Also protects the next line, where the unsigned subtraction would wrap for a longer base. The
  // limit of 120 counts the trailing blanks, although they play no part in matching.
  ASSERT_LT(base.size(), 120u);
  std::string exact = base + std::string(120 - base.size(), ' ');
  EXPECT_EQ(KWPDIR(exact.c_str(), names_.data(), 8), 1);
  EXPECT_EQ(KWPDIR((exact + " ").c_str(), names_.data(), 8), -2);
}

TEST_F(KwpDir, MissingDirectoryGivesNothing) {
  EXPECT_EQ(KWPDIR((dir_ + "/nowhere/*").c_str(), names_.data(), 8), 0);
  EXPECT_EQ(KWPDIR("", names_.data(), 8), 0);
  EXPECT_EQ(names_[0], nullptr);
}

TEST_F(KwpDir, OutOfMemoryKeepsTheNamesStoredSoFar) {
  // One name can be allocated and the second fails. The call reports -1, yet the first name stays
  // in its slot and belongs to the caller, who has to free it.
  KwsFailAllocationsAfter(1);
  int16_t n = KWPDIR((dir_ + "/*.tdg").c_str(), names_.data(), 8);
  KwsFailAllocationsAfter(-1);
  EXPECT_EQ(n, -1);
  ASSERT_NE(names_[0], nullptr);
  EXPECT_STREQ(names_[0], "B.TDG");
  EXPECT_EQ(names_[1], nullptr);
}

// ---- Country settings ------------------------------------------------------

struct CountryCase {
  const char* name;
  // The input of the row; the members after it are what the filled record must contain.
  KwsLocaleFacts facts;
  const char* thousands;
  const char* decimal;
  const char* currency;
  uint16_t currencyFmt, digits, dateFmt;
  const char* dateSep;
  const char* timeSep;
  uint16_t timeFmt;
};

TEST(KwsCountryFill, FromLocaleFacts) {
  // The two numbers after the digit count choose the currency format: 1,0 gives 0, then 1,1 gives
  // 2, and 0,1 gives 3. A symbol that code page 437 lacks or that is too long becomes "$" while
  // its format is kept. A thousands mark that cannot be shown is replaced by the one that does not
  // clash with the decimal mark. Only "%r" gives time format 0.
  const CountryCase cases[] = {
      {"C", {".", "", "", -1, -1, -1, "%m/%d/%y", "%H:%M:%S", false},
       ",", ".", "$", 0, 2, CTRY_MDY, "/", ":", 1},
      {"de_DE", {",", ".", "\xE2\x82\xAC", 2, 0, 1, "%d.%m.%Y", "%T", true},
       ".", ",", "$", 3, 2, CTRY_DMY, ".", ":", 1},  // no euro sign in code page 437
      {"fr_FR", {",", "\xE2\x80\xAF", "\xE2\x82\xAC", 2, 0, 1, "%d/%m/%Y", "%T", true},
       ".", ",", "$", 3, 2, CTRY_DMY, "/", ":", 1},  // narrow no-break space: none
      {"en_GB", {".", ",", "\xC2\xA3", 2, 1, 0, "%d/%m/%y", "%T", true},
       ",", ".", "\x9C", 0, 2, CTRY_DMY, "/", ":", 1},
      {"en_US", {".", ",", "$", 2, 1, 0, "%m/%d/%Y", "%r", true},
       ",", ".", "$", 0, 2, CTRY_MDY, "/", ":", 0},
      {"ja_JP", {".", ",", "\xEF\xBF\xA5", 0, 1, 0, "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5",
                 "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92", true},
       ",", ".", "$", 0, 0, CTRY_YMD, "-", ":", 1},
      {"de_CH", {".", "'", "CHF", 2, 1, 1, "%d.%m.%Y", "%H:%M:%S", true},
       "'", ".", "CHF", 2, 2, CTRY_DMY, ".", ":", 1},
      {"latin1", {",", "\xA0", "\xA3", 2, 1, 0, "%F", "%R", false},
       ".", ",", "$", 0, 2, CTRY_YMD, "-", ":", 1},
      {"long symbol", {".", ",", "ABCDE", 2, 1, 0, "%D", "%H.%M", true},
       ",", ".", "$", 0, 2, CTRY_MDY, "/", ".", 1},
      {"nbsp", {",", "\xC2\xA0", "K\xC4\x8D", 2, 0, 1, "%d.%m.%Y", "%H:%M:%S", true},
       "\xFF", ",", "$", 3, 2, CTRY_DMY, ".", ":", 1},
  };
  for (const CountryCase& c : cases) {
    SCOPED_TRACE(c.name);
    KWPCTRY ctry;
    // Starting from a pattern instead of zeros shows up any checked member that the fill forgets
    // to write.
    std::memset(&ctry, 0x5A, sizeof ctry);
    KwsCountryFill(c.facts, &ctry);
    EXPECT_EQ(ctry.fValid, 1);
    EXPECT_STREQ(ctry.szThousandsSep, c.thousands);
    EXPECT_STREQ(ctry.szDecimalSep, c.decimal);
    EXPECT_STREQ(ctry.szCurrency, c.currency);
    EXPECT_EQ(ctry.usCurrencyFmt, c.currencyFmt);
    EXPECT_EQ(ctry.cCurrencyDigits, c.digits);
    EXPECT_EQ(ctry.usDateFmt, c.dateFmt);
    EXPECT_STREQ(ctry.szDateSep, c.dateSep);
    EXPECT_STREQ(ctry.szTimeSep, c.timeSep);
    EXPECT_EQ(ctry.usTimeFmt, c.timeFmt);
  }
}

TEST(KwpLocal, TheCLocaleGivesTheDefaults) {
  const char* old = std::getenv("LC_ALL");
  // Copied because setenv may invalidate the pointer from getenv. The pointer itself is still
  // tested later, to tell a variable that was unset from one that was empty.
  std::string saved = old ? old : "";
  // LC_ALL outranks the other locale variables, so the result does not depend on the settings of
  // the machine running the test.
  setenv("LC_ALL", "C", 1);
  KWPCTRY ctry{};
  uint16_t rc = KWPLOCAL(&ctry);
  if (old) setenv("LC_ALL", saved.c_str(), 1);
  else unsetenv("LC_ALL");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(ctry.fValid, 1);
  EXPECT_STREQ(ctry.szThousandsSep, ",");
  EXPECT_STREQ(ctry.szDecimalSep, ".");
  EXPECT_STREQ(ctry.szCurrency, "$");
  EXPECT_EQ(ctry.cCurrencyDigits, 2);
  EXPECT_EQ(ctry.usCurrencyFmt, 0);
  EXPECT_EQ(ctry.usDateFmt, CTRY_MDY);
  // The program's own locale is left as it was.
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

}  // namespace
