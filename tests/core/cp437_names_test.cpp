// System names (UTF-8) in the screen's characters and back.
#include <gtest/gtest.h>

#include "cp437.h"

namespace {

struct NameCase {
  const char* name;
  std::string_view in;
  std::string_view out;
  // True when each character of the input has a byte of its own; a single replacement by ? makes
  // it false.
  bool fExact;
};

// GoogleTest finds this by the type of its argument and prints the case's name instead of its raw
// contents.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NamesFromUtf8 : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamesFromUtf8, ShowEveryCharacterTheScreenHas) {
  // Starts as the opposite of the expected value, so a call that never sets the flag fails.
  bool fExact = !GetParam().fExact;
  EXPECT_EQ(cp437::FromUtf8(GetParam().in, &fExact), GetParam().out);
  EXPECT_EQ(fExact, GetParam().fExact);
  // What came through whole goes back to the same bytes.
  if (GetParam().fExact) {
    EXPECT_EQ(cp437::ToUtf8(cp437::FromUtf8(GetParam().in)), GetParam().in);
  }
}

// A well-formed character without a screen byte gives one ?, and so does a sequence cut short,
// however many of its bytes are there. Bytes that cannot begin a valid sequence count singly: the
// three bytes of a surrogate give three. The split literals keep a following letter from being
// read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamesFromUtf8,
    ::testing::Values(NameCase{"Empty", "", "", true},
                      NameCase{"Ascii", "/tmp/a b.tdg", "/tmp/a b.tdg", true},
                      NameCase{"Accents", "/tmp/\xc3\xa9t\xc3\xa9.tdg", "/tmp/\x82t\x82.tdg", true},
                      NameCase{"BoxAndGreek", "\xe2\x94\x82\xce\xb1", "\xb3\xe0", true},
                      NameCase{"NoByteForIt", "\xe6\x97\xa5.tdg", "?.tdg", false},
                      NameCase{"Control", "a\tb\x1b", "a?b?", false},
                      NameCase{"StrayByte", "bad\xff.tdg", "bad?.tdg", false},
                      NameCase{"CutSequence", "x\xc3", "x?", false},
                      NameCase{"Overlong", "\xc0\xaf", "??", false},
                      NameCase{"CutBeforeALetter",
                               "a\xe2\x82"
                               "b",
                               "a?b", false},
                      NameCase{"CutFourByteForm",
                               "\xf0\x9f\x98"
                               "e\xf0\x9f",
                               "?e?", false},
                      NameCase{"SurrogateIsNoStart", "\xed\xa0\x80", "???", false},
                      NameCase{"BeyondTheLastCharacter", "\xf4\x90\x80\x80", "????", false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

}  // namespace
