// tdg's reading commands end to end: the real tool run on digests written by
// the writer, its output and its exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digest.h"
#include "digestfixture.h"
#include "runprocess.h"

namespace {

using fixture::AddHeading;
using fixture::AddLink;
using fixture::AddParagraph;
using fixture::AddTitle;

// The path of the tool goes in front of the arguments, which are taken by value so the insertion
// changes only this copy. The result carries the exit status and the two output streams
// separately, so tests can check that a failure printed nothing on standard output.
ProcessResult Tdg(std::vector<std::string> args) {
  args.insert(args.begin(), TAVRO_TDG);
  return RunProcess(args);
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Entries are numbered in the order added: 0 the title, 1 A, 2 A1, 3 B, 4 B1. Tests below address
// A1 as 2 and B as 3 when they damage a text, and the dump test expects its added paragraph to be
// 5, so a new entry in the middle breaks them.
tdg::DigestSpec GuideSpec() {
  tdg::DigestSpec spec;
  AddTitle(spec, "Guide");
  AddHeading(spec, 0, "A", HF_COLLAPSED | HF_HASCHILDREN, "a");
  AddHeading(spec, 1, "A1", 0, "a1");
  AddHeading(spec, 0, "B", HF_HASCHILDREN, "b");
  AddHeading(spec, 1, "B1", 0, "b1");
  return spec;
}

TEST(TdgContents, PrintsTheGuideExample) {
  fixture::TempFile f(GuideSpec());
  ProcessResult r = Tdg({"contents", f.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // A collapsed heading gets "+", an expanded one "-", and one without children two blanks in
  // place of the marker. Each level adds two columns, so B1 at level 1 stands behind four blanks.
  // A1 is missing because A is collapsed.
  EXPECT_EQ(r.out, "CONTENTS - Guide\n+ A\n- B\n    B1\n");
  EXPECT_EQ(r.err, "");
}

TEST(TdgContents, AnOutputThatCannotBeWrittenEndsWithStatusOne) {
  fixture::TempFile f(GuideSpec());
  // The shell is needed only for the redirection to /dev/full, where every write fails for lack of
  // space. The tool and the file arrive as $0 and $1, so their paths are not parsed as shell text,
  // and exec makes the status the tool's own.
  ProcessResult r =
      RunProcess({"/bin/sh", "-c", "exec \"$0\" contents \"$1\" > /dev/full", TAVRO_TDG, f.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "tdg: cannot write the output")) << r.err;
}

TEST(TdgContents, WritesCodePage437AsUtf8) {
  tdg::DigestSpec spec;
  AddTitle(spec, "Caf\x82");
  // A hex escape takes in all hex digits that follow it, so the blank after \x9B also ends the
  // escape; a "c" directly behind it would become part of the number.
  AddHeading(spec, 0, "\x9B cents \x01");
  fixture::TempFile f(spec);
  ProcessResult r = Tdg({"contents", f.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // 0x01 reads as ':' in every text.
  EXPECT_EQ(r.out, "CONTENTS - Caf\xC3\xA9\n  \xC2\xA2 cents :\n");
}

TEST(TdgContents, OnlyTheTriangleBecomesAPlainCharacter) {
  // The triangles' bytes inside a heading's text are characters of the text.
  tdg::DigestSpec spec;
  AddHeading(spec, 0, "Up \x1E down \x1F", HF_COLLAPSED | HF_HASCHILDREN);
  AddHeading(spec, 1, "Hidden by the collapse");
  // The text itself starts with triangle bytes, directly behind the marker: the marker must come
  // out as "-" and both bytes after it as triangles.
  AddHeading(spec, 0, "\x1F\x1E", HF_HASCHILDREN);
  AddHeading(spec, 1, "\x1E", HF_HASCHILDREN);
  AddHeading(spec, 2, "Leaf \x1F");
  fixture::TempFile f(spec);
  ProcessResult r = Tdg({"contents", f.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Without a title the first line is the bare word CONTENTS, with no dash after it.
  EXPECT_EQ(r.out, "CONTENTS\n+ Up \xE2\x96\xB2 down \xE2\x96\xBC\n"
                   "- \xE2\x96\xBC\xE2\x96\xB2\n  - \xE2\x96\xB2\n      Leaf \xE2\x96\xBC\n");
}

// Words of eight equal letters, aaaaaaaa, bbbbbbbb and so on, joined by single blanks: 9n - 1
// characters, and word i starts at offset 9i. Words(8) has 71 characters and Words(10) has 89. n
// may not pass 26, or the letters run out.
std::string Words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(8, char('a' + i));
  return s;
}

// Each worked example of the formatter under a heading of its own.
struct TextCase {
  const char* id;
  std::string paragraph;
  std::string out;
};

const std::vector<TextCase>& TextCases() {
  // A line holds 75 characters behind a one-blank margin. Eighty x's without a blank are cut into
  // 75 and 5. Eight words take 71 characters and a ninth would make 80, so the second line starts
  // at offset 9 * 8 = 72. After 74 a's, three blanks leave two of them at the start of the next
  // line, but two blanks leave none.
  static const std::vector<TextCase> cases = {
      {"eighty", std::string(80, 'x'), " " + std::string(75, 'x') + "\n xxxxx \n \n"},
      {"words", Words(10), " " + Words(8) + " \n " + Words(10).substr(72) + " \n \n"},
      {"feed", "ab\nxy", " ab \n xy \n \n"},
      {"leading", "\nx", " \n x \n \n"},
      {"blanks", std::string(74, 'a') + "   bc", " " + std::string(74, 'a') + " \n   bc \n \n"},
      {"blank", std::string(74, 'a') + "  bc", " " + std::string(74, 'a') + " \n bc \n \n"},
  };
  return cases;
}

class TdgText : public ::testing::Test {
 protected:
  // One digest serves every test of the suite. After the title, each case adds a heading and a
  // paragraph, so case k has its heading at entry 2k + 1: "eighty" is 1, "words" 3, "feed" 5.
  // Tests name entries 0, 2 and 5 by number, so new cases belong at the end of the list.
  static void SetUpTestSuite() {
    tdg::DigestSpec spec;
    AddTitle(spec, "Examples");
    for (const TextCase& c : TextCases()) {
      AddHeading(spec, 0, c.id, 0, c.id);
      AddParagraph(spec, c.paragraph);
    }
    AddHeading(spec, 0, "Linked", 0, "linked");
    uint16_t p = AddParagraph(spec, Words(10));
    // Offsets 70 to 81 run from the last letter of the eighth word, over the whole ninth, to the
    // first letter of the tenth. The link therefore crosses the line break after the eighth word.
    AddLink(spec, p, 70, 12, "words");
    AddHeading(spec, 0, "Empty", 0, "empty");
    file = new fixture::TempFile(spec);
  }
  static void TearDownTestSuite() {
    delete file;
    file = nullptr;
  }
  static fixture::TempFile* file;
};

fixture::TempFile* TdgText::file = nullptr;

TEST_F(TdgText, ReproducesTheFormatterExamples) {
  for (const TextCase& c : TextCases()) {
    ProcessResult r = Tdg({"text", file->path(), c.id});
    EXPECT_EQ(r.status, 0) << c.id << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.id;
  }
}

TEST_F(TdgText, HeadingByIndexOrId) {
  ProcessResult byIndex = Tdg({"text", file->path(), "5"});  // entry 5 is heading "feed"
  ProcessResult byId = Tdg({"text", file->path(), "feed"});
  EXPECT_EQ(byIndex.status, 0) << byIndex.err;
  EXPECT_EQ(byIndex.out, " ab \n xy \n \n");
  EXPECT_EQ(byId.out, byIndex.out);
}

TEST_F(TdgText, HeadingByItsText) {
  ProcessResult byText = Tdg({"text", file->path(), "Linked"});  // its id is "linked"
  ProcessResult byId = Tdg({"text", file->path(), "linked"});
  EXPECT_EQ(byText.status, 0) << byText.err;
  EXPECT_EQ(byText.out, byId.out);
  EXPECT_TRUE(Contains(byText.out, " " + Words(8) + " \n")) << byText.out;
  // Only the whole text of a heading matches; a beginning of it does not.
  ProcessResult none = Tdg({"text", file->path(), "Linke"});
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(Contains(none.err, "no heading has that text")) << none.err;
}

TEST_F(TdgText, ListsTheLinkButtons) {
  ProcessResult r = Tdg({"text", file->path(), "linked", "--links"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, " " + Words(8) + " \n")) << r.out;
  // The column counts the margin, so offset 70 becomes 71. The link is listed once, under the line
  // it starts on, with its full length of 12 although it continues on the next line.
  EXPECT_TRUE(Contains(r.out, "link 0: line 0, column 71, length 12, target words\n")) << r.out;
  ProcessResult plain = Tdg({"text", file->path(), "linked"});
  EXPECT_FALSE(Contains(plain.out, "link 0"));
}

TEST_F(TdgText, HeadingWithoutTextPrintsTheEmptyParagraph) {
  ProcessResult r = Tdg({"text", file->path(), "empty", "--links"});
  EXPECT_EQ(r.status, 0) << r.err;
  // A heading with nothing under it still gives one empty line and the closing one, and --links
  // adds nothing when there are no links.
  EXPECT_EQ(r.out, " \n \n");
}

struct FailCase {
  std::vector<std::string> args;  // after the file
  std::string message;
};

TEST_F(TdgText, UnknownHeadingsFail) {
  // The twenty-digit number is larger than 64 bits can hold and must be refused, not wrapped round
  // to some existing entry. Entry 0 is the title and entry 2 the paragraph under "eighty". The
  // last case names a valid heading, so only the option can be at fault.
  const FailCase cases[] = {
      {{"nosuchid"}, "no entry has the id nosuchid"},
      {{"999"}, "there is no entry 999"},
      {{"99999999999999999999"}, "there is no entry"},
      {{"0"}, "entry 0 is not a heading"},
      {{"2"}, "entry 2 is not a heading"},
      {{"feed", "--bogus"}, "usage: tdg text"},
  };
  for (const FailCase& c : cases) {
    std::vector<std::string> args = {"text", file->path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult r = Tdg(args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
  }
}

// Both paragraphs with the word in them belong to Inner, which lies under the collapsed Top. The
// first paragraph stands before any heading, and "nodle" differs from "needle" by one letter
// fewer.
tdg::DigestSpec NeedleSpec() {
  tdg::DigestSpec spec;
  AddTitle(spec, "Hay");
  AddParagraph(spec, "needle before the headings");
  AddHeading(spec, 0, "Top", HF_COLLAPSED | HF_HASCHILDREN, "top");
  AddParagraph(spec, "plain hay");
  AddHeading(spec, 1, "Inner", 0, "inner");
  AddParagraph(spec, "a Needle here");
  AddParagraph(spec, "and a needle there");
  AddHeading(spec, 0, "Other", 0, "other");
  AddParagraph(spec, "nodle");
  return spec;
}

struct SearchCase {
  std::vector<std::string> args;  // after the file
  int status;
  std::string out;
};

TEST(TdgSearch, PrintsTheFoundHeadings) {
  fixture::TempFile f(NeedleSpec());
  const SearchCase cases[] = {
      {{"needle"}, 0, "    Inner\n"},           // its branch was expanded
      {{"n??dle"}, 0, "    Inner\n"},
      {{"n?dle"}, 0, "  Other\n"},
      {{"Needle", "--case"}, 0, "    Inner\n"},
      {{"NEEDLE", "--case"}, 2, ""},
      {{"absent"}, 2, ""},
      {{"needle before"}, 0, ""},               // a hit before every heading flags none
  };
  for (const SearchCase& c : cases) {
    std::vector<std::string> args = {"search", f.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult r = Tdg(args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[0];
    if (c.status == 2) {
      EXPECT_TRUE(Contains(r.err, "Nothing found")) << r.err;
    }
  }
}

TEST(TdgSearch, RejectsUnusablePatterns) {
  fixture::TempFile f(NeedleSpec());
  for (const std::string& pattern : {std::string(""), std::string(100, 'p'),
                                     std::string("\xE2\x82\xAC")}) {  // the euro sign
    ProcessResult r = Tdg({"search", f.path(), pattern});
    // A pattern that cannot be used is an error with status 1, distinct from status 2 for a search
    // without hits. The euro sign has no character in code page 437.
    EXPECT_EQ(r.status, 1) << pattern;
    EXPECT_TRUE(Contains(r.err, "pattern")) << r.err;
  }
}

TEST(TdgDump, PrintsEveryTable) {
  tdg::DigestSpec spec = GuideSpec();
  spec.major = 0;
  spec.minor = 3;
  uint16_t p = AddParagraph(spec, "see \"A\"\nnow");
  AddLink(spec, p, 5, 1, "a");
  fixture::AddKeyword(spec, 1, "alpha", 1);
  // Writing the digest here, not inside TempFile, keeps its text base, offsets and code lengths at
  // hand for the expected lines.
  tdg::WrittenDigest wd = tdg::WriteDigest(spec);
  fixture::TempFile f(wd);
  ProcessResult r = Tdg({"dump", f.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string expected[] = {
      "version 0.3\n",
      "entries 6\nlinks 1\nkeywords 1\ntext base " + std::to_string(wd.textBase) + "\n",
      "entry 0: title (1) level 0 flags 0x00000000 - offset 0",
      "entry 1: heading (5) level 0 flags 0x00000005 collapsed,has-children offset " +
          std::to_string(wd.entryTextOffset[1]) + " reserved 0 id \"a\" text \"A\"\n",
      "entry 5: paragraph (3) level 0 flags 0x00000000 - offset " +
          std::to_string(wd.entryTextOffset[5]) +
          " reserved 0 id \"\" text \"see \\\"A\\\"\\nnow\"\n",
      "link 0: paragraph 5 offset 5 length 1 target \"a\"\n",
      "keyword 0: indent 1 heading 1 offset " + std::to_string(wd.keywordTextOffset[0]) +
          " text \"alpha\"\n",
      "code lengths:\n",
  };
  for (const std::string& e : expected) EXPECT_TRUE(Contains(r.out, e)) << e << "\n" << r.out;
  // One line of lengths for each 16 byte values, 'A' (0x41) among them.
  std::string row = "  0x40:";
  // Each length takes a blank and at least two columns, so the whole row can be compared as one
  // string.
  for (int v = 0x40; v < 0x50; ++v) {
    char sz[8];
    std::snprintf(sz, sizeof sz, " %2u", unsigned(wd.code.length[v]));
    row += sz;
  }
  EXPECT_TRUE(Contains(r.out, row + "\n")) << row;
}

TEST(TdgCommands, FailuresEndWithStatusOne) {
  fixture::TempDir dir;
  tdg::WrittenDigest bad = tdg::WriteDigest(GuideSpec());
  fixture::Poke16(bad.bytes, bad.tableBase, 7);  // an unknown version
  const std::string badVersion = dir.Write("bad.tdg", bad.bytes);
  tdg::WrittenDigest damaged = tdg::WriteDigest(GuideSpec());
  // Entry 2 is A1, whose text no longer decodes after this; the tables stay intact, so the digest
  // still loads and dump fails only on reaching the text.
  fixture::Poke16(damaged.bytes, fixture::EntryTextAt(damaged, 2) + 2, 500);
  const std::string damagedText = dir.Write("damaged.tdg", damaged.bytes);
  const std::string missing = dir.path() + "/missing.tdg";
  // The last two cases name a missing file and still expect the usage line: arguments are checked
  // before the file is opened.
  struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"contents", missing}, "can not open the digest file"},
      {{"text", missing, "1"}, "can not open the digest file"},
      {{"search", missing, "x"}, "can not open the digest file"},
      {{"dump", missing}, "can not open the digest file"},
      {{"contents", badVersion}, "not in the correct format"},
      {{"dump", damagedText}, "damaged"},
      {{"contents"}, "usage: tdg contents"},
      {{"dump", missing, "extra"}, "usage: tdg dump"},
      {{"search", missing}, "usage: tdg search"},
  };
  for (const auto& c : cases) {
    ProcessResult r = Tdg(c.args);
    EXPECT_EQ(r.status, 1) << c.message << ": " << r.err;
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
  }
}

TEST(TdgCommands, DamagedTextIsShownEmptyWithStatusOne) {
  tdg::WrittenDigest wd = tdg::WriteDigest(GuideSpec());
  fixture::Poke16(wd.bytes, fixture::EntryTextAt(wd, 3) + 2, 500);  // heading B
  fixture::TempFile f(wd);
  ProcessResult r = Tdg({"contents", f.path()});
  EXPECT_EQ(r.status, 1);
  // B keeps its marker and its child, and only its text is empty: one damaged text does not stop
  // the lines after it.
  EXPECT_EQ(r.out, "CONTENTS - Guide\n+ A\n- \n    B1\n");
  EXPECT_TRUE(Contains(r.err, "damaged")) << r.err;
}

}  // namespace
