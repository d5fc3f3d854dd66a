// Title and heading lines: levels, the attribute block, ids.
#include <algorithm>

#include "digest.h"
#include "sourcecompiler.h"

namespace tdg::source {

void Compiler::Title(const SourceLine& line) {
  std::string_view raw = Trim(line.text.substr(6));
  if (sawTitle_) {
    diag_.Error(line.number, "a second title line");
  } else if (raw.empty()) {
    diag_.Error(line.number, "an empty title");
  } else {
    std::string text = LineText(raw, line.number, "the title");
    CheckLength(text, kMaxHeadingBytes, "the title", line.number);
    AddEntry(HK_TITLE, 0, 0, std::move(text), line.number);
  }
  sawTitle_ = true;
}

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
  bool block = !rest.empty() && rest.back() == '}' && open != std::string_view::npos &&
               (open == 0 || rest[open - 1] != '\\');
  std::string_view inner = block ? Trim(rest.substr(open + 1, rest.size() - open - 2)) : "";
  if (!block || inner.empty() || (inner[0] != '#' && inner[0] != '.')) {
    a.text = std::string(rest);
    return a;
  }
  a.text = std::string(Trim(rest.substr(0, open)));
  while (!inner.empty()) {
    size_t end = std::min(inner.find(' '), inner.find('\t'));
    std::string_view token = inner.substr(0, end);
    inner = end == std::string_view::npos ? "" : Trim(inner.substr(end));
    if (token == ".hidden") {
      a.hidden = true;
    } else if (token == ".collapsed") {
      a.collapsed = true;
    } else if (token[0] == '#') {
      if (a.id) diag_.Error(line, "a heading has one id");
      else if (CheckId(token.substr(1), line)) a.id = std::string(token.substr(1));
    } else {
      diag_.Error(line, "unknown heading attribute " + Quoted(token) +
                            " (expected #id, .hidden or .collapsed)");
    }
  }
  return a;
}

void Compiler::Heading(const SourceLine& line) {
  std::string_view s = line.text;
  size_t hashes = s.find_first_not_of('#');
  if (hashes == std::string_view::npos) hashes = s.size();
  if (hashes > 6) {
    diag_.Error(line.number, "a heading has at most six #");
    return;
  }
  if (hashes < s.size() && !IsBlank(s[hashes])) {
    diag_.Error(line.number, "a heading needs a blank after its # (write \\# for a text)");
    return;
  }
  HeadingAttributes a = Attributes(Trim(s.substr(hashes)), line.number);
  if (a.text.empty()) diag_.Error(line.number, "a heading needs a text");
  int level = int(hashes) - 1;
  if (level > lastLevel_ + 1) {
    diag_.Error(line.number, lastLevel_ < 0
                                 ? "the first heading must have a single #"
                                 : "a heading may be at most one level deeper than the one "
                                   "before it (" + std::string(size_t(lastLevel_ + 2), '#') +
                                       " at most here)");
  }
  lastLevel_ = level;
  sawHeading_ = true;

  std::string text = LineText(a.text, line.number, "a heading");
  CheckLength(text, kMaxHeadingBytes, "the heading", line.number);
  uint32_t flags = (a.hidden ? HF_HIDDEN : 0) | (a.collapsed ? HF_COLLAPSED : 0);
  uint16_t index = AddEntry(HK_HEADING, uint8_t(level), flags, std::move(text), line.number);
  if (a.id) DefineId(*a.id, index, line.number);
}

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
