// Searching in a real terminal: Alt+S, a word typed into the dialog and
// Enter; the found headings coloured, a found text opened with its hits
// coloured, F on to the next found text, Alt+C clearing it all.
#include <gtest/gtest.h>

#include <string>

#include "digestfixture.h"
#include "ptyterm.h"

namespace {

using ptyterm::PtyTerm;

tdg::DigestSpec ThreeTexts() {
  tdg::DigestSpec spec;
  fixture::AddTitle(spec, "Haystack");
  fixture::AddHeading(spec, 0, "Alpha");
  fixture::AddParagraph(spec, "The needle in Alpha.");
  fixture::AddHeading(spec, 0, "Beta");
  fixture::AddParagraph(spec, "Only hay in Beta.");
  fixture::AddHeading(spec, 0, "Gamma");
  fixture::AddParagraph(spec, "Another needle in Gamma.");
  return spec;
}

// The row showing text, or -1.
int RowWith(const PtyTerm& term, const std::string& text) {
  for (int r = 0; r < term.Rows(); ++r)
    if (term.RowText(r).find(text) != std::string::npos) return r;
  return -1;
}

// The colours of the cell where text begins on its row.
ptyterm::CellInfo CellOf(const PtyTerm& term, const std::string& text) {
  const int r = RowWith(term, text);
  const int c = r < 0 ? 0 : int(term.RowText(r).find(text));
  return term.Cell(r < 0 ? 0 : r, c);
}

bool SameColours(const ptyterm::CellInfo& a, const ptyterm::CellInfo& b) {
  return a.fg == b.fg && a.bg == b.bg && a.reverse == b.reverse;
}

TEST(ReaderSearch, FindsColoursStepsAndClears) {
  fixture::TempFile file(ThreeTexts());
  PtyTerm term;
  ASSERT_TRUE(term.Start({TAVRO_TVR, file.path()}));
  ASSERT_TRUE(term.WaitForText("Gamma")) << term.ScreenText();
  // The cursor bar stands on Alpha: compare Beta and Gamma, both off it.
  ASSERT_TRUE(SameColours(CellOf(term, "Beta"), CellOf(term, "Gamma"))) << term.ScreenText();

  term.Send("\x1bs");  // Alt+S
  ASSERT_TRUE(term.WaitForText("[ Search ]")) << term.ScreenText();
  term.Send("needle");
  ASSERT_TRUE(term.WaitForText("needle")) << term.ScreenText();
  term.Send("\r");
  ASSERT_TRUE(term.WaitFor([&] { return !term.ScreenContains("[ Search ]"); })) << term.ScreenText();
  // Gamma holds the word, Beta does not.
  EXPECT_TRUE(term.WaitFor([&] {
    return !SameColours(CellOf(term, "Beta"), CellOf(term, "Gamma"));
  })) << term.ScreenText();

  // The cursor went to the first found heading: Enter opens Alpha.
  term.Send("\r");
  ASSERT_TRUE(term.WaitForText("The needle in Alpha.")) << term.ScreenText();
  EXPECT_TRUE(term.WaitFor([&] {
    return !SameColours(CellOf(term, "needle in Alpha"), CellOf(term, "The needle"));
  })) << "the hit in its own colour\n" << term.ScreenText();

  term.Send("f");
  ASSERT_TRUE(term.WaitForText("Another needle in Gamma.")) << term.ScreenText();
  EXPECT_TRUE(term.WaitFor([&] {
    return !SameColours(CellOf(term, "needle in Gamma"), CellOf(term, "Another"));
  })) << term.ScreenText();

  term.Send("t");  // back to the contents
  ASSERT_TRUE(term.WaitForText("Beta")) << term.ScreenText();
  EXPECT_FALSE(SameColours(CellOf(term, "Alpha"), CellOf(term, "Beta"))) << term.ScreenText();
  term.Send("\x1b" "c");  // Alt+C
  // The cursor is on Gamma now; Alpha and Beta are both plain again.
  EXPECT_TRUE(term.WaitFor([&] {
    return SameColours(CellOf(term, "Alpha"), CellOf(term, "Beta"));
  })) << term.ScreenText();
  ASSERT_EQ(RowWith(term, "Gamma"), RowWith(term, "Beta") + 1) << term.ScreenText();

  term.Send("\x1bx");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
}

}  // namespace
