// Field values as strings: put and get on working copies and field blocks,
// per line, through input masks, and the mask position test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "field_fixture.h"

namespace {

using fieldtest::FieldTest;
using fieldtest::TestField;

class ValueStringTest : public FieldTest {
 protected:
  // Fills a working copy from the field block. The copy still refers to the field's own text
  // buffer, so a put made through it can be checked with LineOf on the original field.
  FI Copy(TestField& f) {
    FI fi{};
    KWPANIMP(h, &fi, &f.fcb);
    return fi;
  }
};

// One row of the put table. The same value goes in once through the field block and once through a
// working copy, and both must leave the line equal to expected.
struct PutCase {
  const char* label;
  uint16_t fs;
  char chFill;
  const char* value;
  std::string expected;  // the 32 characters of the line
};

TEST_F(ValueStringTest, PutFillsOrAlignsTheCapacity) {
  const PutCase cases[] = {
      {"blank fill", FS_SHOW, ' ', "LPT1", "LPT1" + std::string(28, ' ')},
      {"right-aligned", FS_SHOW | FS_RIGHT, ' ', "LPT1", std::string(28, ' ') + "LPT1"},
      {"fill character", FS_SHOW, '_', "LPT1", "LPT1" + std::string(28, '_')},
      {"right-aligned empty", FS_SHOW | FS_RIGHT, '_', "", std::string(32, '_')},
      {"whole capacity", FS_SHOW, ' ', "0123456789012345678901234567890X",
       "0123456789012345678901234567890X"},
  };
  for (const PutCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A 33-wide field: 32 characters and the line's NUL.
    TestField& f = Add({.x = 1, .y = 1, .cx = 32, .cy = 1, .fs = c.fs, .chFill = c.chFill});
    // Filling the line with z first makes any position the put fails to write show up in the
    // comparison. The second half of the loop resets it, so the working copy's result can't be the
    // one left by the block put.
    SetLine(f, 0, std::string(32, 'z'));
    EXPECT_EQ(KWPAFPS(h, &f.fcb, c.value), 0);
    // LineOf returns the terminating NUL as part of the line, so the expected string needs it
    // appended: 32 characters plus one.
    EXPECT_EQ(LineOf(f, 0), c.expected + '\0');

    SetLine(f, 0, std::string(32, 'z'));
    FI fi = Copy(f);
    EXPECT_EQ(KWPAFIPS(&fi, c.value), 0);
    EXPECT_EQ(LineOf(f, 0), c.expected + '\0');
  }
}

// A value that is too long is refused whole rather than cut. Five characters against a capacity of
// four return 1 and leave the old text in place.
TEST_F(ValueStringTest, PutLongerThanTheCapacityChangesNothing) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 4, .cy = 1});
  SetLine(f, 0, "abcd");
  EXPECT_EQ(KWPAFPS(h, &f.fcb, "VWXYZ"), 1);
  // The explicit length keeps the NUL in the expected string. Built from the literal alone, it
  // would stop at four characters and never equal the five LineOf returns.
  EXPECT_EQ(LineOf(f, 0), std::string("abcd\0", 5));

  // Without the NUL the line holds one more character.
  TestField& g = Add({.x = 1, .y = 2, .cx = 4, .cy = 1, .fs = FS_SHOW | FS_NONUL, .cbLine = 4});
  EXPECT_EQ(KWPAFPS(h, &g.fcb, "WXYZ"), 0);
  EXPECT_EQ(LineOf(g, 0), "WXYZ");
  EXPECT_EQ(KWPAFPS(h, &g.fcb, "VWXYZ"), 1);
  EXPECT_EQ(LineOf(g, 0), "WXYZ");
}

