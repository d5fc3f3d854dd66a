// Everyday Markdown through tdg build: each form as the reader then shows
// it, the ids made for headings, the description line, and breaks kept
// where the reader would have run them on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digest.h"
#include "readerview.h"
#include "sourcecompiler.h"
#include "tdgsource.h"

namespace {

// Warnings and errors come out together in the order they were reported, so a test that compares
// the whole list also proves that nothing else was said. The tests print it beside a failed
// r.ok(), where the bare flag would not tell which message stopped the build.
std::vector<std::string> Texts(const tdg::CompileResult& r) {
  std::vector<std::string> out;
  for (const tdg::Diagnostic& d : r.diagnostics) out.push_back(d.text);
  return out;
}

struct FormCase {
  const char* name;
  // A std::string and not a pointer to a literal, because several sources are joined at run time
  // from runs such as std::string(80, 'x').
  std::string source;
  // An index into View::texts, which has one text per heading. The setext case uses 1 to look at
  // "Sub", as "Title" takes 0; a source without headings still has a text 0, under the heading
  // made for it.
  size_t heading;                  // which heading's text, from 0
  // A shown line has a blank at its left edge and, where there is room, one at its right. The line
  // between paragraphs is a single blank, while an empty line kept inside fenced code is two, so "
  // " and "  " are different expectations. Each list ends with the " " that follows the last
  // paragraph.
  std::vector<std::string> lines;  // its body lines, as tdg text prints them
};

// Every source goes the whole way: CompileSource makes the spec, ViewSpec turns it into what the
// reader would show, and the lines of one heading are compared exactly, blanks included. The same
// spec then serves to check the build's own line count against the view.
TEST(Markdown, EachFormGivesTheLinesTheReaderShows) {
  // Literals are split after a \x escape where a hex digit follows, since the escape would swallow
  // it: \x82 and then b would read as \x82b. Runs of 75 come from the room between the edge
  // blanks, so a word of 80 shows as 75 and 5. The table with columns of 30 and 37 takes 2 + 30 +
  // 3 + 37 + 2 = 74 characters and is padded in full; with 31 it takes 75, and its second column
  // is no longer padded.
  const FormCase cases[] = {
      {"a first line that is a heading",
       "# Guide\n\nText under it.\n",
       0,
       {" Text under it. ", " "}},
      {"emphasis, strong and code spans lose their markers",
       "# A\n*em* **strong** _u_ __uu__ `a*b*` snake_case_name 2*3*4 **open\n",
       0,
       {" em strong u uu a*b* snake_case_name 234 **open ", " "}},
      {"lists keep a line per item, continued lines under it",
       "# A\n- one\n- two\n  continued\n  - nested\n\n1. first\n2. second\n",
       0,
       {" - one ", " - two continued ", "   - nested ", " ", " 1. first ", " 2. second ", " "}},
      {"an ordered list counts on from its first number",
       "# A\n1. one\n1. two\n1. three\n\n9) c\n1) d\n",
       0,
       {" 1. one ", " 2. two ", " 3. three ", " ", " 9) c ", " 10) d ", " "}},
      {"a long item wraps under its text",
       "# A\n* a long item that goes on and on and on until it is wider than the screen "
       "line is, yes\n",
       0,
       {" * a long item that goes on and on and on until it is wider than the screen ",
        "   line is, yes ", " "}},
      {"a lazy line goes on with the paragraph of its item or quote, however it is indented",
       "# A\n- a\n - b\n  - c\n   - d\n    - e\n\n> q\n    r\n",
       0,
       {" - a ", " - b ", " - c ", " - d - e ", " ", " > q r ", " "}},
      {"block quotes keep their marks",
       "# A\n> quoted\ntext\n>\n> more\n",
       0,
       {" > quoted text ", " > ", " > more ", " "}},
      {"a thematic break is a line of -",
       "# A\nx\n\n***\n",
       0,
       {" x ", " ", " " + std::string(75, '-'), " "}},
      {"fenced code keeps its lines, tabs to multiples of 8",
       "# A\n```sh\n\tx\ty\n  two\n```\n",
       0,
       {"         x       y ", "   two ", " "}},
      {"indented code",
       "# A\nbefore\n\n    code  line\n      more\n",
       0,
       {" before ", " ", " code  line ", "   more ", " "}},
      {"tables keep their rows",
       "# A\n| a | b |\n|---|:-:|\n| 1 | 2 |\n",
       0,
       {" | a | b | ", " |---|:-:| ", " | 1 | 2 | ", " "}},
      {"a table's cells are plain text, padded and aligned as its delimiter row says",
       "# A\n| Key | What it does |\n|:--|--:|\n| `F1` | help \\| more |\n| *x* |\n",
       0,
       {" | Key | What it does | ", " |:----|-------------:| ", " | F1  |  help | more | ",
        " | x   |              | ", " "}},
      {"a table one short of the screen keeps every row on one line; a wider one is narrowed",
       "# A\n| " + std::string(30, 'x') + " | " + std::string(37, 'y') +
           " |\n|---|---|\n| a | b |\n\n| " + std::string(31, 'x') + " | " + std::string(37, 'y') +
           " |\n|---|---|\n| a | b |\n",
       0,
       {" | " + std::string(30, 'x') + " | " + std::string(37, 'y') + " | ",
        " |--------------------------------|---------------------------------------| ",
        " | a                              | b                                     | ", " ",
        " | " + std::string(31, 'x') + " | " + std::string(37, 'y') + " |",
        " |---------------------------------|---| ", " | a                               | b | ",
        " "}},
      {"a table wider than the screen is not padded",
       "# A\n| a | " + std::string(80, 'b') + " |\n|---|---|\n| 1 | 2 |\n",
       0,
       {" | a | ", " " + std::string(75, 'b'), " bbbbb | ", " |---|---| ", " | 1 | 2 | ", " "}},
      {"the few cells that would make a table too wide are left out of its widths",
       "# A\n| n | v |\n|---|---|\n| " + std::string(80, 'x') + " | 1 |\n| ab | 22 |\n",
       0,
       {" | n  | v  | ", " |----|----| ", " | ", " " + std::string(75, 'x'), " xxxxx | 1  | ",
        " | ab | 22 | ", " "}},
      {"an HTML block shows its text; comments and tags are dropped, but <br> breaks the line; "
       "other angle words stay",
       "# A\n<div align=\"center\">\nshown\n</div>\n\n<!-- a\n\nnote -->\nSee <b>bold</b><br/> "
       "<!-- x --> end <file>. Q <BR> A <br >B <brx>\n",
       0,
       {" shown ", " ", " See bold ", " end <file>. Q ", " A ", " B <brx> ", " "}},
      {"an HTML table shows a line per row, its cells between bars, its references read",
       "# A\n<table>\n  <tr><th>Code</th><th>Meaning</th></tr>\n  <tr>\n    <td><code>E2BIG</code>"
       "</td>\n    <td>Too many *args* &amp; [more]\n    of them.</td>\n  </tr>\n</table>\n",
       0,
       {" Code | Meaning ", " E2BIG | Too many *args* & [more] of them. ", " "}},
      {"a cell that starts on a line of its own has no bar before it",
       "# A\n<table><tr>\n<td>\n1.0<br/>\n0.9<br/>\n</td>\n<td>\n2.0<br/>\n</td>\n</tr></table>\n",
       0,
       {" 1.0 ", " 0.9 ", " 2.0 ", " "}},
      {"HTML paragraphs, lists and line breaks; scripts, styles and comments show nothing",
       "# A\n<p>One<br>two</p><p>Three</p>\n<ul><li>a</li><li>b<ol><li>x</li><li>y</li></ol></li>"
       "</ul>\n<script>var s = \"<b>no</b>\";</script><style>p { }</style><!-- no -->\n",
       0,
       {" One ", " two ", " ", " Three ", " ", " - a ", " - b ", " 1. x ", " 2. y ", " "}},
      {"a <pre> block keeps its lines, without its tags, its references read",
       "# A\n<pre>\n\nCopyright &lt;2009&gt;\n    indented <b>bold</b> *a*\n</pre>\nafter\n",
       0,
       {" ", " Copyright <2009> ", "     indented bold *a* ", " ", " after ", " "}},
      {"links and images in HTML show their addresses as Markdown ones do",
       "# A\n<p><a href=\"https://ci.org/x\"><img src=\"b.svg\" alt=\"Build\"></a> "
       "<a name=\"n\"></a><img src=\"logo.png\"></p>\n\nIn text: <a "
       "href=\"https://x.org\">site</a>, "
       "<A HREF=z.md>z</A>, <a href=\"u\">not closed.\n\n<IMG SRC=\"i.png\" alt=\"An image\"> "
       "<img alt='ci' src=b.svg /> <img title=x>.\n",
       0,
       {" Build <b.svg> <https://ci.org/x> <logo.png> ", " ",
        " In text: site <https://x.org>, z <z.md>, not closed. ", " ",
        " An image <i.png> ci <b.svg> . ", " "}},
      {"a destination in angle brackets does not go on across a line end",
       "# A\n[x](<ab\ncd>) [y](<a\nb>)\n\n[z](<ab cd>)\n",
       0,
       {" [x](<ab cd>) [y]() ", " ", " z <ab cd> ", " "}},
      {"a fenced block keeps its last blank lines; an indented one does not",
       "# A\n```\ncode\n\n\n```\nafter\n\n    ind\n\n\n\nnext\n",
       0,
       {" code ", "  ", "  ", " ", " after ", " ", " ind ", " ", " next ", " "}},
      {"a UTF-8 sequence cut short is one unknown character",
       "# A\na\xE2\x82"
       "b c\xC3 d\xF0\x9F\x98"
       "e f\xFF\n",
       0,
       {" a?b c? d?e f? ", " "}},
      {"hard breaks: a backslash or two blanks",
       "# A\nline one  \nline two\\\nline three\n",
       0,
       {" line one ", " line two ", " line three ", " "}},
      {"links elsewhere show their address",
       "# A\n[site](https://x.org \"Site\"), <https://y.org>, ![logo](l.png), "
       "[ref][r] and [x][].\n\n[r]: ../doc.md\n",
       0,
       {" site <https://x.org>, <https://y.org>, logo <l.png>, ref <../doc.md> and ", " [x][]. ",
        " "}},
      {"characters code page 437 lacks become plain ones",
       "# A\n\xE2\x80\x94 \xE2\x80\x93 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x98s\xE2\x80\x99 "
       "\xE2\x80\xA6 \xE2\x82\xAC a\xC2\xA0"
       "b &amp; &lt;x&gt; &#65; &copy; &#x263A;\n",
       0,
       {" - - \"q\" 's' ... EUR a b & <x> A (c) ? ", " "}},
      {"HTML's named character references; direction marks show nothing",
       "# A\n&AElig; &frac12; &alpha;&pi; &rArr; &hearts; &lrm;x&rlm; \xE2\x80\xAEy &Dcaron;\n",
       0,
       {" \x92 \xAB \xE0\xE3 => \x03 x y &Dcaron; ", " "}},
      {"a letter with a combining accent is the accented letter; emoji selectors and skin "
       "tones add nothing",
       "# A\ncafe\xCC\x81 Ma\xCC\x88"
       "dchen \xE2\x9D\xA4\xEF\xB8\x8F "
       "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD x\xCC\x81\n",
       0,
       {" caf\x82 M\x84"
        "dchen ? ? x ",
        " "}},
      {"a Latin letter with a mark code page 437 lacks is the letter without it",
       "# A\nS\xC3\xA3o Paulo, \xC5\x81\xC3\xB3"
       "d\xC5\xBA, \xC5\x91r, \xC8\x99i, Vi\xE1\xBB\x87t, "
       "\xC3\xB8l, \xC5\x93uvre, a\xCC\x83 \xD0\x96\n",
       0,
       {" Sao Paulo, L\xA2"
        "dz, or, si, Viet, ol, oeuvre, a ? ",
        " "}},
      {"a link the reader would wrap inside starts the next line, whole",
       "# A\nThis line has enough words in it to push the link toward the end, [a link that "
       "wraps over](#b) and more.\n# B\nb\n",
       0,
       {" This line has enough words in it to push the link toward the end, ",
        " a link that wraps over and more. ", " "}},
      {"so does one in a list item",
       "# A\n- This list item has enough words in it to push the link toward the end, [a link "
       "that wraps over](#b) and more.\n# B\nb\n",
       0,
       {" - This list item has enough words in it to push the link toward the end, ",
        "   a link that wraps over and more. ", " "}},
      {"a break after a long line is kept",
       "# A\n" + std::string("words ") +
           "words words words words words words words words "
           "words words words words\\\nnext line\\\nthird line\n",
       0,
       {" words words words words words words words words words words words words ", " words ",
        " next line ", " third line ", " "}},
      {"a break after a long word is kept",
       "# A\n" + std::string(80, 'w') + "\\\nnext\n",
       0,
       {" " + std::string(75, 'w'), " wwwww ", " next ", " "}},
      {"setext headings",
       "Title\n=====\nunder title\n\nSub\n---\nunder sub\n",
       1,
       {" under sub ", " "}},
      {"a first line before more text is text, not the description",
       "One line.\n\nAnother.\n",
       0,
       {" One line. ", " ", " Another. ", " "}},
      {"so is the only line of a file", "One line.\n", 0, {" One line. ", " "}},
      {"text before the first heading stands under the file's name",
       "Intro text\nmore.\n\n# A\nx\n",
       0,
       {" Intro text more. ", " "}},
  };
  for (const FormCase& c : cases) {
    // All cases share one test body, so a failure below could not be told apart without the case's
    // name in its message.
    SCOPED_TRACE(c.name);
    // The file name matters here: text that no heading precedes is put under a heading made from
    // it, which the cases without a first heading rely on.
    tdg::CompileResult r = tdg::CompileSource(c.source, "guide.md");
    // A fatal check, as a spec from a failed build would only give misleading differences further
    // down. It ends the whole test, so the cases after a failing one are not run.
    ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
    readerview::View v = readerview::ViewSpec(r.spec);
    ASSERT_TRUE(v.loaded);
    // Keeps the index on the next line in range when a build makes fewer headings than the case
    // expects.
    ASSERT_LT(c.heading, v.texts.size());
    EXPECT_EQ(v.texts[c.heading], c.lines);
    // The build counts the reader's lines of each text as the reader makes them
    // (a heading without text shows the two lines of an empty one).
    std::vector<size_t> counted;
    // Entries stand in document order, so a heading opens a new count and the paragraphs after it
    // add to that one. The test for an empty list keeps back() from being called before a heading
    // has been seen.
    for (const tdg::WEntry& e : r.spec.entries) {
      if (e.kind == HK_HEADING) counted.push_back(0);
      if (e.kind == HK_PARAGRAPH && !counted.empty())
        counted.back() += tdg::source::ReaderLines(e.text);
    }
    // One count per heading must match one text per heading before the two lists are walked by the
    // same index.
    ASSERT_EQ(counted.size(), v.texts.size());
    // For "Text under it." the sum is 2, the line and the blank after it. A heading with no
    // paragraph sums to 0, and the 2 is put in its place because the view still has two lines for
    // it.
    for (size_t h = 0; h < counted.size(); ++h)
      EXPECT_EQ(counted[h] ? counted[h] : 2, v.texts[h].size()) << "heading " << h;
  }
}

// The cut falls between two paragraphs, and the rest moves to a made heading that stands before
// the subheadings of the long one.
TEST(Markdown, ATextLongerThanTheReaderShowsGoesOnUnderAHeadingAfterIt) {
  std::string source = "# Big\n\n";
  for (int k = 0; k < 3000; ++k) source += "Paragraph " + std::to_string(k) + ".\n\n";
  source += "## Sub\nsub\n# After\nend\n";
  tdg::CompileResult r = tdg::CompileSource(source, "g.md");
  ASSERT_TRUE(r.ok());
  // The list is compared whole, so the overflow is reported once and not for each paragraph past
  // the limit.
  EXPECT_EQ(Texts(r),
            std::vector<std::string>{
                "g.md:5003: warning: the text under the heading \"Big\" is longer than "
                "the reader's 5000 lines; it goes on under a heading \"Big (continued)\""});
  readerview::View v = readerview::ViewSpec(r.spec);
  ASSERT_TRUE(v.loaded);
  // "Sub" must follow "Big (continued)". If the made heading came after it, the rest of the text
  // would read as part of the wrong section.
  EXPECT_EQ(v.headings, (std::vector<std::string>{"Big", "Big (continued)", "Sub", "After"}));
  ASSERT_EQ(v.texts.size(), 4u);
  EXPECT_EQ(v.texts[0].size(), 5000u);
  // The last line is the blank after the paragraph, so the last text is one before it, at
  // end()[-2]. Paragraphs 0 to 2499 fill 2500 * 2 = 5000 lines exactly.
  EXPECT_EQ(v.texts[0].end()[-2], " Paragraph 2499. ");
  // The 500 paragraphs left, 2500 to 2999, take two lines each.
  EXPECT_EQ(v.texts[1].size(), 1000u);
  EXPECT_EQ(v.texts[1].front(), " Paragraph 2500. ");
  EXPECT_EQ(v.texts[1].end()[-2], " Paragraph 2999. ");
}

// Builds the source and returns the view's contents page line by line. The name notes.md is what
// shows up as "notes" where a heading has to be made without a title.
std::vector<std::string> ContentsLines(const std::string& source) {
  tdg::CompileResult r = tdg::CompileSource(source, "notes.md");
  // Not ASSERT_TRUE, which returns without a value and so compiles only in a void function. After
  // a failure the code goes on and the caller's comparison fails too.
  EXPECT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
  readerview::View v = readerview::ViewSpec(r.spec);
  std::vector<std::string> lines;
  size_t start = 0;
  // A line counts only when its newline is found; characters after the last newline are not
  // returned.
  for (size_t end; (end = v.contents.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(v.contents.substr(start, end - start));
  return lines;
}

// In the expected lines a top heading has two characters before its text and each level below adds
// two blanks. The first of those characters is \x1E on a heading that has others under it, as A
// has B, and a blank on one that has none.
TEST(Markdown, HeadingsOfAnyDepthNestByTheirOrder) {
  // The first heading may be deep; a jump is one level; text before the
  // first heading stands under a heading of the title or the file's name.
  EXPECT_EQ(ContentsLines("## A\n#### B\n## C\n"),
            (std::vector<std::string>{"CONTENTS", "\x1E A", "    B", "  C"}));
  // The text runs over two lines on purpose: a single line right before the first heading would be
  // taken as the description and leave nothing to put under a made heading.
  EXPECT_EQ(ContentsLines("Intro\nmore\n\n## A\n"),
            (std::vector<std::string>{"CONTENTS", "  notes", "  A"}));
  // The title from the front matter is used twice, in the first line of the contents and as the
  // heading over "Intro"; without it that heading would be "notes", as in the check before.
  EXPECT_EQ(ContentsLines("---\ntitle: \"Notes\"\nlayout: x\n---\nIntro\n\n# A\n"),
            (std::vector<std::string>{"CONTENTS - Notes", "  Notes", "  A"}));
  // An underlined heading's text is its line as written, # and all.
  EXPECT_EQ(ContentsLines("#hash\n===\n"), (std::vector<std::string>{"CONTENTS", "  #hash"}));
  // Underlines of = and - give levels one and two, and the # heading after them is a level one
  // again, so it closes "Title" and stands beside it.
  EXPECT_EQ(ContentsLines("Title\n=====\n\nSub\n---\n\n# Next\n"),
            (std::vector<std::string>{"CONTENTS", "\x1E Title", "    Sub", "  Next"}));
}

// Repeated headings are numbered from the second on, and an explicit id counts as taken:
// "Explicit" holds intro-2, so the third "Intro" becomes intro-3. The long heading's id is
// shortened from 28 characters to 20, yet a link may still use the full form.
TEST(Markdown, HeadingsGetTheIdsARendererGives) {
  tdg::CompileResult r = tdg::CompileSource(
      "# Intro\nx\n# Intro\ny\n# C++ API: `a_b`!\n# A heading whose text is long\n"
      "# Explicit {#intro-2}\n# Intro\n"
      "[a](#intro-1) [b](#a-heading-whose-text-is-long) [c](#c-api-a_b) [d](#Intro)\n",
      "g.md");
  ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
  std::vector<std::string> ids;
  // Entry order is heading order, so position n in the list belongs to the n-th heading of the
  // source.
  for (const tdg::WEntry& e : r.spec.entries)
    if (e.kind == HK_HEADING) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"intro", "intro-1", "c-api-a_b", "a-heading-whose-text",
                                           "intro-2", "intro-3"}));
  // Targets are compared after resolution: the link to the long form must hold the shortened id,
  // and #Intro must find "intro" in spite of its capital. The links come in the order they stand
  // in the text.
  std::vector<std::string> targets;
  for (const tdg::WLink& l : r.spec.links) targets.push_back(l.target);
  EXPECT_EQ(targets,
            (std::vector<std::string>{"intro-1", "a-heading-whose-text", "c-api-a_b", "intro"}));
}

