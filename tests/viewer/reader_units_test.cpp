// The reader's small services: the error panel's line breaking, the search
// for lines with items, the cursor clamp and the link lookup.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "digestfixture.h"
#include "lnspig.h"
#include "memalloc.h"
#include "tvrcurln.h"
#include "tvrdtext.h"
#include "coreseam.h"
#include "tvrerror.h"
#include "tvrseam.h"
#include "tvrkeyex.h"
#include "tvrlink.h"
#include "tvrlinsp.h"
#include "tvrloop.h"
#include "tvrpmain.h"
#include "tvrstate.h"

namespace {

struct BreakCase {
  const char* name;
  std::string message;
  std::vector<std::string> lines;
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class ErrorLines : public ::testing::TestWithParam<BreakCase> {};

TEST_P(ErrorLines, BreakAtBlanksWithinTheWidth) {
  EXPECT_EQ(BreakErrorMessage(GetParam().message.c_str()), GetParam().lines);
}

const std::string k54 = "Fifty-four characters make one line of the error panel";
static_assert(sizeof("Fifty-four characters make one line of the error panel") == 55);

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorLines,
    ::testing::Values(
        BreakCase{"Empty", "", {}},
        BreakCase{"Exactly54", k54, {k54}},
        // The line would end inside the word "panel": it breaks before it.
        BreakCase{"OneMoreWord", k54 + " more",
                  {"Fifty-four characters make one line of the error ", "panel more"}},
        BreakCase{"WordAcrossTheEdge", "aaaa " + std::string(52, 'b'),
                  {"aaaa ", std::string(52, 'b')}},
        BreakCase{"WordLongerThanALine", std::string(60, 'x'),
                  {std::string(54, 'x'), std::string(6, 'x')}},
        BreakCase{"NoDigests",
                  "Tavro is unable to find any digests in the current directory.  You may use "
                  "the File Directory menu choice to specify a directory containing digests.",
                  {"Tavro is unable to find any digests in the current ",
                   "directory.  You may use the File Directory menu ",
                   "choice to specify a directory containing digests."}},
        BreakCase{"CutAfterSevenLines", std::string(8 * 54, 'y'),
                  std::vector<std::string>(7, std::string(54, 'y'))}),
    [](const auto& info) { return std::string(info.param.name); });

// A group with the given items (kind, column, length).
struct Item {
  uint32_t kind;
  uint16_t col;
  uint16_t len;
  const char* target;
};
uint8_t* Group(int32_t lFirstLink, const std::vector<Item>& items) {
  uint8_t* g = static_cast<uint8_t*>(MemAlloc(lnspig::GroupSize(int(items.size())), "test"));
  lnspig::SetHeader(g, uint16_t(items.size()), lFirstLink);
  for (size_t k = 0; k < items.size(); ++k)
    lnspig::SetItem(lnspig::Item(g, int(k)), items[k].kind, items[k].col, items[k].len, 1,
                    items[k].target);
  return g;
}

class LineGroupsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearCurrentText();
    FreeLineGroups(groups, 6);
  }
  uint8_t* groups[6] = {};
};

TEST_F(LineGroupsTest, FindItemLineFindsTheFirstLineAfterTheStartWithAKindOfTheMask) {
  groups[1] = Group(0, {{LNSPIG_LINK, 1, 3, "a"}});
  groups[3] = Group(-1, {{LNSPIG_FOUND, 2, 2, nullptr}});
  groups[4] = Group(1, {{LNSPIG_FOUND, 0, 1, nullptr}, {LNSPIG_LINK, 4, 2, "b"}});
  EXPECT_EQ(FindItemLine(groups, 6, -1, LNSPIG_FOUND), 3);
  EXPECT_EQ(FindItemLine(groups, 6, 3, LNSPIG_FOUND), 4);
  EXPECT_EQ(FindItemLine(groups, 6, 4, LNSPIG_FOUND), -1);
  EXPECT_EQ(FindItemLine(groups, 6, -1, LNSPIG_LINKBIT), 1);
  EXPECT_EQ(FindItemLine(groups, 4, 1, LNSPIG_LINKBIT), -1) << "only below the line count";
}

