// Field values as numbers: numeric formats, money fields from the country
// record, scaled integers both ways, the numeric slots before and after
// KWPSETFIXED, and KWPLTOA.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <cstring>
#include <string>

#include "field_fixture.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::TestField;

// A field with both bits set is a money field; with one bit alone it is a plain integer or a
// decimal field.
constexpr uint16_t MONEY = FS_INTEGER | FS_DECIMAL;
// Preset value for results and table entries that a failing call must leave alone. No table below
// expects it as a real result, so finding it again means nothing was written.
constexpr int32_t kUntouched = 4242;

class ValueNumberTest : public FieldTest {
 protected:
  // The base class has to run first, since SetCountry writes through the handle it prepares. The
  // settings are then the same for each test, whatever the machine's locale.
  void SetUp() override {
    FieldTest::SetUp();
    SetCountry(",", ".", "$", 0, 2);
  }

  // The country records as the money fields see them.
  void SetCountry(const char* thousands, const char* decimal, const char* currency,
                  uint16_t usFmt, uint16_t cDigits) {
    KWPCTRY& c = *h->pctry;
    std::strcpy(c.szThousandsSep, thousands);
    std::strcpy(c.szDecimalSep, decimal);
    std::strcpy(c.szCurrency, currency);
    c.usCurrencyFmt = usFmt;
    c.cCurrencyDigits = cDigits;
    *h->pctryDefault = c;
    // Done after the copy, so only the default record loses its currency symbol and placement,
    // while separators and digit count stay equal in both. The whole array is cleared, leaving no
    // tail of a longer symbol.
    std::memset(h->pctryDefault->szCurrency, 0, sizeof c.szCurrency);
    h->pctryDefault->usCurrencyFmt = 0;
  }

  // A one-line field of the given kind, 20 characters, with a numeric
  // format when one is given.
  TestField& Number(uint16_t fs, const std::string& format = "", int cx = 20) {
    // Each call adds another field at the same place, so a loop over a table gets a fresh field
    // per row. In the format the slashes separate, in order: saved entry, lower limit, upper
    // limit, decimals, leading zeros, a letter T, A or E, and a letter P, C or N with an optional
    // attribute.
    TestField& f = Add({.x = 1, .y = 1, .cx = cx, .cy = 1, .fs = uint16_t(FS_SHOW | FS_INPUT | fs)});
    if (!format.empty()) {
      formats_.push_back(format);
      f.ext.apv[FEXT_RANGE] = formats_.back().data();
      // The pointer counts only together with its presence bit. A field without a format gets no
      // extension attached at all.
      f.ext.fsPresent |= 1u << FEXT_RANGE;
      f.fcb.pext = &f.ext;
    }
    return f;
  }

  // The line's text without the blanks around it.
  std::string Shown(const TestField& f, int l = 0) {
    // Relies on the line being zero-terminated within its cbLine bytes. Only blanks are trimmed,
    // so other fill characters would remain visible.
    std::string s(f.text.data() + size_t(l) * f.fcb.cbLine);
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  }

  // A deque because the fields keep raw pointers into these strings: push_back at its end leaves
  // existing elements where they are, whereas a growing vector would move them and leave the
  // pointers dangling.
  std::deque<std::string> formats_;
};

// ---- Before numeric support is installed ---------------------------------

TEST_F(ValueNumberTest, EverySlotAnswersNotInstalledBeforeSetFixed) {
  TestField& f = Number(FS_INTEGER);
  SetLine(f, 0, "66");
  FI fi{};
  // The slots whose names contain "Nfi" take this record, so it has to be filled from the field
  // first; the others take the field and a line number directly.
  KWPANIMP(h, &fi, &f.fcb);
  int32_t l = kUntouched;
  double d = 1.5;
  EXPECT_EQ(KWPnfgl(h, &f.fcb, 0, &l, 0, 0), TSERR_NF_NOTINST);
  EXPECT_EQ(l, kUntouched);
  EXPECT_EQ(KWPnfpl(h, &f.fcb, 0, 7, 0), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfigl(h, &fi, &l, 0, 0), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfipl(h, &fi, 7, 0), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfigd(h, &fi, &d), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfipd(h, &fi, 2.0), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfgd(h, &f.fcb, 0, &d), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfpd(h, &f.fcb, 0, 2.0), TSERR_NF_NOTINST);
  EXPECT_EQ(h->pfnNfcheck(h, &fi, NFCHECK_CHECK), TSERR_NF_NOTINST);
  // The refusal must come before anything is written: the line, the integer and the double all
  // still hold their earlier values.
  EXPECT_EQ(Shown(f), "66");
  EXPECT_EQ(d, 1.5);
}

