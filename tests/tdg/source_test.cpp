// The source compiler: what each construct of the source syntax becomes, and
// every kind of error reported with its file and line.
#include <gtest/gtest.h>

#include "digest.h"
#include "tdgsource.h"

namespace {

struct Entry {
  uint8_t kind;
  uint8_t level;
  uint32_t flags;
  std::string text;
  std::string id;
};

// Compares a table row with a compiled entry field by field, so the tables can be written with the
// small Entry struct instead of the compiler's own type.
bool operator==(const Entry& a, const tdg::WEntry& b) {
  return a.kind == b.kind && a.level == b.level && a.flags == b.flags && a.text == b.text &&
         a.id == b.id;
}

// Prints an entry for the failure message, since EXPECT_TRUE on the comparison would show just
// "false". std::to_string takes kind and level as integers, so they come out as numbers and not as
// raw characters.
std::string Describe(const tdg::WEntry& e) {
  return "{" + std::to_string(e.kind) + ", " + std::to_string(e.level) + ", 0x" +
         std::to_string(e.flags) + ", \"" + e.text + "\", \"" + e.id + "\"}";
}

// Keeps the order of the diagnostics, so comparing the result with an expected list checks
// wording, order and count in one go.
std::vector<std::string> Texts(const tdg::CompileResult& r) {
  std::vector<std::string> out;
  for (const tdg::Diagnostic& d : r.diagnostics) out.push_back(d.text);
  return out;
}

// Short names keep a table row on one line. Flags are combined with |, as in TX | CH for a heading
// that has both a text of its own and deeper headings below it.
constexpr uint8_t T = HK_TITLE, P = HK_PARAGRAPH, H = HK_HEADING;
constexpr uint32_t TX = HF_HASTEXT, CH = HF_HASCHILDREN, CO = HF_COLLAPSED, HI = HF_HIDDEN;

struct EntriesCase {
  const char* name;
  const char* source;
  std::vector<Entry> entries;
};

// Level is the number of # less one, so "###### F" gets 5. Where no {#id} is given the id comes
// from the text: in these rows letters become lower case, blanks become dashes and other signs
// drop out, so "Sets {a, b}" gives "sets-a-b" and "Caf\x82 \xC4\xC4" gives "caf-". When adding
// rows, mind that a \x escape goes on as long as hex digits follow; a letter from a to f right
// after one needs a split string literal.
TEST(CompileSource, EntriesLevelsIdsAndFlags) {
  const EntriesCase cases[] = {
      {"title and one heading with text",
       "D\ntitle: My Guide\n# One {#one}\nSome text.\n",
       {{T, 0, 0, "My Guide", ""}, {H, 0, TX, "One", "one"}, {P, 0, 0, "Some text.", ""}}},
      {"levels from the number of #",
       "D\n# A\n## B\n### C\n#### D\n##### E\n###### F\n",
       {{H, 0, CH, "A", "a"},
        {H, 1, CH, "B", "b"},
        {H, 2, CH, "C", "c"},
        {H, 3, CH, "D", "d"},
        {H, 4, CH, "E", "e"},
        {H, 5, 0, "F", "f"}}},
      {"children only when the next heading is deeper",
       "D\n# A\n## A1\n## A2\n# B\n",
       {{H, 0, CH, "A", "a"}, {H, 1, 0, "A1", "a1"}, {H, 1, 0, "A2", "a2"}, {H, 0, 0, "B", "b"}}},
      {"text flag even when children follow the text",
       "D\n# A\ntext\n## A1\n",
       {{H, 0, TX | CH, "A", "a"}, {P, 0, 0, "text", ""}, {H, 1, 0, "A1", "a1"}}},
      {"hidden and collapsed attributes in any order",
       "D\n# A {.collapsed #a}\n## B {#b .hidden}\n## C {.hidden .collapsed}\n",
       {{H, 0, CH | CO, "A", "a"}, {H, 1, HI, "B", "b"}, {H, 1, HI | CO, "C", "c"}}},
      {"a brace group that is no attribute block stays text",
       "D\n# Sets {a, b}\n",
       {{H, 0, 0, "Sets {a, b}", "sets-a-b"}}},
      {"paragraph lines flow together, blank lines separate",
       "D\n# A\n  first line\n\tsecond line  \n\nnext paragraph\n\n\n",
       {{H, 0, TX, "A", "a"},
        {P, 0, 0, "first line second line", ""},
        {P, 0, 0, "next paragraph", ""}}},
      {"a trailing backslash keeps a line feed",
       "D\n# A\none\\\ntwo \\\n\\\nfour\\\n",
       {{H, 0, TX, "A", "a"}, {P, 0, 0, "one\ntwo\n\nfour", ""}}},
      {"escapes",
       "D\n# \\# not a heading \\{#x}\n\\# text \\[x](#y) a\\\\\nb\n",
       {{H, 0, TX, "# not a heading {#x}", "-not-a-heading-x"}, {P, 0, 0, "# text [x](#y) a\\ b", ""}}},
      {"a fenced block keeps its lines",
       "D\n# A\n```\n  F1   Help\n\n  Esc  Back   \n```\nafter\n",
       {{H, 0, TX, "A", "a"}, {P, 0, 0, "  F1   Help\n\n  Esc  Back", ""}, {P, 0, 0, "after", ""}}},
      {"UTF-8 becomes code page 437",
       "D\n# Caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80\n\xC3\x9F \xCF\x80 \xE2\x96\x88\n",
       {{H, 0, TX, "Caf\x82 \xC4\xC4", "caf-"}, {P, 0, 0, "\xE1 \xE3 \xDB", ""}}},
      {"a title: line after the first heading is text",
       "D\n# A\ntitle: of a book\n",
       {{H, 0, TX, "A", "a"}, {P, 0, 0, "title: of a book", ""}}},
      {"CRLF line ends", "D\r\n# A\r\nx\r\ny\r\n", {{H, 0, TX, "A", "a"}, {P, 0, 0, "x y", ""}}},
  };
  for (const EntriesCase& c : cases) {
    SCOPED_TRACE(c.name);
    tdg::CompileResult r = tdg::CompileSource(c.source, "s.md");
    // The list must be empty, which is stricter than ok(): a warning on one of these sources fails
    // the case too.
    EXPECT_TRUE(r.diagnostics.empty()) << testing::PrintToString(Texts(r));
    // Must be an ASSERT, since the loop below indexes the compiled entries by the table's count. A
    // mismatch ends the whole test, so the rows after it do not run.
    ASSERT_EQ(r.spec.entries.size(), c.entries.size());
    for (size_t i = 0; i < c.entries.size(); ++i)
      EXPECT_TRUE(c.entries[i] == r.spec.entries[i])
          << "entry " << i << ": " << Describe(r.spec.entries[i]);
  }
}

// The description goes to textPart, not to the entries, and is converted to code page 437 like
// other text: the two UTF-8 bytes of the accented e become the one byte 0x82. Its line feed is not
// kept.
TEST(CompileSource, FirstLineIsTheDescriptionLine) {
  tdg::CompileResult r = tdg::CompileSource("Guide to \xC3\xA9tudes\n# A\n", "s.md");
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.spec.textPart, std::vector<std::string>{"Guide to \x82tudes"});
  // A byte order mark before it is dropped without a word.
  r = tdg::CompileSource("\xEF\xBB\xBFGuide\n# A\n", "s.md");
  EXPECT_TRUE(r.diagnostics.empty());
  EXPECT_EQ(r.spec.textPart, std::vector<std::string>{"Guide"});
}