TEST_F(LineGroupsTest, LinkAtNumbersTheButtonsOfALineFromItsFirstLink) {
  // A hit overlapping the first button does not count as a link.
  groups[2] = Group(5, {{LNSPIG_FOUND, 1, 4, nullptr},
                        {LNSPIG_LINK, 1, 4, "first"},
                        {LNSPIG_LINK, 8, 3, "second"}});
  SetCurrentText(6, nullptr, groups);
  int32_t lLink = 99;
  EXPECT_STREQ(LinkAt(2, 4, &lLink), "first");
  EXPECT_EQ(lLink, 5);
  EXPECT_STREQ(LinkAt(2, 10, &lLink), "second");
  EXPECT_EQ(lLink, 6);
  EXPECT_EQ(LinkAt(2, 6, &lLink), nullptr);
  EXPECT_EQ(lLink, -1);
  EXPECT_EQ(LinkAt(3, 4, &lLink), nullptr) << "a line without a group";
  EXPECT_EQ(LinkAt(6, 4, &lLink), nullptr) << "a line past the text";
  EXPECT_EQ(LinkAt(-1, 4, &lLink), nullptr);
}

// A link leads to the first entry, in table order, whose id is its target,
// compared whole, byte for byte; a target no entry has, or an empty one,
// asks for nothing.
TEST(FollowLinkTest, AsksForTheFirstEntryWhoseIdIsTheTarget) {
  SetCoreSeam(CoreSeam{});
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Ids");
  fixture::AddHeading(spec, 0, "One", 0, "same");
  fixture::AddParagraph(spec, "Text.");
  fixture::AddHeading(spec, 0, "Two", 0, "same");
  fixture::AddHeading(spec, 0, "Three", 0, "samer");
  fixture::TempFile file(spec);
  ASSERT_EQ(OpenDigest(file.path().c_str()), 0);
  struct Case {
    const char* id;
    bool fFound;
    uint16_t iTarget;
  };
  for (const Case c : {Case{"same", true, 1}, Case{"samer", true, 4}, Case{"sam", false, 0},
                       Case{"SAME", false, 0}, Case{"", false, 0}}) {
    reader.iTextAction = ACT_NONE;
    reader.iLinkTarget = 0;
    EXPECT_EQ(FollowLink(phdinf, c.id), c.fFound) << c.id;
    EXPECT_EQ(reader.iTextAction, c.fFound ? ACT_FOLLOW : ACT_NONE) << c.id;
    EXPECT_EQ(reader.iLinkTarget, c.iTarget) << c.id;
  }
  reader.iTextAction = ACT_NONE;
  reader.iLinkTarget = 0;
  CloseDigest();
}

// A digest shortened on disk while it is shown (rewritten in place, say)
// no longer holds its id table: following a link reports it and asks for
// nothing, where reading the ids would fault on pages past the new end.
TEST(FollowLinkTest, ADigestCutShortWhileShownFollowsNoLink) {
  std::vector<std::string> messages;
  static std::vector<std::string>* pMessages = nullptr;
  pMessages = &messages;
  CoreSeam seam{};
  seam.ErrorMessage = [](const char* psz) { pMessages->emplace_back(psz); };
  SetCoreSeam(seam);
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Many ids");
  for (int k = 0; k < 2000; ++k)
    fixture::AddHeading(spec, 0, "Heading " + std::to_string(k), 0, "id" + std::to_string(k));
  const tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  fixture::TempFile file(spec);
  ASSERT_EQ(OpenDigest(file.path().c_str()), 0);
  ASSERT_TRUE(FollowLink(phdinf, "id1999"));
  reader.iTextAction = ACT_NONE;
  // Cut just after the entry table: the ids' pages lie past the end.
  ASSERT_EQ(truncate(file.path().c_str(), off_t(wd.tableBase) + 6 + CB_HDINFI * phdinf->uscEntries), 0);
  EXPECT_FALSE(FollowLink(phdinf, "id1999"));
  EXPECT_EQ(reader.iTextAction, ACT_NONE);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("the id table cannot be read"), std::string::npos) << messages[0];
  reader.iLinkTarget = 0;
  CloseDigest();
  SetCoreSeam(CoreSeam{});
}