// The six links reach four headings by different spellings: the web id in UTF-8, the numbered web
// id of a repeated heading, the digest's own id, and the web id percent-encoded with hex digits of
// mixed case.
TEST(Markdown, LinksNameHeadingsByTheirWebIdsInAnyScript) {
  // A web page keeps the letters of every script in an id and drops the
  // dash; the digest's ids hold only ASCII, and a heading whose letters are
  // all outside it still gets one, so that its links lead somewhere.
  tdg::CompileResult r = tdg::CompileSource(
      "# Caf\xC3\xA9 \xE2\x80\x94 menu\nx\n# \xE6\x97\xA5\xE6\x9C\xAC\ny\n"
      "# \xE6\x97\xA5\xE6\x9C\xAC\nz\n# Heading\nw\n"
      "[a](#caf\xC3\xA9--menu) [b](#\xE6\x97\xA5\xE6\x9C\xAC) "
      "[c](#\xE6\x97\xA5\xE6\x9C\xAC-1) [d](#heading) [e](#caf---menu) [f](#caf%C3%a9--menu)\n",
      "g.md");
  ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
  std::vector<std::string> ids;
  for (const tdg::WEntry& e : r.spec.entries)
    if (e.kind == HK_HEADING) ids.push_back(e.id);
  // Both headings without an ASCII letter get an id made from the word "heading" and a number. The
  // plain "heading" is left to the later heading whose real text gives it, although that one comes
  // last in the source.
  EXPECT_EQ(ids, (std::vector<std::string>{"caf---menu", "heading-1", "heading-2", "heading"}));
  std::vector<std::string> targets;
  for (const tdg::WLink& l : r.spec.links) targets.push_back(l.target);
  // The first, fifth and sixth links all end at caf---menu: by the web id caf\xC3\xA9--menu, by
  // the digest id itself, and by the percent-encoded form, which has to be decoded before the
  // lookup.
  EXPECT_EQ(targets, (std::vector<std::string>{"caf---menu", "heading-1", "heading-2", "heading",
                                               "caf---menu", "caf---menu"}));
}