TEST_F(ValueStringTest, GetCopiesFillCharactersAndFitsTheBuffer) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 8, .cy = 1, .chFill = '.'});
  SetLine(f, 0, "ab..cd..");
  char buf[16];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(KWPAFGS(h, &f.fcb, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "ab..cd..");
  EXPECT_EQ(buf[sizeof buf - 1], '\0');  // the whole buffer is cleared

  // A short buffer truncates the value without an error: four bytes hold three characters and the
  // NUL, and the return code is still 0.
  char small[4];
  EXPECT_EQ(KWPAFGS(h, &f.fcb, small, sizeof small), 0);
  EXPECT_STREQ(small, "ab.");

  FI fi = Copy(f);
  EXPECT_EQ(KWPAFIGS(&fi, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "ab..cd..");

  // A line without its NUL still comes back terminated.
  TestField& g = Add({.x = 1, .y = 2, .cx = 4, .cy = 1, .fs = FS_SHOW | FS_NONUL, .cbLine = 4});
  SetLine(g, 0, "WXYZ");
  EXPECT_EQ(KWPAFGS(h, &g.fcb, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "WXYZ");
}

TEST_F(ValueStringTest, BlockServicesUseTheCurrentLine) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 6, .cy = 2, .cLines = 4});
  f.fcb.yCur = 1;
  f.fcb.yOrg = 1;  // the current line is buffer line 2
  // The cursor column must not shift the put. With xCur at 3 the value still starts at column 0
  // and the rest of the line is blanked.
  f.fcb.xCur = 3;
  EXPECT_EQ(KWPAFPS(h, &f.fcb, "two"), 0);
  EXPECT_EQ(LineOf(f, 2), std::string("two   \0", 7));
  EXPECT_EQ(LineOf(f, 0), std::string("      \0", 7));
  char buf[8];
  EXPECT_EQ(KWPAFGS(h, &f.fcb, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "two   ");
  EXPECT_EQ(f.fcb.xCur, 3);  // the cursor is the field's own
}

TEST_F(ValueStringTest, PerLineServicesTakeTheLineFromTheTop) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 6, .cy = 2, .cLines = 3});
  f.fcb.yCur = 1;
  f.fcb.yOrg = 1;
  for (uint16_t l = 0; l < 3; ++l) {
    const std::string text = "line" + std::to_string(l);
    EXPECT_EQ(KWPAFPSL(h, &f.fcb, text.c_str(), l), 0);
  }
  char buf[8];
  for (uint16_t l = 0; l < 3; ++l) {
    EXPECT_EQ(KWPAFGSL(h, &f.fcb, buf, sizeof buf, l), 0);
    EXPECT_EQ(std::string(buf), "line" + std::to_string(l) + " ");
  }
  EXPECT_EQ(f.fcb.yCur, 1);
  EXPECT_EQ(f.fcb.yOrg, 1);
}

TEST_F(ValueStringTest, ALineOutsideTheBufferIsRefused) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 6, .cy = 1, .cLines = 2});
  // A snapshot of the whole buffer, not one line, so that a refused put that wrote anywhere in the
  // text would be caught.
  const std::vector<char> before = f.text;
  // With two lines the valid numbers are 0 and 1, so 2 is the first one refused.
  EXPECT_EQ(KWPAFPSL(h, &f.fcb, "x", 2), 1);
  EXPECT_EQ(f.text, before);
  // The old content shows that a refused get still empties the caller's buffer instead of leaving
  // stale text.
  char buf[8] = "old";
  EXPECT_EQ(KWPAFGSL(h, &f.fcb, buf, sizeof buf, 2), 1);
  EXPECT_STREQ(buf, "");
  f.fcb.yCur = 1;
  f.fcb.yOrg = 1;  // scrolled past the last line
  EXPECT_EQ(KWPAFPS(h, &f.fcb, "x"), 1);
  EXPECT_EQ(f.text, before);
}

TEST_F(ValueStringTest, MaskedPutAndGetUseTheInputPositions) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 14, .cy = 1, .chFill = '_'});
  // The carets are input positions and the other characters constants. The mask has 3 + 3 + 4 = 10
  // inputs, matching the ten digits put below, which land between the brackets, blank and dash.
  SetMask(f, "(^^^) ^^^-^^^^");
  EXPECT_EQ(KWPAFPSM(h, &f.fcb, "5551234567"), 0);
  EXPECT_EQ(LineOf(f, 0), std::string("(555) 123-4567\0", 15));
  char buf[16];
  EXPECT_EQ(KWPAFGSM(h, &f.fcb, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "5551234567");
  char small[5];
  EXPECT_EQ(KWPAFGSM(h, &f.fcb, small, sizeof small), 0);
  EXPECT_STREQ(small, "5551");
  // The plain get returns the whole line, constants included.
  EXPECT_EQ(KWPAFGS(h, &f.fcb, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "(555) 123-4567");
}

TEST_F(ValueStringTest, MaskedPutNeedsOneCharacterPerInputPosition) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 5, .cy = 1});
  SetMask(f, "^^-^^");
  SetLine(f, 0, "12-34");
  // The mask has four input positions, so three, five and zero characters are all refused and the
  // line keeps its earlier value.
  for (const char* value : {"123", "12345", ""}) {
    EXPECT_EQ(KWPAFPSM(h, &f.fcb, value), 1) << value;
    EXPECT_EQ(LineOf(f, 0), std::string("12-34\0", 6));
  }
}

