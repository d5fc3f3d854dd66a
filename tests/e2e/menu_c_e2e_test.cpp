// The C example's menu in a real pseudo-terminal: the bar opened by a
// letter, by Alt and a letter (Esc, letter, as terminals send it) and by
// F10, a line chosen with the arrow keys, a hot key or Enter, and the
// choice printed once the terminal is given back; Esc ends without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ptyterm.h"

namespace {

using ptyterm::PtyTerm;

constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kRight = "\x1b[C";

// One step: the keys sent, then the text the screen shows afterwards
// (empty: nothing to wait for).
struct Step {
  std::string keys;
  std::string shows;
};

struct Journey {
  const char* name;
  std::vector<Step> steps;
  const char* printed;
};

void RunJourney(const Journey& j) {
  SCOPED_TRACE(j.name);
  PtyTerm term;
  ASSERT_TRUE(term.Start({TAVRO_MENU_C}));
  ASSERT_TRUE(term.WaitForText("Fruit    Vegetable")) << term.ScreenText();
  ASSERT_TRUE(term.WaitForText("F10 or a letter of the bar opens the menu")) << term.ScreenText();
  EXPECT_FALSE(term.ScreenContains("Banana")) << "no pull-down before the menu is opened";
  for (const Step& s : j.steps) {
    term.Send(s.keys);
    if (!s.shows.empty()) {
      ASSERT_TRUE(term.WaitForText(s.shows)) << s.shows << "\n" << term.ScreenText();
    }
  }
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
  EXPECT_TRUE(ptyterm::SameModes(term.TermiosBefore(), term.TermiosNow()));
  EXPECT_FALSE(term.AltScreen());
  // The choice is printed after the terminal is given back, on the main
  // screen.
  const std::string& out = term.Output();
  const size_t printed = out.find(std::string(j.printed) + "\r\n");
  ASSERT_NE(printed, std::string::npos) << out.substr(out.size() > 300 ? out.size() - 300 : 0);
  EXPECT_LT(out.rfind("\x1b[?1049l"), printed);
}

TEST(MenuCJourney, ChoicesReachTheProgram) {
  const Journey journeys[] = {
      {"a bar letter opens the pull-down, Down and Enter choose",
       {{"v", " Potato"}, {kDown, ""}, {"\r", ""}},
       "Vegetable: Leek"},
      {"F10 enters the bar, Enter opens, a hot key chooses",
       {{kF10, ""}, {"\r", " Cherry"}, {"c", ""}},
       "Fruit: Cherry"},
      {"Alt and a letter, Right to the next pull-down",
       {{"\x1b"
         "f",
         " Banana"},
        {kRight, " Carrot"},
        {"\r", ""}},
       "Vegetable: Carrot"},
  };
  for (const Journey& j : journeys) RunJourney(j);
}

TEST(MenuCJourney, EscEndsWithoutAChoice) {
  PtyTerm term;
  ASSERT_TRUE(term.Start({TAVRO_MENU_C}));
  ASSERT_TRUE(term.WaitForText("Fruit    Vegetable")) << term.ScreenText();
  // Into a pull-down and back out: Esc closes it and leaves the bar, and
  // the program reads on; the next Esc ends it.
  term.Send("f");
  ASSERT_TRUE(term.WaitForText(" Apple")) << term.ScreenText();
  term.Send("\x1b");
  ASSERT_TRUE(term.WaitFor([&] { return !term.ScreenContains("Apple"); })) << term.ScreenText();
  term.Send("\x1b");
  ASSERT_TRUE(ptyterm::ExitedWith(term, 0));
  EXPECT_NE(term.Output().find("no choice\r\n"), std::string::npos);
}

}  // namespace