// The ids themselves are not spelled out; what is checked is which heading each link reaches, so
// the way ids are made may change without breaking this test.
TEST(Markdown, NoMadeIdTakesTheWebIdOfAnotherHeading) {
  // "Caf\xC3\xA9" and "Caf" are "#caf\xC3\xA9" and "#caf" on a web page; the
  // made ids of both would start "caf".
  tdg::CompileResult r = tdg::CompileSource(
      "# Caf\xC3\xA9\nc\n# Caf\nd\n[to caf](#caf) [to cafe](#caf%C3%A9)\n", "g.md");
  ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
  ASSERT_EQ(r.spec.links.size(), 2u);
  // The entries are heading, text, heading, text, so index 2 is the heading "Caf" and index 0 the
  // accented one.
  EXPECT_EQ(r.spec.links[0].target, r.spec.entries[2].id);
  EXPECT_EQ(r.spec.links[1].target, r.spec.entries[0].id);
  // Without this, the two checks above would also pass if both headings had the same id and one of
  // the links went astray.
  EXPECT_NE(r.spec.entries[0].id, r.spec.entries[2].id);
}

// A link's offset counts into the finished paragraph text. Padding the cells and dropping the
// link's brackets both move characters, so the offset has to be that of the row as shown, not of
// the source.
TEST(Markdown, ALinkInATableCellLeadsToItsHeading) {
  tdg::CompileResult r = tdg::CompileSource(
      "# A\n| Go there | Where |\n|---|---|\n| [to b](#b) | [site](https://x.org) |\n\n# B\nb\n",
      "g.md");
  ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
  // Just the link to a heading becomes a link entry; the web address in the second cell stays part
  // of the text.
  ASSERT_EQ(r.spec.links.size(), 1u);
  const tdg::WLink& l = r.spec.links[0];
  EXPECT_EQ(l.target, "b");
  EXPECT_EQ(r.spec.entries[l.paragraph].text.substr(l.offset, l.length), "to b");
  // Two characters back is the bar that opens the row. The column is as wide as "Go there", 8, so
  // the cell takes 2 + 8 + 2 = 12 characters from bar to bar, with four blanks of padding after
  // "to b".
  EXPECT_EQ(r.spec.entries[l.paragraph].text.substr(l.offset - 2, 12), "| to b     |");
}

