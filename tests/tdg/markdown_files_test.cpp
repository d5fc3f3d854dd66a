// The Markdown people already have: every *.md and *.md.gz under
// /usr/share/doc, the project's README and the manual build without an
// error, lose no word of their text, and come back the same through
// tdg source.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cp437.h"
#include "digestreader.h"
#include "readerview.h"
#include "runprocess.h"
#include "sourcewriter.h"
#include "tdgsource.h"

namespace {

namespace fs = std::filesystem;

struct MarkdownFile {
  std::string path;
  std::string text;
};

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The Markdown files under /usr/share/doc, in a stable order.
std::vector<std::string> SystemFilePaths() {
  std::vector<std::string> paths;
  std::error_code ec;
  fs::recursive_directory_iterator it("/usr/share/doc",
                                      fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code fileEc;
    std::string path = it->path().string();
    if ((EndsWith(path, ".md") || EndsWith(path, ".md.gz")) && it->is_regular_file(fileEc))
      paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// s with every piece from open up to and including close replaced by a
// blank; a piece without its close stays.
std::string Drop(const std::string& s, const std::string& open, const std::string& close) {
  std::string out;
  size_t at = 0;
  for (size_t k; (k = s.find(open, at)) != std::string::npos;) {
    size_t end = s.find(close, k + open.size());
    if (end == std::string::npos) break;
    out += s.substr(at, k - at) + " ";
    at = end + close.size();
  }
  return out + s.substr(at);
}

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Inline HTML tags, character references, reference labels, the
// destinations of links within the file and link titles, all of which the
// reader is not shown.
std::string DropInline(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '<') {
      size_t j = i + 1 + (i + 1 < s.size() && s[i + 1] == '/');
      size_t name = j;
      while (j < s.size() && IsAlnum(s[j])) ++j;
      size_t close = s.find('>', j);
      size_t next = s.find('<', j);
      if (j > name && !std::isdigit(static_cast<unsigned char>(s[name])) &&
          close != std::string::npos && close < next &&
          (j == close || s[j] == ' ' || s[j] == '/' || s[j] == '\n')) {
        out += ' ';
        i = close + 1;
        continue;
      }
    } else if (c == '&') {
      size_t j = i + 1 + (i + 1 < s.size() && s[i + 1] == '#');
      size_t from = j;
      while (j < s.size() && IsAlnum(s[j])) ++j;
      if (j > from && j < s.size() && s[j] == ';') {
        out += ' ';
        i = j + 1;
        continue;
      }
    } else if (c == ']' && i + 1 < s.size() &&
               (s[i + 1] == '[' || s.compare(i + 1, 2, "(#") == 0 ||
                s.compare(i + 1, 3, "(<#") == 0)) {
      size_t close = s.find(s[i + 1] == '[' ? ']' : ')', i + 2);
      if (close != std::string::npos && s.find('\n', i) > close) {
        out += "] ";
        i = close + 1;
        continue;
      }
    } else if (c == ' ' && i + 1 < s.size() && s[i + 1] == '"') {
      size_t close = s.find("\")", i + 2);
      if (close != std::string::npos && s.find('\n', i) > close && s.find('(', i) > close) {
        out += ')';
        i = close + 2;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

bool LineStartsWith(const std::string& line, const std::string& what, bool quotes) {
  size_t i = line.find_first_not_of(quotes ? " \t>" : " ");
  return i != std::string::npos && line.compare(i, what.size(), what) == 0;
}

bool IsUnderline(const std::string& line) {
  size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos || i > 3 || (line[i] != '=' && line[i] != '-')) return false;
  size_t end = line.find_first_not_of(line[i], i);
  return end == std::string::npos || line.find_first_not_of(" \t", end) == std::string::npos;
}

// A link reference definition: "[label]: destination" alone on its line.
bool IsDefinition(const std::string& line) {
  size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos || i > 3 || line[i] != '[') return false;
  size_t close = line.find("]:", i);
  return close != std::string::npos && line.find('[', i + 1) > close;
}

// The words of a source as a reader should find them: runs of ASCII letters
// and digits, after taking out what Markdown does not show: front matter,
// HTML, link reference definitions and labels, the destinations of links
// within the file, link titles, fence info strings, character references,
// and the addresses and attribute blocks of headings.
std::vector<std::string> SourceWords(const std::string& source) {
  std::string text = Drop(source, "<!--", "-->");
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string kept;
  size_t k = 0;
  if (!lines.empty() && lines[0] == "---") {
    for (size_t j = 1; j < lines.size() && j < 200; ++j)
      if (lines[j] == "---" || lines[j] == "...") {
        k = j + 1;
        break;
      }
  }
  for (; k < lines.size(); ++k) {
    std::string line = lines[k];
    bool raw = false;
    for (const char* tag : {"<pre", "<script", "<style", "<textarea"}) {
      if (!LineStartsWith(line, tag, false)) continue;
      std::string close = std::string("</") + (tag + 1);
      while (k < lines.size() && lines[k].find(close) == std::string::npos) ++k;
      raw = true;
    }
    if (raw) continue;
    size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && first <= 3 && line[first] == '<' && first + 1 < line.size() &&
        (std::isalpha(static_cast<unsigned char>(line[first + 1])) || line[first + 1] == '/')) {
      while (k < lines.size() && lines[k].find_first_not_of(" \t") != std::string::npos) ++k;
      continue;
    }
    if (IsDefinition(line) || LineStartsWith(line, "```", true) ||
        LineStartsWith(line, "~~~", true))
      continue;
    bool heading =
        LineStartsWith(line, "#", false) || (k + 1 < lines.size() && IsUnderline(lines[k + 1]));
    if (heading) {
      line = Drop(line, "](", ")");
      size_t brace = line.rfind('{');
      if (brace != std::string::npos && brace + 1 < line.size() &&
          (line[brace + 1] == '#' || line[brace + 1] == '.'))
        line.resize(brace);
    }
    // An ordered list's numbers are the reader's count, not the ones written.
    size_t item = line.find_first_not_of(" \t>");
    size_t digits = item == std::string::npos ? item : line.find_first_not_of("0123456789", item);
    if (digits != std::string::npos && digits > item && digits - item <= 9 &&
        (line[digits] == '.' || line[digits] == ')') &&
        (digits + 1 == line.size() || line[digits + 1] == ' ' || line[digits + 1] == '\t'))
      line.erase(item, digits - item);
    kept += line + "\n";
  }
  kept = DropInline(kept) + " ";
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 0; i < kept.size(); ++i) {
    char c = kept[i];
    // A letter with a combining accent after it (U+0300 to U+036F) is shown
    // as the accented letter, not as itself.
    unsigned char next = static_cast<unsigned char>(kept[i + 1 < kept.size() ? i + 1 : i]);
    if (IsAlnum(c) && next != 0xCC && next != 0xCD) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// The letters and digits the reader shows, in order: the description line,
// the contents heading, then each heading and its body lines.
std::string ShownLetters(const tdg::DigestSpec& spec, const readerview::View& v) {
  std::string shown = spec.textPart.at(0) + " " + v.contents;
  for (size_t h = 0; h < v.headings.size(); ++h) {
    shown += " " + v.headings[h] + " ";
    for (const std::string& line : v.texts[h]) shown += line;
  }
  std::string letters;
  for (char c : shown)
    if (IsAlnum(c)) letters += c;
  return letters;
}

// Every word of the source is shown, in order. Words are looked for in the
// shown letters with no separators between, since the reader may cut a
// long word at the end of a line.
void ExpectEveryWord(const MarkdownFile& file, const tdg::DigestSpec& spec,
                     const readerview::View& v) {
  const std::string letters = ShownLetters(spec, v);
  size_t at = 0;
  std::vector<std::string> words = SourceWords(file.text);
  for (size_t k = 0; k < words.size(); ++k) {
    size_t found = letters.find(words[k], at);
    if (found == std::string::npos) {
      std::string before;
      for (size_t j = k > 12 ? k - 12 : 0; j < k; ++j) before += words[j] + " ";
      FAIL() << "\"" << words[k] << "\" is not shown after the words " << before;
    }
    at = found + words[k].size();
  }
}

// Source and build again: the same digest, byte for byte, so the same
// contents, texts and tables (shown apart when they differ).
void ExpectRoundTrip(const std::string& what, const std::vector<uint8_t>& digest,
                     const readerview::View& before) {
  std::vector<uint8_t> bytes = digest;
  FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
  ASSERT_NE(f, nullptr);
  tdg::DigestSpec read;
  std::string error;
  ASSERT_TRUE(tdg::ReadDigestSpec(f, what.c_str(), &read, &error)) << error;
  std::fclose(f);
  tdg::WrittenSource source = tdg::WriteSource(read);
  EXPECT_TRUE(source.warnings.empty()) << testing::PrintToString(source.warnings);
  tdg::CompileResult again = tdg::CompileSource(source.text, "again.md");
  ASSERT_TRUE(again.ok()) << again.diagnostics.at(0).text;
  std::vector<uint8_t> rebuilt = tdg::WriteDigest(again.spec).bytes;
  if (rebuilt == digest) return;
  readerview::View after = readerview::ViewBytes(rebuilt);
  EXPECT_EQ(after.contents, before.contents);
  EXPECT_EQ(after.texts, before.texts);
  EXPECT_EQ(after.tables, before.tables);
  EXPECT_EQ(after.encoding, before.encoding);
  ADD_FAILURE() << "the digest built again differs";
}

// The file builds with no error, shows every word and comes back through
// its source.
void ExpectReadsWell(const MarkdownFile& file, bool everyWord) {
  SCOPED_TRACE(file.path);
  tdg::CompileResult r = tdg::CompileSource(file.text, file.path);
  for (const tdg::Diagnostic& d : r.diagnostics) EXPECT_TRUE(d.warning) << d.text;
  ASSERT_TRUE(r.ok());
  std::vector<uint8_t> digest = tdg::WriteDigest(r.spec).bytes;
  readerview::View v = readerview::ViewBytes(digest);
  ASSERT_TRUE(v.loaded);
  if (everyWord) ExpectEveryWord(file, r.spec, v);
  ExpectRoundTrip(file.path, digest, v);
}

TEST(MarkdownFiles, TheReadmeBuildsWithEveryWordAndComesBack) {
  std::string path = std::string(TAVRO_SOURCE_DIR) + "/README.md";
  ExpectReadsWell({path, ReadFile(path)}, true);
}

// Digest sources (keyword sections, a title line), so not every word is a
// text's: they build without a word from the build and come back.
TEST(MarkdownFiles, TheDocsBuildAndComeBack) {
  for (const char* name : {"docs/tavro.md", "docs/tdg-source.md"}) {
    std::string path = std::string(TAVRO_SOURCE_DIR) + "/" + name;
    std::string text = ReadFile(path);
    for (const tdg::Diagnostic& d : tdg::CompileSource(text, path).diagnostics)
      ADD_FAILURE() << d.text;
    ExpectReadsWell({path, text}, false);
  }
}

// One test per file, so that the files are read side by side.
class SystemFile : public testing::TestWithParam<std::string> {};

TEST_P(SystemFile, BuildsWithEveryWordAndComesBack) {
  const std::string& path = GetParam();
  MarkdownFile file{path, ""};
  if (EndsWith(path, ".gz")) {
    ProcessResult r = RunProcess({"/bin/sh", "-c", "exec gzip -dc -- \"$0\"", path});
    ASSERT_EQ(r.status, 0) << r.err;
    file.text = r.out;
  } else {
    file.text = ReadFile(path);
  }
  ExpectReadsWell(file, true);
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (char c : info.param.substr(info.param.rfind('/') + 1)) name += IsAlnum(c) ? c : '_';
  return name;
}

// Whatever this machine holds; none at all is fine.
INSTANTIATE_TEST_SUITE_P(UsrShareDoc, SystemFile, testing::ValuesIn(SystemFilePaths()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SystemFile);

}  // namespace