TEST_F(ValueNumberTest, SetFixedInstallsTheIntegerRoutinesAndTable) {
  // The conversion slots and the table of saved values are set up in one call. The table has 16
  // entries, all zero at the start.
  ASSERT_EQ(KWPSETFIXED(h), 0);
  EXPECT_EQ(h->pfnNfgl, &KWPNFGLL);
  EXPECT_EQ(h->pfnNfpl, &KWPNFPLL);
  EXPECT_EQ(h->pfnNfigl, &KWPNFIGLL);
  EXPECT_EQ(h->pfnNfipl, &KWPNFIPLL);
  EXPECT_EQ(h->pfnNfgd, &KWPNFGDS);  // doubles stay without support
  EXPECT_EQ(h->cSavedLong, 16);
  ASSERT_NE(h->plSaved, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(h->plSaved[i], 0);
}

TEST_F(ValueNumberTest, SetFixedKeepsAFixedTable) {
  // With this option the routines are still installed, but no table is allocated and the count
  // stays 0.
  h->fbOptions |= FBOPT_NUMFIXED;
  ASSERT_EQ(KWPSETFIXED(h), 0);
  EXPECT_EQ(h->cSavedLong, 0);
  EXPECT_EQ(h->plSaved, nullptr);
  EXPECT_EQ(h->pfnNfgl, &KWPNFGLL);
}

TEST_F(ValueNumberTest, SetFixedWithoutMemoryStillInstallsTheRoutines) {
  // With no allocation allowed the table cannot be made and the call returns 1. Conversions do not
  // need the table, so their slots are filled all the same, and the count of 0 marks that there
  // are no entries.
  KwsFailAllocationsAfter(0);
  const uint16_t rc = KWPSETFIXED(h);
  KwsFailAllocationsAfter(-1);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(h->cSavedLong, 0);
  EXPECT_EQ(h->pfnNfgl, &KWPNFGLL);
}

// ---- Reading ---------------------------------------------------------------

struct ReadCase {
  const char* label;
  uint16_t fs;
  const char* format;
  const char* text;
  // How many digits of the resulting integer stand behind the decimal point; fRound chooses
  // between rounding and cutting the digits beyond them.
  uint16_t n;
  uint16_t fRound;
  uint16_t rc;
  int32_t value;  // when rc is TSERR_NF_OK
};

TEST_F(ValueNumberTest, ReadsTheFieldAsAScaledInteger) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  // The text is scaled by ten to the power n: "12.345" with n = 2 is 1234.5, rounded to 1235 or
  // cut to 1234, and negative values round away from zero. "30000000" with n = 2 would be
  // 3000000000, above INT32_MAX, so it overflows. Thousands marks, parentheses and CR appear in
  // money fields only, and a negative may be marked in just one way.
  const ReadCase cases[] = {
      {"integer", FS_INTEGER, "", "66", 0, 0, TSERR_NF_OK, 66},
      {"letter in it", FS_INTEGER, "", "6a", 0, 0, TSERR_NF_NOTNUM, 0},
      {"blanks around", FS_INTEGER, "", "  -12  ", 0, 0, TSERR_NF_OK, -12},
      {"trailing minus", FS_INTEGER, "", "5-", 0, 0, TSERR_NF_OK, -5},
      {"minus inside", FS_INTEGER, "", "1-2", 0, 0, TSERR_NF_NOTNUM, 0},
      {"two signs", FS_INTEGER, "", "--5", 0, 0, TSERR_NF_NOTNUM, 0},
      {"sign alone", FS_INTEGER, "", "-", 0, 0, TSERR_NF_NOTNUM, 0},
      {"empty", FS_INTEGER, "", "", 0, 0, TSERR_NF_OK, 0},
      {"largest", FS_INTEGER, "", "2147483647", 0, 0, TSERR_NF_OK, INT32_MAX},
      {"too large", FS_INTEGER, "", "2147483648", 0, 0, TSERR_NF_OVERFLOW, 0},
      {"smallest", FS_INTEGER, "", "-2147483648", 0, 0, TSERR_NF_OK, INT32_MIN},
      {"far too large", FS_INTEGER, "", "99999999999999999999", 0, 0, TSERR_NF_OVERFLOW, 0},
      {"thousands in integer", FS_INTEGER, "", "1,234", 0, 0, TSERR_NF_NOTNUM, 0},
      {"implied without decimals", FS_INTEGER, "", "5", 1, 0, TSERR_NF_UNSUPPORTED, 0},
      {"two points", FS_DECIMAL, "", "1.2.3", 2, 0, TSERR_NF_NOTNUM, 0},
      {"decimal rounded", FS_DECIMAL, "", "12.345", 2, 1, TSERR_NF_OK, 1235},
      {"decimal cut", FS_DECIMAL, "", "12.345", 2, 0, TSERR_NF_OK, 1234},
      {"negative rounded", FS_DECIMAL, "", "-12.345", 2, 1, TSERR_NF_OK, -1235},
      {"missing decimals", FS_DECIMAL, "", "1.5", 3, 0, TSERR_NF_OK, 1500},
      {"point first", FS_DECIMAL, "", ".25", 2, 0, TSERR_NF_OK, 25},
      {"ten implied", FS_DECIMAL, "", "1", 10, 0, TSERR_NF_UNSUPPORTED, 0},
      {"scaled overflow", FS_DECIMAL, "", "30000000", 2, 0, TSERR_NF_OVERFLOW, 0},
      {"money", MONEY, "", "$12,345.67", 2, 0, TSERR_NF_OK, 1234567},
      {"money parentheses", MONEY, "", "($5.00)", 2, 0, TSERR_NF_OK, -500},
      {"money CR", MONEY, "", "$5.00 CR", 2, 0, TSERR_NF_OK, -500},
      {"money after CR", MONEY, "", "$5.00 CR1", 2, 0, TSERR_NF_NOTNUM, 0},
      {"open parenthesis", MONEY, "", "($5.00", 2, 0, TSERR_NF_NOTNUM, 0},
      {"close without open", MONEY, "", "$5.00)", 2, 0, TSERR_NF_NOTNUM, 0},
      {"close inside", MONEY, "", "(5)0", 2, 0, TSERR_NF_NOTNUM, 0},
      {"parentheses and minus", MONEY, "", "(-5)", 2, 0, TSERR_NF_NOTNUM, 0},
      {"plain money", MONEY, "", "7", 2, 0, TSERR_NF_OK, 700},
      {"keep text", FS_INTEGER, "//////E/", "66", 0, 0, TSERR_NF_UNSUPPORTED, 0},
      {"keep text money", MONEY, "//////E/", "66", 0, 0, TSERR_NF_UNSUPPORTED, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.label);
    TestField& f = Number(c.fs, c.format);
    SetLine(f, 0, c.text);
    // Reset for each row, otherwise the result of an earlier success could hide a write by a
    // failing call.
    int32_t l = kUntouched;
    EXPECT_EQ(KWPnfgl(h, &f.fcb, 0, &l, c.n, c.fRound), c.rc);
    // A failed get leaves the caller's value as it was.
    EXPECT_EQ(l, c.rc == TSERR_NF_OK ? c.value : kUntouched);
  }
}

