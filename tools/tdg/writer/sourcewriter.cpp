// The source of a digest. Every character that Markdown could read as markup
// is escaped, blanks a line would lose are written as character references,
// and each kept line break ends its source line with a backslash.
#include "sourcewriter.h"

#include <algorithm>
#include <set>

#include "cp437.h"
#include "digest.h"
#include "sourcecompiler.h"
#include "sourceinline.h"

namespace tdg {

namespace {

using source::IsEscapable;

// Writes one digest, once. Run emits the parts in source order into out_; what cannot be written
// as it stands becomes a warning, and the writing goes on. ids_ is settled before any entry is
// written, and placed_ collects the links that found their place, so that Run can name the rest at
// the end.
class SourceWriter {
 public:
  explicit SourceWriter(const DigestSpec& spec) : spec_(spec) {}

  WrittenSource Run() {
    // Has to come first: the compiler accepts a bare description only on the very first line of a
    // source.
    Description();
    size_t i = 0;
    // A title counts only as the first entry. One further down reaches the last branch of the loop
    // and is left out with a warning.
    if (!spec_.entries.empty() && spec_.entries[0].kind == HK_TITLE) {
      Line("title: " + Inline(spec_.entries[0].text, "the title"));
      i = 1;
    }
    // Needed before the loop, since a paragraph may link to a heading that comes after it.
    CheckIds();
    int lastLevel = -1;
    bool sawHeading = false;
    for (; i < spec_.entries.size(); ++i) {
      const WEntry& e = spec_.entries[i];
      std::string what = "entry " + std::to_string(i);
      if (e.kind == HK_HEADING) {
        Heading(i, lastLevel);
        lastLevel = e.level;
        sawHeading = true;
      } else if (e.kind == HK_PARAGRAPH) {
        if (!sawHeading)
          Warn(what +
               " is a paragraph before the first heading; it is written under a heading made for "
               "it");
        Paragraph(uint16_t(i));
      } else {
        Warn(what + " is of kind " + std::to_string(e.kind) +
             ", which a source cannot hold; left out");
      }
    }
    Keywords();
    for (size_t k = 0; k < spec_.links.size(); ++k)
      if (!placed_.count(k))
        Warn("link " + std::to_string(k) +
             " does not lie in order in a paragraph's text; left out");
    // Moves the result out, so a writer serves for one Run only.
    return std::move(out_);
  }

 private:
  void Warn(std::string message) { out_.warnings.push_back(std::move(message)); }
  void Line(const std::string& s) { out_.text += s + "\n"; }

  // Whether text comes back as itself from source characters.
  static bool RoundTrips(std::string_view cp437Text) {
    // Takes the complaints of the trial conversion, which are thrown away; only the comparison
    // counts.
    source::Diagnostics scratch("");
    return source::ToCp437(cp437::ToUtf8(cp437Text), 0, scratch) == cp437Text;
  }

