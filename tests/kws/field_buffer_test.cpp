// Operations on a field's text buffer: fill to blanks, clear, fill the
// visible part, masked fill, fill right, line ends, the completeness check,
// the initial put, and the focus display of field input.
#include <cstdio>
#include <string>

#include "field_fixture.h"

namespace {

using fieldtest::FieldSpec;
using fieldtest::FieldTest;
using fieldtest::TestField;

// Ties the fixture to the text buffer: Input makes the usual field, Copy takes the working copy
// that the KWPAFI calls expect, and Buffer reads back what they left in the field.
class BufferTest : public FieldTest {
 protected:
  // An input field 4 wide, 2 lines of 6 bytes, fill character "_".
  TestField& Input(uint16_t fsMore = 0) {
    return Add({3, 3, 4, 2, 1, uint16_t(FS_SHOW | FS_INPUT | fsMore), 1, 6, 2, "", '_'});
  }
  // FI is declared without an initialiser, so usChanged gets a defined value before KWPANIMP
  // receives the struct. The option goes in after the import, so the caller's value stands
  // whatever the import wrote there.
  FI Copy(TestField& f, uint16_t usOption = 0) {
    FI fi;
    fi.usChanged = 0;
    KWPANIMP(h, &fi, &f.fcb);
    fi.usOption = usOption;
    return fi;
  }
  // Built from the iterator range, not from a C string, so the NULs that end the lines stay in the
  // result and are compared too.
  std::string Buffer(const TestField& f) { return std::string(f.text.begin(), f.text.end()); }
};

std::string Nul(std::string s) {
  for (char& ch : s) {
    if (ch == '0') ch = '\0';
  }
  return s;
}

// An input field 4 wide, 2 lines of 6 bytes, fill character "_".
constexpr FieldSpec InputField(uint16_t fsMore = 0) {
  return {3, 3, 4, 2, 1, uint16_t(FS_SHOW | FS_INPUT | fsMore), 1, 6, 2, "", '_'};
}

// The operations under test: one on the field's working copy, as the field
// families call it, and clear to fill on the field's block.
using BufferOp = void (*)(KWPS* h, TestField& f);

// The operation is a template argument, so each instance is a plain function that fits BufferOp.
// Its return value is dropped: the cases judge an operation by the field's own buffer, which it
// reaches through the copy.
template <uint16_t (*Op)(KWPS*, FI*)>
void OnCopy(KWPS* h, TestField& f) {
  FI fi;
  fi.usChanged = 0;
  KWPANIMP(h, &fi, &f.fcb);
  fi.usOption = 0;
  Op(h, &fi);
}

// Works on the field block without a working copy and, unlike OnCopy, also checks that the call
// returns 0.
void ClearToFill(KWPS* h, TestField& f) { EXPECT_EQ(KWPAFDC(h, &f.fcb, DEFAULT), 0); }

// One operation on one field: the lines and the mask set before it (null:
// as the field was made), and the buffer after it, whole or one line ('0'
// stands for a NUL).
struct BufferCase {
  const char* name;
  FieldSpec field;
  const char* line0;
  const char* line1;
  const char* mask;
  BufferOp op;
  int iLine;  // -1: the whole buffer
  const char* expected;
};

class BufferOps : public BufferTest, public ::testing::WithParamInterface<BufferCase> {};

// Lines and mask are in place before the operation takes its copy. A null entry skips its setter,
// which is how a case keeps the buffer as Add made it.
TEST_P(BufferOps, LeaveTheBufferAsExpected) {
  const BufferCase& c = GetParam();
  TestField& f = Add(c.field);
  if (c.line0 != nullptr) SetLine(f, 0, c.line0);
  if (c.line1 != nullptr) SetLine(f, 1, c.line1);
  if (c.mask != nullptr) SetMask(f, c.mask);
  c.op(h, f);
  EXPECT_EQ(c.iLine < 0 ? Buffer(f) : LineOf(f, c.iLine), Nul(c.expected));
}

// With 6 bytes a line and 4 visible, bytes 0 to 4 are text and byte 5 is the line end. "a_b__X"
// therefore becomes "a b  " and a NUL that replaces the X, while the visible fill stops after 4
// bytes and leaves "ef". Fill right without a mask changes only the trailing run: "  x_ " gives "
// x__". With mask "^ ^^^", "  7  " gives "_ 7__": the leading blank is an input position and is
// filled, the blank at position 1 is a mask constant and stays.
INSTANTIATE_TEST_SUITE_P(
    Operations, BufferOps,
    ::testing::Values(
        BufferCase{"FillToBlanksThenEndsTheLines", InputField(), "a_b__X", "______", nullptr,
                   OnCopy<KWPAFIFB>, -1, "a b  0     0"},
        BufferCase{"ClearToFillCoversTheWholeBuffer", InputField(), "abcdef", "ghijkl", nullptr,
                   ClearToFill, -1, "_____0_____0"},
        // Line ends only when the line is wider than the field.
        BufferCase{"LineEndsNotWithoutNuls", InputField(FS_NONUL), "abcdef", nullptr, nullptr,
                   OnCopy<KWPAFIRN>, 0, "abcdef"},
        BufferCase{"LineEndsNotInALineAsWideAsTheField", {3, 8, 6, 1, 1, FS_SHOW, 1, 6, 1},
                   "abcdef", nullptr, nullptr, OnCopy<KWPAFIRN>, 0, "abcdef"},
        BufferCase{"LineEndsInALineWiderThanTheField", InputField(), nullptr, "abcdef", nullptr,
                   OnCopy<KWPAFIRN>, 1, "abcde0"},
        BufferCase{"FillVisiblePartOnly", InputField(), "abcdef", "ghijkl", nullptr,
                   OnCopy<KWPAFICF>, -1, "____ef____kl"},
        // Shows 3 lines but holds 1: only the line that exists is filled.
        BufferCase{"FillVisiblePartStaysInsideAShorterBuffer",
                   {3, 3, 4, 3, 1, FS_SHOW, 1, 5, 1, "", '_'}, nullptr, nullptr, nullptr,
                   OnCopy<KWPAFICF>, -1, "____0"},
        BufferCase{"FillMaskedPositionsKeepsTheMaskConstants", InputField(), "12/34", "56/78",
                   "^^/^^", OnCopy<KWPAFIFM>, -1, "__/__0__/__0"},
        // A numeric field's mask does not count: as clear to fill.
        BufferCase{"MaskOfANumericFieldDoesNotCount", InputField(FS_INTEGER), "12/34", nullptr,
                   "^^/^^", OnCopy<KWPAFIFM>, 0, "_____0"},
        BufferCase{"FillRightTurnsTrailingBlanksIntoFill", InputField(), "a b  ", "  x_ ",
                   nullptr, OnCopy<KWPAFIFR>, -1, "a b__0  x__0"},
        BufferCase{"FillRightWithAMaskTakesTheBlanksOfInputPositions", InputField(), "  7  ",
                   nullptr, "^ ^^^", OnCopy<KWPAFIFR>, 0, "_ 7__0"}),
    [](const auto& info) { return std::string(info.param.name); });

// One check of KWPAFICM: the flags and option that ask for it, the two lines it looks at, and its
// answer, 0 for passed and 1 for failed.
struct CompleteCase {
  const char* name;
  uint16_t fs;
  uint16_t option;
  const char* line0;
  const char* line1;
  const char* mask;  // "" none
  uint16_t result;
};

class CompletenessTest : public BufferTest, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(CompletenessTest, PassesOrFails) {
  const CompleteCase& c = GetParam();
  TestField& f = Input(c.fs);
  SetLine(f, 0, c.line0);
  SetLine(f, 1, c.line1);
  // An empty entry leaves the field without a mask instead of giving it one of length zero.
  if (*c.mask != '\0') SetMask(f, c.mask);
  // The copy is taken last, after the lines and the mask are set, and carries the option to the
  // check.
  FI fi = Copy(f, c.option);
  EXPECT_EQ(KWPAFICM(h, &fi), c.result);
}

// Blanks and fill characters both count as empty, so "__ _ " fails, and one x on line two is
// enough to pass. With FS_FULL a single gap fails, as in "fg_ij", but the sixth byte is the line
// end and is no gap. Mask constants are left out both ways: the slash in "__/__" is not text, and
// the blank in "12 34" under "^^ ^^" is not a gap.
INSTANTIATE_TEST_SUITE_P(
    Checks, CompletenessTest,
    ::testing::Values(
        CompleteCase{"NotMandatoryPasses", 0, DEFAULT, "     ", "     ", "", 0},
        CompleteCase{"MandatoryEmptyFails", FS_MANDATORY, DEFAULT, "__ _ ", "_____", "", 1},
        CompleteCase{"MandatoryWithTextOnLineTwoPasses", FS_MANDATORY, DEFAULT, "     ", "   x ",
                     "", 0},
        CompleteCase{"OptionOneChecksTooWithoutTheFlag", 0, 0x0001, "_____", "_____", "", 1},
        CompleteCase{"FullFilledPasses", FS_MANDATORY | FS_FULL, DEFAULT, "abcde", "fghij", "", 0},
        CompleteCase{"FullWithOneGapFails", FS_MANDATORY | FS_FULL, DEFAULT, "abcde", "fg_ij", "",
                     1},
        CompleteCase{"LastByteIsTheLineEnd", FS_MANDATORY | FS_FULL, DEFAULT, "abcde", "fghij", "",
                     0},
        CompleteCase{"MaskConstantsDoNotCount", FS_MANDATORY, DEFAULT, "__/__", "__/__", "^^/^^",
                     1},
        CompleteCase{"FullMaskFilled", FS_MANDATORY | FS_FULL, DEFAULT, "12 34", "56 78", "^^ ^^",
                     0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BufferTest, MandatoryBufferOfNulsIsEmpty) {
  TestField& f = Input(FS_MANDATORY);
  // Overwrites the whole buffer, text bytes included, so neither blanks nor fill characters are
  // left for the check to recognise.
  std::fill(f.text.begin(), f.text.end(), '\0');
  FI fi = Copy(f);
  EXPECT_EQ(KWPAFICM(h, &fi), 1);
}

TEST_F(BufferTest, InitialPutClearsInputPositionsOfAnInputField) {
  TestField& f = Input();
  SetLine(f, 0, "old  ");
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(Buffer(f), Nul("_____0") + Nul("_____0"));
}

TEST_F(BufferTest, InitialPutKeepingTheTextFillsOnlyTrailingBlanks) {
  TestField& f = Input();
  SetLine(f, 0, "old  ");
  // Option 0x0001 keeps the text: "old  " becomes "old__", where the default put would leave five
  // fill characters.
  ASSERT_EQ(KWPAFP(h, &f.fcb, 0x0001), 0);
  EXPECT_EQ(LineOf(f, 0), Nul("old__0"));
}

// Both lines get the mask: input positions take the fill character and the constant at position 2
// is written as it is.
TEST_F(BufferTest, InitialPutLaysOutTheMask) {
  TestField& f = Input();
  SetMask(f, "^^-^^");
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(Buffer(f), Nul("__-__0") + Nul("__-__0"));
}

// SPACES is a word with a meaning of its own, not text to store. The old "12 34" goes, and the
// result is the fill character, not blanks.
TEST_F(BufferTest, InitialValueSpacesClearsTheFieldAndKeepsIt) {
  TestField& f = Input();
  SetInitial(f, "SPACES");
  SetLine(f, 0, "12 34");
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(Buffer(f), Nul("_____0") + Nul("_____0"));
}

// Once an initial value is stored, the mask constant is not written: position 2 holds fill, not
// '-'. The rest of the line after "ab" is filled up to the line end.
TEST_F(BufferTest, InitialValueIsStoredAndKeptWithoutTheMaskLaidOut) {
  TestField& f = Add({3, 3, 5, 1, 1, FS_SHOW | FS_INPUT, 1, 6, 1, "", '_'});
  SetInitial(f, "ab");
  SetMask(f, "^^-^^");
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(LineOf(f, 0), Nul("ab___0"));
}

// The two digits end at the last of the 5 text bytes. The 3 bytes before them are blanks although
// the field's fill character is '_', and the final 0 in the expected text is the line end, not a
// digit.
TEST_F(BufferTest, InitialValueRightAlignedWithBlanks) {
  TestField& f = Add({3, 3, 5, 1, 1, FS_SHOW | FS_RIGHT, 1, 6, 1, "", '_'});
  SetInitial(f, "42");
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(LineOf(f, 0), Nul("   420"));
}

// Seven characters do not fit the 5 text bytes. The value is not cut to size: the line stays as it
// was, down to its trailing blank, and the put still returns 0.
TEST_F(BufferTest, InitialValueTooLongChangesNothing) {
  TestField& f = Add({3, 3, 5, 1, 1, FS_SHOW, 1, 6, 1, "", '_'});
  SetLine(f, 0, "keep ");
  SetInitial(f, "toolong");
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(LineOf(f, 0), Nul("keep 0"));
}

// A value that starts with a delimiter is a list, one item a line. Two items for three lines leave
// the third line with its own text.
TEST_F(BufferTest, InitialValueListFillsTheLinesInOrder) {
  TestField& f = Add({3, 3, 5, 3, 1, FS_SHOW, 1, 6, 3, "", '_'});
  SetLine(f, 2, "third");
  SetInitial(f, "/one/two/");
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(Buffer(f), Nul("one__0") + Nul("two__0") + Nul("third0"));
}

// The digit after TODAY picks the layout as in KwsFormatDate, here day-month-year. The 8
// characters fill a 9-byte line up to its end.
TEST_F(BufferTest, InitialValueTodayGivesTodaysDate) {
  TestField& f = Add({3, 3, 8, 1, 1, FS_SHOW, 1, 9, 1, "", '_'});
  SetInitial(f, "TODAY1");
  uint16_t year = 0, month = 0, day = 0;
  KWPADATE(&year, &month, &day);
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  char expected[16];
  std::snprintf(expected, sizeof expected, "%02u-%02u-%02u", unsigned(day), unsigned(month),
                unsigned(year % 100));
  // The NUL is appended by hand because Nul would also turn the zeros of a date such as 05-01-01
  // into NULs.
  EXPECT_EQ(LineOf(f, 0), std::string(expected) + '\0');
}

struct DateCase {
  char order;
  uint16_t year, month, day;
  const char* text;
};

class DateTextTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTextTest, OrderDigitChoosesTheLayout) {
  const DateCase& c = GetParam();
  // Eight characters of date and the terminating NUL.
  char ach[9];
  KwsFormatDate(ach, c.order, nullptr, c.year, c.month, c.day);
  EXPECT_STREQ(ach, c.text);
}

// The year is cut to two digits, so 2001 gives "01". No country is passed here, and both '0' and
// the unlisted '7' come out as month-day-year with dashes.
INSTANTIATE_TEST_SUITE_P(Dates, DateTextTest,
                         ::testing::Values(DateCase{'1', 1999, 12, 31, "31-12-99"},
                                           DateCase{'2', 1999, 12, 31, "12-31-99"},
                                           DateCase{'3', 1999, 12, 31, "99.12.31"},
                                           DateCase{'1', 2001, 1, 5, "05-01-01"},
                                           DateCase{'0', 2001, 1, 5, "01-05-01"},
                                           DateCase{'7', 2001, 1, 5, "01-05-01"}));

// The country's order and separator count only while fValid is set. The second call passes the
// same struct with both still filled in, yet gets the default month-day-year with dashes.
TEST(DateText, OrderZeroFollowsTheCountry) {
  KWPCTRY ctry{};
  ctry.fValid = 1;
  ctry.usDateFmt = CTRY_YMD;
  ctry.szDateSep[0] = '/';
  char ach[9];
  KwsFormatDate(ach, '0', &ctry, 1999, 12, 31);
  EXPECT_STREQ(ach, "99/12/31");
  ctry.fValid = 0;
  KwsFormatDate(ach, '0', &ctry, 1999, 12, 31);
  EXPECT_STREQ(ach, "12-31-99");
}

// Fields of type 8, whose choices sit in a delimited string: a letter for the selected choice,
// then the choices themselves.
class ChoiceTest : public BufferTest {
 protected:
  TestField& Choice(const std::string& typeData) {
    TestField& f = Add({3, 3, 6, 1, 1, FS_SHOW | FS_INPUT, 1, 7, 1, "", '_'});
    f.fcb.bType = 8;
    typeData_ = typeData;
    // The extension holds a bare pointer, so the string is stored in the member first and its
    // address taken afterwards. A second call in the same test would change the data under the
    // first field.
    f.ext.apv[FEXT_TYPEDATA] = typeData_.data();
    // Marks the slot as filled; the pointer and its bit are set together.
    f.ext.fsPresent |= 1u << FEXT_TYPEDATA;
    f.fcb.pext = &f.ext;
    return f;
  }
  // A member, so that it lives as long as the test's field. The put writes the new selection
  // letter into it.
  std::string typeData_;
};

// B stands for the second choice, Green. The line counts as empty because it holds nothing but
// fill; the seventh byte is left alone as the line end.
TEST_F(ChoiceTest, EmptyChoiceFieldTakesTheSelectedChoice) {
  TestField& f = Choice("/B/Red/Green/Blue/");
  std::memset(f.text.data(), '_', 6);
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(LineOf(f, 0), Nul("Green_0"));
}

// Here the text wins over the letter: Blue is the third choice, so B in the type data is replaced
// by C.
TEST_F(ChoiceTest, ChoiceInTheLineBecomesTheSelectedOne) {
  TestField& f = Choice("/B/Red/Green/Blue/");
  SetLine(f, 0, "Blue  ");
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(typeData_, "/C/Red/Green/Blue/");
  EXPECT_EQ(LineOf(f, 0), Nul("Blue  0"));  // the put ends there: no fill
}

// With a single choice the field is treated as plain input, so "Red" is cleared to fill and not
// matched against the list.
TEST_F(ChoiceTest, TooFewChoicesIsAnOrdinaryInputField) {
  TestField& f = Choice("/A/Red/");
  SetLine(f, 0, "Red   ");
  ASSERT_EQ(KWPAFP(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(LineOf(f, 0), Nul("______0"));
}

TEST_F(BufferTest, InitialPutLeavesOtherFieldsAlone) {
  TestField& label = Add({3, 3, 5, 1, 1, FS_SHOW | FS_CONST, 1});
  SetLine(label, 0, "Label");
  // The panel is made after its fields have been added to the fixture.
  PCB* ppcb = MakePanel();
  ASSERT_EQ(KWPAPP(h, ppcb, DEFAULT, LDOBOTH | LNOLEV), 0);
  EXPECT_EQ(LineOf(label, 0), Nul("Label0"));
}

// With 0 as the last argument the pass still reaches the input field, and its text gives way to
// fill just as in a direct KWPAFP.
TEST_F(BufferTest, InitialPutPassTakesInputFieldsByDefault) {
  TestField& in = Input();
  TestField& label = Add({3, 8, 5, 1, 1, FS_SHOW, 1, 0, 0, "", '_'});
  SetLine(in, 0, "old  ");
  SetLine(label, 0, "a    ");
  PCB* ppcb = MakePanel();
  ASSERT_EQ(KWPAPP(h, ppcb, DEFAULT, 0), 0);
  EXPECT_EQ(LineOf(in, 0), Nul("_____0"));
}

// The field's attribute is 1 and the focus attribute 3, so a cell's attribute tells whether its
// line was drawn in focus.
class FocusTest : public BufferTest {
 protected:
  void SetUp() override {
    // Runs first because the lines below use the fixture's handle and Add.
    BufferTest::SetUp();
    h->iAttrFocus = 3;
    f_ = &Add({3, 3, 4, 3, 1, FS_SHOW | FS_INPUT, 1, 5, 3});
    SetLine(*f_, 0, "aaaa");
    SetLine(*f_, 1, "bbbb");
    SetLine(*f_, 2, "cccc");
    fi_ = Copy(*f_);
    fi_.yCur = 1;
    fi_.xCur = 2;
  }
  TestField* f_ = nullptr;
  FI fi_{};
};

TEST_F(FocusTest, DisplayHighlightedShowsTheFieldWithTheCurrentLineInFocus) {
  // Parks the write position far from the field, so that the checks at the end can tell whether
  // the display put it back.
  KWPASBAD(h, 40, 20);
  ASSERT_EQ(KWPAFIDH(h, &fi_), 0);
  // Row takes the row first, AttrOf the column first: Row(4, 3, 4) and AttrOf(3, 4) both look at
  // the field's second line.
  EXPECT_EQ(Row(3, 3, 4), "aaaa");
  EXPECT_EQ(Row(4, 3, 4), "bbbb");
  EXPECT_EQ(Row(5, 3, 4), "cccc");
  EXPECT_EQ(AttrOf(3, 3), Attr(1));
  EXPECT_EQ(AttrOf(3, 4), Attr(3));
  EXPECT_EQ(AttrOf(6, 4), Attr(3));
  EXPECT_EQ(AttrOf(3, 5), Attr(1));
  // The copy and the write position are as before.
  EXPECT_EQ(fi_.yCur, 1);
  EXPECT_EQ(fi_.cy, 3);
  EXPECT_EQ(fi_.iAttr, 1);
  EXPECT_EQ(h->xCur, 40);
  EXPECT_EQ(h->yCur, 20);
}

// The dots on rows 3 and 5 show up a call that redraws more than the current line. Taking the
// highlight off brings the line back to the field's attribute 1.
TEST_F(FocusTest, HighlightAndUnhighlightTouchOnlyTheCurrentLine) {
  Put(3, 3, "....");
  Put(3, 5, "....");
  ASSERT_EQ(KWPAFIHC(h, &fi_), 0);
  EXPECT_EQ(Row(3, 3, 4), "....");
  EXPECT_EQ(Row(4, 3, 4), "bbbb");
  EXPECT_EQ(Row(5, 3, 4), "....");
  EXPECT_EQ(AttrOf(4, 4), Attr(3));
  ASSERT_EQ(KWPAFIUC(h, &fi_), 0);
  EXPECT_EQ(AttrOf(4, 4), Attr(1));
  EXPECT_EQ(Row(5, 3, 4), "....");
}

}  // namespace
