// Field display: boxes and their character sets, titles, shadows, what the
// text part of a field shows, and boxes that do not fit.
#include <string>

#include "field_fixture.h"

namespace {

using fieldtest::FieldSpec;
using fieldtest::FieldTest;
using fieldtest::TestField;

// Cell characters of the default sets.
constexpr uint8_t S_TL = 0xDA, S_TR = 0xBF, S_BL = 0xC0, S_BR = 0xD9, S_H = 0xC4, S_V = 0xB3;
constexpr uint8_t D_TL = 0xC9, D_TR = 0xBB, D_BL = 0xC8, D_BR = 0xBC, D_H = 0xCD, D_V = 0xBA;

// One character set: how it is asked for, by box description or display option, and the six
// characters expected.
struct BoxCase {
  const char* name;
  const char* box;  // null: no extension, the field has FS_BOX
  uint16_t option;
  uint8_t ach[6];  // TL TR BL BR H V
};

class BoxCharsTest : public FieldTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxCharsTest, DrawsTheChosenSetAroundTheField) {
  const BoxCase& c = GetParam();
  // A field of 6 by 2 at (5, 3) has its frame one cell outside on each side, from (4, 2) to (11,
  // 5).
  TestField& f = Add({5, 3, 6, 2, 0, FS_SHOW | FS_BOX, 1});
  if (c.box != nullptr) SetBox(f, c.box);
  ASSERT_EQ(KWPAFD(h, &f.fcb, c.option), 0);
  EXPECT_EQ(CharOf(4, 2), c.ach[0]);
  EXPECT_EQ(CharOf(11, 2), c.ach[1]);
  EXPECT_EQ(CharOf(4, 5), c.ach[2]);
  EXPECT_EQ(CharOf(11, 5), c.ach[3]);
  for (int x = 5; x <= 10; ++x) {
    EXPECT_EQ(CharOf(x, 2), c.ach[4]) << x;
    EXPECT_EQ(CharOf(x, 5), c.ach[4]) << x;
  }
  for (int y = 3; y <= 4; ++y) {
    EXPECT_EQ(CharOf(4, y), c.ach[5]) << y;
    EXPECT_EQ(CharOf(11, y), c.ach[5]) << y;
  }
}

// The first character of a description is its delimiter, and item 2, counted from zero, chooses
// the characters. A lone A in either case means double lines, but "AB" is taken literally, its
// last character repeated for the places that are missing. Option 0x0004 gives double lines
// without the item. Option 0x0008 overrides the item with blanks and leaves the title out too.
INSTANTIATE_TEST_SUITE_P(
    Sets, BoxCharsTest,
    ::testing::Values(
        BoxCase{"SingleWithoutExtension", nullptr, DEFAULT, {S_TL, S_TR, S_BL, S_BR, S_H, S_V}},
        BoxCase{"SingleByEmptyItem", "////", DEFAULT, {S_TL, S_TR, S_BL, S_BR, S_H, S_V}},
        BoxCase{"DoubleByA", "///A/", DEFAULT, {D_TL, D_TR, D_BL, D_BR, D_H, D_V}},
        BoxCase{"DoubleByLowerA", "///a/", DEFAULT, {D_TL, D_TR, D_BL, D_BR, D_H, D_V}},
        BoxCase{"DoubleByOption", "////", 0x0004, {D_TL, D_TR, D_BL, D_BR, D_H, D_V}},
        BoxCase{"Blanks", "///B/", DEFAULT, {' ', ' ', ' ', ' ', ' ', ' '}},
        BoxCase{"LiteralSix", "///123456/", DEFAULT, {'1', '2', '3', '4', '5', '6'}},
        BoxCase{"LiteralShortRepeatsItsLast", "///ab/", DEFAULT, {'a', 'b', 'b', 'b', 'b', 'b'}},
        BoxCase{"LiteralAWithMoreIsLiteral", "///AB/", DEFAULT, {'A', 'B', 'B', 'B', 'B', 'B'}},
        BoxCase{"EraseWithBlanks", "///A/+Title/", 0x0008, {' ', ' ', ' ', ' ', ' ', ' '}}),
    [](const auto& info) { return std::string(info.param.name); });

// Option 0x0002 does the work of FS_BOX: around 4 cells at (5, 3) the frame runs from (4, 2) to
// (9, 4).
TEST_F(FieldTest, OptionForcesABoxWithoutTheFieldFlag) {
  TestField& f = Add({5, 3, 4, 1, 0, FS_SHOW, 1});
  KWPAFD(h, &f.fcb, 0x0002);
  EXPECT_EQ(CharOf(4, 2), S_TL);
  EXPECT_EQ(CharOf(9, 4), S_BR);
}