// One expected link. The paragraph is an index into spec.entries with headings counted, so the
// first paragraph under the first heading is 1, not 0. Offset and length are bytes of the
// converted text, and the target is the id without its #.
struct Link {
  uint16_t paragraph, offset, length;
  std::string target;
};

struct LinksCase {
  const char* name;
  const char* source;
  std::vector<Link> links;
};

// Offsets are taken after markup is removed and lines are joined. In the third row the text
// becomes "first one and two lines": "one" starts at 6, "two lines" at 14, and its length of 9
// includes the blank that replaced the line end. In the second row two accented letters and a
// blank give offset 3, although they take five bytes in the source.
TEST(CompileSource, LinksHoldParagraphOffsetAndLength) {
  const LinksCase cases[] = {
      {"one link", "D\n# A {#a}\nSee [the top](#a) now.\n", {{1, 4, 7, "a"}}},
      {"offsets count code page 437 bytes",
       "D\n# A {#a}\n\xC3\xA9\xC3\xA9 [\xE2\x94\x80x](#a)\n",
       {{1, 3, 2, "a"}}},
      {"links across joined lines and in later paragraphs",
       "D\n# A {#a}\nfirst\n[one](#b) and [two\nlines](#a)\n\n[x](#b)\n# B {#b}\nb\n",
       {{1, 6, 3, "b"}, {1, 14, 9, "a"}, {2, 0, 1, "b"}}},
      {"a link to a heading defined later", "D\n# A\n[on](#z)\n# Z {#z}\nz\n", {{1, 0, 2, "z"}}},
      {"escapes inside a link text", "D\n# A {#a}\n[a\\]b](#a)\n", {{1, 0, 3, "a"}}},
      {"brackets without a target are text", "D\n# A\n[x] and [y]\n", {}},
  };
  for (const LinksCase& c : cases) {
    SCOPED_TRACE(c.name);
    tdg::CompileResult r = tdg::CompileSource(c.source, "s.md");
    EXPECT_TRUE(r.diagnostics.empty()) << testing::PrintToString(Texts(r));
    // Stops before the loop reads links that may not exist.
    ASSERT_EQ(r.spec.links.size(), c.links.size());
    for (size_t k = 0; k < c.links.size(); ++k) {
      const tdg::WLink& got = r.spec.links[k];
      EXPECT_EQ(got.paragraph, c.links[k].paragraph) << "link " << k;
      EXPECT_EQ(got.offset, c.links[k].offset) << "link " << k;
      EXPECT_EQ(got.length, c.links[k].length) << "link " << k;
      EXPECT_EQ(got.target, c.links[k].target) << "link " << k;
      // at() throws on an index outside the entries, so a wrong paragraph number becomes a
      // reported failure instead of a read past the end.
      const std::string& text = r.spec.entries.at(got.paragraph).text;
      // A link may end exactly at the end of its paragraph, hence less or equal.
      EXPECT_LE(got.offset + got.length, text.size());
    }
  }
}