TEST_F(ValueNumberTest, TextOverThirtyTwoCharactersIsNotConverted) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  // The limit is on the width of the field, not on the length of the number: two digits in 33
  // columns are refused, in 32 they are read.
  TestField& f = Number(FS_INTEGER, "", 33);
  SetLine(f, 0, "66");
  int32_t l = kUntouched;
  EXPECT_EQ(KWPnfgl(h, &f.fcb, 0, &l, 0, 0), TSERR_NF_UNSUPPORTED);
  EXPECT_EQ(l, kUntouched);
  TestField& g = Number(FS_INTEGER, "", 32);
  SetLine(g, 0, "66");
  EXPECT_EQ(KWPnfgl(h, &g.fcb, 0, &l, 0, 0), TSERR_NF_OK);
  EXPECT_EQ(l, 66);
}

TEST_F(ValueNumberTest, FillCharactersAroundTheNumberAreSkipped) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  TestField& f = Add({.x = 1, .y = 1, .cx = 8, .cy = 1, .fs = FS_SHOW | FS_INTEGER, .chFill = '_'});
  // Exactly eight characters, so fill characters and blanks are mixed on both sides of the number.
  // Both kinds have to be skipped.
  SetLine(f, 0, "__ 66 __");
  int32_t l = 0;
  EXPECT_EQ(KWPnfgl(h, &f.fcb, 0, &l, 0, 0), TSERR_NF_OK);
  EXPECT_EQ(l, 66);
}

TEST_F(ValueNumberTest, NumberTextOfTheField) {
  TestField& money = Number(MONEY);
  SetLine(money, 0, "($1,234.50)");
  char buf[16];
  // Called directly and not through a slot, so it works without KWPSETFIXED. Currency symbol and
  // thousands marks are dropped and the parentheses become a leading minus, whatever form the
  // field uses.
  EXPECT_EQ(KWPNFGA(h, &money.fcb, 0, buf, sizeof buf), TSERR_NF_OK);
  EXPECT_STREQ(buf, "-1234.50");
  // Seven characters and the sign need a buffer of nine.
  std::strcpy(buf, "kept");
  EXPECT_EQ(KWPNFGA(h, &money.fcb, 0, buf, 8), TSERR_NF_OVERFLOW);
  // The length is checked before copying, so a buffer that is too short keeps its old contents
  // instead of receiving a cut number.
  EXPECT_STREQ(buf, "kept");
  EXPECT_EQ(KWPNFGA(h, &money.fcb, 0, buf, 9), TSERR_NF_OK);
  EXPECT_STREQ(buf, "-1234.50");

  // With letter E a text field's contents come back as typed.
  TestField& kept = Number(FS_INTEGER, "//////E/");
  // The blanks in front are still removed; only the text between them is kept as it is, even
  // though it is no number.
  SetLine(kept, 0, "  12 ab");
  EXPECT_EQ(KWPNFGA(h, &kept.fcb, 0, buf, sizeof buf), TSERR_NF_OK);
  EXPECT_STREQ(buf, "12 ab");
}

TEST_F(ValueNumberTest, CountryFormsAreReadBack) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  // The same characters swap roles between rows: in "1.234,56DM" the point only groups digits and
  // the comma is the decimal mark, so two implied decimals give 123456. The symbol may stand on
  // either side, with or without a blank.
  struct Case {
    const char* thousands;
    const char* decimal;
    const char* currency;
    uint16_t usFmt;
    const char* text;
    int32_t value;
  } cases[] = {
      {".", ",", "DM", 1, "1.234,56DM", 123456},
      {".", ",", "DM", 3, "1.234,56 DM", 123456},
      {",", ".", "$", 2, "$ 1,234.56", 123456},
      {"'", ".", "Fr", 2, "Fr 1'234.56", 123456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Changes the record that all fields of the handle share, so it has to come before the row's
    // text is read.
    SetCountry(c.thousands, c.decimal, c.currency, c.usFmt, 2);
    TestField& f = Number(MONEY);
    SetLine(f, 0, c.text);
    int32_t l = kUntouched;
    EXPECT_EQ(KWPnfgl(h, &f.fcb, 0, &l, 2, 0), TSERR_NF_OK);
    EXPECT_EQ(l, c.value);
  }
}

// ---- Writing ---------------------------------------------------------------

