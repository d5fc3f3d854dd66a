// The block structure of a Markdown source, line by line: each line either
// goes on with the block being read or starts a new one.
#include "sourceblocks.h"

#include <algorithm>

#include "sourcetext.h"

namespace tdg::source {

bool IsHtmlTagName(std::string_view name);  // sourceinline.cpp

int Indent(const std::string& s) {
  int cols = 0;
  for (char c : s) {
    if (c == ' ')
      ++cols;
    else if (c == '\t')
      cols = cols / 4 * 4 + 4;
    else
      break;
  }
  return cols;
}

std::string StripColumns(const std::string& s, int cols) {
  int col = 0;
  size_t i = 0;
  while (i < s.size() && col < cols && (s[i] == ' ' || s[i] == '\t')) {
    int next = s[i] == '\t' ? col / 4 * 4 + 4 : col + 1;
    // The cut falls inside a tab, so the tab's remaining columns come back as blanks: "\tx" less 2
    // columns is two blanks and "x".
    if (next > cols) return std::string(size_t(next - cols), ' ') + s.substr(i + 1);
    col = next;
    ++i;
  }
  return s.substr(i);
}

std::string ExpandTabs(const std::string& s) {
  std::string out;
  for (char c : s) {
    // The column is the number of bytes written so far: in "ab\tc" the tab becomes 8 - 2 = 6
    // blanks.
    if (c == '\t')
      out.append(8 - out.size() % 8, ' ');
    else
      out += c;
  }
  return out;
}

namespace {

bool IsBlankLine(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

std::string TrimBoth(std::string_view s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return "";
  size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

// "# text", at most three blanks before it, one to six #.
bool AtxHeading(const std::string& s, int* hashes) {
  if (Indent(s) >= 4) return false;
  // On a blank line i is npos, so the loop finds no # and n == 0 rejects the line.
  size_t i = s.find_first_not_of(" \t");
  size_t n = 0;
  while (i + n < s.size() && s[i + n] == '#') ++n;
  if (n == 0 || n > 6) return false;
  // "#tag" is text, but "##" at the very end of the line passes as a heading without text.
  if (i + n < s.size() && s[i + n] != ' ' && s[i + n] != '\t') return false;
  *hashes = int(n);
  return true;
}

// Three or more of a single kind of mark, with blanks allowed between them. "- - -" therefore
// counts although it also reads as a list marker, which is why List asks here too.
bool ThematicBreak(const std::string& s) {
  if (Indent(s) >= 4) return false;
  char kind = 0;
  int n = 0;
  for (char c : s) {
    if (c == ' ' || c == '\t') continue;
    if (c != '-' && c != '*' && c != '_') return false;
    if (kind && c != kind) return false;
    kind = c;
    ++n;
  }
  return n >= 3;
}

// Returns the heading level, or 0 for no underline. One mark is enough, but blanks between marks
// are not allowed: "--" gives 2, "- -" gives 0.
int SetextUnderline(const std::string& s) {
  if (Indent(s) >= 4) return 0;
  std::string t = TrimBoth(s);
  if (t.empty()) return 0;
  if (t.find_first_not_of('=') == std::string::npos) return 1;
  if (t.find_first_not_of('-') == std::string::npos) return 2;
  return 0;
}

struct FenceInfo {
  char ch = 0;
  size_t length = 0;
  int indent = 0;
};

bool FenceOpen(const std::string& s, FenceInfo* f) {
  int indent = Indent(s);
  if (indent >= 4) return false;
  size_t i = s.find_first_not_of(" \t");
  if (i == std::string::npos || (s[i] != '`' && s[i] != '~')) return false;
  size_t n = 0;
  while (i + n < s.size() && s[i + n] == s[i]) ++n;
  if (n < 3) return false;
  // A backtick later on the line makes this inline code, as in "```x```", so it stays paragraph
  // text. Tilde fences have no such limit.
  if (s[i] == '`' && s.find('`', i + n) != std::string::npos) return false;
  *f = {s[i], n, indent};
  return true;
}

bool FenceClose(const std::string& s, const FenceInfo& f) {
  if (Indent(s) >= 4) return false;
  std::string t = TrimBoth(s);
  // At least as many marks as the opening fence and nothing else: "````" closes "```", "```c" does
  // not. The length is 3 or more, so a blank line cannot close a fence.
  return t.size() >= f.length && t.find_first_not_of(f.ch) == std::string::npos;
}

struct Marker {
  std::string text;  // "-", "1."
  char kind = 0;     // the bullet, or the delimiter after the number
  int number = -1;   // -1 for a bullet
  // The column where the item's text starts; List keeps a later line in the item when its indent
  // reaches this.
  int contentColumn = 0;
  size_t markerEnd = 0;  // the byte after the marker
  int markerColumn = 0;  // the column after the marker
  bool empty = false;
};

bool ListMarker(const std::string& s, Marker* m) {
  int indent = Indent(s);
  if (indent >= 4) return false;
  size_t i = s.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  size_t end = i;
  if (s[i] == '-' || s[i] == '*' || s[i] == '+') {
    m->kind = s[i];
    m->number = -1;
    end = i + 1;
  } else {
    size_t d = i;
    while (d < s.size() && d - i < 9 && s[d] >= '0' && s[d] <= '9') ++d;
    // The loop stops after nine digits, which keeps std::stoi below within int; a tenth digit is
    // no delimiter and fails here.
    if (d == i || d >= s.size() || (s[d] != '.' && s[d] != ')')) return false;
    m->kind = s[d];
    m->number = std::stoi(s.substr(i, d - i));
    end = d + 1;
  }
  // The marker must end the line or have a blank after it: "-x" and "1.5" are text.
  if (end < s.size() && s[end] != ' ' && s[end] != '\t') return false;
  m->text = s.substr(i, end - i);
  int markerEnd = indent + int(end - i);
  m->markerEnd = end;
  m->markerColumn = markerEnd;
  m->empty = IsBlankLine(s.substr(end));
  int spaces = Indent(s.substr(end));
  // Up to four blanks after the marker belong to it: "-   a" has its content at column 1 + 3 = 4.
  // With more, only one does and the rest stays in the text as the indent of a code block: six
  // blanks after "-" give column 2 and leave five.
  if (m->empty || spaces > 4) spaces = 1;
  m->contentColumn = markerEnd + spaces;
  return true;
}

bool QuoteLine(const std::string& s) {
  if (Indent(s) >= 4) return false;
  size_t i = s.find_first_not_of(" \t");
  return i != std::string::npos && s[i] == '>';
}

// The start of an HTML block and how it ends: 0 none, 1 at a line holding
// the closing text, 2 and 3 at a blank line (3: it cannot end a paragraph).
int HtmlStart(const std::string& s, std::string* closing) {
  if (Indent(s) >= 4) return 0;
  size_t i = s.find_first_not_of(" \t");
  if (i == std::string::npos || s[i] != '<') return 0;
  // The comparisons below are all against lower case, the CDATA opening included. Html likewise
  // lowers a line before it looks for the closing text.
  std::string rest = AsciiLower(s.substr(i));
  for (const char* tag : {"script", "pre", "style", "textarea"}) {
    std::string open = std::string("<") + tag;
    if (rest.compare(0, open.size(), open) == 0 &&
        (rest.size() == open.size() || rest[open.size()] == ' ' || rest[open.size()] == '>')) {
      *closing = std::string("</") + tag + ">";
      return 1;
    }
  }
  if (rest.compare(0, 4, "<!--") == 0) {
    *closing = "-->";
    return 1;
  }
  if (rest.compare(0, 2, "<?") == 0) {
    *closing = "?>";
    return 1;
  }
  if (rest.compare(0, 9, "<![cdata[") == 0) {
    *closing = "]]>";
    return 1;
  }
  if (rest.size() > 2 && rest[1] == '!' && rest[2] >= 'a' && rest[2] <= 'z') {
    *closing = ">";
    return 1;
  }
  // For a lone "<" rest[1] is the string's terminating null, so n is 1, no name follows and the
  // result is 0.
  size_t n = rest[1] == '/' ? 2 : 1;
  size_t e = n;
  while (e < rest.size() &&
         ((rest[e] >= 'a' && rest[e] <= 'z') || (e > n && rest[e] >= '0' && rest[e] <= '9')))
    ++e;
  std::string name = rest.substr(n, e - n);
  if (e == n || !IsHtmlTagName(name)) return 0;
  // The name has to end here; "<p:x>" starts no block.
  if (e < rest.size() && rest[e] != ' ' && rest[e] != '\t' && rest[e] != '>' && rest[e] != '/')
    return 0;
  // Elements that make blocks start one; any other tag only when it stands
  // alone on its line.
  static constexpr const char* kBlockTags[] = {
      "address", "article", "aside",   "blockquote", "body",  "center",     "col",    "colgroup",
      "dd",      "details", "div",     "dl",         "dt",    "figcaption", "figure", "footer",
      "h1",      "h2",      "h3",      "h4",         "h5",    "h6",         "head",   "header",
      "hr",      "html",    "iframe",  "li",         "link",  "meta",       "nav",    "ol",
      "p",       "section", "summary", "table",      "tbody", "td",         "tfoot",  "th",
      "thead",   "title",   "tr",      "ul"};
  for (const char* tag : kBlockTags)
    if (name == tag) return 2;
  // The first '>' must be the last thing on the line: "<b>" alone gives 3, "<b>x</b>" gives 0 and
  // is read as a paragraph with inline HTML.
  size_t close = rest.find('>');
  return close != std::string::npos && rest.find_first_not_of(" \t", close + 1) == std::string::npos
             ? 3
             : 0;
}

// A link definition's title alone on its line: "...", '...' or (...).
bool TitleAlone(std::string_view t) {
  const std::string rest = TrimBoth(t);
  // Without this a single quote mark would count as both the opening and the closing one.
  if (rest.size() < 2) return false;
  const char open = rest.front();
  return (open == '"' || open == '\'' || open == '(') && rest.back() == (open == '(' ? ')' : open);
}

}  // namespace

std::vector<std::string> TableCells(const std::string& s) {
  std::string t = TrimBoth(s);
  if (!t.empty() && t.front() == '|') t.erase(0, 1);
  // A last bar with a backslash before it belongs to the cell's text and is kept.
  if (!t.empty() && t.back() == '|' && (t.size() < 2 || t[t.size() - 2] != '\\')) t.pop_back();
  std::vector<std::string> cells;
  std::string cell;
  for (size_t i = 0; i < t.size(); ++i) {
    // The backslash and the byte after it are copied as a pair, so an escaped bar does not split
    // the cell; the backslash stays in the cell.
    if (t[i] == '\\' && i + 1 < t.size()) {
      cell += t[i];
      cell += t[++i];
    } else if (t[i] == '|') {
      cells.push_back(TrimBoth(cell));
      cell.clear();
    } else {
      cell += t[i];
    }
  }
  cells.push_back(TrimBoth(cell));
  return cells;
}

namespace {

// Each cell needs at least one dash, with an optional colon at either end: "|:--|--:|" passes,
// "|:|" does not. The bar is required so that a plain "---" is left to the setext and thematic
// break tests.
bool DelimiterRow(const std::string& s) {
  if (Indent(s) >= 4 || s.find('|') == std::string::npos) return false;
  for (const std::string& c : TableCells(s)) {
    std::string_view v = c;
    if (!v.empty() && v.front() == ':') v.remove_prefix(1);
    if (!v.empty() && v.back() == ':') v.remove_suffix(1);
    if (v.empty() || v.find_first_not_of('-') != std::string_view::npos) return false;
  }
  return true;
}

// A plain prefix test; what follows the word is not looked at, so "title:x" passes for "title:".
bool StartsWithWord(const std::string& s, std::string_view word) {
  return s.compare(0, word.size(), word) == 0;
}

}  // namespace

// The reading position and results of one Parse call. A nested Parse has a State of its own, so a
// container's content cannot disturb the paragraph or blankBefore of the level around it.
struct BlockParser::State {
  const std::vector<MdLine>& lines;
  size_t i = 0;
  bool top = false;
  bool blankBefore = false;
  bool sawHeading = false;
  std::vector<MdBlock> out;
  std::vector<MdLine> paragraph;

  const MdLine& line() const { return lines[i]; }
  const std::string& text() const { return lines[i].text; }
  // Hands the pending blankBefore to the new block and clears it, so only the first block after a
  // blank line carries it. The reference points into out and holds only until the next block is
  // added.
  MdBlock& Add(MdBlock::Kind kind, int line) {
    MdBlock& b = out.emplace_back();
    b.kind = kind;
    b.line = line;
    b.blankBefore = blankBefore;
    blankBefore = false;
    return b;
  }
};

void BlockParser::Flush(State& s) {
  if (s.paragraph.empty()) return;
  MdBlock& b = s.Add(MdBlock::Kind::Paragraph, s.paragraph.front().number);
  b.lines = std::move(s.paragraph);
  s.paragraph.clear();
}

// A line that starts a block even in the middle of a paragraph.
static bool Interrupts(const std::string& t) {
  int hashes = 0;
  FenceInfo f;
  Marker m;
  std::string closing;
  // Kind 3 is computed but not accepted below, so a lone inline tag goes on with the paragraph. A
  // list breaks in only with text after its marker and, if numbered, from 1: a line that begins
  // "1984. " by chance stays text.
  int html = HtmlStart(t, &closing);
  return AtxHeading(t, &hashes) || FenceOpen(t, &f) || ThematicBreak(t) || QuoteLine(t) ||
         (ListMarker(t, &m) && !m.empty && (m.number < 0 || m.number == 1)) || html == 1 ||
         html == 2;
}

// Reads the lines once, with s.i moving forward in each round; the open paragraph is held in
// s.paragraph until something ends it. Quote and List call this again for their content with top
// false, which turns off the digest's own lines and the warning about an open fence.
std::vector<MdBlock> BlockParser::Parse(const std::vector<MdLine>& lines, bool top) {
  State s{lines, 0, top, false, false, {}, {}};
  while (s.i < lines.size()) {
    const std::string& t = s.text();
    if (s.top && StartsWithWord(t, "keywords:") && TrimBoth(t) == "keywords:") {
      Flush(s);
      Keywords(s);
      continue;
    }
    // These lines count only before the first heading, and each is a block of one line. They end
    // an open paragraph without needing a blank line.
    if (s.top && !s.sawHeading &&
        (StartsWithWord(t, "title:") || StartsWithWord(t, "description:"))) {
      Flush(s);
      s.Add(t[0] == 't' ? MdBlock::Kind::Title : MdBlock::Kind::Description, s.line().number)
          .lines = {s.line()};
      ++s.i;
      continue;
    }
    if (IsBlankLine(t)) {
      // Flush comes before blankBefore is set; the other way round the paragraph just ended would
      // take the mark meant for the next block.
      Flush(s);
      s.blankBefore = true;
      ++s.i;
      continue;
    }
    if (!s.paragraph.empty()) {
      // The header row was already taken as the paragraph's last line, since a row with bars does
      // not interrupt a paragraph. It is copied before it is removed, and the lines before it are
      // flushed first: "intro", "a | b", "--- | ---" become a paragraph and a table.
      if (s.paragraph.back().text.find('|') != std::string::npos && DelimiterRow(t)) {
        MdLine header = s.paragraph.back();
        s.paragraph.pop_back();
        Flush(s);
        MdBlock& b = s.Add(MdBlock::Kind::Table, header.number);
        b.lines = {header, s.line()};
        ++s.i;
        while (s.i < lines.size() && !IsBlankLine(s.text()) &&
               s.text().find('|') != std::string::npos) {
          b.lines.push_back(s.line());
          ++s.i;
        }
        continue;
      }
      // Asked before Interrupts, because "---" under a paragraph is also a thematic break and has
      // to make a heading here. All lines of the paragraph become the heading's text.
      if (int level = SetextUnderline(t)) {
        MdBlock& b = s.Add(MdBlock::Kind::Heading, s.paragraph.front().number);
        b.hashes = level;
        b.underlined = true;
        b.lines = std::move(s.paragraph);
        s.paragraph.clear();
        s.sawHeading = true;
        ++s.i;
        continue;
      }
      // Lines indented by four or more columns end up here too, since Interrupts does not count
      // indented code.
      if (!Interrupts(t)) {
        s.paragraph.push_back(s.line());
        ++s.i;
        continue;
      }
      Flush(s);
    }
    // No paragraph is open from here on, so an indent of four means code. The helpers called in
    // the conditions return false without moving s.i or adding a block, so the next test sees the
    // same line.
    int hashes = 0;
    if (Indent(t) >= 4) {
      IndentedCode(s);
    } else if (AtxHeading(t, &hashes)) {
      MdBlock& b = s.Add(MdBlock::Kind::Heading, s.line().number);
      b.hashes = hashes;
      b.lines = {s.line()};
      s.sawHeading = true;
      ++s.i;
    } else if (Fence(s)) {
    } else if (ThematicBreak(t)) {
      s.Add(MdBlock::Kind::Break, s.line().number);
      ++s.i;
    } else if (QuoteLine(t) && depth_ < kMaxDepth) {
      Quote(s);
    } else if (depth_ < kMaxDepth && List(s)) {
    } else if (Html(s)) {
    } else if (Table(s)) {
    } else if (bool fBare = false; Definition(s.line(), &fBare)) {
      // A definition adds no block, so a pending blankBefore passes on to the block after it. A
      // title on the next line is skipped with it and would otherwise become a paragraph.
      ++s.i;
      if (fBare && s.i < s.lines.size() && TitleAlone(s.text())) ++s.i;
    } else {
      s.paragraph.push_back(s.line());
      ++s.i;
    }
  }
  Flush(s);
  return std::move(s.out);
}

bool BlockParser::Fence(State& s) {
  FenceInfo f;
  if (!FenceOpen(s.text(), &f)) return false;
  MdBlock& b = s.Add(MdBlock::Kind::Code, s.line().number);
  // Kept for the warning, because s.i has moved on by the time the missing end is noticed.
  int open = s.line().number;
  ++s.i;
  bool closed = false;
  while (s.i < s.lines.size()) {
    if (FenceClose(s.text(), f)) {
      closed = true;
      ++s.i;
      break;
    }
    // Content loses at most the opening fence's own indent: under a fence indented by 2, a line
    // indented by 5 keeps 3 blanks.
    b.lines.push_back({s.line().number, StripColumns(s.text(), f.indent)});
    ++s.i;
  }
  // Within a quote or list item the end of the container ends the block, with no warning.
  if (!closed && s.top)
    diag_.Warning(open, "a code block is not closed; it runs to the end of the file");
  return true;
}

void BlockParser::IndentedCode(State& s) {
  MdBlock& b = s.Add(MdBlock::Kind::Code, s.line().number);
  while (s.i < s.lines.size() && (Indent(s.text()) >= 4 || IsBlankLine(s.text()))) {
    b.lines.push_back({s.line().number, StripColumns(s.text(), 4)});
    ++s.i;
  }
  // Blank lines were taken in case more code followed. Those at the end are given back, so that
  // Parse reads them again and sets blankBefore. The first line is not blank, so the block keeps
  // at least one.
  while (!b.lines.empty() && IsBlankLine(b.lines.back().text)) {
    b.lines.pop_back();
    --s.i;
  }
}

void BlockParser::Quote(State& s) {
  // The quote is added before its content is read, so that it takes the outer blankBefore; at
  // finds it again afterwards.
  size_t at = s.out.size();
  s.Add(MdBlock::Kind::Quote, s.line().number);
  std::vector<MdLine> inner;
  while (s.i < s.lines.size()) {
    const std::string& t = s.text();
    if (QuoteLine(t)) {
      std::string rest = StripColumns(t, Indent(t)).substr(1);
      // One column after the '>' belongs to the marker. For ">\tx" that is one column of the tab,
      // and three blanks stay before the "x".
      if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest = StripColumns(rest, 1);
      inner.push_back({s.line().number, rest});
    } else if (!IsBlankLine(t) && !inner.empty() && !IsBlankLine(inner.back().text) &&
               !Interrupts(t)) {
      // A lazy continuation line, also one indented as code would be:
      // indented code cannot break into a paragraph.
      inner.push_back({s.line().number, t});
    } else {
      // A blank line without '>' ends the quote, as does unmarked text after a bare '>'. The line
      // is left for the caller.
      break;
    }
    ++s.i;
  }
  ++depth_;
  // The inner lines keep their source numbers, so blocks and warnings from the nested call still
  // point into the source.
  std::vector<MdBlock> blocks = Parse(inner, false);
  --depth_;
  s.out[at].items.push_back(std::move(blocks));
}

bool BlockParser::List(State& s) {
  Marker first;
  // "* * *" fits both tests, and the break wins.
  if (!ListMarker(s.text(), &first) || ThematicBreak(s.text())) return false;
  MdBlock list;
  list.kind = MdBlock::Kind::List;
  list.line = s.line().number;
  // The list is built apart and appended when complete, so it does what Add does with blankBefore
  // itself.
  list.blankBefore = s.blankBefore;
  s.blankBefore = false;
  Marker m = first;
  // An ordered list counts on from its first number, whatever the later
  // items say: a list written "1." "1." "1." reads 1, 2, 3.
  const int start = first.number;
  // Each round gathers the lines of one item, parses them and looks for the next marker. The start
  // number is read beforehand because the lazy line test below uses first as scratch space.
  for (int count = 0;; ++count) {
    std::vector<MdLine> item;
    item.push_back({s.line().number, m.empty ? ""
                                             : StripColumns(s.text().substr(m.markerEnd),
                                                            m.contentColumn - m.markerColumn)});
    ++s.i;
    while (s.i < s.lines.size()) {
      const std::string& t = s.text();
      if (IsBlankLine(t)) {
        // Taken for now, since the item may go on after it; trailing ones are given back below.
        item.push_back({s.line().number, ""});
      } else if (Indent(t) >= m.contentColumn) {
        // For "1. a" the content column is 3, so a line indented by 5 belongs to the item and
        // keeps 2 blanks, which lets nested lists show their own indent.
        item.push_back({s.line().number, StripColumns(t, m.contentColumn)});
      } else if (!IsBlankLine(item.back().text) && !Interrupts(t) && !ListMarker(t, &first)) {
        // A lazy continuation line goes on with the item's paragraph; as
        // written, so that "    - e" is text there, not a list of its own.
        item.push_back({s.line().number, t});
      } else {
        break;
      }
      ++s.i;
    }
    // The first line stays even when empty, so an item with a bare marker still counts. After the
    // last item, the blank lines given back let Parse mark the following block with blankBefore.
    while (item.size() > 1 && IsBlankLine(item.back().text)) {
      item.pop_back();
      --s.i;
    }
    // A list that starts at 3 gives its third item "5."; bullets keep their marker as written.
    list.markers.push_back(start < 0 ? m.text : std::to_string(start + count) + m.kind);
    ++depth_;
    list.items.push_back(Parse(item, false));
    --depth_;
    size_t next = s.i;
    while (next < s.lines.size() && IsBlankLine(s.lines[next].text)) ++next;
    Marker n;
    if (next >= s.lines.size() || !ListMarker(s.lines[next].text, &n) || n.kind != m.kind ||
        ThematicBreak(s.lines[next].text))
      break;
    // Blank lines between two items are passed over here. A marker of another kind ends the list
    // instead: "*" after "-", or "2)" after "1.", starts a new one.
    s.i = next;
    m = n;
  }
  s.out.push_back(std::move(list));
  return true;
}

std::vector<std::string> AnchorNames(std::string_view html) {
  std::vector<std::string> names;
  // Positions found in the lowered copy are used on html itself, so both must have the same
  // length.
  std::string lower = AsciiLower(html);
  size_t end = 0;  // the '>' that closes the tag at hand
  for (size_t at = lower.find("<a "); at != std::string::npos; at = lower.find("<a ", at + 1)) {
    if (end <= at) end = lower.find('>', at);
    if (end == std::string::npos) break;  // no tag after this one is closed either
    // The attributes are looked for inside the tag only (up to its '>', or
    // the next '<'), and its end once for all the "<a " before it: a line
    // of many is read once.
    std::string_view tag =
        std::string_view(lower).substr(0, std::min(end, lower.find('<', at + 1)));
    // A tag with both attributes gives both names. In <a id="x"> the attribute is found at 2, v is
    // 2 + 4 = 6, and the name runs from 7 up to the quote at 8.
    for (const char* attr : {" id=", " name="}) {
      size_t a = tag.find(attr, at);
      if (a == std::string::npos) continue;
      size_t v = a + std::char_traits<char>::length(attr);
      if (v >= html.size()) continue;
      char quote = html[v];
      size_t stop =
          (quote == '"' || quote == '\'') ? html.find(quote, v + 1) : html.find_first_of(" />", v);
      size_t from = (quote == '"' || quote == '\'') ? v + 1 : v;
      // An unclosed quote or an empty value gives no name.
      if (stop == std::string_view::npos || stop <= from) continue;
      names.emplace_back(html.substr(from, stop - from));
    }
  }
  return names;
}

// An HTML block shows what a browser shows of it: the text of its
// elements, or the lines of a <pre> as a code block.
bool BlockParser::Html(State& s) {
  std::string closing;
  int kind = HtmlStart(s.text(), &closing);
  if (!kind) return false;
  std::vector<MdLine> html;
  while (s.i < s.lines.size()) {
    const std::string& t = s.text();
    // Anchors are added while the lines are read, so they stand in front of the block's own text
    // and the first of them takes a pending blankBefore.
    for (std::string& name : AnchorNames(t))
      s.Add(MdBlock::Kind::Anchor, s.line().number).lines = {{s.line().number, std::move(name)}};
    // The blank line is left for Parse to record. Kind 1 does not stop here, so a <pre> may hold
    // blank lines.
    if (kind >= 2 && IsBlankLine(t)) break;
    html.push_back(s.line());
    ++s.i;
    // t still refers to the line just taken, so a block can close on the line that opens it, as
    // "<!-- x -->" does. Without the closing text it runs to the last line.
    if (kind == 1 && AsciiLower(t).find(closing) != std::string::npos) break;
  }
  if (closing == "</pre>" || closing == "</textarea>") {
    std::vector<MdLine> kept = HtmlPreformatted(html);
    if (!kept.empty()) s.Add(MdBlock::Kind::Code, kept.front().number).lines = std::move(kept);
    return true;
  }
  int level = 0;
  MdLine heading;
  if (kind == 2 && HtmlHeading(html, &level, &heading)) {
    MdBlock& b = s.Add(MdBlock::Kind::Heading, heading.number);
    b.hashes = level;
    b.underlined = true;  // its text is the line, without # marks
    b.lines = {std::move(heading)};
    // As with a Markdown heading, title: and description: lines no longer count after it.
    s.sawHeading = true;
    return true;
  }
  for (std::vector<MdLine>& paragraph : HtmlParagraphs(html)) {
    // The source may have no blank line between these paragraphs, so the mark is set by hand to
    // keep them apart, also from a paragraph just before the HTML.
    if (s.out.size() > 0 && s.out.back().kind == MdBlock::Kind::Paragraph) s.blankBefore = true;
    s.Add(MdBlock::Kind::Paragraph, paragraph.front().number).lines = std::move(paragraph);
  }
  return true;
}

// Handles a header row that starts a block; Parse itself handles one that follows other paragraph
// lines. Rows go on to the first blank line or line without a bar.
bool BlockParser::Table(State& s) {
  if (s.text().find('|') == std::string::npos || s.i + 1 >= s.lines.size() ||
      !DelimiterRow(s.lines[s.i + 1].text))
    return false;
  MdBlock& b = s.Add(MdBlock::Kind::Table, s.line().number);
  b.lines.push_back(s.line());
  b.lines.push_back(s.lines[s.i + 1]);
  s.i += 2;
  while (s.i < s.lines.size() && !IsBlankLine(s.text()) &&
         s.text().find('|') != std::string::npos) {
    b.lines.push_back(s.line());
    ++s.i;
  }
  return true;
}

// "[label]: destination" with an optional title, on its line or the next.
bool BlockParser::Definition(const MdLine& line, bool* pfBare) {
  const std::string& t = line.text;
  if (Indent(t) >= 4) return false;
  size_t i = t.find_first_not_of(" \t");
  if (i == std::string::npos || t[i] != '[') return false;
  size_t close = i + 1;
  // An escaped bracket is stepped over with its backslash. If no ']' is found, close reaches the
  // end and the next test rejects the line.
  while (close < t.size() && t[close] != ']') {
    if (t[close] == '[') return false;
    close += (t[close] == '\\' && close + 1 < t.size()) ? 2 : 1;
  }
  if (close + 1 >= t.size() || t[close + 1] != ':') return false;
  std::string label = NormalLabel(std::string_view(t).substr(i + 1, close - i - 1));
  if (label.empty()) return false;
  size_t p = t.find_first_not_of(" \t", close + 2);
  if (p == std::string::npos) return false;
  std::string dest;
  // Angle brackets allow blanks in the destination: [a]: <b c.md> (T) gives "b c.md" and leaves
  // "(T)" as the title.
  if (t[p] == '<') {
    size_t e = t.find('>', p);
    if (e == std::string::npos) return false;
    dest = t.substr(p + 1, e - p - 1);
    p = e + 1;
  } else {
    size_t e = t.find_first_of(" \t", p);
    dest = t.substr(p, e == std::string::npos ? std::string::npos : e - p);
    p = e == std::string::npos ? t.size() : e;
  }
  std::string rest = TrimBoth(std::string_view(t).substr(p));
  *pfBare = rest.empty();
  // What follows the destination must be one whole title, or the line is no definition and becomes
  // text. The title is checked but not stored.
  if (!rest.empty()) {
    char open = rest.front();
    char want = open == '(' ? ')' : open;
    if ((open != '"' && open != '\'' && open != '(') || rest.size() < 2 || rest.back() != want)
      return false;
  }
  // Reached only once the whole line has passed, so a rejected line adds nothing to definitions_.
  definitions_.emplace(label, LinkDefinition{dest, line.number});
  return true;
}

// "keywords:" and the keyword lines after it, up to the next heading.
void BlockParser::Keywords(State& s) {
  MdBlock& b = s.Add(MdBlock::Kind::Keywords, s.line().number);
  ++s.i;
  // Only a # in the first column ends the list, and that line is left for Parse. Other lines are
  // taken as they stand, even if they look like blocks.
  while (s.i < s.lines.size() && !StartsWithWord(s.text(), "#")) {
    if (!IsBlankLine(s.text())) b.lines.push_back(s.line());
    ++s.i;
  }
}

}  // namespace tdg::source