  // Prefers the "description: " form, whose value the compiler trims. A line with blanks at its
  // ends would lose them there, so it is written bare where the compiler would still take it for
  // the description; otherwise the blanks are given up with a warning.
  void Description() {
    const std::string d = spec_.textPart.empty() ? "" : spec_.textPart[0];
    if (spec_.textPart.size() > 1) Warn("only the first line of the text part is written");
    if (!RoundTrips(d)) Warn("the description line holds characters a source cannot give back");
    if (source::Trim(d) == d) {
      Line("description: " + cp437::ToUtf8(d));
      return;
    }
    // Only a first line of plain text keeps its blanks as they are.
    std::string_view plain = d;
    // These tests mirror Compiler::IsDescriptionLine and must change together with it. A line such
    // as "1. Notes " would be read as a list item, so it cannot stand bare; neither can one that
    // begins with a blank, which leaves trailing blanks as what the bare form saves.
    size_t digits = plain.find_first_not_of("0123456789");
    bool markup = plain.empty() ||
                  std::string_view("#<>|[!`~*+-_= \t").find(plain[0]) != std::string_view::npos ||
                  (digits > 0 && digits != std::string_view::npos &&
                   (plain[digits] == '.' || plain[digits] == ')')) ||
                  source::StartsWith(plain, "title:") ||
                  source::StartsWith(plain, "description:") || source::Trim(plain) == "keywords:";
    // A bare first line is the description only when a title or heading
    // follows it; otherwise it would come back as text.
    bool headed = !spec_.entries.empty() &&
                  (spec_.entries[0].kind == HK_TITLE || spec_.entries[0].kind == HK_HEADING);
    if (!markup && !headed && spec_.entries.empty() && spec_.keywords.empty()) {
      // Nothing follows in an empty digest: an empty keyword section after
      // the line keeps it the description, and adds nothing.
      Line(cp437::ToUtf8(d));
      Line("");
      Line("keywords:");
    } else if (markup || !headed) {
      Warn("the description line's leading and trailing blanks are dropped");
      Line("description: " + cp437::ToUtf8(source::Trim(d)));
    } else {
      Line(cp437::ToUtf8(d));
      Line("");
    }
  }

  // One character of inline text as source, after sofar on its line:
  // escaped where Markdown would read it as markup.
  static void Char(char c, std::string& sofar) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ') {
      sofar += c;
      return;
    }
    sofar += CharText(c, sofar);
  }

  // Some characters are markup anywhere, others only by position, which sofar tells. At the start
  // of a line whatever can be escaped is. After digits alone, '.' and ')' are escaped, so "12."
  // becomes "12\." and does not start a list; a colon after a lone "keywords" is escaped so that
  // the line does not open the keyword section.
  static std::string CharText(char c, const std::string& sofar) {
    unsigned char b = static_cast<unsigned char>(c);
    bool digits = !sofar.empty() && sofar.find_first_not_of("0123456789") == std::string::npos;
    bool markup = std::string_view("\\`*_[]<&{}#").find(c) != std::string_view::npos;
    if (IsEscapable(c) && (markup || sofar.empty() || (digits && (c == '.' || c == ')')) ||
                           (c == ':' && sofar == "keywords")))
      return std::string{'\\', c};
    if (b == 0xFF) return "&#160;";  // a non-breaking blank, which a typed one would not be
    return cp437::ToUtf8(std::string_view(&c, 1));
  }

  // Blanks at the ends of a source line would be dropped: written as
  // references instead.
  static void GuardLineEnds(std::string& line) {
    size_t lead = 0;
    while (lead < line.size() && line[lead] == ' ') ++lead;
    // Counts only what the leading run left over, so a line of nothing but blanks is not counted
    // twice.
    size_t trail = 0;
    while (trail < line.size() - lead && line[line.size() - 1 - trail] == ' ') ++trail;
    std::string mid = line.substr(lead, line.size() - lead - trail);
    std::string ref = "&#32;";
    std::string out;
    for (size_t k = 0; k < lead; ++k) out += ref;
    out += mid;
    for (size_t k = 0; k < trail; ++k) out += ref;
    line = out;
  }

  // For text that must stay on one source line: title, headings and keywords. Blanks at the ends
  // are guarded last, once the line is complete.
  std::string Inline(const std::string& text, const std::string& what) {
    if (text.find('\n') != std::string::npos)
      Warn(what + " holds a line break; written as a blank");
    if (!RoundTrips(Cleaned(text))) Warn(what + " holds characters a source cannot give back");
    std::string s;
    for (char c : text) Char(c == '\n' ? ' ' : c, s);
    GuardLineEnds(s);
    return s;
  }