// Texts made of openers that never close: each is plain text. Every opener
// once looked far ahead for its close, so that such a text of a few dozen
// kilobytes (fuzzed, or a data dump) took the build minutes.
TEST(Markdown, ManyOpenersThatNeverCloseAreText) {
  for (const std::string piece : {"[a](", "<a ", "<a id=x ", "[", "<!--"}) {
    SCOPED_TRACE(piece);
    // Grows past 60000 bytes, thousands of openers in a row. With the > added after the last of
    // them, the only such character in most of these sources stands at the far end from the first
    // opener.
    std::string text;
    while (text.size() < 60000) text += piece;
    tdg::CompileResult r = tdg::CompileSource("# A\nx " + text + ">\n", "g.md");
    ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
    std::string shown;
    // Entry 0 is the heading "A". The rest is joined, since a text this long is cut into several
    // paragraphs.
    for (size_t i = 1; i < r.spec.entries.size(); ++i) shown += r.spec.entries[i].text;
    // Blanks aside, where the text is cut into paragraphs.
    auto letters = [](std::string s) {
      std::erase(s, ' ');
      return s;
    };
    // The expected start has its blanks removed just like the shown text: for the piece "<a " it
    // is "x<a<a". Two pieces are enough to show that neither the first opener nor the one after it
    // was dropped as markup.
    const std::string start = letters("x " + piece + piece);
    EXPECT_EQ(letters(shown).substr(0, start.size()), start);
    // A lower bound in place of an exact size, because blanks may go where the text is cut. It
    // catches a build that shows the start correctly and then loses the bulk of the text.
    EXPECT_GT(shown.size(), text.size() / 2);
  }
  // Parentheses nest in an address, and brackets in a link's text, as deep
  // as the renderers take them.
  tdg::CompileResult r = tdg::CompileSource(
      "# A\n[x](a(b(c))) [y](" + std::string(33, '(') + std::string(34, ')') + "\n", "g.md");
  ASSERT_TRUE(r.ok());
  // Two levels of parentheses inside the address still make a link, shown as its text and the
  // address in angle brackets. The second address holds 33 levels and is balanced, 33 opening ones
  // plus the link's own against 34 closing, yet it is left as text: depth decides here, not a
  // missing close.
  EXPECT_EQ(r.spec.entries[1].text.substr(0, 16), "x <a(b(c))> [y](");
  r = tdg::CompileSource(
      "# A\n[a [b [c] d] e](u) " + std::string(33, '[') + "z" + std::string(33, ']') + "(v)\n",
      "g.md");
  ASSERT_TRUE(r.ok());
  // The brackets inside the first link's text are kept as they are, and only the outer pair goes.
  // The compared part is 20 characters: 13 of link text, a blank, the address in 3, a blank and
  // the first two brackets of the deep run.
  EXPECT_EQ(r.spec.entries[1].text.substr(0, 20), "a [b [c] d] e <u> [[");
}