struct WriteCase {
  const char* label;
  uint16_t fs;
  const char* format;
  // Scaled by ten to the power n: 1234567 with n = 2 stands for 12345.67.
  int32_t value;
  uint16_t n;
  std::string shown;
};

TEST_F(ValueNumberTest, WritesScaledIntegersInTheFieldsFormat) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  // Without a decimals entry two places are shown. 12345 with n = 3 is 12.345 and becomes 12.35,
  // or 12.34 with letter T; 25 with n = 2 is 0.25 and becomes 0.3 with one place. A value that
  // rounds to zero loses its minus, leading zeros do not count the sign, and INT32_MIN has no
  // positive counterpart in 32 bits, so it cannot simply be negated.
  const WriteCase cases[] = {
      {"integer", FS_INTEGER, "", 66, 0, "66"},
      {"negative integer", FS_INTEGER, "", -66, 0, "-66"},
      {"money", MONEY, "", 1234567, 2, "$12,345.67"},
      {"money in parentheses", MONEY, "///////P/", -5, 0, "($5.00)"},
      {"positive in parentheses form", MONEY, "///////P/", 5, 0, "$5.00"},
      {"money CR", MONEY, "///////C/", -5, 0, "$5.00 CR"},
      {"money unsigned", MONEY, "///////N/", -5, 0, "$5.00"},
      {"money minus", MONEY, "", -5, 0, "-$5.00"},
      {"money without currency", MONEY, "//////A/", 1234567, 2, "12,345.67"},
      {"integer ignores P", FS_INTEGER, "///////P/", -5, 0, "-5"},
      {"decimal default", FS_DECIMAL, "", 5, 0, "5.00"},
      {"decimal rounds", FS_DECIMAL, "", 12345, 3, "12.35"},
      {"decimal truncates", FS_DECIMAL, "//////T/", 12345, 3, "12.34"},
      {"negative rounds away", FS_DECIMAL, "", -12345, 3, "-12.35"},
      {"rounds to zero", FS_DECIMAL, "", -4, 3, "0.00"},
      {"below one", FS_DECIMAL, "", 5, 2, "0.05"},
      {"printf decimals", FS_DECIMAL, "////%.3f/", 1, 0, "1.000"},
      {"number decimals", FS_DECIMAL, "////1/", 25, 2, "0.3"},
      {"no decimals", FS_DECIMAL, "////0/", 250, 2, "3"},
      {"leading zeros", FS_INTEGER, "/////4/", 7, 0, "0007"},
      {"leading zeros negative", FS_INTEGER, "/////4/", -7, 0, "-0007"},
      {"smallest integer", FS_INTEGER, "", INT32_MIN, 0, "-2147483648"},
      {"smallest money", MONEY, "", INT32_MIN, 2, "-$21,474,836.48"},
      {"zero", FS_INTEGER, "", 0, 0, "0"},
      {"zero in a full field", FS_INTEGER | FS_FULL, "", 0, 0, ""},
      {"keep text", FS_DECIMAL, "//////E/", 1234, 2, "12.34"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.label);
    TestField& f = Number(c.fs, c.format);
    // Old text longer than some of the results: a write that did not blank the rest of the line
    // would leave letters behind.
    SetLine(f, 0, "old");
    EXPECT_EQ(KWPnfpl(h, &f.fcb, 0, c.value, c.n), TSERR_NF_OK);
    EXPECT_EQ(Shown(f), c.shown);
  }
}

TEST_F(ValueNumberTest, PositiveFormsKeepTheNegativeAlignment) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  // A positive amount leaves the columns free that a negative one needs behind the digits: one for
  // the closing parenthesis here, three for " CR" below. In nine columns both lines come out as
  // "$5.00", four blanks and the terminator.
  TestField& p = Number(MONEY, "///////P/", 9);
  EXPECT_EQ(KWPnfpl(h, &p.fcb, 0, 5, 0), TSERR_NF_OK);
  EXPECT_EQ(LineOf(p, 0), std::string("$5.00 ", 6) + std::string(3, ' ') + '\0');
  TestField& c = Number(MONEY, "///////C/", 9);
  EXPECT_EQ(KWPnfpl(h, &c.fcb, 0, 5, 0), TSERR_NF_OK);
  EXPECT_EQ(LineOf(c, 0), std::string("$5.00   ") + ' ' + '\0');
}

TEST_F(ValueNumberTest, CurrencyFormatsPlaceTheSymbol) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  struct Case {
    // Formats 1 and 3 put the symbol behind the amount, formats 2 and 3 set a blank between them.
    uint16_t usFmt;
    const char* shown;
  } cases[] = {{0, "EUR5.00"}, {1, "5.00EUR"}, {2, "EUR 5.00"}, {3, "5.00 EUR"}};
  for (const Case& c : cases) {
    SetCountry(".", ",", "EUR", c.usFmt, 2);
    TestField& f = Number(MONEY);
    EXPECT_EQ(KWPnfpl(h, &f.fcb, 0, 500, 2), TSERR_NF_OK);
    // The table is written with points, but this country's decimal mark is a comma, so the point
    // is exchanged before comparing.
    EXPECT_EQ(Shown(f), std::string(c.shown).replace(std::string(c.shown).find('.'), 1, ","));
  }
}

