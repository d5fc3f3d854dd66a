// The C example's list window in a real pseudo-terminal, read by libvterm:
// the boxed list with its scroll bar and cursor bar, moved by keys and the
// wheel, a line chosen by Enter, by its hot key or by a click, and the
// choice printed once the terminal is given back; Esc ends without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ptyterm.h"

namespace {

using ptyterm::PtyTerm;

constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kEnd = "\x1b[F";
constexpr const char* kHome = "\x1b[H";

// The list field: 30 columns from column 20, 10 rows from row 3, its
// scroll bar in the last column.
constexpr int kListCol = 20, kListRow = 3, kBarCol = 49;

std::string At(int row, int col) { return std::to_string(col + 1) + ";" + std::to_string(row + 1); }
// An SGR press and release of the left button at a 0-based cell.
std::string Click(int row, int col) {
  return "\x1b[<0;" + At(row, col) + "M\x1b[<0;" + At(row, col) + "m";
}
// An SGR wheel notch downwards at a 0-based cell.
std::string WheelDown(int row, int col) { return "\x1b[<65;" + At(row, col) + "M"; }

// The text of the list's row r, cell by cell, without the scroll bar.
std::string ListRow(const PtyTerm& term, int r) {
  std::string text;
  for (int col = kListCol; col < kBarCol; ++col) {
    const std::u32string chars = term.Cell(kListRow + r, col).chars;
    text += chars.empty() ? ' ' : chars[0] < 0x80 ? char(chars[0]) : '?';
  }
  return text;
}

// The cursor bar's background: the colour of the current line.
ptyterm::Colour BarColour(const PtyTerm& term, int r) {
  return term.Cell(kListRow + r, kListCol + 1).bg;
}

// Starts the example; the cursor bar's colour, on the first line at the
// start, goes to *pBar.
void Start(PtyTerm& term, ptyterm::Colour* pBar = nullptr) {
  ASSERT_TRUE(term.Start({TAVRO_LIST_C}));
  ASSERT_TRUE(term.WaitForText("[ Spelling alphabet ]")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForText("Esc ends.")) << term.ScreenText();
  if (pBar != nullptr) *pBar = BarColour(term, 0);
}

// Sends the keys and waits until row r of the list shows the word under
// the cursor bar.
void SendAndSee(PtyTerm& term, const std::string& keys, int r, const std::string& word,
                const ptyterm::Colour& bar) {
  term.Send(keys);
  ASSERT_TRUE(term.WaitFor([&] {
    return ListRow(term, r).rfind(word, 0) == 0 && BarColour(term, r) == bar;
  })) << "row "
      << r << " should show " << word << " under the cursor bar\n"
      << term.ScreenText();
}

// The program ended with the terminal given back, and printed the line
// after that, on the main screen.
void ExpectPrinted(PtyTerm& term, const std::string& line) {
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
  EXPECT_TRUE(ptyterm::SameModes(term.TermiosBefore(), term.TermiosNow()));
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorVisible());
  const std::string& out = term.Output();
  const size_t printed = out.find(line + "\r\n");
  ASSERT_NE(printed, std::string::npos) << out.substr(out.size() > 300 ? out.size() - 300 : 0);
  EXPECT_LT(out.rfind("\x1b[?1049l"), printed);
}

TEST(ListCInTerminal, ShowsTheListWithItsBarsAndColours) {
  PtyTerm term;
  Start(term);
  EXPECT_EQ(ListRow(term, 0), "Alfa" + std::string(25, ' '));
  EXPECT_EQ(ListRow(term, 9), "Juliett" + std::string(22, ' '));
  // The scroll bar: its arrows at both ends of the column, the thumb first.
  const ptyterm::CellInfo up = term.Cell(kListRow, kBarCol);
  const ptyterm::CellInfo down = term.Cell(kListRow + 9, kBarCol);
  EXPECT_EQ(up.chars, U"\u2191");
  EXPECT_EQ(down.chars, U"\u2193");
  EXPECT_EQ(term.Cell(kListRow + 1, kBarCol).chars, U"\u2593");
  // The cursor bar on the first line, in its own colours; the other lines
  // in the field's; a line's hot key in the hot-key colour.
  const ptyterm::CellInfo bar = term.Cell(kListRow, kListCol + 1);
  const ptyterm::CellInfo plain = term.Cell(kListRow + 2, kListCol + 1);
  const ptyterm::CellInfo hot = term.Cell(kListRow + 2, kListCol);
  EXPECT_NE(bar.bg, plain.bg);
  EXPECT_NE(hot.fg, plain.fg);
  EXPECT_EQ(hot.bg, plain.bg);
  term.Send("\x1b");
  ExpectPrinted(term, "no choice");
}

TEST(ListCInTerminal, KeysMoveTheCursorBarAndEnterChooses) {
  struct Journey {
    const char* name;
    std::vector<std::string> keys;
    int row;           // the row of the cursor bar then
    const char* word;  // the line it is on
    const char* chosen;
  } journeys[] = {
      {"down twice", {kDown, kDown}, 2, "Charlie", "chosen: Charlie"},
      // The second page would leave rows empty under the last line: the
      // list keeps the window full and the bar moves down instead.
      {"a page down scrolls", {kPgDn, kPgDn}, 2, "Sierra", "chosen: Sierra"},
      {"end and up", {kEnd, kUp}, 8, "Yankee", "chosen: Yankee"},
      {"end and home", {kEnd, kHome}, 0, "Alfa", "chosen: Alfa"},
  };
  for (const Journey& j : journeys) {
    SCOPED_TRACE(j.name);
    PtyTerm term;
    ptyterm::Colour bar;
    Start(term, &bar);
    std::string keys;
    for (const std::string& k : j.keys) keys += k;
    SendAndSee(term, keys, j.row, j.word, bar);
    term.Send("\r");
    ExpectPrinted(term, j.chosen);
  }
}

TEST(ListCInTerminal, AHotKeyChoosesItsLine) {
  PtyTerm term;
  Start(term);
  term.Send("q");
  ExpectPrinted(term, "chosen: Quebec");
}

TEST(ListCInTerminal, TheWheelScrollsAndAClickChooses) {
  PtyTerm term;
  ptyterm::Colour bar;
  Start(term, &bar);
  // One notch: three lines; the cursor bar stays in its row.
  SendAndSee(term, WheelDown(kListRow + 4, kListCol + 5), 0, "Delta", bar);
  // A click on a line chooses it at once.
  term.Send(Click(kListRow + 2, kListCol + 3));
  ExpectPrinted(term, "chosen: Foxtrot");
}

TEST(ListCInTerminal, AClickOnTheTrackPagesAndTheRightButtonCancels) {
  PtyTerm term;
  Start(term);
  // Low on the track, after the thumb: the list moves down until the thumb
  // reaches the cell.
  term.Send(Click(kListRow + 7, kBarCol));
  ASSERT_TRUE(term.WaitFor([&] { return ListRow(term, 0).rfind("Alfa", 0) != 0; }))
      << term.ScreenText();
  term.Send("\x1b[<2;" + At(kListRow + 1, kListCol + 1) + "M\x1b[<2;" +
            At(kListRow + 1, kListCol + 1) + "m");
  ExpectPrinted(term, "no choice");
}

}  // namespace
