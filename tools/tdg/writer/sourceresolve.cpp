// The second pass: ids made for headings, link and keyword targets, heading
// flags, count limits.
#include <algorithm>

#include "digest.h"
#include "sourcecompiler.h"
#include "sourcetext.h"

namespace tdg::source {

namespace {

// A link's target with its %XX escapes decoded, as a browser reads it
// ("#caf%C3%A9" names the id "café").
std::string PercentDecoded(const std::string& s) {
  auto hex = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// base with "-n" after it, base cut so that the whole fits an id.
std::string WithSuffix(const std::string& base, int n) {
  std::string suffix = n ? "-" + std::to_string(n) : "";
  return base.substr(0, kMaxIdBytes - suffix.size()) + suffix;
}

}  // namespace

// A heading without #id gets the id a Markdown renderer gives it, so that
// links written for the web work: the slug of its text, "-1", "-2" after
// repeats. Ids are cut to 20 bytes (kept unique); links may name the id
// before its cut, or the id a web page gives it, whose letters may be of
// any script. A heading whose text gives no id (all of it in letters an
// id cannot hold, or symbols) is "heading", "heading-1", ..., so that the
// links that name it by its web id have a target.
void Compiler::AssignIds() {
  // The web ids first: a link written for the web names a heading by its
  // web id, which no other heading's made id may take ("Caf" is "#caf" on
  // a web page even after "Café", whose made id would be "caf" as well).
  std::map<std::string, int> webSeen;
  std::map<std::string, uint16_t> webIds;
  for (uint16_t index : withoutId_) {
    auto web = webSlugs_.find(index);
    if (web == webSlugs_.end() || web->second.empty()) continue;
    int n = webSeen[web->second]++;
    std::string full = n ? web->second + "-" + std::to_string(n) : web->second;
    webIds.emplace(full, index);
    slugs_.emplace(full, index);
  }
  auto taken = [&](const std::string& id, uint16_t index) {
    auto web = webIds.find(id);
    return ids_.count(id) || (web != webIds.end() && web->second != index);
  };
  std::map<std::string, int> seen;
  std::vector<uint16_t> unnamed;
  for (uint16_t index : withoutId_) {
    WEntry& e = spec_.entries[index];
    std::string base = Slug(e.text);
    if (base.empty()) {
      unnamed.push_back(index);
      continue;
    }
    int n = seen[base]++;
    std::string full = n ? base + "-" + std::to_string(n) : base;
    slugs_.emplace(full, index);
    std::string id = WithSuffix(base, n);
    for (int k = n + 1; taken(id, index); ++k) id = WithSuffix(base, k);
    ids_.emplace(id, std::make_pair(index, entryLine_[index]));
    e.id = id;
  }
  int k = 0;
  for (uint16_t index : unnamed) {
    std::string id;
    do id = WithSuffix("heading", k++);
    while (ids_.count(id) || slugs_.count(id));
    ids_.emplace(id, std::make_pair(index, entryLine_[index]));
    spec_.entries[index].id = id;
  }
}

std::optional<uint16_t> Compiler::FindTarget(const std::string& target) const {
  const std::string decoded = PercentDecoded(target);
  for (const std::string& t : {target, AsciiLower(target), decoded, AsciiLower(decoded)}) {
    if (auto it = ids_.find(t); it != ids_.end()) return it->second.first;
    if (auto it = slugs_.find(t); it != slugs_.end()) return it->second;
  }
  return std::nullopt;
}

void Compiler::Resolve() {
  if (spec_.entries.size() > kMaxRecords)
    diag_.Error(entryLine_[kMaxRecords], "more than 65,535 entries");
  AssignIds();
  SetHeadingFlags();
  for (const PendingLink& p : links_) {
    std::optional<uint16_t> to = FindTarget(p.link.target);
    std::string target = p.link.target;
    if (!to && !explicitIds_) {
      // A file written for the web names the ids a renderer makes; one this
      // build cannot match is a dead link there too, and need not stop it.
      diag_.Warning(p.link.line,
                    "a link to the undefined id " + Quoted(p.link.target) + "; shown as its text");
      continue;
    }
    if (!to) {
      diag_.Error(p.link.line, "a link to the undefined id " + Quoted(p.link.target));
    } else {
      const uint16_t shown = TextUnder(*to);
      WarnWithoutText(shown, p.link.line, "the link");
      target = spec_.entries[shown].id;
    }
    spec_.links.push_back({p.paragraph, uint16_t(p.link.offset), uint16_t(p.link.length), target});
  }
  if (links_.size() > kMaxRecords)
    diag_.Error(links_[kMaxRecords].link.line, "more than 65,535 links");
  for (const PendingKeyword& k : keywords_) {
    std::optional<uint16_t> to = FindTarget(k.target);
    if (!to)
      diag_.Error(k.line, "a keyword for the undefined id " + Quoted(k.target));
    else
      WarnWithoutText(*to, k.line, "the keyword");
    spec_.keywords.push_back({k.indent, k.text, to.value_or(0)});
  }
  if (keywords_.size() > kMaxRecords)
    diag_.Error(keywords_[kMaxRecords].line, "more than 65,535 keywords");
  else if (keywords_.size() > kKeywordLines)
    diag_.Warning(keywords_[kKeywordLines].line, "the reader lists only the first 1,000 keywords");
}

// A heading without text of its own opens an empty text in the reader; a
// link to it (a table of contents that names a chapter) leads instead to
// the first of its subheadings that has text, where the chapter's text
// begins. A heading with text, or with none under it either, is itself.
uint16_t Compiler::TextUnder(uint16_t heading) const {
  const std::vector<WEntry>& e = spec_.entries;
  if (heading + 1u < e.size() && e[heading + 1].kind == HK_PARAGRAPH) return heading;
  for (size_t j = heading + 1u; j < e.size(); ++j) {
    if (e[j].kind != HK_HEADING) continue;
    if (e[j].level <= e[heading].level) break;
    if (j + 1 < e.size() && e[j + 1].kind == HK_PARAGRAPH) return uint16_t(j);
  }
  return heading;
}

// The reader opens a heading's text only when it has one; otherwise the
// jump shows an empty text.
void Compiler::WarnWithoutText(uint16_t heading, int line, std::string_view what) {
  const std::vector<WEntry>& e = spec_.entries;
  if (heading + 1u >= e.size() || e[heading + 1].kind != HK_PARAGRAPH)
    diag_.Warning(line, std::string(what) + " leads to a heading without text");
}

void Compiler::SetHeadingFlags() {
  std::vector<WEntry>& e = spec_.entries;
  for (size_t i = 0; i < e.size(); ++i) {
    if (e[i].kind != HK_HEADING) continue;
    if (i + 1 < e.size() && e[i + 1].kind == HK_PARAGRAPH) e[i].flags |= HF_HASTEXT;
    for (size_t j = i + 1; j < e.size(); ++j) {
      if (e[j].kind != HK_HEADING) continue;
      if (e[j].level > e[i].level) e[i].flags |= HF_HASCHILDREN;
      break;
    }
  }
}

}  // namespace tdg::source
