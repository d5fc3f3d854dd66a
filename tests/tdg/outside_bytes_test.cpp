// tdg's messages carry names and texts from outside (file names, ids, link
// targets, arguments): a terminal showing them must not obey a control byte
// in them, so each is shown escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digestfixture.h"
#include "runprocess.h"

namespace {

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// The cast is needed where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// count as below 0x20. A newline is let through because the messages end in one.
bool HasControlBytes(const std::string& text) {
  for (char c : text)
    if ((unsigned char)c < 0x20 && c != '\n') return true;
  return false;
}

TEST(TdgMessages, ADigestNameIsShownEscaped) {
  // The message has to name the digest it can't open, which carries the bytes into the output.
  ProcessResult r = RunProcess({TAVRO_TDG, "contents", "e\x1b]0;pwned\x07.tdg"});
  EXPECT_EQ(r.status, 1);
  // The backslashes are doubled to match a real backslash and three octal digits: 0x1b is 033 and
  // 7 is 007.
  EXPECT_TRUE(Contains(r.err, "e\\033]0;pwned\\007.tdg")) << r.err;
  EXPECT_FALSE(HasControlBytes(r.err)) << r.err;
}

TEST(TdgMessages, SourceTextInDiagnosticsIsShownEscaped) {
  fixture::TempDir dir;
  // The {#a} makes the undefined id an error and not a warning, so the build fails and also names
  // its output. That brings three outside strings into one run: source name, link target and
  // output name.
  std::string src = dir.Write("s\x1b[2J.md", "Bad\n# A {#a}\nsee [b](#x\x1b[2J)\n");
  std::string out = dir.path() + "/o\x07.tdg";
  ProcessResult r = RunProcess({TAVRO_TDG, "build", src, "-o", out});
  EXPECT_EQ(r.status, 1);
  const std::string shownSrc = dir.path() + "/s\\033[2J.md";
  EXPECT_TRUE(Contains(r.err, shownSrc + ":3: a link to the undefined id \"x\\033[2J\"")) << r.err;
  EXPECT_TRUE(Contains(r.err, "tdg: 1 error; " + dir.path() + "/o\\007.tdg not written")) << r.err;
  EXPECT_FALSE(HasControlBytes(r.err)) << r.err;
}

TEST(TdgMessages, AnArgumentIsShownEscaped) {
  fixture::TempFile f(fixture::SampleSpec());
  ProcessResult r = RunProcess({TAVRO_TDG, "text", f.path(), "no\x1b[31m"});
  EXPECT_EQ(r.status, 1);
  // Compared in full, as nothing in this message depends on a temporary path.
  EXPECT_EQ(r.err, "tdg: no entry has the id no\\033[31m, and no heading has that text\n");
  r = RunProcess({TAVRO_TDG, "\x1b[2J"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "tdg: unknown command \\033[2J\n")) << r.err;
}

TEST(TdgTextHeading, AnEmptyOneIsAnError) {
  fixture::TempFile f(fixture::SampleSpec());
  ProcessResult r = RunProcess({TAVRO_TDG, "text", f.path(), ""});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tdg: the heading is empty: give an entry index, an id or a heading's text\n");
}

}  // namespace