TEST(Retrace, KeepsTwoHundredStepsAndRestoresTheirLinks) {
  ClearRetrace();
  for (int i = 0; i < MAX_RETRACE; ++i) {
    SetCurrentLink(i % 7);
    EXPECT_EQ(PushRetrace(i), 0);
  }
  EXPECT_EQ(PushRetrace(999), 1) << "full: nothing stored";
  EXPECT_EQ(RetraceDepth(), MAX_RETRACE);
  SetCurrentLink(-1);
  EXPECT_EQ(PopRetrace(), MAX_RETRACE - 1);
  EXPECT_EQ(CurrentLink(), (MAX_RETRACE - 1) % 7);
  ClearRetrace();
  EXPECT_EQ(PopRetrace(), -1);
  SetCurrentLink(-1);
}

struct ClampCase {
  const char* name;
  int16_t cLines;
  uint16_t fHorzBar;
  int16_t iCurLine, iCurRow;
  int16_t iLineAfter, iRowAfter;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class CursorClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(CursorClamp, KeepsTheCursorOnALineAndItsRowInTheField) {
  const ClampCase& c = GetParam();
  SLW slw{};
  slw.pfcb = pTVRPMAIN.apfcb[TVRPMAIN_MAICONT - 1];  // 20 rows
  slw.cLines = c.cLines;
  slw.fHorzBar = c.fHorzBar;
  slw.iCurLine = c.iCurLine;
  slw.iCurRow = c.iCurRow;
  ClampCursorRow(&slw);
  EXPECT_EQ(slw.iCurLine, c.iLineAfter);
  EXPECT_EQ(slw.iCurRow, c.iRowAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CursorClamp,
    ::testing::Values(ClampCase{"Unchanged", 50, 0, 30, 12, 30, 12},
                      ClampCase{"RowAboveItsLine", 50, 0, 3, 8, 3, 3},
                      ClampCase{"RowBelowTheField", 50, 0, 40, 25, 40, 19},
                      ClampCase{"RowOnTheHorizontalBar", 50, 1, 40, 19, 40, 18},
                      ClampCase{"NegativeRow", 50, 0, 4, -2, 4, 0},
                      ClampCase{"OnePastTheLastLine", 5, 0, 5, 5, 4, 4},
                      ClampCase{"NegativeLine", 5, 0, -3, 0, 0, 0},
                      ClampCase{"NoLines", 0, 0, 1, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The mouse over a list of three lines in a field at column 2, row 3, of
// 10 columns and 4 rows, with both scroll bars (the last row and column);
// the window starts at line 1 and its cursor is on line 2 (row 1). A list
// scrolled sideways shows its lines from iLeftCol on, past its fixed
// columns.
struct MouseCase {
  const char* name;
  int16_t x, y;  // the mouse cell
  uint8_t ch;    // MouseChar
  int16_t line;  // its line
  int onCursor;  // MouseOnCurrentLine
  int16_t leftCol = 0;
  int16_t fixedCols = 0;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseInAList : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseInAList, NamesTheCharacterAndLineUnderIt) {
  const MouseCase& c = GetParam();
  char l0[] = "zero", l1[] = "one", l2[] = "\x1E two";
  char* lines[] = {l0, l1, l2};
  KWPINPUT inp{};
  inp.xMouse = c.x;
  inp.yMouse = c.y;
  KWPS h{};
  h.pinp = &inp;
  FI fi{};
  fi.x = 2;
  fi.y = 3;
  fi.cx = 10;
  fi.cy = 4;
  SLW slw{};
  slw.pfi = &fi;
  slw.ppszLines = lines;
  slw.cLines = 3;
  slw.iCurLine = 2;
  slw.iCurRow = 1;
  slw.fHorzBar = 1;
  slw.fVertBar = 1;
  slw.iLeftCol = c.leftCol;
  slw.cFixedCols = c.fixedCols;
  int16_t iLine = 99;
  EXPECT_EQ(MouseChar(&h, &slw, &iLine), c.ch);
  EXPECT_EQ(iLine, c.line);
  EXPECT_EQ(MouseOnCurrentLine(&h, &slw), c.onCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, MouseInAList,
    ::testing::Values(MouseCase{"FirstRowFirstColumn", 2, 3, 'o', 1, 0},
                      MouseCase{"CursorRowTriangle", 2, 4, 0x1E, 2, 1},
                      MouseCase{"CursorRowText", 4, 4, 't', 2, 1},
                      MouseCase{"PastTheLineEnd", 7, 3, 0, 1, 0},
                      MouseCase{"RowPastTheLastLine", 3, 5, 0, -1, 0},
                      MouseCase{"OnTheHorizontalBar", 3, 6, 0, -1, 0},
                      MouseCase{"OnTheVerticalBar", 11, 4, 0, -1, 0},
                      MouseCase{"LeftOfTheField", 1, 4, 0, -1, 0},
                      MouseCase{"AboveTheField", 3, 2, 0, -1, 0},
                      MouseCase{"OutsideTheViewport", -1, -1, 0, -1, 0},
                      MouseCase{"ScrolledSideways", 3, 4, 'w', 2, 1, 2},
                      MouseCase{"ScrolledPastTheLineEnd", 4, 3, 0, 1, 0, 1},
                      MouseCase{"FixedColumnDoesNotScroll", 2, 4, 0x1E, 2, 1, 3, 1},
                      MouseCase{"ScrolledAfterAFixedColumn", 3, 4, 'o', 2, 1, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// While the keyword or the file list runs, the preprocessor only makes
// keypad Enter an Enter: the hidden contents or text take no command.
TEST(KeysDuringAListDialog, OnlyKeypadEnterIsChanged) {
  reader.fListDialog = 1;
  struct Case {
    uint16_t in, out;
  };
  for (const Case c : {Case{TSKEY_PADENTER, TSKEY_ENTER}, Case{TSKEY_ENTER, TSKEY_ENTER},
                       Case{uint16_t('+' << 8), uint16_t('+' << 8)},
                       Case{uint16_t('n' << 8), uint16_t('n' << 8)}, Case{TSKEY_ESC, TSKEY_ESC}}) {
    for (int iList : {ACTIVESLW_CONTENTS, ACTIVESLW_TEXT}) {
      SetActiveList(iList);
      reader.iTextAction = ACT_NONE;
      uint16_t code = c.in;
      EXPECT_EQ(TvrKeyPreprocessor(nullptr, &code), 0);
      EXPECT_EQ(code, c.out) << c.in;
      EXPECT_EQ(reader.iTextAction, ACT_NONE) << c.in;
    }
  }
  SetActiveList(ACTIVESLW_CONTENTS);
  reader.fListDialog = 0;
}

}  // namespace

namespace {

// A message while the screen is not the reader's is kept and written to
// standard error once the terminal is back; a quiet seam drops it.
TEST(ReaderSeam, KeepsMessagesWithoutTheScreenForStandardError) {
  InstallReaderSeam();
  ReaderScreenUp(false);
  Seam().ErrorMessage("first message");
  ReaderSeamQuiet(true);
  Seam().ErrorMessage("dropped message");
  ReaderSeamQuiet(false);
  Seam().ErrorMessage("second message");
  ::testing::internal::CaptureStderr();
  ReaderSeamFlush();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "first message\nsecond message\n");
  ::testing::internal::CaptureStderr();
  ReaderSeamFlush();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "each message once";
}

}  // namespace