// The description asks for attribute 3 for the box and 4 for the title. Erasing overrides both
// with 0 along the whole top line.
TEST_F(FieldTest, EraseDrawsTheBoxInAttributeZero) {
  TestField& f = Add({5, 3, 4, 1, 0, FS_SHOW | FS_BOX, 5});
  SetBox(f, "/3//A/+Hi/4/");
  KWPAFD(h, &f.fcb, 0x0008);
  for (int x = 4; x <= 9; ++x) EXPECT_EQ(AttrOf(x, 2), Attr(0)) << x;
  EXPECT_EQ(AttrOf(4, 3), Attr(0));
  EXPECT_EQ(AttrOf(5, 3), Attr(5));  // the text keeps the field's attribute
}

TEST_F(FieldTest, ShadedStyleDrawsOnlyTheRightAndBottomEdges) {
  // Dots in the background tell cells that were left alone from cells drawn as blanks.
  for (int y = 0; y < 10; ++y) Put(0, y, std::string(20, '.'));
  TestField& f = Add({5, 3, 6, 3, 0, FS_SHOW | FS_BOX, 1});
  SetBox(f, "///S/");
  SetLine(f, 0, "abcdef");
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(Row(2, 4, 8), "........");  // no top line
  EXPECT_EQ(Row(3, 4, 8), ".abcdef.");  // line 0: no right edge
  EXPECT_EQ(CharOf(11, 4), 0xB0);       // right edge from line 1
  EXPECT_EQ(CharOf(11, 5), 0xB0);
  EXPECT_EQ(CharOf(4, 4), '.');   // no left edge
  EXPECT_EQ(Row(6, 4, 2), "..");  // no bottom-left
  // The bottom edge begins two columns right of where a full frame would have its corner and runs
  // to the right edge, column 11.
  for (int x = 6; x <= 11; ++x) EXPECT_EQ(CharOf(x, 6), 0xB0) << x;
}

// A title as it stands in the description, where a leading '+' asks for centring, and the top line
// it should give.
struct TitleCase {
  const char* name;
  const char* title;
  int cx;
  const char* top;  // between the corners; '-' stands for the horizontal character
};

class TitleTest : public FieldTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, PlacesTheTitleOnTheTopLine) {
  const TitleCase& c = GetParam();
  TestField& f = Add({2, 2, c.cx, 1, 0, FS_SHOW | FS_BOX, 1});
  // Four delimiters leave items 0 to 2 empty, which makes the title item 3.
  SetBox(f, std::string("////") + c.title + "/");
  KWPAFD(h, &f.fcb, DEFAULT);
  std::string top = Row(1, 2, c.cx);
  for (char& ch : top) {
    // The cast matters where char is signed: 0xC4 would then be negative and never equal S_H.
    if (uint8_t(ch) == S_H) ch = '-';
  }
  EXPECT_EQ(top, c.top);
  EXPECT_EQ(CharOf(1, 1), S_TL);
  EXPECT_EQ(CharOf(2 + c.cx, 1), S_TR);
}

// A centred title starts at half the free width, rounded down: two characters in 10 start at (10 -
// 2) / 2 = 4, three at 3. The start is never before column 1, so a title has at most 9 of the 10
// columns and the rest is cut. That is why nine characters, for which the half would be 0, still
// follow one line character.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleTest,
    ::testing::Values(TitleCase{"CentredTwoOverTen", "+AB", 10, "----AB----"},
                      TitleCase{"CentredOddRoundsDown", "+ABC", 10, "---ABC----"},
                      TitleCase{"LeftStartsAtColumnOne", "AB", 10, "-AB-------"},
                      TitleCase{"CentredTooLongIsCut", "+ABCDEFGHIJKL", 10, "-ABCDEFGHI"},
                      TitleCase{"LeftTooLongIsCut", "ABCDEFGHIJKL", 10, "-ABCDEFGHI"},
                      TitleCase{"ExactlyOneShort", "+ABCDEFGHI", 10, "-ABCDEFGHI"},
                      TitleCase{"NoTitle", "", 6, "------"}),
    [](const auto& info) { return std::string(info.param.name); });