// The definitions stand below their uses, so links can be resolved only after the whole source is
// read. The label [Two] answers to [two], and its destination may be in angle brackets.
TEST(Markdown, AnchorsAndReferenceLinksLeadToHeadings) {
  tdg::CompileResult r = tdg::CompileSource(
      "# A\nSee [one][first], [two] and [the end](#end-anchor).\n\n[first]: #b\n[Two]: <#b>\n\n"
      "# B\nb\n<a name=\"end-anchor\"></a>\n\n# C\nc\n",
      "g.md");
  ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
  ASSERT_EQ(r.spec.links.size(), 3u);
  EXPECT_EQ(r.spec.links[0].target, "b");
  EXPECT_EQ(r.spec.links[1].target, "b");
  // The anchor stands after the text of B with nothing but a blank line between it and "# C", so
  // it leads to the heading that follows and not to the one it is written under.
  EXPECT_EQ(r.spec.links[2].target, "c");
  // Neither the brackets, the labels nor the two definition lines may leave a trace in the text.
  EXPECT_EQ(r.spec.entries[1].text, "See one, two and the end.");
}

// A definition's title may stand on the line after its destination; it is
// part of the definition, not text. A line that is no title stays text.
TEST(Markdown, AnHtmlBlockOfOneHeadingIsAHeading) {
  // The first block has a code span and a character reference inside the heading, the second
  // spreads over lines with a <br> that must become a blank, and the last has a paragraph after
  // its heading.
  tdg::CompileResult r = tdg::CompileSource(
      "# Top\nx\n\n<h2>Back<code>porting</code> &amp; more</h2>\n\ntext\n\n"
      "<h1 align=\"center\">\n  Project\n  <br>\n  Name\n</h1>\n\n<h2>a</h2><p>b</p>\n",
      "g.md");
  ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
  std::vector<std::string> headings;
  // Level and text go into one string, so one comparison covers both. Levels count from 0: the h2
  // under "Top" is 1, and the h1 goes back to 0.
  for (const tdg::WEntry& e : r.spec.entries)
    if (e.kind == HK_HEADING) headings.push_back(std::to_string(e.level) + " " + e.text);
  EXPECT_EQ(headings,
            (std::vector<std::string>{"0 Top", "1 Backporting & more", "0 Project Name"}));
  EXPECT_EQ(r.spec.entries.back().text, "b");  // a heading with more after it stays text
}