TEST_F(ValueNumberTest, AWriteThatCannotSucceedChangesNothing) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  struct Case {
    const char* label;
    uint16_t fs;
    int width;
    int32_t value;
    uint16_t n;
    uint16_t rc;
  } cases[] = {
      {"too wide", MONEY, 8, 1234567, 2, TSERR_NF_OVERFLOW},
      {"implied without decimals", FS_INTEGER, 20, 5, 2, TSERR_NF_UNSUPPORTED},
      {"ten implied", FS_DECIMAL, 20, 5, 10, TSERR_NF_UNSUPPORTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestField& f = Number(c.fs, "", c.width);
    SetLine(f, 0, "old");
    // Compares the whole buffer and not the trimmed text, so changed padding would be noticed as
    // well.
    const std::vector<char> before = f.text;
    EXPECT_EQ(KWPnfpl(h, &f.fcb, 0, c.value, c.n), c.rc);
    EXPECT_EQ(f.text, before);
  }
}

TEST_F(ValueNumberTest, NegativeValuesTakeTheFormatsAttribute) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  // The number behind the letter is the attribute for negative values. A negative put stores 12 as
  // the alternate attribute and the next positive put sets it back to 0.
  TestField& f = Number(MONEY, "///////P12/");
  EXPECT_EQ(KWPnfpl(h, &f.fcb, 0, -5, 0), TSERR_NF_OK);
  EXPECT_EQ(f.fcb.bAttrAlt, 12);
  EXPECT_EQ(KWPnfpl(h, &f.fcb, 0, 5, 0), TSERR_NF_OK);
  EXPECT_EQ(f.fcb.bAttrAlt, 0);
  // A field of several lines keeps its own alternate attribute.
  TestField& g = Add({.x = 1, .y = 3, .cx = 10, .cy = 2, .fs = FS_SHOW | FS_INTEGER});
  // There is one alternate attribute for the whole field, so colouring it after the value of one
  // line would affect the other line too.
  g.fcb.bAttrAlt = 9;
  formats_.push_back("///////N12/");
  g.ext.apv[FEXT_RANGE] = formats_.back().data();
  g.ext.fsPresent |= 1u << FEXT_RANGE;
  g.fcb.pext = &g.ext;
  EXPECT_EQ(KWPnfpl(h, &g.fcb, 0, -5, 0), TSERR_NF_OK);
  EXPECT_EQ(g.fcb.bAttrAlt, 9);
}

TEST_F(ValueNumberTest, APutKeepsTheChangedStatus) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  TestField& f = Number(FS_INTEGER);
  // A put by the program must not wipe out the mark of an earlier change.
  f.fcb.usChanged = 1;
  EXPECT_EQ(KWPnfpl(h, &f.fcb, 0, 5, 0), TSERR_NF_OK);
  EXPECT_EQ(f.fcb.usChanged, 1);
}

TEST_F(ValueNumberTest, PlainNumberTextIsFormatted) {
  TestField& f = Number(MONEY);
  // Text is given its marks but not cut to the country's two decimals: all three digits after the
  // point stay.
  EXPECT_EQ(KWPNFPA(h, &f.fcb, 0, "  -1234567.891"), TSERR_NF_OK);
  EXPECT_EQ(Shown(f), "-$1,234,567.891");
  SetLine(f, 0, "old");
  // The text is checked in full before the line is touched; a lone sign or a lone point is no
  // number either.
  for (const char* bad : {"12a", "1.2.3", "-", "--1", "."}) {
    EXPECT_EQ(KWPNFPA(h, &f.fcb, 0, bad), TSERR_NF_NOTNUM) << bad;
    EXPECT_EQ(Shown(f).substr(0, 3), "old") << bad;
  }
  // Blank text is accepted and empties the field; it is not turned into a zero.
  EXPECT_EQ(KWPNFPA(h, &f.fcb, 0, "   "), TSERR_NF_OK);
  EXPECT_EQ(Shown(f), "");
}

// Values written and read back, for each kind and format.
TEST_F(ValueNumberTest, ValuesSurviveAWriteAndARead) {
  ASSERT_EQ(KWPSETFIXED(h), 0);
  // Each n equals the number of decimals its format shows, so no digit is lost in writing and the
  // read must return exactly the same integer, whichever way the sign is shown.
  struct Kind {
    uint16_t fs;
    const char* format;
    uint16_t n;
  } kinds[] = {
      {FS_INTEGER, "", 0},         {FS_INTEGER, "/////6/", 0}, {FS_DECIMAL, "", 2},
      {FS_DECIMAL, "////%.4f/", 4}, {MONEY, "", 2},             {MONEY, "///////P/", 2},
      {MONEY, "///////C/", 2},      {MONEY, "//////A/", 2},
  };
  const int32_t values[] = {0, 1, -1, 99, -100, 123456789, -123456789, INT32_MAX, INT32_MIN};
  for (const Kind& k : kinds) {
    for (int32_t v : values) {
      SCOPED_TRACE(std::string(k.format) + " " + std::to_string(v));
      // Wide enough for the longest text of the table, including the fifteen characters of
      // "-$21,474,836.48".
      TestField& f = Number(k.fs, k.format, 24);
      ASSERT_EQ(KWPnfpl(h, &f.fcb, 0, v, k.n), TSERR_NF_OK);
      int32_t back = kUntouched;
      EXPECT_EQ(KWPnfgl(h, &f.fcb, 0, &back, k.n, 0), TSERR_NF_OK) << Shown(f);
      EXPECT_EQ(back, v) << Shown(f);
    }
  }
}

// ---- The integer check -------------------------------------------------------