// The title's two characters start at (10 - 2) / 2 = 4 columns into the field, which is screen
// column 7. The field's own attribute 1 is used for the text alone.
TEST_F(FieldTest, BoxAndTitleAttributesComeFromItemsZeroAndFour) {
  TestField& f = Add({3, 3, 10, 1, 0, FS_SHOW | FS_BOX, 1});
  SetBox(f, "/5///+AB/6/");
  SetLine(f, 0, "text");
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(AttrOf(2, 2), Attr(5));  // top-left corner
  EXPECT_EQ(AttrOf(3, 2), Attr(5));  // horizontal
  EXPECT_EQ(AttrOf(7, 2), Attr(6));  // title
  EXPECT_EQ(Row(2, 7, 2), "AB");
  EXPECT_EQ(AttrOf(2, 3), Attr(5));   // vertical
  EXPECT_EQ(AttrOf(3, 3), Attr(1));   // the text in the field's attribute
  EXPECT_EQ(AttrOf(13, 4), Attr(5));  // bottom-right
}

// The description ends after the title, so the box attribute 5 from item 0 serves for both.
TEST_F(FieldTest, TitleTakesTheBoxAttributeWithoutItemFour) {
  TestField& f = Add({3, 3, 10, 1, 0, FS_SHOW | FS_BOX, 1});
  SetBox(f, "/5///+AB/");
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(AttrOf(7, 2), Attr(5));
}

// An alternate attribute other than zero wins over the 1 the field was made with.
TEST_F(FieldTest, AlternateAttributeReplacesTheFieldAttribute) {
  TestField& f = Add({3, 3, 4, 1, 0, FS_SHOW, 1});
  f.fcb.bAttrAlt = 2;
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(AttrOf(3, 3), Attr(2));
}

// The minus in item 0 is a mark, not a sign: the 5 after it is still the box attribute. The cells
// inside are not blanked either, they keep the dots that were there.
TEST_F(FieldTest, LeadingMinusSuppressesTheText) {
  Put(0, 3, std::string(20, '.'));
  TestField& f = Add({3, 3, 4, 1, 0, FS_SHOW | FS_BOX, 1});
  SetBox(f, "/-5///");
  SetLine(f, 0, "text");
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(Row(3, 2, 6), std::string(1, char(S_V)) + "...." + std::string(1, char(S_V)));
  EXPECT_EQ(AttrOf(2, 3), Attr(5));
}

// Option 0x0001 has the same effect as the leading minus, for one call: the frame is drawn and the
// cells inside keep their dots.
TEST_F(FieldTest, NoTextOptionDrawsOnlyTheBox) {
  Put(0, 3, std::string(20, '.'));
  TestField& f = Add({3, 3, 4, 1, 0, FS_SHOW | FS_BOX, 1});
  SetLine(f, 0, "text");
  KWPAFD(h, &f.fcb, 0x0001);
  EXPECT_EQ(Row(3, 3, 4), "....");
  EXPECT_EQ(CharOf(7, 3), S_V);
}

// A field whose box or shadow would leave the 80 by 25 screen.
struct DropCase {
  const char* name;
  int x, y, cx, cy;
  const char* box;
};

