// Outside bytes as messages show them: controls escaped, printable UTF-8 kept.
#include <gtest/gtest.h>

#include "showbytes.h"

namespace {

// The views point at string literals, which live as long as the program. A view made from a plain
// literal ends at the first NUL, so the Nul case gives its length of 3.
struct ShownCase {
  const char* name;
  std::string_view in;
  std::string_view out;
};

// GoogleTest finds this by the argument's namespace and prints the case name in place of the raw
// bytes.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShownBytes : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownBytes, EscapesWhatATerminalWouldObey) {
  EXPECT_EQ(showbytes::Shown(GetParam().in), GetParam().out);
}

// An escaped byte becomes a backslash and three octal digits: 0x1b is 27, so \033. Valid UTF-8 is
// not enough to be kept: C2 9B encodes a control and is escaped byte by byte, while C2 A0 stays.
// Cut and overlong sequences are escaped too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShownBytes,
    ::testing::Values(ShownCase{"Empty", "", ""},
                      ShownCase{"Plain", "notes/a b.tdg", "notes/a b.tdg"},
                      ShownCase{"TitleSequence", "e\x1b]0;pwned\x07.tdg", "e\\033]0;pwned\\007.tdg"},
                      ShownCase{"ClearScreen", "\x1b[2J", "\\033[2J"},
                      ShownCase{"TabAndLineFeed", "a\tb\n", "a\\011b\\012"},
                      ShownCase{"Nul", std::string_view("a\0b", 3), "a\\000b"},
                      ShownCase{"Delete", "\x7f", "\\177"},
                      ShownCase{"Utf8Kept", "caf\xc3\xa9 \xe2\x98\x85", "caf\xc3\xa9 \xe2\x98\x85"},
                      ShownCase{"C1Csi", "\xc2\x9b" "2J", "\\302\\233" "2J"},
                      ShownCase{"NoBreakSpaceKept", "\xc2\xa0", "\xc2\xa0"},
                      ShownCase{"StrayByte", "\xff", "\\377"},
                      ShownCase{"LoneC1Byte", "\x9b", "\\233"},
                      ShownCase{"CutSequence", "x\xe2\x98", "x\\342\\230"},
                      ShownCase{"Overlong", "\xc0\xaf", "\\300\\257"}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

}  // namespace