TEST_F(ValueStringTest, MaskedPutFillsPastAShortMask) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 6, .cy = 1, .chFill = '.'});
  // The mask covers three of the six columns. Two inputs and the slash give a/b, and the fill
  // character takes the remaining three.
  SetMask(f, "^/^");
  EXPECT_EQ(KWPAFPSM(h, &f.fcb, "ab"), 0);
  EXPECT_EQ(LineOf(f, 0), std::string("a/b...\0", 7));
}

TEST_F(ValueStringTest, AMaskCountsForTextFieldsOnly) {
  for (uint16_t fs : {FS_INTEGER, FS_DECIMAL, FS_RIGHT}) {
    TestField& f = Add({.x = 1, .y = 1, .cx = 5, .cy = 1, .fs = uint16_t(FS_SHOW | fs)});
    SetMask(f, "^^-^^");
    EXPECT_EQ(KWPAFPSM(h, &f.fcb, "12"), 0) << fs;
    char buf[8];
    EXPECT_EQ(KWPAFGSM(h, &f.fcb, buf, sizeof buf), 0);
    // With the mask ignored, two characters are enough for the put. In a width of five the
    // right-aligned value starts at column 3, the other two kinds at column 0.
    EXPECT_EQ(std::string(buf).find("12"), (fs == FS_RIGHT) ? 3u : 0u) << fs;
    FI fi = Copy(f);
    EXPECT_EQ(KWPAMASK(&fi, -1), 0) << fs;
  }
}

TEST_F(ValueStringTest, MaskTestAnswersPerPosition) {
  TestField& masked = Add({.x = 1, .y = 1, .cx = 6, .cy = 1});
  SetMask(masked, "^^-^");
  TestField& plain = Add({.x = 1, .y = 2, .cx = 6, .cy = 1});
  // Both fields are copied after the second Add, so this relies on Add leaving earlier references
  // valid.
  FI fiMasked = Copy(masked);
  FI fiPlain = Copy(plain);
  struct Case {
    int16_t pos;
    uint16_t masked, plain;
  } cases[] = {{-1, 1, 0}, {0, 1, 1}, {1, 1, 1}, {2, 0, 1}, {3, 1, 1}, {4, 0, 1}, {40, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(KWPAMASK(&fiMasked, c.pos), c.masked) << c.pos;
    EXPECT_EQ(KWPAMASK(&fiPlain, c.pos), c.plain) << c.pos;
  }
}

TEST_F(ValueStringTest, TextPointerFollowsCursorAndOrigin) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 4, .cy = 2, .cbLine = 10, .cLines = 5});
  FI fi = Copy(f);
  fi.yCur = 1;
  fi.yOrg = 2;
  fi.xCur = 2;
  fi.xOrg = 3;
  // Row 1 + 2 = 3 and column 2 + 3 = 5, with the row scaled by the line size of 10 rather than the
  // visible width of 4, which gives offset 35.
  EXPECT_EQ(KWPAFIGP(&fi), f.text.data() + 3 * 10 + 5);
  fi.pchText = nullptr;
  EXPECT_EQ(KWPAFIGP(&fi), nullptr);
}

TEST_F(ValueStringTest, InterfaceFormsReachTheServices) {
  TestField& f = Add({.x = 1, .y = 1, .cx = 6, .cy = 1, .cLines = 2});
  HKWP hKWP = h;  // the application's own handle variable
  EXPECT_EQ(pafps(&f.fcb, "one"), 0);
  EXPECT_EQ(pafpsl(&f.fcb, "two", 1), 0);
  char buf[8];
  EXPECT_EQ(KWPafgs(hKWP, &f.fcb, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "one   ");
  EXPECT_EQ(pafgsl(&f.fcb, buf, sizeof buf, 1), 0);
  EXPECT_STREQ(buf, "two   ");
}

}  // namespace
