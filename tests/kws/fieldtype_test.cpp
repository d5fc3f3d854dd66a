// Field types: the characters each built-in type accepts and refuses, its
// key routine (yes/no, choice cycling, date stepping across month and year
// ends), the exit routines, the hooks, and an application's own type.
#include "read_fixture.h"

namespace {

using readtest::ReadTest;

// One row of the character table: type goes to bType, fs is added to the flags Input set, and
// value is hung in the extension only when iSlot is not -1. Characters in neither list are not
// tested.
struct CharCase {
  const char* name;
  uint16_t type;
  uint16_t fs;
  // The same number indexes apv and picks the bit of fsPresent, so a row names its slot once.
  int iSlot;  // extension slot holding value (-1: none)
  const char* value;
  // For a picture this chooses the position whose class decides: with 99AA, column 0 wants a digit
  // and column 2 an upper-case letter.
  int xCur;
  const char* accepts;
  const char* refuses;
};

// Rows that differ in one thing show which setting decides. FS_UPPER makes a set of YN take y and
// n as well; FS_INTEGER beats the set, so Y is refused and 5 taken; 99AA has columns 0 to 3, so
// column 4 refuses both 5 and A.
const CharCase kChars[] = {
    {"FreeText", 0, 0, -1, "", 0, "aZ9 !~<", ""},
    {"Integer", 0, FS_INTEGER, -1, "", 0, "0123456789-. ", "aE,+"},
    {"DecimalWithoutE", 0, FS_DECIMAL, -1, "", 0, "5.", "eE"},
    {"DecimalWithE", 0, FS_DECIMAL, FEXT_RANGE, "//////E/", 0, "5eE", "x"},
    {"Money", 0, FS_NUMERIC, -1, "", 0, "0()-", "ax"},
    {"SetYN", 1, 0, FEXT_ACCEPT, "YN", 0, "YN", "yxA1"},
    {"SetYNUpper", 1, FS_UPPER, FEXT_ACCEPT, "YN", 0, "YNyn", "x"},
    {"SetLettersByDefault", 1, 0, -1, "", 0, "aZq", "1 -"},
    {"SetOnANumericField", 1, FS_INTEGER, FEXT_ACCEPT, "YN", 0, "5-", "Ya"},
    {"Password", 2, 0, -1, "", 0, "x1 ", ""},
    {"PictureDigit", 3, 0, FEXT_CLASSES, "99AA", 0, "05", "aA "},
    {"PictureUpper", 3, 0, FEXT_CLASSES, "99AA", 2, "BZ", "b1"},
    {"PictureUpperMadeUpper", 3, FS_UPPER, FEXT_CLASSES, "99AA", 3, "Bb", "1"},
    {"PictureLower", 3, 0, FEXT_CLASSES, "aX", 0, "bz", "B5"},
    {"PictureAny", 3, 0, FEXT_CLASSES, "aX", 1, "B5 ", ""},
    {"PictureBeyondItsEnd", 3, 0, FEXT_CLASSES, "99AA", 4, "", "5A"},
    {"PictureOtherLetter", 3, 0, FEXT_CLASSES, "9Q", 1, "", "5Qq"},
    {"PictureWithoutPicture", 3, 0, -1, "", 0, "5a", ""},
    {"Digits", 4, 0, -1, "", 0, "0189", "a-. "},
    {"CommaAndPoint", 6, 0, -1, "", 0, "<>a", ""},
    {"ChoiceOutsideColumn0", 8, 0, FEXT_TYPEDATA, "/A/x/y/", 1, "qz", ""},
    {"DateTypesTakeText", 9, 0, -1, "", 0, "1-+", ""},
    {"FreeSlotRefuses", 11, 0, -1, "", 0, "", "a1"},
    {"PastTheTableTakesSlot0", 40, 0, -1, "", 0, "a1", ""},
};

class CharTable : public ReadTest, public ::testing::WithParamInterface<CharCase> {};

// Asks the type's character check directly, without a read or any keys, so a wrong answer is tied
// to one character and not to the key handling around it.
TEST_P(CharTable, AcceptsAndRefuses) {
  const CharCase& c = GetParam();
  auto& f = Input(5, 3, 6);
  f.fcb.bType = uint8_t(c.type);
  f.fcb.fs |= c.fs;
  // The extension takes a pointer to writable text, so the literal is copied. The copy has to live
  // as long as the answers below are asked for.
  std::string value = c.value;
  if (c.iSlot >= 0) {
    f.ext.apv[c.iSlot] = value.data();
    // The pointer alone is not the whole entry: the present bit is set with it, and pext must then
    // lead from the field to the extension.
    f.ext.fsPresent |= uint16_t(1u << c.iSlot);
    f.fcb.pext = &f.ext;
  }
  // Starts from a fresh FI for each character, so no answer depends on the one before. The column
  // and the character are set after KWPANIMP so that the row's values are the ones checked.
  auto answer = [&](char ch) {
    FI fi{};
    KWPANIMP(h, &fi, &f.fcb);
    fi.xCur = uint16_t(c.xCur);
    fi.chIn = uint8_t(ch);
    // Only the low four bits are compared; whatever the routine reports in the higher bits does
    // not matter here.
    return KwsTypeCharCheck(h, &fi) & 0x0F;
  };
  for (const char* p = c.accepts; *p; ++p) EXPECT_EQ(answer(*p), TYPE_STORE) << "'" << *p << "'";
  for (const char* p = c.refuses; *p; ++p) EXPECT_EQ(answer(*p), TYPE_REFUSE) << "'" << *p << "'";
  // The loops above stop at the NUL and can't test it. It has to be refused by the types that take
  // any text too.
  EXPECT_EQ(answer('\0'), TYPE_REFUSE);
}

INSTANTIATE_TEST_SUITE_P(Types, CharTable, ::testing::ValuesIn(kChars),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored text and the screen must differ: Text sees ab, the row shows two stars, and the
// blanks behind them stay blanks. The insert at column 2 moves only blanks, so neither may change
// by it.
TEST_F(ReadTest, PasswordStoresTheTextAndShowsStars) {
  auto& f = Input(5, 3, 6);
  f.fcb.bType = 2;
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(Read(f, "ab<INS><TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "ab    ");
  EXPECT_EQ(Row(3, 5, 6), "**    ");
}

// Two of six positions are filled, so Tab beeps and the read goes on. Escape then leaves although
// the field is still incomplete.
TEST_F(ReadTest, PasswordIsCheckedForCompleteness) {
  auto& f = Input(5, 3, 6);
  f.fcb.bType = 2;
  f.fcb.fs |= FS_FULL;
  EXPECT_EQ(Read(f, "ab<TAB><ESC>"), TSKEY_ESC);
  EXPECT_EQ(memdrv::BeepCount(), 1);  // not every position filled
}

TEST_F(ReadTest, CommaAndPointAreTypedForAngleBrackets) {
  auto& f = Input(5, 3, 6);
  f.fcb.bType = 6;
  // The angle brackets enclose key names in this notation, so the two characters themselves need
  // names. They are stored as a comma and a point.
  EXPECT_EQ(Read(f, "1<LT>2<GT>3<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "1,2.3 ");
}

TEST_F(ReadTest, DigitsFieldBeepsForALetter) {
  auto& f = Input(5, 3, 4);
  f.fcb.bType = 4;
  // The refused letter must not move the cursor: the 2 lands in column 1, right behind the 1.
  EXPECT_EQ(Read(f, "1a2<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "12  ");
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

TEST_F(ReadTest, PictureRefusesInsAndDel) {
  auto& f = Input(5, 3, 4);
  f.fcb.bType = 3;
  // The single beep belongs to Del; Tab is taken and ends the read of the still empty field.
  EXPECT_EQ(Read(f, "<DEL><TAB>"), TSKEY_TAB);
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

// ---- Yes/no --------------------------------------------------------------------

TEST_F(ReadTest, YesNoIsFilledOrCancelledOnly) {
  auto& f = Input(5, 3, 3);
  f.fcb.bType = 5;
  KWPAFD(h, &f.fcb, DEFAULT);
  // Tab, Enter, the two arrows and x make the five beeps. Then y fills in the item and ends the
  // read by itself, which is why the result is 0 and not a key code.
  EXPECT_EQ(Read(f, "<TAB><ENTER><D><R>xy"), 0);
  EXPECT_EQ(memdrv::BeepCount(), 5);
  EXPECT_EQ(Text(f), "Yes");
  EXPECT_EQ(Row(3, 5, 3), "Yes");
  EXPECT_EQ(Read(f, "n"), 0);
  // The shorter item is padded to the field's width, so the s of Yes does not stay behind.
  EXPECT_EQ(Text(f), "No ");
  // Once chosen, the other keys are taken again.
  EXPECT_EQ(Read(f, "<TAB>"), TSKEY_TAB);
  KWPAFDC(h, &f.fcb, DEFAULT);
  // Escape is the cancelling way out and returns its own code, unlike a choice, which returns 0.
  EXPECT_EQ(Read(f, "<ESC>"), TSKEY_ESC);
}

TEST_F(ReadTest, YesNoTakesItsItemsFromTheTypeData) {
  auto& f = Input(5, 3, 4);
  f.fcb.bType = 5;
  std::string data = "/Ja/Nein/";
  f.ext.apv[FEXT_TYPEDATA] = data.data();
  f.ext.fsPresent |= 1u << FEXT_TYPEDATA;
  f.fcb.pext = &f.ext;
  // The keys follow the items' first letters in either case: y matches neither Ja nor Nein and
  // beeps, n picks Nein.
  EXPECT_EQ(Read(f, "yn"), 0);
  EXPECT_EQ(Text(f), "Nein");
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

// ---- Choice ----------------------------------------------------------------------

TEST_F(ReadTest, ChoiceCyclesThroughItsItems) {
  auto& f = Input(5, 3, 5);
  f.fcb.bType = 8;
  // The letter between the first two slashes is the current choice, A for the first item. B
  // therefore selects Green. The routines write this letter, so the string must be writable and
  // outlive the reads.
  std::string data = "/B/Red/Green/Blue/";
  f.ext.apv[FEXT_TYPEDATA] = data.data();
  f.ext.fsPresent |= 1u << FEXT_TYPEDATA;
  f.fcb.pext = &f.ext;
  KWPAFDC(h, &f.fcb, DEFAULT);
  // The line is empty here, so the letter in the type data decides and Green is put into the
  // field.
  KWPAFP(h, &f.fcb, DEFAULT);
  EXPECT_EQ(Text(f), "Green");
  // A blank steps forward like the plus sign: Green becomes Blue, and the letter in the data moves
  // from B to C along with the text.
  EXPECT_EQ(Read(f, " <TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "Blue ");
  EXPECT_EQ(data[1], 'C');
  EXPECT_EQ(Row(3, 5, 5), "Blue ");
  // Stepping wraps at both ends: plus goes from C to A, and the minus below from A back to C.
  EXPECT_EQ(Read(f, "+<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "Red  ");
  EXPECT_EQ(data[1], 'A');
  EXPECT_EQ(Read(f, "-<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "Blue ");
  EXPECT_EQ(data[1], 'C');
  // Another character, and Left, are refused.
  EXPECT_EQ(Read(f, "q<L><TAB>"), TSKEY_TAB);
  // The count runs over the whole test, so this also shows that none of the steps above beeped.
  EXPECT_EQ(memdrv::BeepCount(), 2);
  // The initial put of a line that holds a choice selects it.
  Fill(f, 0, "Red");
  // Now the line has text, and the text wins over the stored letter: C was current, Red makes it
  // A.
  KWPAFP(h, &f.fcb, DEFAULT);
  EXPECT_EQ(data[1], 'A');
}

TEST_F(ReadTest, ChoiceWithAnEmptyItemTakesFreeEntry) {
  auto& f = Input(5, 3, 5);
  f.fcb.bType = 8;
  // The current item A is the empty one between the two slashes. That opens the field for typing,
  // where the items of the test above refused q.
  std::string data = "/A//Fixed/";
  f.ext.apv[FEXT_TYPEDATA] = data.data();
  f.ext.fsPresent |= 1u << FEXT_TYPEDATA;
  f.fcb.pext = &f.ext;
  EXPECT_EQ(Read(f, "ab<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "ab   ");
}

// ---- Date stepping ---------------------------------------------------------------

struct StepCase {
  const char* name;
  // They go to bType and bSubType. Type 9 steps the part under the cursor, type 10 the day
  // wherever the cursor stands; the variant gives the order of the parts.
  uint16_t type, variant;
  const char* start;
  int xCur;
  const char* keys;
  const char* result;
  // Beeps expected in the whole read; a refused step beeps once and leaves the text as it was.
  int beeps;
};

// A day the new month lacks becomes the first of the month after, without carrying the rest:
// 31-01-95 plus a month is 01-03-95, not 03-03-95. Years wrap from 99 to 00. Without a year
// February has 29 days: from 28-02 the first plus gives 29-02, the second 01-03.
const StepCase kSteps[] = {
    {"MonthIntoShortFebruary", 9, 11, "31-01-95", 3, "+", "01-03-95", 0},
    {"MonthBackIntoShortFebruary", 9, 11, "31-03-95", 4, "-", "01-03-95", 0},
    {"DayOverYearEnd", 9, 11, "31-12-99", 0, "+", "01-01-00", 0},
    {"DayBackOverYearStart", 9, 11, "01-01-00", 1, "-", "31-12-99", 0},
    {"LeapFebruaryHas29", 9, 11, "28-02-96", 0, "+", "29-02-96", 0},
    {"LeapFebruaryEnds", 9, 11, "29-02-96", 0, "+", "01-03-96", 0},
    {"PlainFebruaryEnds", 9, 11, "28-02-95", 0, "+", "01-03-95", 0},
    {"DayBackIntoLeapFebruary", 10, 11, "01-03-96", 6, "-", "29-02-96", 0},
    {"YearStep", 9, 11, "15-06-99", 7, "+", "15-06-00", 0},
    {"MonthDayYearOrder", 9, 12, "12-31-98", 3, "+", "01-01-99", 0},
    {"YearMonthDayOrder", 9, 13, "98.12.31", 6, "+", "99.01.01", 0},
    {"TwoPartDayMonth", 9, 15, "28-02", 0, "++", "01-03", 0},
    {"TwoPartMonthDay", 10, 16, "12-31", 0, "+", "01-01", 0},
    {"KeepsTheSeparator", 9, 11, "31/12/99", 0, "+", "01/01/00", 0},
    {"WritesTwoDigits", 9, 11, "1-1-5", 0, "+", "02-01-05", 0},
    {"KeepsTheSeparatorOfAShortText", 9, 11, "1.1.5", 0, "-", "31.12.04", 0},
    {"SeparatorUnderTheCursorRefuses", 9, 11, "31-01-95", 2, "+", "31-01-95", 1},
    {"UnreadableDateRefuses", 9, 11, "31-0195", 0, "+", "31-0195", 1},
    {"NotADateVariantRefuses", 9, 0, "31-01-95", 0, "+", "31-01-95", 1},
    {"OtherCharactersAreTyped", 9, 11, "31-01-95", 0, "2", "21-01-95", 0},
};

class StepTable : public ReadTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTable, StepsTheDate) {
  const StepCase& c = GetParam();
  auto& f = Input(5, 3, 8);
  f.fcb.bType = uint8_t(c.type);
  f.fcb.bSubType = uint8_t(c.variant);
  Fill(f, 0, c.start);
  // The column counts only because the read is given RO_KEEPCUR; it chooses the part to step, so
  // it must be set before the read.
  f.fcb.xCur = uint8_t(c.xCur);
  KWPAFD(h, &f.fcb, DEFAULT);
  // Escape ends the read even where the text is no valid date, as in 31-0195. Tab would run the
  // exit check and could keep the cursor in the field.
  EXPECT_EQ(Read(f, std::string(c.keys) + "<ESC>", RO_KEEPCUR), TSKEY_ESC);
  std::string want = c.result;
  // Results shorter than the field, such as 01-03, are compared with the blanks that fill its
  // eight columns.
  want.resize(8, ' ');
  EXPECT_EQ(Text(f), want);
  EXPECT_EQ(Row(3, 5, 8), want);
  EXPECT_EQ(memdrv::BeepCount(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Dates, StepTable, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MonthLengths, TheTable) {
  // Entries 0 and 13 are the December before and the January after the year, both 31 days, so a
  // step over a year end can ask for them without wrapping the month first.
  const uint16_t want[] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31};
  for (uint16_t m = 0; m <= 13; ++m) EXPECT_EQ(KWPMDAYS(m, 95), want[m]) << m;
  EXPECT_EQ(KWPMDAYS(2, 96), 29);
  // The two-digit year 00 counts as a leap year.
  EXPECT_EQ(KWPMDAYS(2, 0), 29);
}

// ---- Exit routines ---------------------------------------------------------------

struct ExitCase {
  const char* name;
  uint16_t variant;
  uint16_t fs;
  // Null means that the field gets no extension at all, which is not the same as an empty list.
  const char* typeData;
  const char* text;
  uint16_t answer;
};

// A list value must match a whole item, so gre is not green. An empty date may leave only with
// FS_FULL set; without it the empty text fails like any other that is no date.
const ExitCase kExits[] = {
    {"DateLeapDay", 11, 0, nullptr, "29-02-96", EXIT_LEAVE},
    {"DateNoLeapDay", 11, 0, nullptr, "29-02-95", EXIT_STAY},
    {"DateThirtyFirstOfApril", 11, 0, nullptr, "31-04-95", EXIT_STAY},
    {"DateDayZero", 11, 0, nullptr, "00-01-95", EXIT_STAY},
    {"DateMonth13", 11, 0, nullptr, "12-13-95", EXIT_STAY},
    {"DateMonthFirst", 12, 0, nullptr, "12-31-95", EXIT_LEAVE},
    {"DateYearFirst", 13, 0, nullptr, "96.02.29", EXIT_LEAVE},
    {"DateTwoParts", 15, 0, nullptr, "29-02", EXIT_LEAVE},
    {"DateTwoPartsTooMany", 15, 0, nullptr, "29-02-95", EXIT_STAY},
    {"DateEmptyMayBeEmpty", 11, FS_FULL, nullptr, "", EXIT_LEAVE},
    {"DateEmptyMustBeADate", 11, 0, nullptr, "", EXIT_STAY},
    {"ListValue", 2, 0, "/red/green/", "green", EXIT_LEAVE},
    {"ListOtherValue", 2, 0, "/red/green/", "blue", EXIT_STAY},
    {"ListPrefixIsNotAValue", 2, 0, "/red/green/", "gre", EXIT_STAY},
    {"ListWithoutData", 2, 0, nullptr, "red", EXIT_STAY},
    {"OtherVariantLeavesReformatted", 5, 0, nullptr, "x", EXIT_REFORMAT},
    {"GeneralPlainText", 0, 0, nullptr, "abc", EXIT_LEAVE},
};

class ExitTable : public ReadTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTable, Answers) {
  const ExitCase& c = GetParam();
  auto& f = Input(5, 3, 8);
  f.fcb.bSubType = uint8_t(c.variant);
  f.fcb.fs |= c.fs;
  // A std::string must not be made from a null pointer, hence the empty text; the test of typeData
  // below then keeps it from being attached.
  std::string data = c.typeData ? c.typeData : "";
  if (c.typeData) {
    f.ext.apv[FEXT_TYPEDATA] = data.data();
    f.ext.fsPresent |= 1u << FEXT_TYPEDATA;
    f.fcb.pext = &f.ext;
  }
  Fill(f, 0, c.text);
  FI fi{};
  KWPANIMP(h, &fi, &f.fcb);
  EXPECT_EQ(KwsTypeExit(h, &fi), c.answer);
}

INSTANTIATE_TEST_SUITE_P(Exits, ExitTable, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadTest, CountryOrderDecidesVariants10And14) {
  auto& f = Input(5, 3, 8);
  f.fcb.bSubType = 10;
  Fill(f, 0, "12-31-95");
  FI fi{};
  // The order is taken from the country record when the exit routine runs: the same FI leaves with
  // month first and stays with day first, where 31 would be the month.
  h->pctry->usDateFmt = CTRY_MDY;
  KWPANIMP(h, &fi, &f.fcb);
  EXPECT_EQ(KwsTypeExit(h, &fi), EXIT_LEAVE);
  h->pctry->usDateFmt = CTRY_DMY;
  EXPECT_EQ(KwsTypeExit(h, &fi), EXIT_STAY);
  h->pctry->usDateFmt = 7;  // no order a date can take
  // This text is a good date with the day first, so staying shows that an unknown order does not
  // fall back to that one.
  Fill(f, 0, "31-12-95");
  EXPECT_EQ(KwsTypeExit(h, &fi), EXIT_STAY);
  // Variant 14 is the form with two parts and takes its order from the country record in the same
  // way.
  f.fcb.bSubType = 14;
  Fill(f, 0, "31-12");
  KWPANIMP(h, &fi, &f.fcb);
  EXPECT_EQ(KwsTypeExit(h, &fi), EXIT_STAY);
  h->pctry->usDateFmt = CTRY_DMY;
  EXPECT_EQ(KwsTypeExit(h, &fi), EXIT_LEAVE);
}

TEST_F(ReadTest, InvalidDateKeepsTheCursorInTheField) {
  auto& f = Input(5, 3, 8);
  f.fcb.bType = 9;
  f.fcb.bSubType = 11;
  SetMask(f, "^^-^^-^^");
  KWPAFP(h, &f.fcb, DEFAULT);
  // Typing fills the field, but leaving it is refused until the day is 30.
  EXPECT_EQ(Read(f, "310495<TAB><H>30<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "30-04-95");
  EXPECT_EQ(memdrv::BeepCount(), 2);
}

TEST_F(ReadTest, TrailingBlankBecomesFillOnLeaving) {
  auto& f = Input(5, 3, 6, 1, '_');
  KWPAFP(h, &f.fcb, DEFAULT);
  KWPAFD(h, &f.fcb, DEFAULT);
  // The typed blank in column 2 has no text behind it, so it turns into the fill character like
  // the columns after it; a blank inside the text would be another case.
  EXPECT_EQ(Read(f, "ab <TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "ab____");
  EXPECT_EQ(Row(3, 5, 6), "ab____");
  EXPECT_EQ(f.fcb.xCur, 0);  // reformatted: back at the first column
}

TEST_F(ReadTest, ListFieldStaysUntilItHoldsAValue) {
  auto& f = Input(5, 3, 5);
  f.fcb.bSubType = 2;
  std::string data = "/red/green/";
  f.ext.apv[FEXT_TYPEDATA] = data.data();
  f.ext.fsPresent |= 1u << FEXT_TYPEDATA;
  f.fcb.pext = &f.ext;
  // Clearing to the end of the line matters: red typed over blue would leave rede, which is not in
  // the list either.
  EXPECT_EQ(Read(f, "blue<TAB><H><CEOL>red<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "red  ");
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

TEST_F(ReadTest, NumberThatDoesNotReadKeepsTheFieldAndBeeps) {
  // Number checking works only once this has installed the number routines; without it the slots
  // answer that they are not installed, and the next test's field leaves freely.
  ASSERT_EQ(KWPSETFIXED(h), 0);
  auto& f = Input(5, 3, 6);
  f.fcb.fs |= FS_INTEGER;
  // Each character is allowed in an integer field, so typing does not beep; only the check on
  // leaving finds that 1-2 is no number.
  EXPECT_EQ(Read(f, "1-2<TAB><H><CEOL>12<TAB>"), TSKEY_TAB);
  EXPECT_EQ(memdrv::BeepCount(), 1);
  int32_t l = 0;
  EXPECT_EQ(KWPNFGLL(h, &f.fcb, DEFAULT, &l, 0, 0), 0);
  EXPECT_EQ(l, 12);
}

TEST_F(ReadTest, NumbersLeaveFreelyWithoutNumberSupport) {
  auto& f = Input(5, 3, 6);
  f.fcb.fs |= FS_INTEGER;
  EXPECT_EQ(Read(f, "1-2<TAB>"), TSKEY_TAB);
  EXPECT_EQ(memdrv::BeepCount(), 0);
}

// ---- Word wrap ---------------------------------------------------------------------

TEST_F(ReadTest, WordWrapMovesTheLastWordDown) {
  auto& f = Input(5, 3, 5, 2);
  f.fcb.bType = 7;
  KWPAFD(h, &f.fcb, DEFAULT);
  // The first line fills up as "abc d", in the middle of a word. The d moves down, its old column
  // is blanked, and efg follows it on the second line.
  EXPECT_EQ(Read(f, "abc defg<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f, 0), "abc  ");
  EXPECT_EQ(Text(f, 1), "defg ");
  EXPECT_EQ(Row(3, 5, 5), "abc  ");
  EXPECT_EQ(Row(4, 5, 5), "defg ");
}

TEST_F(ReadTest, WordWrapDropsTheBlankAtALineStart) {
  auto& f = Input(5, 3, 5, 2);
  f.fcb.bType = 7;
  // The word fills its line exactly, so the blank would stand in column 0 of the next line; it is
  // dropped and fg starts there.
  EXPECT_EQ(Read(f, "abcde fg<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f, 0), "abcde");
  EXPECT_EQ(Text(f, 1), "fg   ");
}

// ---- Hooks and an application's own type ---------------------------------------------

TEST_F(ReadTest, AnApplicationTypeInAFreeSlot) {
  h->papfnType1[12] = [](KWPS*, FI* pfi) -> uint16_t {
    return pfi->chIn == 'x' ? TYPE_STORE : TYPE_REFUSE;
  };
  // A type needs both routines: the first table judges characters, the second handles keys. With
  // the general key routine Tab leaves the field as usual.
  h->papfnType2[12] = KWPTKGEN;
  auto& f = Input(5, 3, 4);
  f.fcb.bType = 12;
  EXPECT_EQ(Read(f, "xyx<TAB>"), TSKEY_TAB);
  EXPECT_EQ(Text(f), "xx  ");
  EXPECT_EQ(memdrv::BeepCount(), 1);
}

TEST_F(ReadTest, AFreeSlotRefusesEveryKeyButTheRightButton) {
  auto& f = Input(5, 3, 4);
  f.fcb.bType = 13;
  Clicks({{60, 20}});
  // The three beeps are a, Tab and the Escape key, all refused. The code returned is therefore the
  // right button's, which reports itself as Escape.
  EXPECT_EQ(Read(f, "a<TAB><ESC><RCLICK>"), TSKEY_ESC);
  EXPECT_EQ(memdrv::BeepCount(), 3);
  EXPECT_EQ(Text(f), "    ");
}

TEST_F(ReadTest, PromptHookFillsTheFieldAndMovesOn) {
  // The hook puts its text through the FI. With a hook set, F4 ends the read and is returned; once
  // the slot is null again, F4 is passed over and the read waits for Tab.
  h->papfnDisplayHook[HOOK_PROMPT] = [](KWPS*, FI* pfi) -> uint16_t {
    KWPAFIPS(pfi, "PICK");
    return 0;
  };
  auto& f = Input(5, 3, 6);
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(Read(f, "<F4>"), TSKEY_F4);
  EXPECT_EQ(Text(f), "PICK  ");
  EXPECT_EQ(Row(3, 5, 6), "PICK  ");
  h->papfnDisplayHook[HOOK_PROMPT] = nullptr;
  EXPECT_EQ(Read(f, "<F4><TAB>"), TSKEY_TAB);
}

TEST_F(ReadTest, AfterDisplayHookRunsOnEveryRedraw) {
  // The hook is a plain function pointer, so its lambda can't capture; the counter is static and
  // is set to zero here in case the test runs again.
  static int calls = 0;
  calls = 0;
  h->papfnDisplayHook[HOOK_AFTER_DISPLAY] = [](KWPS*, FI*) -> uint16_t {
    ++calls;
    return 0;
  };
  auto& f = Input(5, 3, 4, 3);
  Fill(f, 0, "a");
  // A line inserted and one deleted redraw the lines below the cursor.
  EXPECT_EQ(Read(f, "<INSL><TAB>"), TSKEY_TAB);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Read(f, "<CEOL><TAB>"), TSKEY_TAB);
  EXPECT_EQ(calls, 2);
  calls = 0;
  // Calls the redraw directly, outside a read. The FI is static because its address is used after
  // the lambda that fills it has returned.
  KWPAFIDF(h, [&] {
    static FI fi{};
    KWPANIMP(h, &fi, &f.fcb);
    return &fi;
  }());
  EXPECT_EQ(calls, 1);
}

TEST_F(ReadTest, TablesAfterStart) {
  // The highest index, not a count: slot 19 is still looked up below. A type above it, such as 40
  // in the character table, is handled as type 0.
  EXPECT_EQ(h->iType1Max, 19);
  EXPECT_EQ(h->iType2Max, 19);
  EXPECT_EQ(h->iType3Max, 19);
  EXPECT_EQ(h->iLocateMax, 0);
  EXPECT_EQ(h->iHookMax, 4);
  EXPECT_EQ(h->papfnType1[9], KWPTCGEN);
  EXPECT_EQ(h->papfnType2[10], KWPTKDAY);
  EXPECT_EQ(h->papfnType3[16], KWPTXDATE);
  // KWPTNONE marks a free slot, the kind that refuses keys until an application puts its own
  // routine there.
  EXPECT_EQ(h->papfnType3[1], KWPTNONE);
  EXPECT_EQ(h->papfnType1[19], KWPTNONE);
  EXPECT_EQ(h->papfnLocate[0], KWPTLOC);
  for (int i = 0; i < KWP_HOOK_SLOTS; ++i) EXPECT_EQ(h->papfnDisplayHook[i], nullptr);
}

}  // namespace
