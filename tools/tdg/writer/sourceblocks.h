// The block structure of a Markdown source: headings, paragraphs, code
// blocks, tables, thematic breaks, block quotes and lists (which hold blocks
// of their own), with HTML blocks and link reference definitions taken out.
// The digest's own lines (title:, description:, keywords:) are blocks too.
#pragma once

#include <string>
#include <vector>

#include "sourceinline.h"

namespace tdg::source {

struct MdLine {
  int number = 0;
  std::string text;
};

struct MdBlock {
  enum class Kind {
    Paragraph,
    Heading,
    Code,
    Table,
    Break,
    Quote,
    List,
    Title,
    Description,
    Keywords,
    Anchor,  // <a id="name"> in HTML: a further name for the heading that follows
  };
  Kind kind = Kind::Paragraph;
  int line = 0;               // the first source line
  int hashes = 0;             // a heading's depth as written: # count, or 1 and 2 for === and ---
  bool blankBefore = false;   // a blank line stands between it and the block before
  bool underlined = false;    // a heading: a setext one, its lines its text
  std::vector<MdLine> lines;  // the block's lines, container markers taken off
  std::vector<std::string> markers;         // a list: each item's marker ("-", "2.")
  std::vector<std::vector<MdBlock>> items;  // a list: each item's blocks; a quote: one
};

struct BlockOptions {
  bool digestLines = false;  // title:, description: and keywords: lines count
  int firstHeadingLine = 0;  // 0: no heading yet when the first line is read
};

class BlockParser {
 public:
  BlockParser(LinkDefinitions& definitions, Diagnostics& diag)
      : definitions_(definitions), diag_(diag) {}
  std::vector<MdBlock> Parse(const std::vector<MdLine>& lines, bool top);

 private:
  struct State;
  void Flush(State& s);
  bool Fence(State& s);
  void IndentedCode(State& s);
  void Quote(State& s);
  bool List(State& s);
  bool Html(State& s);
  bool Table(State& s);
  // *pfBare: the line ends after the destination, so a title may stand on
  // the next line.
  bool Definition(const MdLine& line, bool* pfBare);
  void Keywords(State& s);

  // Lists and quotes nest at most this deep; deeper markers are text.
  static constexpr int kMaxDepth = 16;
  LinkDefinitions& definitions_;
  Diagnostics& diag_;
  int depth_ = 0;
};

// What a browser shows of an HTML block: the text of its elements (tags,
// comments, scripts and styles left out), as paragraphs of Markdown lines
// with every character escaped, so that only the block's links and images
// are links and images; line breaks where its elements break lines.
std::vector<std::vector<MdLine>> HtmlParagraphs(const std::vector<MdLine>& lines);
// An HTML block that is one heading element (<h2>Text</h2>): its level
// and its text, escaped as HtmlParagraphs escapes it, in *text.
bool HtmlHeading(const std::vector<MdLine>& lines, int* level, MdLine* text);
// The lines of a <pre> block as they stand, its tags left out and its
// character references read, for a code block.
std::vector<MdLine> HtmlPreformatted(const std::vector<MdLine>& lines);

// The names of the anchors (<a id="x">, <a name="x">) in a piece of HTML.
std::vector<std::string> AnchorNames(std::string_view html);

// Columns of leading white space (a tab to the next multiple of 4).
int Indent(const std::string& s);
// s without its first cols columns of leading white space.
std::string StripColumns(const std::string& s, int cols);
// Tabs as blanks to the next multiple of 8 columns.
std::string ExpandTabs(const std::string& s);

// The cells of a table row as written: the bars around it dropped, split at
// each bar without a backslash before it, each cell trimmed.
std::vector<std::string> TableCells(const std::string& s);

}  // namespace tdg::source