class ValueCheckTest : public ValueNumberTest {
 protected:
  void SetUp() override {
    ValueNumberTest::SetUp();
    // The check has only the "not installed" answer before this call, and the tests below write to
    // the table that it allocates.
    ASSERT_EQ(KWPSETFIXED(h), 0);
  }
  uint16_t RunCheck(TestField& f, uint16_t usMode) {
    FI fi{};
    // Takes no line number: the line to check follows from the field's own cursor and scroll
    // position at this moment, so a test sets those before calling.
    KWPANIMP(h, &fi, &f.fcb);
    return h->pfnNfcheck(h, &fi, usMode);
  }
};

TEST_F(ValueCheckTest, CheckEnforcesTheLimitsAndSavesTheValue) {
  // The format names entry 3 and the limits 1 to 10, both inclusive. A value that passes is
  // rewritten in normal form, " 007" becoming "7", and saved. After a failure the typed text stays
  // for correction and the entry is not touched.
  struct Case {
    const char* text;
    uint16_t rc;
    const char* shown;  // the line afterwards
    int32_t saved;
  } cases[] = {
      {" 007", TSERR_NF_OK, "7", 7},
      {"1", TSERR_NF_OK, "1", 1},
      {"10", TSERR_NF_OK, "10", 10},
      {"0", TSERR_NF_LIMITS, "0", kUntouched},
      {"11", TSERR_NF_LIMITS, "11", kUntouched},
      {"abc", TSERR_NF_NOTNUM, "abc", kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestField& f = Number(FS_INTEGER, "/3/1/10/");
    SetLine(f, 0, c.text);
    // All rows share this entry, so it is reset to show whether this row wrote it.
    h->plSaved[3] = kUntouched;
    EXPECT_EQ(RunCheck(f, NFCHECK_CHECK), c.rc);
    EXPECT_EQ(Shown(f), c.shown);
    EXPECT_EQ(h->plSaved[3], c.saved);
  }
}

TEST_F(ValueCheckTest, LimitsAreScaledLikeTheField) {
  // Limits and value are compared as integers with the field's two decimals: -150 to 225, so that
  // -151 and 226 fall just outside and the limits themselves are accepted.
  TestField& f = Number(FS_DECIMAL, "//-1.5/2.25/");
  for (const char* ok : {"-1.5", "2.25", "0"}) {
    SetLine(f, 0, std::string(ok) + "     ");
    EXPECT_EQ(RunCheck(f, NFCHECK_CHECK), TSERR_NF_OK) << ok;
  }
  for (const char* bad : {"-1.51", "2.26"}) {
    SetLine(f, 0, std::string(bad) + "    ");
    EXPECT_EQ(RunCheck(f, NFCHECK_CHECK), TSERR_NF_LIMITS) << bad;
  }
  // Shorter than the field's own form; passing the check also fills up the missing decimal.
  SetLine(f, 0, "1.5      ");
  EXPECT_EQ(RunCheck(f, NFCHECK_CHECK), TSERR_NF_OK);
  EXPECT_EQ(Shown(f), "1.50");
}

TEST_F(ValueCheckTest, RestorePutsTheSavedValueBack) {
  TestField& f = Number(MONEY, "/2/");
  // The entry holds the amount scaled by the field's decimals, so -1250 is shown as -12.50. What
  // stands in the line is not even read as a number.
  h->plSaved[2] = -1250;
  SetLine(f, 0, "garbage");
  EXPECT_EQ(RunCheck(f, NFCHECK_RESTORE), TSERR_NF_OK);
  EXPECT_EQ(Shown(f), "-$12.50");
}

TEST_F(ValueCheckTest, SavedEntriesFollowTheLine) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 6, .cy = 2, .fs = FS_SHOW | FS_INTEGER, .cLines = 4});
  formats_.push_back("/5/");
  f.ext.apv[FEXT_RANGE] = formats_.back().data();
  f.ext.fsPresent |= 1u << FEXT_RANGE;
  f.fcb.pext = &f.ext;
  f.fcb.yCur = 1;
  f.fcb.yOrg = 2;
  SetLine(f, 3, "42");
  EXPECT_EQ(RunCheck(f, NFCHECK_CHECK), TSERR_NF_OK);
  EXPECT_EQ(h->plSaved[5 + 3], 42);
  // An entry past the table is no entry: the value is only normalised.
  f.fcb.yOrg = 0;
  formats_.back() = "/15/";
  f.ext.apv[FEXT_RANGE] = formats_.back().data();
  SetLine(f, 1, "  8");
  EXPECT_EQ(RunCheck(f, NFCHECK_CHECK), TSERR_NF_OK);
  EXPECT_EQ(Shown(f, 1), "8");
  EXPECT_EQ(h->plSaved[15], 0);
}

TEST_F(ValueCheckTest, RestoreWithoutEntryNormalisesTheText) {
  TestField& f = Number(MONEY);
  // Without an entry the restore mode has nothing to bring back, so it reads the line itself and
  // writes it out in the field's format. An empty line stays empty and does not become "$0.00".
  SetLine(f, 0, "1234.5");
  EXPECT_EQ(RunCheck(f, NFCHECK_RESTORE), TSERR_NF_OK);
  EXPECT_EQ(Shown(f), "$1,234.50");
  TestField& empty = Number(MONEY);
  EXPECT_EQ(RunCheck(empty, NFCHECK_RESTORE), TSERR_NF_OK);
  EXPECT_EQ(Shown(empty), "");
}