// Ties the numbers to the text itself: "See " takes bytes 0 to 3, so offset 4 and length 7 must
// cut out "the top" with brackets and target gone.
TEST(CompileSource, LinkTextStaysInTheParagraph) {
  tdg::CompileResult r = tdg::CompileSource("D\n# A {#a}\nSee [the top](#a) now.\n", "s.md");
  ASSERT_EQ(r.spec.entries.size(), 2u);
  EXPECT_EQ(r.spec.entries[1].text, "See the top now.");
  EXPECT_EQ(r.spec.entries[1].text.substr(4, 7), "the top");
}

// Two blanks make one indent level, so "- beta" after two blanks is level 1 and "- gamma" after
// four is level 2. A blank line does not end the list, and lists under different headings end up
// in one keyword list in source order.
TEST(CompileSource, KeywordsWithIndentAndHeading) {
  const char* source =
      "D\n# A {#a}\na\n## B {#b}\nb\nkeywords:\n"
      "- alpha -> #a\n  - beta -> #b\n    - gamma -> #a\n\n- delta\xC3\xA9 -> #b\n"
      "# C {#c}\nc\nkeywords:\n- late -> #c\n";
  tdg::CompileResult r = tdg::CompileSource(source, "s.md");
  EXPECT_TRUE(r.diagnostics.empty()) << testing::PrintToString(Texts(r));
  // Each row holds indent, text and heading, where heading is the entry index of the target. The
  // paragraphs between count as well, so #a, #b and #c are entries 0, 2 and 4.
  const std::vector<tdg::WKeyword> want = {
      {0, "alpha", 0}, {1, "beta", 2}, {2, "gamma", 0}, {0, "delta\x82", 2}, {0, "late", 4}};
  ASSERT_EQ(r.spec.keywords.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(r.spec.keywords[k].indent, want[k].indent) << k;
    EXPECT_EQ(r.spec.keywords[k].text, want[k].text) << k;
    EXPECT_EQ(r.spec.keywords[k].heading, want[k].heading) << k;
  }
  EXPECT_EQ(r.spec.entries.size(), 6u);  // keyword lines make no entries
}