// Chapters often have only subheadings under them, and a link to one would open an empty text, so
// the build moves the target down to the first heading that has text.
TEST(Markdown, ALinkToAChapterWithoutTextLeadsToItsFirstText) {
  tdg::CompileResult r = tdg::CompileSource(
      "# Index\n[v2](#version-2), [v1](#version-1) and [old](#old)\n\n# Version 2\n## Notes\n"
      "### Details\nd2\n## Commits\nc2\n# Version 1\nv1\n# Old\n# Older\nx\n",
      "g.md");
  ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
  ASSERT_EQ(r.spec.links.size(), 3u);
  EXPECT_EQ(r.spec.links[0].target, "details");    // the first text under it, however deep
  EXPECT_EQ(r.spec.links[1].target, "version-1");  // a heading with text is itself
  EXPECT_EQ(r.spec.links[2].target, "old");        // nothing under it: itself, with the warning
  // A single warning, for the link to "Old": "Older" is on the same level and so not under it. The
  // line named is that of the link, 2, not that of the heading, and the build still succeeds.
  EXPECT_EQ(
      Texts(r),
      (std::vector<std::string>{"g.md:2: warning: the link leads to a heading without text"}));
}

// One link is inside an HTML block, with a tag nested in its text and double quotes; the other is
// inside a Markdown paragraph with single quotes. Both must become real links.
TEST(Markdown, HtmlLinksToHeadingsLeadToThem) {
  tdg::CompileResult r = tdg::CompileSource(
      "# A\n<p>Go to <a href=\"#b\">the <b>second</b></a>.</p>\n\nOr <a href='#b'>here</a>.\n\n"
      "# B\nb\n",
      "g.md");
  ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
  ASSERT_EQ(r.spec.links.size(), 2u);
  EXPECT_EQ(r.spec.links[0].target, "b");
  EXPECT_EQ(r.spec.links[1].target, "b");
  // A link to a heading shows its text alone, unlike one to a web address, which is followed by
  // the address in angle brackets.
  EXPECT_EQ(r.spec.entries[1].text, "Go to the second.");
  EXPECT_EQ(r.spec.entries[2].text, "Or here.");
}