class BoxDropTest : public FieldTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BoxDropTest, ABoxThatDoesNotFitIsLeftOut) {
  const DropCase& c = GetParam();
  // Fills the whole screen, so that one untouched cell can serve as the measure for the others.
  for (int y = 0; y <= 24; ++y) Put(0, y, std::string(80, '.'));
  TestField& f = Add({c.x, c.y, c.cx, c.cy, 0, FS_SHOW | FS_BOX, 1});
  SetBox(f, c.box);
  SetLine(f, 0, std::string(size_t(c.cx), 'w'));
  ASSERT_EQ(KWPAFD(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(Row(c.y, c.x, c.cx), std::string(size_t(c.cx), 'w'));  // the field is drawn
  // Nothing around it changed.
  for (int y = std::max(c.y - 1, 0); y <= std::min(c.y + c.cy + 1, 24); ++y) {
    for (int x = std::max(c.x - 1, 0); x <= std::min(c.x + c.cx + 2, 79); ++x) {
      const bool inField = x >= c.x && x < c.x + c.cx && y >= c.y && y < c.y + c.cy;
      if (!inField) {
        // The corner cell lies outside the field in all the cases, so it still holds the dot and
        // attribute it was filled with.
        EXPECT_EQ(VirtualCell(x, y), VirtualCell(79, 24)) << x << "," << y;
      }
    }
  }
}

// A frame needs one free cell on each side: at column 74 a field 6 wide would have its right edge
// at column 80, one too far. A shadow needs two more columns and one more row. At column 72 the
// frame ends at 78 but the shadow needs 79 and 80, and at row 23 the frame ends at 24 but the
// shadow needs row 25. In these cases the frame is left out as well, not just the shadow.
INSTANTIATE_TEST_SUITE_P(Drops, BoxDropTest,
                         ::testing::Values(DropCase{"ColumnZero", 0, 5, 6, 1, "////"},
                                           DropCase{"RowZero", 5, 0, 6, 1, "////"},
                                           DropCase{"PastTheRightEdge", 74, 5, 6, 1, "////"},
                                           DropCase{"PastTheBottom", 5, 24, 6, 1, "////"},
                                           DropCase{"ShadowPastTheRightEdge", 72, 5, 6, 1, "///X/"},
                                           DropCase{"ShadowPastTheBottom", 5, 23, 6, 1, "///X/"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest box there is room for: 1 + 78 = 79 and 1 + 23 = 24 are the last column and row.
TEST_F(FieldTest, BoxThatJustFitsIsDrawn) {
  TestField& f = Add({1, 1, 78, 23, 0, FS_SHOW | FS_BOX, 1});
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(CharOf(0, 0), S_TL);
  EXPECT_EQ(CharOf(79, 24), S_BR);
}

TEST_F(FieldTest, ShadowDarkensTheCellsRightOfAndBelowTheBox) {
  // The letters let the test see that a shadow changes the attribute of a cell but keeps its
  // character.
  for (int y = 0; y <= 12; ++y) Put(0, y, std::string(30, 'z'));
  TestField& f = Add({5, 3, 6, 2, 0, FS_SHOW | FS_BOX, 1});
  SetBox(f, "///X/");
  KWPAFD(h, &f.fcb, DEFAULT);
  const uint8_t bShadow = h->ptd->bShadow;
  // Box from (4, 2) to (11, 5); shadow columns 12 and 13 on rows 3 to 6 and
  // row 6 from column 5 to 13.
  for (int y = 3; y <= 6; ++y) {
    EXPECT_EQ(AttrOf(12, y), bShadow) << y;
    EXPECT_EQ(AttrOf(13, y), bShadow) << y;
    EXPECT_EQ(CharOf(12, y), 'z');
  }
  for (int x = 5; x <= 13; ++x) EXPECT_EQ(AttrOf(x, 6), bShadow) << x;
  EXPECT_EQ(CharOf(7, 6), 'z');
  // The shadow is set off by one row at the top and one column at the left, and is two columns
  // wide, so column 14 is free of it.
  EXPECT_NE(AttrOf(12, 2), bShadow);  // the row of the top line stays
  EXPECT_NE(AttrOf(4, 6), bShadow);   // under the box's left corner stays
  EXPECT_NE(AttrOf(14, 4), bShadow);
  // The shadowed cells are painted with the rest.
  KWPAPAINT(h, PAINT_NOW);
  // AttrAt takes the row first: this is row 6, column 13, the shadow's lower right corner, read
  // after painting and not from the virtual screen.
  EXPECT_EQ(memdrv::AttrAt(6, 13), bShadow);
}

// Two ways to have no shadow: a box without the X, and a box with it while fMono is set. The
// second field lies ten rows lower, clear of the first.
TEST_F(FieldTest, NoShadowWithoutTheMarkOrOnAMonochromeDisplay) {
  Put(0, 6, std::string(30, 'z'));
  TestField& plain = Add({5, 3, 6, 2, 0, FS_SHOW | FS_BOX, 1});
  KWPAFD(h, &plain.fcb, DEFAULT);
  EXPECT_NE(AttrOf(12, 4), h->ptd->bShadow);

  h->ptd->fMono = 1;
  TestField& mono = Add({5, 13, 6, 2, 0, FS_SHOW | FS_BOX, 1});
  SetBox(mono, "///X/");
  KWPAFD(h, &mono.fcb, DEFAULT);
  EXPECT_NE(AttrOf(12, 14), h->ptd->bShadow);
  EXPECT_EQ(CharOf(11, 15), S_BR);  // the box itself is drawn
  h->ptd->fMono = 0;
}

// Once the X is taken out, a lone A is left and means double lines. Taken literally, "AX" would
// put the letter A in the corner.
TEST_F(FieldTest, ShadowMarkIsNotPartOfTheCharacters) {
  TestField& f = Add({5, 3, 6, 2, 0, FS_SHOW | FS_BOX, 1});
  SetBox(f, "///AX/");
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(CharOf(4, 2), D_TL);
  EXPECT_EQ(AttrOf(12, 4), h->ptd->bShadow);
}

// A buffer line, the flags, type and option it is shown with, and the four cells that should
// appear.
struct TextCase {
  const char* name;
  uint16_t fs;
  int type;
  int cbLine, cLines;  // 0: the fixture's defaults
  uint16_t option;
  const char* line0;  // buffer line 0
  const char* shown;  // the field's 4 cells
};

class FieldTextTest : public FieldTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(FieldTextTest, ShowsTheTextOrFillCharacters) {
  const TextCase& c = GetParam();
  TestField& f = Add({3, 3, 4, 1, 0, c.fs, 1, c.cbLine, c.cLines, "", '_'});
  f.fcb.bType = uint8_t(c.type);
  SetLine(f, 0, c.line0);
  KWPAFD(h, &f.fcb, c.option);
  EXPECT_EQ(Row(3, 3, 4), c.shown);
}

// Type 2 hides text behind stars but leaves fill characters visible, so the length of the entry
// can be seen. Without FS_SHOW, with option 0x0040 or with a buffer of one byte, the text is not
// shown and the cells get the fill character. Type 0x12 is taken as a whole here and shows its
// text.
INSTANTIATE_TEST_SUITE_P(
    Texts, FieldTextTest,
    ::testing::Values(
        TextCase{"Text", FS_SHOW, 0, 0, 0, DEFAULT, "abcd", "abcd"},
        TextCase{"PasswordShowsStars", FS_SHOW | FS_INPUT, 2, 0, 0, DEFAULT, "ab__", "**__"},
        TextCase{"InputWithoutShowFlagShowsFill", FS_INPUT, 0, 0, 0, DEFAULT, "abcd", "____"},
        TextCase{"OneByteBufferShowsFill", FS_SHOW, 0, 1, 1, DEFAULT, "a", "____"},
        TextCase{"FillOption", FS_SHOW, 0, 0, 0, 0x0040, "abcd", "____"},
        TextCase{"TypeLowFourBitsOnlyWithTheOption", FS_SHOW, 0x12, 0, 0, DEFAULT, "ab__", "ab__"}),
    [](const auto& info) { return std::string(info.param.name); });

// With FBOPT_TYPELOW4 set, 0x12 is reduced to its low four bits, 2, and the field shows stars like
// a type 2 field.
TEST_F(FieldTest, TypeNumberUsesItsLowFourBitsWhenTheHandleSaysSo) {
  h->fbOptions |= FBOPT_TYPELOW4;
  TestField& f = Add({3, 3, 4, 1, 0, FS_SHOW, 1, 0, 0, "", '_'});
  f.fcb.bType = 0x12;
  SetLine(f, 0, "ab__");
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(Row(3, 3, 4), "**__");
}

TEST_F(FieldTest, ScrolledFieldShowsItsBufferFromItsOrigin) {
  TestField& f = Add({3, 3, 3, 2, 0, FS_SHOW, 1, 6, 3});
  SetLine(f, 0, "abcde");
  SetLine(f, 1, "fghij");
  SetLine(f, 2, "klmno");
  f.fcb.xOrg = 2;
  f.fcb.yOrg = 1;
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(Row(3, 3, 3), "hij");
  EXPECT_EQ(Row(4, 3, 3), "mno");
}

TEST_F(FieldTest, ScrolledPastItsBufferShowsFillInsteadOfReadingBeyond) {
  // Buffer of 2 lines of 4 bytes, scrolled one line and two columns on: the
  // last visible line and the columns past the line lie outside the buffer.
  TestField& f = Add({3, 3, 3, 2, 0, FS_SHOW | FS_NONUL, 1, 4, 2, "", '_'});
  SetLine(f, 0, "abcd");
  SetLine(f, 1, "efgh");
  f.fcb.xOrg = 2;
  f.fcb.yOrg = 1;
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(Row(3, 3, 3), "gh_");
  EXPECT_EQ(Row(4, 3, 3), "___");
}

TEST_F(FieldTest, KeepCursorOptionShowsFromTheCursorLineWithoutABox) {
  Put(0, 3, std::string(20, '.'));
  TestField& f = Add({3, 3, 4, 2, 0, FS_SHOW | FS_BOX, 1});
  SetLine(f, 0, "aaaa");
  SetLine(f, 1, "bbbb");
  f.fcb.yCur = 1;
  FI fi;
  fi.usChanged = 0;
  KWPANIMP(h, &fi, &f.fcb);
  fi.usOption = 0x0400;
  // Called on the copy directly, not through KWPAFD, so that the test can look at the option
  // afterwards.
  ASSERT_EQ(KWPAFID(h, &fi), 0);
  EXPECT_EQ(Row(3, 2, 6), "......");  // line 0 and the box are left alone
  EXPECT_EQ(Row(4, 3, 4), "bbbb");
  // The option holds for one display; a caller that wants it again has to set it again.
  EXPECT_EQ(fi.usOption & 0x0400, 0);  // cleared in the caller's copy
}

// The field's attribute 5 must not stay current for whatever is written next.
TEST_F(FieldTest, DisplayLeavesAttributeZeroCurrent) {
  TestField& f = Add({3, 3, 4, 1, 0, FS_SHOW, 5});
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(h->iAttrCur, 0);
}

TEST_F(FieldTest, DisplayHooksRunBeforeAndAfter) {
  // Static because the hooks are plain function pointers: a lambda that captured locals could not
  // be converted to one.
  static int before;
  static int after;
  static uint16_t answer;
  // Reset here since statics keep their values when the test is run again in the same process.
  before = after = 0;
  PFNKWPTYPE hooks[5] = {};
  // Entry 0 runs before the display. A nonzero answer tells the display that the hook has done the
  // work.
  hooks[0] = [](KWPS*, FI*) -> uint16_t {
    ++before;
    return answer;
  };
  hooks[4] = [](KWPS*, FI*) -> uint16_t {
    ++after;
    return 0;
  };
  // Saved because the handle is about to point at an array local to this test, which must not stay
  // there after the test returns.
  PFNKWPTYPE* saved = h->papfnDisplayHook;
  const int16_t savedMax = h->iHookMax;
  h->papfnDisplayHook = hooks;
  // The highest valid index, not the count: five entries, the last at 4.
  h->iHookMax = 4;
  TestField& f = Add({3, 3, 4, 1, 0, FS_SHOW, 1});
  SetLine(f, 0, "abcd");

  // With this answer the display stops after the first hook, so the cells stay blank and the hook
  // at entry 4 does not run either.
  answer = 1;  // the hook displays the field itself
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(Row(3, 3, 4), "    ");

  answer = 0;
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(Row(3, 3, 4), "abcd");

  // The array is still in place, but with -1 no index is valid and neither counter moves.
  h->iHookMax = -1;  // hooks disabled
  KWPAFD(h, &f.fcb, DEFAULT);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 1);
  h->papfnDisplayHook = saved;
  h->iHookMax = savedMax;
}

// The description is 55 characters long, 50 of title and 5 delimiters. The title must come through
// whole, starting one column into the field, at column 3.
TEST_F(FieldTest, LongBoxDescriptionIsSplitIntoAnAllocatedCopy) {
  TestField& f = Add({2, 2, 70, 1, 0, FS_SHOW | FS_BOX, 1});
  const std::string title(50, 'T');
  SetBox(f, "////" + title + "/");
  ASSERT_EQ(KWPAFD(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(Row(1, 3, 50), title);
}

}  // namespace

namespace {

// Three lines from row 23 would need row 25. The third is dropped and not moved up onto row 24,
// and the call still returns 0.
TEST_F(FieldTest, LinesPastTheBottomOfTheScreenAreNotDrawn) {
  Put(70, 24, "..........");
  TestField& f = Add({2, 23, 4, 3, 0, FS_SHOW, 1});
  SetLine(f, 0, "one ");
  SetLine(f, 1, "two ");
  SetLine(f, 2, "six ");
  ASSERT_EQ(KWPAFD(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(Row(23, 2, 4), "one ");
  EXPECT_EQ(Row(24, 2, 4), "two ");  // not overwritten by the third line
}

// Column 90 is beyond the last column, 79. The text must neither be pulled back onto the end of
// the row nor make the call fail.
TEST_F(FieldTest, FieldRightOfTheScreenDrawsNothing) {
  Put(70, 5, "..........");
  h->xOrigin = 60;  // the block's column 30 lies at virtual column 90
  TestField& f = Add({30, 5, 4, 1, 0, FS_SHOW, 1});
  SetLine(f, 0, "abcd");
  ASSERT_EQ(KWPAFD(h, &f.fcb, DEFAULT), 0);
  EXPECT_EQ(Row(5, 70, 10), "..........");
  h->xOrigin = 0;
}

}  // namespace