// A source and the complete list of messages expected for it; an empty list means that nothing may
// be reported. The source is a std::string because some rows build long texts by concatenation.
// The error test and the warning test both use it.
struct DiagnosticCase {
  const char* name;
  std::string source;
  std::vector<std::string> diagnostics;
};

TEST(CompileSource, ErrorsNameFileAndLineAndAllAreReported) {
  const DiagnosticCase cases[] = {
      {"broken link in a source that names its ids",
       "D\n# A {#a}\nsee [x](#nowhere)\n",
       {"g.md:3: a link to the undefined id \"nowhere\""}},
      {"duplicate id",
       "D\n# A {#a}\n# B {#a}\n",
       {"g.md:3: the id \"a\" is defined twice (first at line 2)"}},
      {"id longer than 20 bytes",
       "D\n# A {#abcdefghijklmnopqrstu}\n",
       {"g.md:2: the id \"abcdefghijklmnopqrstu\" is longer than 20 bytes"}},
      {"id of 20 bytes is fine", "D\n# A {#abcdefghijklmnopqrst}\n", {}},
      {"id with a bad byte",
       "D\n# A {#a/b}\n",
       {"g.md:2: the id \"a/b\" may hold only letters, digits and - _ . :"}},
      {"two ids", "D\n# A {#a #b}\n", {"g.md:2: a heading has one id"}},
      {"unknown attribute",
       "D\n# A {#a .big}\n",
       {"g.md:2: unknown heading attribute \".big\" (expected #id, .hidden or .collapsed)"}},
      {"empty heading", "D\n# {#a}\n", {"g.md:2: a heading needs a text"}},
      {"link in the title", "D\ntitle: A [x](#a)\n# A {#a}\n", {"g.md:2: the title cannot hold a link"}},
      {"link inside a link",
       "D\n# A {#a}\n[one [two](#a) three](#a)\n",
       {"g.md:3: a link inside a link"}},
      {"empty link text", "D\n# A {#a}\n[](#a)\n", {"g.md:3: a link needs a text: [text](#id)"}},
      {"second title", "D\ntitle: A\ntitle: B\n# A\n", {"g.md:3: a second title line"}},
      {"empty title", "D\ntitle:   \n# A\n", {"g.md:2: an empty title"}},
      {"paragraph of 9,999 bytes is fine", "D\n# A\n" + std::string(9999, 'x') + "\n", {}},
      {"a link whose text is longer than a paragraph",
       "D\n# A {#a}\n[" + std::string(10000, 'x') + "](#a)\n",
       {"g.md:3: the paragraph has 10000 bytes; the reader holds at most 9999"}},
      {"keyword over 99 bytes",
       "D\n# A {#a}\nx\nkeywords:\n- " + std::string(100, 'k') + " -> #a\n",
       {"g.md:5: the keyword has 100 bytes; the reader holds at most 99"}},
      {"keyword errors",
       "D\n# A {#a}\nx\nkeywords:\nplain\n- x\n - odd -> #a\n- y -> a\n- z -> #none\n    - deep -> "
       "#a\n",
       {"g.md:5: expected a keyword line: - word -> #id",
        "g.md:6: a keyword needs a target: - word -> #id",
        "g.md:7: keywords are indented by two blanks a level",
        "g.md:8: a keyword target must be #id, not \"a\"",
        "g.md:9: a keyword for the undefined id \"none\"",
        "g.md:10: a keyword may be indented at most one level deeper than the one before it"}},
      {"several errors, in line order",
       "D\n# A {#a}\n[x](#b)\n# B {#a}\n[y](#c)\n",
       {"g.md:3: a link to the undefined id \"b\"",
        "g.md:4: the id \"a\" is defined twice (first at line 2)",
        "g.md:5: a link to the undefined id \"c\""}},
  };
  for (const DiagnosticCase& c : cases) {
    SCOPED_TRACE(c.name);
    tdg::CompileResult r = tdg::CompileSource(c.source, "g.md");
    EXPECT_EQ(Texts(r), c.diagnostics);
    // Holds because every message in this table is an error. A row that also expects a warning
    // would break this check or the count below, and belongs in the warning table.
    EXPECT_EQ(r.ok(), c.diagnostics.empty());
    EXPECT_EQ(r.errorCount(), int(c.diagnostics.size()));
  }
}

