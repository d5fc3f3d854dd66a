// The inline forms of Markdown made into plain text.
#include "sourceinline.h"

#include <algorithm>
#include <cstring>

#include "cp437.h"

namespace tdg::source {

bool IsEscapable(char c) {
  return c > 0x20 && c < 0x7F &&
         !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
}

std::string NormalLabel(std::string_view label) {
  std::string out;
  bool blank = false;
  for (char c : label) {
    if (c == ' ' || c == '\t' || c == '\n') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  return out;
}

namespace {

// How far ahead a closing mark is looked for: further than any paragraph
// the reader holds, and short enough that no source makes the search slow.
constexpr size_t kLookAhead = 16384;
constexpr int kMaxNesting = 32;  // parentheses in an address, brackets in a link's text
// How many pieces back an emphasis closer looks for its opener.
constexpr size_t kLookBack = 256;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\0'; }
bool IsAsciiPunct(char c) { return IsEscapable(c); }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct NamedEntity {
  const char* name;
  char32_t cp;
};

// The character references of HTML 4 (what documents use), by code point.
constexpr NamedEntity kEntities[] = {
    {"quot", 0x22},      {"amp", 0x26},      {"apos", 0x27},      {"lt", 0x3C},
    {"gt", 0x3E},        {"nbsp", 0xA0},     {"iexcl", 0xA1},     {"cent", 0xA2},
    {"pound", 0xA3},     {"curren", 0xA4},   {"yen", 0xA5},       {"brvbar", 0xA6},
    {"sect", 0xA7},      {"uml", 0xA8},      {"copy", 0xA9},      {"ordf", 0xAA},
    {"laquo", 0xAB},     {"not", 0xAC},      {"shy", 0xAD},       {"reg", 0xAE},
    {"macr", 0xAF},      {"deg", 0xB0},      {"plusmn", 0xB1},    {"sup2", 0xB2},
    {"sup3", 0xB3},      {"acute", 0xB4},    {"micro", 0xB5},     {"para", 0xB6},
    {"middot", 0xB7},    {"cedil", 0xB8},    {"sup1", 0xB9},      {"ordm", 0xBA},
    {"raquo", 0xBB},     {"frac14", 0xBC},   {"frac12", 0xBD},    {"frac34", 0xBE},
    {"iquest", 0xBF},    {"Agrave", 0xC0},   {"Aacute", 0xC1},    {"Acirc", 0xC2},
    {"Atilde", 0xC3},    {"Auml", 0xC4},     {"Aring", 0xC5},     {"AElig", 0xC6},
    {"Ccedil", 0xC7},    {"Egrave", 0xC8},   {"Eacute", 0xC9},    {"Ecirc", 0xCA},
    {"Euml", 0xCB},      {"Igrave", 0xCC},   {"Iacute", 0xCD},    {"Icirc", 0xCE},
    {"Iuml", 0xCF},      {"ETH", 0xD0},      {"Ntilde", 0xD1},    {"Ograve", 0xD2},
    {"Oacute", 0xD3},    {"Ocirc", 0xD4},    {"Otilde", 0xD5},    {"Ouml", 0xD6},
    {"times", 0xD7},     {"Oslash", 0xD8},   {"Ugrave", 0xD9},    {"Uacute", 0xDA},
    {"Ucirc", 0xDB},     {"Uuml", 0xDC},     {"Yacute", 0xDD},    {"THORN", 0xDE},
    {"szlig", 0xDF},     {"agrave", 0xE0},   {"aacute", 0xE1},    {"acirc", 0xE2},
    {"atilde", 0xE3},    {"auml", 0xE4},     {"aring", 0xE5},     {"aelig", 0xE6},
    {"ccedil", 0xE7},    {"egrave", 0xE8},   {"eacute", 0xE9},    {"ecirc", 0xEA},
    {"euml", 0xEB},      {"igrave", 0xEC},   {"iacute", 0xED},    {"icirc", 0xEE},
    {"iuml", 0xEF},      {"eth", 0xF0},      {"ntilde", 0xF1},    {"ograve", 0xF2},
    {"oacute", 0xF3},    {"ocirc", 0xF4},    {"otilde", 0xF5},    {"ouml", 0xF6},
    {"divide", 0xF7},    {"oslash", 0xF8},   {"ugrave", 0xF9},    {"uacute", 0xFA},
    {"ucirc", 0xFB},     {"uuml", 0xFC},     {"yacute", 0xFD},    {"thorn", 0xFE},
    {"yuml", 0xFF},      {"OElig", 0x152},   {"oelig", 0x153},    {"Scaron", 0x160},
    {"scaron", 0x161},   {"Yuml", 0x178},    {"fnof", 0x192},     {"circ", 0x2C6},
    {"tilde", 0x2DC},    {"Alpha", 0x391},   {"Beta", 0x392},     {"Gamma", 0x393},
    {"Delta", 0x394},    {"Epsilon", 0x395}, {"Zeta", 0x396},     {"Eta", 0x397},
    {"Theta", 0x398},    {"Iota", 0x399},    {"Kappa", 0x39A},    {"Lambda", 0x39B},
    {"Mu", 0x39C},       {"Nu", 0x39D},      {"Xi", 0x39E},       {"Omicron", 0x39F},
    {"Pi", 0x3A0},       {"Rho", 0x3A1},     {"Sigma", 0x3A3},    {"Tau", 0x3A4},
    {"Upsilon", 0x3A5},  {"Phi", 0x3A6},     {"Chi", 0x3A7},      {"Psi", 0x3A8},
    {"Omega", 0x3A9},    {"alpha", 0x3B1},   {"beta", 0x3B2},     {"gamma", 0x3B3},
    {"delta", 0x3B4},    {"epsilon", 0x3B5}, {"zeta", 0x3B6},     {"eta", 0x3B7},
    {"theta", 0x3B8},    {"iota", 0x3B9},    {"kappa", 0x3BA},    {"lambda", 0x3BB},
    {"mu", 0x3BC},       {"nu", 0x3BD},      {"xi", 0x3BE},       {"omicron", 0x3BF},
    {"pi", 0x3C0},       {"rho", 0x3C1},     {"sigmaf", 0x3C2},   {"sigma", 0x3C3},
    {"tau", 0x3C4},      {"upsilon", 0x3C5}, {"phi", 0x3C6},      {"chi", 0x3C7},
    {"psi", 0x3C8},      {"omega", 0x3C9},   {"thetasym", 0x3D1}, {"upsih", 0x3D2},
    {"piv", 0x3D6},      {"ensp", 0x2002},   {"emsp", 0x2003},    {"thinsp", 0x2009},
    {"zwnj", 0x200C},    {"zwj", 0x200D},    {"lrm", 0x200E},     {"rlm", 0x200F},
    {"ndash", 0x2013},   {"mdash", 0x2014},  {"lsquo", 0x2018},   {"rsquo", 0x2019},
    {"sbquo", 0x201A},   {"ldquo", 0x201C},  {"rdquo", 0x201D},   {"bdquo", 0x201E},
    {"dagger", 0x2020},  {"Dagger", 0x2021}, {"bull", 0x2022},    {"hellip", 0x2026},
    {"permil", 0x2030},  {"prime", 0x2032},  {"Prime", 0x2033},   {"lsaquo", 0x2039},
    {"rsaquo", 0x203A},  {"oline", 0x203E},  {"frasl", 0x2044},   {"euro", 0x20AC},
    {"image", 0x2111},   {"weierp", 0x2118}, {"real", 0x211C},    {"trade", 0x2122},
    {"alefsym", 0x2135}, {"larr", 0x2190},   {"uarr", 0x2191},    {"rarr", 0x2192},
    {"darr", 0x2193},    {"harr", 0x2194},   {"crarr", 0x21B5},   {"lArr", 0x21D0},
    {"uArr", 0x21D1},    {"rArr", 0x21D2},   {"dArr", 0x21D3},    {"hArr", 0x21D4},
    {"forall", 0x2200},  {"part", 0x2202},   {"exist", 0x2203},   {"empty", 0x2205},
    {"nabla", 0x2207},   {"isin", 0x2208},   {"notin", 0x2209},   {"ni", 0x220B},
    {"prod", 0x220F},    {"sum", 0x2211},    {"minus", 0x2212},   {"lowast", 0x2217},
    {"radic", 0x221A},   {"prop", 0x221D},   {"infin", 0x221E},   {"ang", 0x2220},
    {"and", 0x2227},     {"or", 0x2228},     {"cap", 0x2229},     {"cup", 0x222A},
    {"int", 0x222B},     {"there4", 0x2234}, {"sim", 0x223C},     {"cong", 0x2245},
    {"asymp", 0x2248},   {"ne", 0x2260},     {"equiv", 0x2261},   {"le", 0x2264},
    {"ge", 0x2265},      {"sub", 0x2282},    {"sup", 0x2283},     {"nsub", 0x2284},
    {"sube", 0x2286},    {"supe", 0x2287},   {"oplus", 0x2295},   {"otimes", 0x2297},
    {"perp", 0x22A5},    {"sdot", 0x22C5},   {"lceil", 0x2308},   {"rceil", 0x2309},
    {"lfloor", 0x230A},  {"rfloor", 0x230B}, {"lang", 0x2329},    {"rang", 0x232A},
    {"loz", 0x25CA},     {"spades", 0x2660}, {"clubs", 0x2663},   {"hearts", 0x2665},
    {"diams", 0x2666},
};

// HTML elements whose tags are dropped from the text. Other words in angle
// brackets (<file>, <Enter>) are what plain-text documents mean by them,
// and stay.
constexpr const char* kTags[] = {
    "a",      "abbr",    "address", "article", "aside", "b",       "big",      "blockquote",
    "body",   "br",      "center",  "cite",    "code",  "col",     "colgroup", "dd",
    "del",    "details", "dfn",     "div",     "dl",    "dt",      "em",       "figcaption",
    "figure", "font",    "footer",  "h1",      "h2",    "h3",      "h4",       "h5",
    "h6",     "head",    "header",  "hr",      "html",  "i",       "iframe",   "img",
    "ins",    "kbd",     "li",      "link",    "mark",  "meta",    "nav",      "ol",
    "p",      "picture", "pre",     "q",       "s",     "samp",    "section",  "small",
    "source", "span",    "strike",  "strong",  "sub",   "summary", "sup",      "table",
    "tbody",  "td",      "tfoot",   "th",      "thead", "title",   "tr",       "tt",
    "u",      "ul",      "var",     "video",   "wbr",
};

}  // namespace

bool IsHtmlTagName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  for (const char* t : kTags)
    if (lower == t) return true;
  return false;
}

// Length of an HTML tag of a known element at s[0] ('<'), or 0.
size_t HtmlTagLength(std::string_view s) {
  size_t i = 1;
  if (i < s.size() && s[i] == '/') ++i;
  size_t nameStart = i;
  while (i < s.size() && (IsAlpha(s[i]) || (i > nameStart && IsDigit(s[i])))) ++i;
  if (i == nameStart || !IsHtmlTagName(s.substr(nameStart, i - nameStart))) return 0;
  if (i < s.size() && !(IsSpace(s[i]) || s[i] == '>' || s[i] == '/')) return 0;
  char quote = 0;
  for (; i < s.size(); ++i) {
    if (quote) {
      if (s[i] == quote) quote = 0;
    } else if (s[i] == '"' || s[i] == '\'') {
      quote = s[i];
    } else if (s[i] == '>') {
      return i + 1;
    } else if (s[i] == '<') {
      return 0;
    }
  }
  return 0;
}

namespace {

// Whether the tag at tag[0] ('<') opens the element name, in any case.
bool TagIs(std::string_view tag, std::string_view name) {
  if (tag.size() < name.size() + 2 || !IsSpace(tag[name.size() + 1])) return false;
  for (size_t k = 0; k < name.size(); ++k)
    if ((tag[k + 1] | 0x20) != name[k]) return false;
  return true;
}

// The value of the tag's attribute name (lower case); false when the tag
// has none, or an empty one.
bool TagAttribute(std::string_view tag, std::string_view name, std::string* value) {
  std::string lower(tag);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  for (size_t at = lower.find(name); at != std::string::npos;
       at = lower.find(name, at + name.size())) {
    if (!IsSpace(lower[at - 1])) continue;
    size_t v = at + name.size();
    while (v < tag.size() && IsSpace(tag[v])) ++v;
    if (v >= tag.size() || tag[v] != '=') continue;
    ++v;
    while (v < tag.size() && IsSpace(tag[v])) ++v;
    if (v >= tag.size()) return false;
    char quote = tag[v];
    size_t from = quote == '"' || quote == '\'' ? v + 1 : v;
    size_t stop =
        quote == '"' || quote == '\'' ? tag.find(quote, from) : tag.find_first_of(" \t\n>", from);
    if (stop == std::string_view::npos || stop <= from) return false;
    *value = std::string(tag.substr(from, stop - from));
    return true;
  }
  return false;
}

// <br>, <br/>, <br />, in any case.
bool IsLineBreakTag(std::string_view tag) {
  if (tag.size() < 4 || (tag[1] != 'b' && tag[1] != 'B') || (tag[2] != 'r' && tag[2] != 'R'))
    return false;
  return tag.substr(3).find_first_not_of(" \t\n/>") == std::string_view::npos;
}

// One piece of a line of inline text while emphasis is worked out: text, or
// a run of * or _ that may open or close emphasis.
struct Node {
  RichText rich;
  char delim = 0;
  int count = 0;
  bool canOpen = false;
  bool canClose = false;
};

}  // namespace

bool CharacterReference(std::string_view s, size_t at, char32_t* pcp, size_t* pEnd) {
  size_t semi = s.substr(0, std::min(s.size(), at + 34)).find(';', at);
  if (semi == std::string_view::npos || semi - at > 32) return false;
  std::string_view body = s.substr(at + 1, semi - at - 1);
  char32_t cp = 0;
  bool ok = false;
  if (body.size() >= 2 && body[0] == '#') {
    bool hex = body[1] == 'x' || body[1] == 'X';
    std::string_view digits = body.substr(hex ? 2 : 1);
    ok = !digits.empty() && digits.size() <= (hex ? 6u : 7u);
    for (char d : digits) {
      int v = IsDigit(d)                    ? d - '0'
              : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
              : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                            : -1;
      if (v < 0)
        ok = false;
      else
        cp = cp * (hex ? 16 : 10) + char32_t(v);
    }
    if (ok && (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) cp = 0xFFFD;
  } else {
    for (const NamedEntity& e : kEntities)
      if (body == e.name) {
        cp = e.cp;
        ok = true;
      }
  }
  if (!ok) return false;
  *pcp = cp;
  *pEnd = semi + 1;
  return true;
}

namespace {

class InlineParser {
 public:
  InlineParser(std::string_view raw, const std::vector<int>& lineOf, LinkUse use,
               std::string_view what, const LinkDefinitions& defs, Diagnostics& diag)
      : raw_(raw), lineOf_(lineOf), use_(use), what_(what), defs_(defs), diag_(diag) {}

  RichText Run() { return Span(0, raw_.size(), 0); }

 private:
  int LineAt(size_t i) const {
    if (lineOf_.empty()) return 0;
    return lineOf_[std::min(i, lineOf_.size() - 1)];
  }

  char At(size_t i) const { return i < raw_.size() ? raw_[i] : '\0'; }

  Node& TextNode(std::vector<Node>& nodes) {
    if (nodes.empty() || nodes.back().delim) nodes.emplace_back();
    return nodes.back();
  }

  // Converts raw[from, to); depth counts the links around it.
  RichText Span(size_t from, size_t to, int depth) {
    std::vector<Node> nodes;
    size_t i = from;
    while (i < to) {
      char c = raw_[i];
      if (c == '\\' && i + 1 < to && IsEscapable(raw_[i + 1])) {
        TextNode(nodes).rich.text += raw_[i + 1];
        i += 2;
      } else if (c == '`') {
        i = CodeSpan(i, to, nodes);
      } else if (c == '*' || c == '_') {
        i = Delimiters(i, to, nodes);
      } else if (c == '&') {
        i = Entity(i, to, nodes);
      } else if (c == '<') {
        i = Angle(i, to, depth, nodes);
      } else if (c == '[' || (c == '!' && i + 1 < to && raw_[i + 1] == '[')) {
        i = Bracket(i, to, depth, nodes);
      } else {
        Node& n = TextNode(nodes);
        if (c == '\n') {
          n.rich.text += c;
          ++i;
        } else {
          i += AppendCp437(n.rich.text, raw_.substr(0, to), i, LineAt(i), diag_);
        }
      }
    }
    Emphasis(nodes);
    RichText out;
    for (const Node& n : nodes) {
      if (n.delim)
        out.Append(std::string(size_t(n.count), n.delim));
      else
        out.Append(n.rich);
    }
    return out;
  }

  // A code span: a run of backquotes up to the next run of the same length.
  size_t CodeSpan(size_t open, size_t to, std::vector<Node>& nodes) {
    const size_t end = to;
    to = std::min(to, open + kLookAhead);
    size_t n = 0;
    while (open + n < to && raw_[open + n] == '`') ++n;
    size_t i = open + n;
    while (i < to) {
      size_t close = raw_.find('`', i);
      if (close == std::string_view::npos || close >= to) break;
      size_t m = 0;
      while (close + m < to && raw_[close + m] == '`') ++m;
      if (m == n) {
        std::string content(raw_.substr(open + n, close - open - n));
        std::replace(content.begin(), content.end(), '\n', ' ');
        if (content.size() >= 2 && content.front() == ' ' && content.back() == ' ' &&
            content.find_first_not_of(' ') != std::string::npos)
          content = content.substr(1, content.size() - 2);
        Node& t = TextNode(nodes);
        for (size_t k = 0; k < content.size();)
          k += AppendCp437(t.rich.text, content, k, LineAt(open), diag_);
        return close + m;
      }
      i = close + m;
    }
    (void)end;
    TextNode(nodes).rich.text += std::string(n, '`');
    return open + n;
  }

  size_t Delimiters(size_t at, size_t to, std::vector<Node>& nodes) {
    char c = raw_[at];
    size_t n = 0;
    while (at + n < to && raw_[at + n] == c) ++n;
    char before = at == 0 ? ' ' : raw_[at - 1];
    char after = at + n < to ? raw_[at + n] : ' ';
    bool left =
        !IsSpace(after) && (!IsAsciiPunct(after) || IsSpace(before) || IsAsciiPunct(before));
    bool right =
        !IsSpace(before) && (!IsAsciiPunct(before) || IsSpace(after) || IsAsciiPunct(after));
    Node d;
    d.delim = c;
    d.count = int(n);
    if (c == '*') {
      d.canOpen = left;
      d.canClose = right;
    } else {
      d.canOpen = left && (!right || IsAsciiPunct(before));
      d.canClose = right && (!left || IsAsciiPunct(after));
    }
    nodes.push_back(std::move(d));
    return at + n;
  }

  // Emphasis markers that pair up are dropped; the others stay as text.
  static void Emphasis(std::vector<Node>& nodes) {
    for (size_t c = 0; c < nodes.size(); ++c) {
      Node& closer = nodes[c];
      while (closer.delim && closer.canClose && closer.count > 0) {
        size_t o = c;
        bool found = false;
        while (o-- > 0 && c - o <= kLookBack) {
          Node& opener = nodes[o];
          if (opener.delim != closer.delim || !opener.canOpen || opener.count == 0) continue;
          bool odd = (opener.canClose || closer.canOpen) &&
                     (opener.count + closer.count) % 3 == 0 &&
                     !(opener.count % 3 == 0 && closer.count % 3 == 0);
          if (odd) continue;
          found = true;
          break;
        }
        if (!found) break;
        int use = nodes[o].count >= 2 && closer.count >= 2 ? 2 : 1;
        nodes[o].count -= use;
        closer.count -= use;
        for (size_t k = o + 1; k < c; ++k) nodes[k].canOpen = nodes[k].canClose = false;
      }
    }
  }

  size_t Entity(size_t at, size_t to, std::vector<Node>& nodes) {
    Node& t = TextNode(nodes);
    char32_t cp = 0;
    size_t end = 0;
    if (CharacterReference(raw_.substr(0, to), at, &cp, &end)) {
      // The character itself where code page 437 has it, else its plain form.
      const char* plain = PlainForm(cp);
      int b = cp437::FromUnicode(cp);
      if (plain && (b < 0 || b == 0x0A || b == 0x01))
        t.rich.text += plain;
      else
        AppendCodePoint(t.rich.text, cp, LineAt(at), diag_);
      return end;
    }
    t.rich.text += '&';
    return at + 1;
  }

  // The first '>' at or after at. Remembered, so that a text of many '<'
  // and no '>' is searched once, not once for each '<'.
  size_t NextGreaterThan(size_t at) {
    if (at < gtFrom_ || at > gtAt_) {
      gtFrom_ = at;
      gtAt_ = raw_.find('>', at);
    }
    return gtAt_;
  }

  // The first "-->" at or after at, remembered as NextGreaterThan is.
  size_t NextCommentEnd(size_t at) {
    if (at < commentFrom_ || at > commentAt_) {
      commentFrom_ = at;
      commentAt_ = raw_.find("-->", at);
    }
    return commentAt_;
  }

  // At '<': an automatic link (kept as it is written), an HTML tag or
  // comment (dropped), or a plain '<'.
  size_t Angle(size_t at, size_t to, int depth, std::vector<Node>& nodes) {
    std::string_view rest = raw_.substr(at, std::min(to - at, kLookAhead));
    if (rest.substr(0, 4) == "<!--") {
      size_t end = NextCommentEnd(at + 4);
      if (end < at + rest.size()) return end + 3;
    }
    if (size_t n = HtmlTagLength(rest)) {
      if (size_t end = HtmlLink(at, n, to, depth, nodes)) return end;
      if (size_t end = HtmlImage(at, n, nodes)) return end;
      if (!IsLineBreakTag(rest.substr(0, n))) return at + n;
      // <br> breaks the line, in a paragraph; elsewhere it is a blank.
      RichText& t = TextNode(nodes).rich;
      while (!t.text.empty() && t.text.back() == ' ') t.Erase(t.text.size() - 1, 1);
      t.text += use_ == LinkUse::Record ? '\n' : ' ';
      size_t next = at + n;
      while (next < to && (raw_[next] == ' ' || raw_[next] == '\n')) ++next;
      return next;
    }
    Node& t = TextNode(nodes);
    size_t gt = NextGreaterThan(at);
    size_t close = gt < at + rest.size() ? gt - at : std::string_view::npos;
    if (close != std::string_view::npos) {
      std::string_view inner = rest.substr(1, close - 1);
      bool plain = !inner.empty() && inner.find_first_of(" \t\n<") == std::string_view::npos;
      size_t colon = inner.find(':');
      bool uri = plain && colon != std::string_view::npos && colon >= 2 && IsAlpha(inner[0]);
      bool mail = plain && inner.find('@') != std::string_view::npos;
      if (uri || mail) {
        // An address is text to show: escapes and references do not apply.
        t.rich.text += '<';
        for (size_t k = 0; k < inner.size();)
          k += AppendCp437(t.rich.text, inner, k, LineAt(at), diag_);
        t.rich.text += '>';
        return at + close + 1;
      }
    }
    t.rich.text += '<';
    return at + 1;
  }

  // Index of the ']' that closes a bracket opened at raw[open], or npos.
  size_t ClosingBracket(size_t open, size_t to) const {
    to = std::min(to, open + kLookAhead);
    int depth = 0;
    for (size_t i = open + 1; i < to; ++i) {
      char c = raw_[i];
      if (c == '\\' && i + 1 < to && IsEscapable(raw_[i + 1])) {
        ++i;
      } else if (c == '`') {
        size_t n = 0;
        while (i + n < to && raw_[i + n] == '`') ++n;
        size_t close = raw_.substr(0, to).find(std::string(n, '`'), i + n);
        if (close != std::string_view::npos)
          i = close + n - 1;
        else
          i += n - 1;
      } else if (c == '[') {
        // Brackets nest at most as deep as parentheses do: a text of many
        // "[" cannot make each of them look far ahead.
        if (++depth > kMaxNesting) return std::string_view::npos;
      } else if (c == ']') {
        if (depth == 0) return i;
        --depth;
      }
    }
    return std::string_view::npos;
  }

  struct Destination {
    std::string target;
    size_t end = 0;  // after the ')'
  };

  // "(destination "title")" at raw[at] == '('.
  bool InlineDestination(size_t at, size_t to, Destination& d) const {
    to = std::min(to, at + kLookAhead);
    size_t i = at + 1;
    auto skip = [&] {
      while (i < to && IsSpace(raw_[i])) ++i;
    };
    skip();
    if (i < to && raw_[i] == '<') {
      size_t close = raw_.substr(0, to).find('>', i);
      if (close == std::string_view::npos) return false;
      std::string_view dest = raw_.substr(i + 1, close - i - 1);
      // No line end within the brackets, also where the paragraph's lines
      // were joined by a blank.
      if (dest.find('\n') != std::string_view::npos || LineAt(i) != LineAt(close)) return false;
      d.target = std::string(dest);
      i = close + 1;
    } else {
      int parens = 0;
      size_t start = i;
      while (i < to && !IsSpace(raw_[i])) {
        if (raw_[i] == '\\' && i + 1 < to && IsEscapable(raw_[i + 1])) {
          d.target += raw_[i + 1];
          i += 2;
          continue;
        }
        // As in the reference renderers, parentheses nest at most 32 deep:
        // deeper ones make no link, and a text full of "[a](" cannot
        // make every bracket look far ahead.
        if (raw_[i] == '(' && ++parens > kMaxNesting) return false;
        if (raw_[i] == ')') {
          if (parens == 0) break;
          --parens;
        }
        d.target += raw_[i++];
      }
      if (parens != 0) return false;
      (void)start;
    }
    skip();
    if (i < to && (raw_[i] == '"' || raw_[i] == '\'' || raw_[i] == '(')) {
      char close = raw_[i] == '(' ? ')' : raw_[i];
      size_t k = i + 1;
      while (k < to && raw_[k] != close) k += (raw_[k] == '\\' && k + 1 < to) ? 2 : 1;
      if (k >= to) return false;
      i = k + 1;
      skip();
    }
    if (i >= to || raw_[i] != ')') return false;
    d.end = i + 1;
    return true;
  }

  // At '[' or '![': a link or image, or a plain bracket when none follows.
  size_t Bracket(size_t open, size_t to, int depth, std::vector<Node>& nodes) {
    bool image = raw_[open] == '!';
    size_t textOpen = image ? open + 1 : open;
    size_t close = ClosingBracket(textOpen, to);
    if (close == std::string_view::npos) {
      TextNode(nodes).rich.text += raw_.substr(open, textOpen - open + 1);
      return textOpen + 1;
    }
    std::string_view label = raw_.substr(textOpen + 1, close - textOpen - 1);
    Destination d;
    bool found = false;
    if (At(close + 1) == '(' && InlineDestination(close + 1, to, d)) {
      found = true;
    } else if (At(close + 1) == '[') {
      size_t close2 = raw_.substr(0, std::min(to, close + kLookAhead)).find(']', close + 2);
      if (close2 != std::string_view::npos) {
        std::string_view ref = raw_.substr(close + 2, close2 - close - 2);
        auto it = defs_.find(NormalLabel(ref.empty() ? label : ref));
        if (it != defs_.end()) {
          d.target = it->second.destination;
          d.end = close2 + 1;
          found = true;
        }
      }
    }
    if (!found && At(close + 1) != '(') {
      auto it = defs_.find(NormalLabel(label));
      if (it != defs_.end() && !NormalLabel(label).empty()) {
        d.target = it->second.destination;
        d.end = close + 1;
        found = true;
      }
    }
    if (!found) {
      TextNode(nodes).rich.text += raw_.substr(open, textOpen - open + 1);
      return textOpen + 1;
    }
    int line = LineAt(open);
    if (!image && depth > 0) {
      diag_.Error(line, "a link inside a link");
      nodes.emplace_back().rich = Span(textOpen + 1, close, depth + 1);
      return d.end;
    }
    LinkNode(Span(textOpen + 1, close, image ? depth : depth + 1), d.target, image, line, nodes);
    return d.end;
  }

  // The node of a link or image whose text is inner.
  void LinkNode(RichText inner, const std::string& target, bool image, int line,
                std::vector<Node>& nodes) {
    Node& n = nodes.emplace_back();
    bool internal = !image && !target.empty() && target[0] == '#';
    if (!internal) {
      // Anything that is no heading of this file is shown with its address.
      std::string address = ToCp437(target, line, diag_);
      n.rich = std::move(inner);
      // A heading shows only the text, as the contents list should.
      if (target.empty() || (use_ == LinkUse::TextOnly && !n.rich.text.empty())) return;
      n.rich.Append((n.rich.text.empty() ? "<" : " <") + address + ">");
      return;
    }
    if (use_ == LinkUse::Forbidden) {
      diag_.Error(line, std::string(what_) + " cannot hold a link");
      return;
    }
    n.rich = std::move(inner);
    if (use_ == LinkUse::TextOnly) return;
    if (n.rich.text.empty()) {
      diag_.Error(line, "a link needs a text: [text](#id)");
      return;
    }
    n.rich.links.insert(n.rich.links.begin(),
                        InlineLink{0, n.rich.text.size(), target.substr(1), line});
  }

  // The first "</a" (any case) at or after at, remembered as
  // NextGreaterThan is; npos when there is none.
  size_t NextAnchorClose(size_t at) {
    if (at < closeFrom_ || at > closeAt_) {
      closeFrom_ = at;
      closeAt_ = std::string_view::npos;
      for (size_t p = raw_.find("</", at); p != std::string_view::npos; p = raw_.find("</", p + 2))
        if (p + 3 < raw_.size() && (raw_[p + 2] == 'a' || raw_[p + 2] == 'A') &&
            (raw_[p + 3] == '>' || IsSpace(raw_[p + 3]))) {
          closeAt_ = p;
          break;
        }
    }
    return closeAt_;
  }

  // <img src="..." alt="...">, as an image written ![alt](src) shows: its
  // text and its address. The index after it, or 0 when the tag of n bytes
  // at raw[at] is no image with an address.
  size_t HtmlImage(size_t at, size_t n, std::vector<Node>& nodes) {
    const std::string_view tag = raw_.substr(at, n);
    std::string src, alt;
    if (use_ == LinkUse::Forbidden || !TagIs(tag, "img") || !TagAttribute(tag, "src", &src))
      return 0;
    TagAttribute(tag, "alt", &alt);
    RichText text;
    text.text = ToCp437(alt, LineAt(at), diag_);
    LinkNode(std::move(text), src, true, LineAt(at), nodes);
    return at + n;
  }

  // <a href="...">text</a>, as a web page shows it: a link as [text](...)
  // is, the text and the address. The index after it, or 0 when the tag of
  // n bytes at raw[at] is no such link.
  size_t HtmlLink(size_t at, size_t n, size_t to, int depth, std::vector<Node>& nodes) {
    std::string href;
    const std::string_view tag = raw_.substr(at, n);
    if (depth > 0 || use_ == LinkUse::Forbidden || !TagIs(tag, "a") ||
        !TagAttribute(tag, "href", &href))
      return 0;
    size_t close = NextAnchorClose(at + n);
    if (close == std::string_view::npos || close >= std::min(to, at + kLookAhead)) return 0;
    size_t end = HtmlTagLength(raw_.substr(close, std::min(to - close, kLookAhead)));
    if (end == 0) return 0;
    RichText inner = Span(at + n, close, depth + 1);
    if (!inner.text.empty()) LinkNode(std::move(inner), href, false, LineAt(at), nodes);
    return close + end;
  }

  std::string_view raw_;
  size_t gtFrom_ = std::string_view::npos;       // NextGreaterThan searched from here
  size_t gtAt_ = std::string_view::npos;         // and found this
  size_t commentFrom_ = std::string_view::npos;  // NextCommentEnd searched from here
  size_t commentAt_ = std::string_view::npos;    // and found this
  size_t closeFrom_ = std::string_view::npos;    // NextAnchorClose searched from here
  size_t closeAt_ = std::string_view::npos;      // and found this
  const std::vector<int>& lineOf_;
  LinkUse use_;
  std::string_view what_;
  const LinkDefinitions& defs_;
  Diagnostics& diag_;
};

}  // namespace

RichText ParseInline(std::string_view raw, const std::vector<int>& lineOf, LinkUse use,
                     std::string_view what, const LinkDefinitions& definitions, Diagnostics& diag) {
  return InlineParser(raw, lineOf, use, what, definitions, diag).Run();
}

}  // namespace tdg::source