TEST_F(ValueCheckTest, AFieldKeptAsTypedPassesUnchanged) {
  // Letter E wins over the other parts of the format: the limits 1 to 10 are not applied and entry
  // 0 is not written, since the text is not read as a number.
  TestField& f = Number(FS_INTEGER, "/0/1/10///E/");
  SetLine(f, 0, " 12 ab");
  h->plSaved[0] = kUntouched;
  for (uint16_t usMode : {NFCHECK_CHECK, NFCHECK_RESTORE}) {
    EXPECT_EQ(RunCheck(f, usMode), TSERR_NF_OK);
    EXPECT_EQ(Shown(f), "12 ab");
  }
  EXPECT_EQ(h->plSaved[0], kUntouched);
}

// The initial put of a numeric field rests on the restore mode.
TEST_F(ValueCheckTest, TheInitialPutShowsNumbersInNormalForm) {
  TestField& typed = Number(MONEY);
  SetLine(typed, 0, " 1234.5");
  TestField& saved = Number(FS_INTEGER, "/4/");
  h->plSaved[4] = 77;
  TestField& put = Number(FS_INTEGER);
  ASSERT_EQ(KWPnfpl(h, &put.fcb, 0, 66, 0), TSERR_NF_OK);
  // The three fields take their contents from different sources: typed text that is put into
  // normal form, a saved entry that replaces an empty line, and a value already put, which must
  // come through unchanged.
  for (TestField* pf : {&typed, &saved, &put}) EXPECT_EQ(KWPAFP(h, &pf->fcb, DEFAULT), 0);
  EXPECT_EQ(Shown(typed), "$1,234.50");
  EXPECT_EQ(Shown(saved), "77");
  EXPECT_EQ(Shown(put), "66");
}

// ---- Doubles ------------------------------------------------------------------

TEST_F(ValueNumberTest, SetFloatInstallsTheDoubleRoutinesAndTable) {
  // Fills only the slots for doubles and gives them a table of their own with 16 entries, so a
  // program that needs both kinds has to make both calls.
  ASSERT_EQ(KWPSETFLOAT(h), 0);
  EXPECT_EQ(h->pfnNfigd, &KWPNFIGDF);
  EXPECT_EQ(h->pfnNfipd, &KWPNFIPDF);
  EXPECT_EQ(h->pfnNfgd, &KWPNFGDF);
  EXPECT_EQ(h->pfnNfpd, &KWPNFPDF);
  EXPECT_EQ(h->cSavedDouble, 16);
  ASSERT_NE(h->pdSaved, nullptr);
  // The integer slots are left to KWPSETFIXED.
  int32_t l = kUntouched;
  TestField& f = Number(FS_INTEGER);
  SetLine(f, 0, "66");
  EXPECT_EQ(KWPnfgl(h, &f.fcb, 0, &l, 0, 0), TSERR_NF_NOTINST);
}

struct DoubleReadCase {
  const char* label;
  uint16_t fs;
  const char* format;
  const char* text;
  uint16_t rc;
  double value;
};

TEST_F(ValueNumberTest, ReadsTheFieldAsADouble) {
  ASSERT_EQ(KWPSETFLOAT(h), 0);
  // Reads the same forms as the integer routines, but with no scaling: the point in the text alone
  // decides the value.
  const DoubleReadCase cases[] = {
      {"integer", FS_INTEGER, "", "66", TSERR_NF_OK, 66.0},
      {"not a number", FS_INTEGER, "", "6a", TSERR_NF_NOTNUM, 0},
      {"decimal", FS_DECIMAL, "", "-12.375", TSERR_NF_OK, -12.375},
      {"point first", FS_DECIMAL, "", ".25", TSERR_NF_OK, 0.25},
      {"empty", FS_DECIMAL, "", "", TSERR_NF_OK, 0.0},
      {"money", MONEY, "", "$12,345.67", TSERR_NF_OK, 12345.67},
      {"money parentheses", MONEY, "", "($5.50)", TSERR_NF_OK, -5.5},
      {"kept as typed", FS_DECIMAL, "//////E/", "1.5", TSERR_NF_UNSUPPORTED, 0},
  };
  for (const DoubleReadCase& c : cases) {
    SCOPED_TRACE(c.label);
    TestField& f = Number(c.fs, c.format);
    SetLine(f, 0, c.text);
    // A value that no row expects, so that a failed read can be seen to have left the variable
    // alone.
    double d = 4242.0;
    EXPECT_EQ(h->pfnNfgd(h, &f.fcb, 0, &d), c.rc);
    EXPECT_DOUBLE_EQ(d, c.rc == TSERR_NF_OK ? c.value : 4242.0);
  }
}

struct DoubleWriteCase {
  const char* label;
  uint16_t fs;
  const char* format;
  double value;
  std::string shown;
};