std::string ManyKeywords(int n) {
  std::string s = "D\n# A {#a}\nx\nkeywords:\n";
  for (int k = 0; k < n; ++k) s += "- k -> #a\n";
  return s;
}

TEST(CompileSource, WarningsDoNotStopTheBuild) {
  const DiagnosticCase cases[] = {
      {"more keywords than the reader lists",
       ManyKeywords(1001),
       {"g.md:1005: warning: the reader lists only the first 1,000 keywords"}},
      {"as many keywords as the reader lists", ManyKeywords(1000), {}},
      {"a character without a code page 437 byte, once per line",
       "D\n# A \xE2\x98\x85\nx\n\xE2\x98\x86 y \xE2\x98\x85 \xE2\x98\x86\n",
       {"g.md:2: warning: U+2605 has no code page 437 character; written as \"?\"",
        "g.md:4: warning: U+2606, U+2605 have no code page 437 character; written as \"?\""}},
      {"the glyphs the reader cannot show as such",
       "D\n# A\n\xE2\x98\xBA \xE2\x97\x99\n",
       {"g.md:3: warning: U+263A, U+25D9 have no code page 437 character; written as \"?\""}},
      {"the line of a character in a joined paragraph",
       "D\n# A\none\ntwo \xE2\x98\x85\nthree\n",
       {"g.md:4: warning: U+2605 has no code page 437 character; written as \"?\""}},
      {"a level jump",
       "D\n# A\n### C\n",
       {"g.md:3: warning: a heading more than one level deeper than the one before it (## at "
        "most here) is taken as one level deeper"}},
      {"an unclosed code block",
       "D\n# A\n```\nx\n",
       {"g.md:3: warning: a code block is not closed; it runs to the end of the file"}},
      {"a source without a heading",
       "just text\nand more\n",
       {"g.md:1: warning: the source has no heading; its text stands under the heading \"g\""}},
      {"an empty heading", "D\n# A\n#\nx\n", {"g.md:3: warning: an empty heading is left out"}},
      {"an empty source", "", {"g.md:1: warning: the source holds no text; the digest is empty"}},
      {"a source of blank lines and a title",
       "\n  \ntitle: T\n\n",
       {"g.md:1: warning: the source holds no text; the digest is empty"}},
      {"paragraph over 9,999 bytes",
       "D\n# A\n" + std::string(10000, 'x') + "\n",
       {"g.md:3: warning: a word longer than the reader's 9999-byte paragraph is cut into "
        "pieces"}},
      {"heading over 254 bytes",
       "D\n# " + std::string(255, 'h') + "\n",
       {"g.md:2: warning: the heading has 255 bytes; the reader holds at most 254, so it is "
        "cut"}},
      {"invalid UTF-8", "D\n# A\nx\xFFy\n", {"g.md:3: warning: invalid UTF-8; written as \"?\""}},
      {"a link or keyword to a heading without text",
       "D\n# A {#a}\n[x](#b)\n# B {#b}\nkeywords:\n- b -> #b\n- a -> #a\n",
       {"g.md:3: warning: the link leads to a heading without text",
        "g.md:6: warning: the keyword leads to a heading without text"}},
  };
  for (const DiagnosticCase& c : cases) {
    SCOPED_TRACE(c.name);
    tdg::CompileResult r = tdg::CompileSource(c.source, "g.md");
    EXPECT_EQ(Texts(r), c.diagnostics);
    EXPECT_TRUE(r.ok());
  }
  // The table checks just the messages; this checks the text that results. The three UTF-8 bytes
  // of the star become a single "?", not one for each byte.
  tdg::CompileResult r = tdg::CompileSource("D\n# A \xE2\x98\x85!\n", "g.md");
  ASSERT_EQ(r.spec.entries.size(), 1u);
  EXPECT_EQ(r.spec.entries[0].text, "A ?!");
}