TEST(Markdown, ALinkDefinitionsTitleOnTheNextLineIsNoText) {
  // The three ways to quote a title, and one with blanks on both sides, which must not turn the
  // line into text or code.
  const std::vector<std::string> titles = {"\"The B part\"", "'The B part'", "(The B part)",
                                           "  \"indented\"  "};
  for (const std::string& title : titles) {
    SCOPED_TRACE(title);
    tdg::CompileResult r =
        tdg::CompileSource("# A\nSee [one].\n\n[one]: #b\n" + title + "\n\n# B\nb\n", "g.md");
    ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
    ASSERT_EQ(r.spec.links.size(), 1u);
    EXPECT_EQ(r.spec.links[0].target, "b");
    // Two headings and one paragraph under each make 4. A title taken for text would add a fifth
    // entry between "See one." and "B", which is what the last part of this test wants to see.
    ASSERT_EQ(r.spec.entries.size(), 4u) << testing::PrintToString(r.spec.entries.size());
    EXPECT_EQ(r.spec.entries[1].text, "See one.");
    EXPECT_EQ(r.spec.entries[3].text, "b");
  }
  // Here the definition already has its title on its own line, so the quoted line after it can't
  // be a second one and stays a paragraph, the fifth entry.
  tdg::CompileResult r = tdg::CompileSource(
      "# A\nSee [one].\n\n[one]: #b \"Title\"\n\"quoted text\"\n\n# B\nb\n", "g.md");
  ASSERT_TRUE(r.ok()) << testing::PrintToString(Texts(r));
  ASSERT_EQ(r.spec.entries.size(), 5u);
  EXPECT_EQ(r.spec.entries[2].text, "\"quoted text\"");
}

