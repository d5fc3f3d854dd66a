// Title and heading lines: levels, the attribute block, ids.
#include <algorithm>

#include "digest.h"
#include "sourcecompiler.h"

namespace tdg::source {

// Drops the first six characters of the line unread, so the caller must pass a line at least that
// long; a shorter one makes substr throw.
void Compiler::Title(const MdLine& line) {
  std::string_view raw = Trim(std::string_view(line.text).substr(6));
  if (sawTitle_) {
    diag_.Error(line.number, "a second title line");
  } else if (raw.empty()) {
    diag_.Error(line.number, "an empty title");
  } else {
    std::string text = LineText(raw, line.number, "the title");
    CheckLength(text, kMaxHeadingBytes, "the title", line.number);
    AddEntry(HK_TITLE, 0, 0, std::move(text), line.number);
  }
  // Set after an error too, so a title line that follows an empty one is reported as a second
  // title.
  sawTitle_ = true;
}

// Reports only the first rule the id breaks. The empty id needs its own test, since all_of holds
// for an empty range.
bool Compiler::CheckId(std::string_view id, int line) {
  if (id.empty()) {
    diag_.Error(line, "an empty id");
    return false;
  }
  if (id.size() > kMaxIdBytes) {
    diag_.Error(line, "the id " + Quoted(id) + " is longer than 20 bytes");
    return false;
  }
  if (!std::all_of(id.begin(), id.end(), source::IsIdByte)) {
    diag_.Error(line, "the id " + Quoted(id) + " may hold only letters, digits and - _ . :");
    return false;
  }
  return true;
}

// Splits "text {#id .hidden .collapsed}" into its parts. A trailing brace
// group that does not begin with '#' or '.' is part of the text.
HeadingAttributes Compiler::Attributes(std::string_view rest, int line) {
  HeadingAttributes a;
  size_t open = rest.rfind('{');
  // The group must close the text, so rest has to come without blanks at its end. With "x {#a}"
  // open is 2 and the size 6, which leaves the two bytes "#a" as inner. A backslash before the
  // brace keeps the group as text.
  bool block = !rest.empty() && rest.back() == '}' && open != std::string_view::npos &&
               (open == 0 || rest[open - 1] != '\\');
  std::string_view inner = block ? Trim(rest.substr(open + 1, rest.size() - open - 2)) : "";
  if (!block || inner.empty() || (inner[0] != '#' && inner[0] != '.')) {
    a.text = std::string(rest);
    return a;
  }
  a.text = std::string(Trim(rest.substr(0, open)));
  while (!inner.empty()) {
    // npos is the largest size_t, so the minimum is the nearer blank, or npos for the last token.
    // Trimming what remains means a token is never empty and token[0] exists.
    size_t end = std::min(inner.find(' '), inner.find('\t'));
    std::string_view token = inner.substr(0, end);
    inner = end == std::string_view::npos ? "" : Trim(inner.substr(end));
    if (token == ".hidden") {
      a.hidden = true;
    } else if (token == ".collapsed") {
      a.collapsed = true;
    } else if (token[0] == '#') {
      // The first good id stays. One that failed CheckId leaves a.id unset, so a later one may
      // still take its place.
      if (a.id)
        diag_.Error(line, "a heading has one id");
      else if (CheckId(token.substr(1), line))
        a.id = std::string(token.substr(1));
    } else {
      diag_.Error(line, "unknown heading attribute " + Quoted(token) +
                            " (expected #id, .hidden or .collapsed)");
    }
  }
  return a;
}

namespace {

// An ATX heading's text: without the #s before it, blanks around it and a
// closing run of #s after a blank.
std::string AtxText(std::string_view s) {
  s = Trim(s);
  while (!s.empty() && s.front() == '#') s.remove_prefix(1);
  s = Trim(s);
  size_t end = s.size();
  while (end > 0 && s[end - 1] == '#') --end;
  // "C #" loses its closing run because a blank stands before it, while "C#" stays whole. When end
  // is 0 only #s were left, and the heading is empty.
  if (end == 0 || (end < s.size() && IsBlank(s[end - 1]) && (end < 2 || s[end - 2] != '\\')))
    s = Trim(s.substr(0, end));
  return std::string(s);
}

}  // namespace

RichText Compiler::HeadingText(const MdBlock& block, HeadingAttributes* a) {
  std::string raw;
  if (!block.underlined) {
    raw = AtxText(block.lines[0].text);
  } else {
    for (const MdLine& l : block.lines) raw += (raw.empty() ? "" : " ") + std::string(Trim(l.text));
  }
  *a = Attributes(raw, block.line);
  // Every byte is put down to the block's first line, also where an underlined heading was joined
  // from several lines.
  std::vector<int> lineOf(a->text.size(), block.line);
  return ParseInline(a->text, lineOf, LinkUse::TextOnly, "a heading", definitions_, diag_);
}

// Pops the open headings that are not above this one; the level is then one more than that of the
// heading left on top. For #, ### and ## the levels are 0, 1 (with a warning) and 1, as ## pops
// ###. A first heading gets level 0 however many #s it has.
int Compiler::Level(int hashes, int line) {
  while (!openHeadings_.empty() && openHeadings_.back().first >= hashes) openHeadings_.pop_back();
  int level = openHeadings_.empty() ? 0 : openHeadings_.back().second + 1;
  if (!openHeadings_.empty() && hashes > openHeadings_.back().first + 1)
    diag_.Warning(line, "a heading more than one level deeper than the one before it (" +
                            std::string(size_t(openHeadings_.back().first + 1), '#') +
                            " at most here) is taken as one level deeper");
  openHeadings_.push_back({hashes, level});
  return level;
}

void Compiler::Heading(const MdBlock& block) {
  HeadingAttributes a;
  RichText rich = HeadingText(block, &a);
  int line = block.line;
  if (rich.text.empty()) {
    if (a.id || a.hidden || a.collapsed)
      diag_.Error(line, "a heading needs a text");
    else
      diag_.Warning(line, "an empty heading is left out");
    // With an id the heading is still entered, so that the id gets defined. Without one it leaves
    // before Level, so the nesting is untouched and the anchors collected so far wait for the next
    // heading.
    if (!a.id) return;
  }
  int level = Level(block.hashes, line);
  sawHeading_ = true;
  if (rich.text.size() > kMaxHeadingBytes) {
    // Lines of a paragraph underlined with "---" (meant as a rule) make one
    // long heading, as on a web page; the reader holds its start.
    diag_.Warning(line, "the heading has " + std::to_string(rich.text.size()) +
                            " bytes; the reader holds at most " + std::to_string(kMaxHeadingBytes) +
                            ", so it is cut");
    // A blank right at the limit counts, since the text before it just fits. One in the first half
    // is passed over, as cutting there would lose too much: were the limit 100, a blank at 50
    // would give a cut at 100.
    size_t blank = rich.text.rfind(' ', kMaxHeadingBytes);
    rich.text.resize(blank != std::string::npos && blank > kMaxHeadingBytes / 2 ? blank
                                                                                : kMaxHeadingBytes);
  }
  uint32_t flags = (a.hidden ? HF_HIDDEN : 0) | (a.collapsed ? HF_COLLAPSED : 0);
  uint16_t index = AddEntry(HK_HEADING, uint8_t(level), flags, std::move(rich.text), line);
  if (a.id) {
    DefineId(*a.id, index, line);
  } else {
    withoutId_.push_back(index);
    // Made from a.text, because rich.text may have been cut and has been moved into the entry.
    webSlugs_[index] = WebSlug(a.text);
  }
  if (a.id) explicitIds_ = true;
  for (const MdLine& l : block.lines)
    for (std::string& name : AnchorNames(l.text)) anchors_.push_back(std::move(name));
  // emplace keeps an existing name, so an anchor used twice leads to the earlier heading.
  for (std::string& name : anchors_) slugs_.emplace(std::move(name), index);
  anchors_.clear();
}

// Text before the first heading stands under a heading named after the
// title, or else after the file.
void Compiler::MadeUpHeading(int line) {
  // Leaves openHeadings_ and anchors_ alone: the first written heading still starts at level 0 and
  // takes the waiting anchors.
  if (sawHeading_ || madeUp_) return;
  madeUp_ = true;
  std::string text;
  // Sees only a title entered before this call; one written further down comes too late to name
  // the heading.
  for (const WEntry& e : spec_.entries)
    if (e.kind == HK_TITLE) text = e.text;
  if (text.empty()) text = ToCp437(FileTitle(fileName_), line, diag_);
  text.resize(std::min(text.size(), kMaxHeadingBytes));
  madeUpIndex_ = AddEntry(HK_HEADING, 0, 0, std::move(text), line);
  withoutId_.push_back(uint16_t(madeUpIndex_));
}

// The entry must already be in spec_.entries. On a duplicate the first entry keeps the id, and the
// second is left without it.
void Compiler::DefineId(const std::string& id, uint16_t index, int line) {
  auto [it, added] = ids_.emplace(id, std::make_pair(index, line));
  if (!added) {
    diag_.Error(line, "the id " + Quoted(id) + " is defined twice (first at line " +
                          std::to_string(it->second.second) + ")");
    return;
  }
  spec_.entries[index].id = id;
}

}  // namespace tdg::source
