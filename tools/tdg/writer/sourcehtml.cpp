// The text a browser shows of an HTML block, for the reader: a table of
// error codes, a licence in <pre>, a centred title, the badges of a README.
#include <algorithm>

#include "cp437.h"
#include "sourceblocks.h"
#include "sourcetext.h"

namespace tdg::source {

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameByte(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-'; }

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// One tag: its name in lower case and the attributes the text needs.
struct Tag {
  std::string name;
  bool closing = false;
  std::string href, src, alt;
  bool hasAlt = false;
};

// The tag at s[at] ('<'), ending at the first '>' after it; its end in
// *pEnd. False when no tag starts there (a '<' of the text). Taking the
// first '>' even inside a quoted value keeps every byte read once, however
// many '<' a block holds.
bool ReadTag(std::string_view s, size_t at, size_t gt, Tag* t, size_t* pEnd) {
  size_t i = at + 1;
  if (i < s.size() && s[i] == '/') {
    t->closing = true;
    ++i;
  }
  if (i >= s.size() || !IsAsciiLetter(s[i]) || gt == std::string_view::npos) return false;
  size_t name = i;
  while (i < gt && IsNameByte(s[i])) ++i;
  if (i < gt && !IsWhite(s[i]) && s[i] != '/') return false;
  t->name = AsciiLower(s.substr(name, i - name));
  while (i < gt) {
    while (i < gt && (IsWhite(s[i]) || s[i] == '/')) ++i;
    size_t a = i;
    while (i < gt && !IsWhite(s[i]) && s[i] != '=' && s[i] != '/') ++i;
    std::string attr = AsciiLower(s.substr(a, i - a));
    while (i < gt && IsWhite(s[i])) ++i;
    std::string value;
    if (i < gt && s[i] == '=') {
      ++i;
      while (i < gt && IsWhite(s[i])) ++i;
      if (i < gt && (s[i] == '"' || s[i] == '\'')) {
        size_t close = std::min(s.find(s[i], i + 1), gt);
        value = std::string(s.substr(i + 1, close - i - 1));
        i = std::min(close + 1, gt);
      } else {
        size_t v = i;
        while (i < gt && !IsWhite(s[i])) ++i;
        value = std::string(s.substr(v, i - v));
      }
    }
    if (attr == "href") t->href = value;
    if (attr == "src") t->src = value;
    if (attr == "alt") {
      t->alt = value;
      t->hasAlt = true;
    }
    if (i == a) ++i;  // a stray byte; never stand still
  }
  *pEnd = gt + 1;
  return true;
}

// A destination fit for "(<...>)": no angle bracket, no line end.
bool PlainDestination(const std::string& d) {
  return !d.empty() && d.find_first_of("<>\n") == std::string::npos;
}

// Builds the Markdown paragraphs: every character of the text escaped, the
// links and images of the block written as Markdown ones.
class HtmlText {
 public:
  explicit HtmlText(const std::vector<MdLine>& lines) {
    for (const MdLine& l : lines) {
      text_ += l.text;
      text_ += '\n';
      lineOf_.resize(text_.size(), l.number);
    }
  }

  std::vector<std::vector<MdLine>> Run() {
    const std::string_view s = text_;
    size_t gt = s.find('>');
    for (size_t i = 0; i < s.size();) {
      if (s[i] != '<') {
        Char(i);
        ++i;
        continue;
      }
      if (gt != std::string_view::npos && gt < i) gt = s.find('>', i);
      if (s.compare(i, 4, "<!--") == 0) {
        i = After(s, i + 4, "-->");
      } else if (s.compare(i, 2, "<?") == 0) {
        i = After(s, i + 2, "?>");
      } else if (s.compare(i, 2, "<!") == 0) {
        i = After(s, i + 2, s.compare(i, 9, "<![CDATA[") == 0 ? "]]>" : ">");
      } else {
        Tag t;
        size_t end = 0;
        if (!ReadTag(s, i, gt, &t, &end)) {
          Char(i);
          ++i;
        } else if (!t.closing && OneOf(t.name, {"script", "style", "template"})) {
          i = AfterClosing(s, end, t.name);
        } else {
          Element(t, i);
          i = end;
        }
      }
    }
    Paragraph();
    return std::move(out_);
  }

 private:
  // The index after the first `stop` at or after from (the end of the text
  // when there is none).
  static size_t After(std::string_view s, size_t from, std::string_view stop) {
    size_t at = s.find(stop, from);
    return at == std::string_view::npos ? s.size() : at + stop.size();
  }

  // After the closing tag of a script or style (its content is no text).
  size_t AfterClosing(std::string_view s, size_t from, const std::string& name) {
    const std::string close = "</" + name;
    for (size_t at = from; (at = s.find("</", at)) != std::string_view::npos; at += 2)
      if (AsciiLower(s.substr(at, close.size())) == close) return After(s, at, ">");
    return s.size();
  }

  void Element(const Tag& t, size_t at) {
    const std::string& n = t.name;
    if (n == "br") {
      Break(true);
    } else if (OneOf(n, {"p",        "div",     "h1",     "h2",         "h3",   "h4",
                         "h5",       "h6",      "table",  "blockquote", "pre",  "hr",
                         "section",  "article", "header", "footer",     "nav",  "aside",
                         "details",  "figure",  "center", "address",    "main", "form",
                         "fieldset", "dl"})) {
      Paragraph();
    } else if (n == "ul" || n == "ol") {
      // A list nested in an item goes on in the same paragraph.
      if (lists_.empty() || (t.closing && lists_.size() == 1))
        Paragraph();
      else
        Break(false);
      if (!t.closing) {
        lists_.push_back(n == "ol" ? 0 : -1);
      } else if (!lists_.empty()) {
        lists_.pop_back();
      }
    } else if (n == "li") {
      Break(false);
      if (!t.closing) {
        int& number = lists_.empty() ? bullet_ : lists_.back();
        Raw(number < 0 ? "- " : std::to_string(++number) + ". ", at);
      }
    } else if (OneOf(n, {"tr", "dt", "dd", "summary", "figcaption", "caption", "option"})) {
      Break(false);
      cells_ = 0;
    } else if ((n == "td" || n == "th") && !t.closing) {
      if (cells_++ > 0 && !line_.empty()) {
        blank_ = !line_.empty();
        Raw("| ", at);
      }
    } else if (n == "a") {
      Anchor(t, at);
    } else if (n == "img" && !t.closing) {
      Image(t, at);
    }
  }

  void Anchor(const Tag& t, size_t at) {
    if (!t.closing) {
      if (linkOpen_ || !PlainDestination(t.href)) return;
      linkOpen_ = true;
      href_ = t.href;
      Gap(at);
      linkAt_ = line_.size();
      line_ += '[';
      return;
    }
    if (!linkOpen_) return;
    linkOpen_ = false;
    if (line_.size() == linkAt_ + 1) {  // no text: a name to link to, shown as nothing
      line_.erase(linkAt_);
      return;
    }
    line_ += "](<" + href_ + ">)";
  }

  void Image(const Tag& t, size_t at) {
    if (!PlainDestination(t.src)) {
      Text(t.alt, at);
      return;
    }
    Raw("![", at);
    Text(t.alt, at);
    line_ += "](<" + t.src + ">)";
  }

  void Text(const std::string& s, size_t at) {
    for (char c : s) Append(c, at);
  }

  // Text the reader takes as Markdown, not escaped.
  void Raw(const std::string& s, size_t at) {
    Gap(at);
    line_ += s;
  }

  // One character of the text: runs of white space are one blank, and
  // every character that means something in a Markdown paragraph is
  // escaped; character references stay, for the paragraph to read.
  void Char(size_t i) { Append(text_[i], i); }

  void Append(char c, size_t at) {
    if (IsWhite(c)) {
      blank_ = !line_.empty();
      return;
    }
    Gap(at);
    if (std::string_view("\\`*_[]<>!").find(c) != std::string_view::npos) line_ += '\\';
    line_ += c;
  }

  void Gap(size_t at) {
    if (line_.empty()) lineNumber_ = lineOf_[std::min(at, lineOf_.size() - 1)];
    if (blank_ && !line_.empty()) line_ += ' ';
    blank_ = false;
  }

  // Ends the line; `always` keeps an empty one (<br><br>) inside a paragraph.
  void Break(bool always) {
    if (linkOpen_) {  // a link does not go on across lines: its text stays
      line_.erase(linkAt_, 1);
      linkOpen_ = false;
    }
    blank_ = false;
    if (line_.empty() && !(always && !lines_.empty())) return;
    lines_.push_back({lineNumber_, std::move(line_)});
    line_.clear();
  }

  void Paragraph() {
    Break(false);
    while (!lines_.empty() && lines_.back().text.empty()) lines_.pop_back();
    if (lines_.empty()) return;
    // A backslash at the end of a line keeps its line break.
    for (size_t k = 0; k + 1 < lines_.size(); ++k) lines_[k].text += '\\';
    out_.push_back(std::move(lines_));
    lines_.clear();
  }

  std::string text_;
  std::vector<int> lineOf_;
  std::string line_;
  int lineNumber_ = 0;
  bool blank_ = false;
  bool linkOpen_ = false;
  size_t linkAt_ = 0;
  std::string href_;
  size_t cells_ = 0;
  std::vector<int> lists_;  // -1 a bulleted list, else the last number given
  int bullet_ = -1;         // an item outside any list
  std::vector<MdLine> lines_;
  std::vector<std::vector<MdLine>> out_;
};

}  // namespace

std::vector<std::vector<MdLine>> HtmlParagraphs(const std::vector<MdLine>& lines) {
  return HtmlText(lines).Run();
}

bool HtmlHeading(const std::vector<MdLine>& lines, int* level, MdLine* text) {
  std::string all;
  for (const MdLine& l : lines) all += l.text + "\n";
  std::string lower = AsciiLower(all);
  size_t a = lower.find_first_not_of(" \t\n");
  size_t b = lower.find_last_not_of(" \t\n");
  if (a == std::string::npos || b - a < 8 || lower.compare(a, 2, "<h") != 0) return false;
  const char n = lower[a + 2];
  if (n < '1' || n > '6' || !(lower[a + 3] == '>' || IsWhite(lower[a + 3]))) return false;
  const std::string open = std::string("<h") + n, close = std::string("</h") + n + ">";
  // One heading element and nothing after it.
  if (lower.compare(b + 1 - close.size(), close.size(), close) != 0 ||
      lower.find(open, a + 1) != std::string::npos || lower.find(close) != b + 1 - close.size())
    return false;
  std::string joined;
  for (std::vector<MdLine>& paragraph : HtmlText(lines).Run())
    for (MdLine& l : paragraph) {
      if (&l != &paragraph.back()) l.text.pop_back();  // the backslash of a line break
      joined += (joined.empty() ? "" : " ") + l.text;
    }
  if (joined.empty()) return false;
  *level = n - '0';
  *text = {lines.front().number, std::move(joined)};
  return true;
}

std::vector<MdLine> HtmlPreformatted(const std::vector<MdLine>& lines) {
  std::vector<MdLine> out;
  bool inTag = false;
  for (const MdLine& l : lines) {
    std::string text;
    const std::string& s = l.text;
    char32_t cp = 0;
    size_t end = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (inTag) {
        inTag = s[i] != '>';
      } else if (s[i] == '<' && i + 1 < s.size() && (IsAsciiLetter(s[i + 1]) || s[i + 1] == '/')) {
        inTag = true;
      } else if (s[i] == '&' && CharacterReference(s, i, &cp, &end)) {
        cp437::AppendUtf8(text, cp);
        i = end - 1;
      } else {
        text += s[i];
      }
    }
    out.push_back({l.number, std::move(text)});
  }
  // A line break just after <pre> and the line of </pre> show nothing.
  if (!out.empty() && out.front().text.find_first_not_of(" \t") == std::string::npos)
    out.erase(out.begin());
  if (!out.empty() && out.back().text.find_first_not_of(" \t") == std::string::npos) out.pop_back();
  return out;
}

}  // namespace tdg::source