TEST(Markdown, DeadLinksOfAWebFileAreTextButADigestSourceMustHoldItsIds) {
  // Without any {#id} the ids are a renderer's, so a miss is only a warning.
  tdg::CompileResult r = tdg::CompileSource("# A\nsee [x](#nowhere)\n", "g.md");
  EXPECT_EQ(Texts(r),
            std::vector<std::string>{
                "g.md:2: warning: a link to the undefined id \"nowhere\"; shown as its text"});
  // The dead link leaves no link entry, and its text stays without the brackets, so the reader has
  // nothing to follow into a missing id.
  EXPECT_TRUE(r.spec.links.empty());
  EXPECT_EQ(r.spec.entries[1].text, "see x");
  // The same link, but one explicit {#a} makes the file a source that names its own ids. The
  // message then comes without "warning:", since it is an error.
  r = tdg::CompileSource("# A {#a}\nsee [x](#nowhere)\n", "g.md");
  EXPECT_EQ(Texts(r), std::vector<std::string>{"g.md:2: a link to the undefined id \"nowhere\""});
}

// The cases fix an order of choice. Front matter, a description or title line, or a lone first
// line right before a heading gives the description; failing those it is the first heading, and
// last the file's name. A description line below the first heading is plain text and loses to
// "Guide".
TEST(Markdown, TheDescriptionLine) {
  struct Case {
    const char* source;
    std::string description;
  } cases[] = {
      {"Plain first line\n# A\n", "Plain first line"},
      {"Plain first line\n\n\ntitle: T\n# A\n", "Plain first line"},
      {"A first line\n\nthat more text follows\n", "notes"},
      {"The only line\n", "notes"},
      {"---\ndescription: 'Said: here'\n---\n# A\n", "Said: here"},
      {"---\ndescription: >-\n  Folded\n\n  on\nlayout: x\n---\n# A\n", "Folded on"},
      {"---\ndescription: Goes\n  on\n---\n# A\n", "Goes on"},
      {"---\ntitle: |\n  Block title\n---\n# A\n", "Block title"},
      {"# Guide\ntext\n", "Guide"},
      {"# Guide\ndescription: Said here\n", "Guide"},
      {"description: Said here\n# Guide\n", "Said here"},
      {"title: The Title\n# Guide\n", "The Title"},
      {"A paragraph\ngoing on\n\n# Guide\n", "Guide"},
      {"- a list\n", "notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The directory and both suffixes must go for the fallback to be "notes".
    tdg::CompileResult r = tdg::CompileSource(c.source, "dir/notes.md.gz");
    // Compared as a whole list, so the text part holds the description and no second line.
    EXPECT_EQ(r.spec.textPart, std::vector<std::string>{c.description});
  }
}

}  // namespace