  // Text without the bytes written otherwise than as characters.
  static std::string Cleaned(std::string t) {
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '\xFF' || c == '\n'; }),
            t.end());
    return t;
  }

  // Fills ids_ with the ids that the source will really name. Headings, links and keywords consult
  // ids_ and not the entries, so an id refused here is refused everywhere. Of two headings with
  // the same id the first keeps it.
  void CheckIds() {
    std::set<std::string> seen;
    for (size_t i = 0; i < spec_.entries.size(); ++i) {
      const WEntry& e = spec_.entries[i];
      if (e.id.empty()) continue;
      std::string what = "entry " + std::to_string(i);
      if (e.kind != HK_HEADING) {
        Warn(what + " is no heading but has the id \"" + e.id + "\"; left out");
      } else if (e.id.size() > kMaxIdBytes ||
                 !std::all_of(e.id.begin(), e.id.end(), source::IsIdByte)) {
        Warn(what + " has an id a source cannot name; left out");
      } else if (!seen.insert(e.id).second) {
        Warn(what + " has the id \"" + e.id + "\" of a heading before it; left out");
      } else {
        ids_[i] = e.id;
      }
    }
  }

  // A level may go at most one deeper than lastLevel, which starts at -1, so a first heading is
  // written at level 0. Level 3 after level 0 becomes 1, written "##", as the number of signs is
  // the level plus one; the cap of 5 keeps to the six signs Markdown knows.
  void Heading(size_t i, int lastLevel) {
    const WEntry& e = spec_.entries[i];
    std::string what = "entry " + std::to_string(i);
    int level = e.level;
    if (level > lastLevel + 1 || level > 5) {
      Warn(what +
           " is more than one level deeper than the heading before it; written one level deeper");
      level = std::min(lastLevel + 1, 5);
    }
    // Works out the flags that follow from the entries around the heading: text if a paragraph
    // comes next, children if the next heading is deeper. Only hidden and collapsed can be named
    // in the source, so a difference in the others is reported.
    uint32_t computed = 0;
    if (i + 1 < spec_.entries.size() && spec_.entries[i + 1].kind == HK_PARAGRAPH)
      computed |= HF_HASTEXT;
    for (size_t j = i + 1; j < spec_.entries.size(); ++j) {
      if (spec_.entries[j].kind != HK_HEADING) continue;
      if (spec_.entries[j].level > e.level) computed |= HF_HASCHILDREN;
      break;
    }
    uint32_t kept = e.flags & (HF_HIDDEN | HF_COLLAPSED);
    if ((e.flags & ~kept) != computed)
      Warn(what + " has flags the build works out otherwise (has text, has children, found)");
    if (e.text.empty()) Warn(what + " is a heading without text; it is written as \"?\"");
    std::string line =
        std::string(size_t(level) + 1, '#') + " " + (e.text.empty() ? "?" : Inline(e.text, what));
    // Each attribute brings a blank before it and the first blank is cut off at the end: " #intro
    // .hidden" becomes "{#intro .hidden}".
    std::string attrs;
    auto id = ids_.find(i);
    if (id != ids_.end())
      attrs += " #" + id->second;
    else if (!source::Slug(e.text).empty())
      Warn(what + " has no id; the build gives it one");
    if (e.flags & HF_HIDDEN) attrs += " .hidden";
    if (e.flags & HF_COLLAPSED) attrs += " .collapsed";
    if (!attrs.empty()) line += " {" + attrs.substr(1) + "}";
    Line("");
    Line(line);
  }

  // Writes the text character by character, weaving in the link marks at their byte offsets, and
  // only then guards and joins the lines.
  void Paragraph(uint16_t index) {
    const std::string& text = spec_.entries[index].text;
    std::string what = "entry " + std::to_string(index);
    source::RichText kept{text, {}};
    source::KeepBreaks(kept);
    if (kept.text != text) Warn(what + " has a line break the reader runs on; the build keeps it");
    if (!RoundTrips(Cleaned(text))) Warn(what + " holds characters a source cannot give back");
    Line("");
    // Blank lines alone would make no paragraph, so an empty fence stands for the empty text.
    if (text.empty()) {
      Line("```");
      Line("```");
      return;
    }
    // The links of this paragraph, in order, each inside its text.
    std::vector<std::pair<size_t, const WLink*>> links;
    // End of the last link accepted. A link must start at or after it, so links that overlap or
    // run backwards are refused. One that does not fit gets no warning here: its index stays out
    // of placed_, and Run reports it.
    size_t end = 0;
    for (size_t k = 0; k < spec_.links.size(); ++k) {
      const WLink& l = spec_.links[k];
      if (l.paragraph != index) continue;
      bool fits = l.offset >= end && l.length > 0 && size_t(l.offset) + l.length <= text.size();
      bool named = std::any_of(ids_.begin(), ids_.end(),
                               [&](const auto& id) { return id.second == l.target; });
      if (!fits || !named) {
        if (fits) Warn("link " + std::to_string(k) + " leads to no heading; left out");
        continue;
      }
      placed_.insert(k);
      links.push_back({k, &l});
      end = size_t(l.offset) + l.length;
    }
    std::vector<std::string> lines(1);
    size_t next = 0;
    // Runs one past the last byte so that a link reaching the end of the text is closed too. In
    // "see intro" with a link at offset 4, length 5, to "intro", the bracket opens at 4 and closes
    // at 9, the text's size, giving "see [intro](#intro)". Closing comes before opening, so a link
    // may start where the one before it ends.
    for (size_t p = 0; p <= text.size(); ++p) {
      if (next < links.size() && p == links[next].second->offset + links[next].second->length &&
          p > links[next].second->offset) {
        lines.back() += "](#" + links[next].second->target + ")";
        ++next;
      }
      if (p == text.size()) break;
      if (next < links.size() && p == links[next].second->offset) lines.back() += "[";
      if (text[p] == '\n')
        lines.emplace_back();
      else
        Char(text[p], lines.back());
    }
    for (size_t k = 0; k < lines.size(); ++k) {
      // Guarding comes before the backslash, which would otherwise hide the trailing blanks from
      // it.
      GuardLineEnds(lines[k]);
      // An empty last line gets a backslash as well, or the break before it would be lost: the
      // text "a" plus a line break is written as "a\" and then "\".
      if (k + 1 < lines.size() || lines[k].empty()) lines[k] += "\\";
      Line(lines[k]);
    }
  }

  void Keywords() {
    if (spec_.keywords.empty()) return;
    Line("");
    Line("keywords:");
    // Indent of the last keyword written. A keyword left out does not change it, so if one at
    // indent 0 is dropped at the start, its child at indent 1 moves up to 0. Indents 0, 2, 3 come
    // out as 0, 1, 2.
    int last = -1;
    for (size_t k = 0; k < spec_.keywords.size(); ++k) {
      const WKeyword& w = spec_.keywords[k];
      std::string what = "keyword " + std::to_string(k);
      // w.heading is an entry's index, the key of ids_; the source can name a heading only by its
      // id.
      auto id = ids_.find(w.heading);
      if (id == ids_.end()) {
        Warn(what + " leads to no heading with an id; left out");
        continue;
      }
      int indent = w.indent;
      if (indent > last + 1) {
        Warn(what + " is indented more than one level deeper than the one before it");
        indent = last + 1;
      }
      last = indent;
      if (w.text.empty()) Warn(what + " is empty; written as \"?\"");
      Line(std::string(size_t(indent) * 2, ' ') + "- " +
           (w.text.empty() ? "?" : Inline(w.text, what)) + " -> #" + id->second);
    }
  }

  // Held by reference, so the spec has to outlive the writer.
  const DigestSpec& spec_;
  WrittenSource out_;
  std::map<size_t, std::string> ids_;  // entry -> id the source names
  std::set<size_t> placed_;            // links written
};

}  // namespace

WrittenSource WriteSource(const DigestSpec& spec) { return SourceWriter(spec).Run(); }

}  // namespace tdg