TEST_F(ValueNumberTest, WritesDoublesInTheFieldsFormat) {
  ASSERT_EQ(KWPSETFLOAT(h), 0);
  // Halves go away from zero: -7.5 becomes -8, where adding a half and rounding down would give
  // -7. -0.004 rounds to zero and must not keep its minus.
  const DoubleWriteCase cases[] = {
      {"integer rounds half away", FS_INTEGER, "", 7.5, "8"},
      {"negative integer rounds away", FS_INTEGER, "", -7.5, "-8"},
      {"decimal default", FS_DECIMAL, "", 1234.567, "1234.57"},
      {"decimal truncates", FS_DECIMAL, "//////T/", 7.999, "7.99"},
      {"rounds to zero without sign", FS_DECIMAL, "", -0.004, "0.00"},
      {"below one", FS_DECIMAL, "", 0.05, "0.05"},
      {"three decimals", FS_DECIMAL, "////3/", 2.0, "2.000"},
      {"leading zeros", FS_INTEGER, "/////4/", 7.0, "0007"},
      {"money", MONEY, "", 1234567.0, "$1,234,567.00"},
      {"money in parentheses", MONEY, "///////P/", -5.0, "($5.00)"},
      {"zero in a full field", FS_DECIMAL | FS_FULL, "", 0.0, ""},
  };
  for (const DoubleWriteCase& c : cases) {
    SCOPED_TRACE(c.label);
    TestField& f = Number(c.fs, c.format);
    SetLine(f, 0, "old");
    EXPECT_EQ(h->pfnNfpd(h, &f.fcb, 0, c.value), TSERR_NF_OK);
    EXPECT_EQ(Shown(f), c.shown);
    double back = 0;
    // A zero in a full field shows nothing, so there is no text to read back. For the rest the
    // second write must give the same text: many decimals have no exact binary form, and cutting
    // such a value carelessly would lose a unit in the last place on each pass.
    if (!c.shown.empty()) {
      ASSERT_EQ(KWPNFGDF(h, &f.fcb, 0, &back), TSERR_NF_OK);
      EXPECT_EQ(h->pfnNfpd(h, &f.fcb, 0, back), TSERR_NF_OK);
      EXPECT_EQ(Shown(f), c.shown) << "read back and written again";
    }
  }
}

TEST_F(ValueNumberTest, ADoubleThatCannotBeShownChangesNothing) {
  ASSERT_EQ(KWPSETFLOAT(h), 0);
  // Six columns: 12345.5 would need the eight characters of "12345.50". Huge values, infinity and
  // NaN are reported with the same overflow code.
  TestField& narrow = Number(FS_DECIMAL, "", 6);
  SetLine(narrow, 0, "old");
  for (double d : {12345.5, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(KWPNFPDF(h, &narrow.fcb, 0, d), TSERR_NF_OVERFLOW) << d;
    EXPECT_EQ(Shown(narrow), "old");
  }
}

TEST(ValueAtofTest, ReadsDecimalTextUpToTheFirstOtherCharacter) {
  // Gives no status, so text without digits cannot be told from a zero. A second point ends the
  // number like any other character: "1.2.3" reads as 1.2.
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"  -12.5x", -12.5}, {"42", 42.0}, {".5", 0.5}, {"3.", 3.0},
      {"abc", 0.0},        {"-", 0.0},   {"", 0.0},   {"1.2.3", 1.2},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(KWPATOF(c.text), c.value) << c.text;
}

TEST(ValueFtoaTest, WritesPlainNumberText) {
  // 2.5 gives "3", where rounding halves to the even digit would give "2". Values that cannot be
  // written, such as 1e40 or NaN, give an empty string, and the returned pointer is then the start
  // of the buffer.
  struct Case {
    double value;
    uint16_t cDecimals;
    std::string text;
  } cases[] = {
      {2.5, 0, "3"},           {-2.5, 0, "-3"},        {1234.5678, 2, "1234.57"},
      {0.05, 3, "0.050"},      {-0.001, 2, "0.00"},    {0.0, 0, "0"},
      {1e40, 2, ""},           {std::numeric_limits<double>::quiet_NaN(), 2, ""},
      {1.0, 40, "1." + std::string(16, '0')},  // at most 16 decimals
  };
  for (const Case& c : cases) {
    char buf[40];
    // Filled with a visible character, so the terminator found afterwards must have been written
    // by the routine.
    std::memset(buf, 'x', sizeof buf);
    char* pEnd = KWPFTOA(c.value, buf, c.cDecimals);
    EXPECT_EQ(std::string(buf), c.text) << c.value;
    EXPECT_EQ(pEnd, buf + c.text.size()) << c.value;
  }
}

// ---- KWPLTOA ------------------------------------------------------------------

TEST(ValueLtoaTest, WritesDecimalTextWithLeadingZeros) {
  // The minimum counts digits without the sign: -5 with 3 gives "-005", and INT32_MIN with 12 gets
  // two zeros in front of its ten digits. The cap of 31 digits bounds the output to 33 bytes with
  // sign and terminator.
  struct Case {
    int32_t value;
    uint16_t cMin;
    std::string text;
  } cases[] = {
      {-5, 3, "-005"},          {0, 0, "0"},           {0, 3, "000"},
      {123, 2, "123"},          {INT32_MAX, 0, "2147483647"},
      {INT32_MIN, 0, "-2147483648"}, {INT32_MIN, 12, "-002147483648"},
      {7, 40, std::string(30, '0') + "7"},  // at most 31 digits
  };
  for (const Case& c : cases) {
    char buf[40];
    std::memset(buf, 'x', sizeof buf);
    char* pEnd = KWPLTOA(c.value, buf, c.cMin);
    EXPECT_EQ(std::string(buf), c.text) << c.value;
    // The returned pointer is the terminator's place, as with KWPFTOA, so more text can be
    // appended there directly.
    EXPECT_EQ(pEnd, buf + c.text.size()) << c.value;
  }
}

}  // namespace