// The word of 25,000 bytes needs three paragraphs, as two hold at most 19,998. With the heading
// and the "see here" before it that makes five entries, and the last piece has room left for "
// there", so the second link lies in entry 4.
TEST(CompileSource, WhatIsTooLongForTheReaderIsCutNotLost) {
  // A word (an address, a line of data) longer than a paragraph is cut into
  // paragraphs that hold all of it, links whole, after the text before it.
  const std::string word(25000, 'w');
  tdg::CompileResult r =
      tdg::CompileSource("D\n# A {#a}\nsee [here](#a) " + word + " [there](#a)\n", "g.md");
  ASSERT_TRUE(r.ok());
  std::string all;
  // Starts at 1 to pass over the heading, so that the joined text holds paragraphs alone.
  for (size_t i = 1; i < r.spec.entries.size(); ++i) {
    EXPECT_EQ(r.spec.entries[i].kind, HK_PARAGRAPH);
    EXPECT_LE(r.spec.entries[i].text.size(), 9999u);
    all += r.spec.entries[i].text;
  }
  EXPECT_EQ(r.spec.entries.size(), 5u);
  // The blank between "here" and the word is missing because a paragraph break took its place. The
  // pieces themselves join up again without loss.
  EXPECT_EQ(all, "see here" + word + " there");
  ASSERT_EQ(r.spec.links.size(), 2u);
  EXPECT_EQ(r.spec.links[0].paragraph, 1);
  EXPECT_EQ(r.spec.links[1].paragraph, 4);
  EXPECT_EQ(r.spec.entries[4].text.substr(r.spec.links[1].offset, r.spec.links[1].length), "there");
  // A heading is cut at its last blank within what the reader holds.
  std::string words;
  while (words.size() < 300) words += "word ";
  // Here the line of dashes makes the line above it a heading. The words come to 300 bytes; 50
  // times "word " plus "word" is exactly 254, so the cut falls on a blank and the heading ends
  // with a whole word.
  r = tdg::CompileSource("description: D\n" + words + "\n---\n", "g.md");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.spec.entries.size(), 1u);
  EXPECT_EQ(r.spec.entries[0].text, words.substr(0, 254));
}

TEST(CompileSource, CountLimitsAreErrors) {
  // Short texts under many headings, since a long one would go on under
  // headings of its own.
  std::string many = "D\n# A {#a}\n";
  for (int k = 0; k < 32768; ++k) many += "# h\np\n";  // 65,537 entries in all
  tdg::CompileResult r = tdg::CompileSource(many, "g.md");
  EXPECT_EQ(Texts(r), std::vector<std::string>{"g.md:65537: more than 65,535 entries"});

  std::string links = "D\n# A {#a}\n";
  for (int k = 0; k < 65536; ++k) links += "[x](#a)";
  r = tdg::CompileSource(links, "g.md");
  // An ASSERT, because back() below needs at least one diagnostic in the list.
  ASSERT_FALSE(r.ok());
  // Also longer than a paragraph may be; the link count is reported too.
  EXPECT_EQ(Texts(r).back(), "g.md:3: more than 65,535 links");
}

}  // namespace
