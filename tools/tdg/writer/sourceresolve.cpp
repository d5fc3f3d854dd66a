// The second pass: link and keyword targets, heading flags, count limits.
#include <algorithm>

#include "digest.h"
#include "sourcecompiler.h"

namespace tdg::source {

void Compiler::Resolve() {
  if (spec_.entries.size() > kMaxRecords)
    diag_.Error(entryLine_[kMaxRecords], "more than 65,535 entries");
  SetHeadingFlags();
  for (const PendingLink& p : links_) {
    auto it = ids_.find(p.link.target);
    if (it == ids_.end())
      diag_.Error(p.link.line, "a link to the undefined id " + Quoted(p.link.target));
    else
      WarnWithoutText(it->second.first, p.link.line, "the link");
    spec_.links.push_back(
        {p.paragraph, uint16_t(p.link.offset), uint16_t(p.link.length), p.link.target});
  }
  if (links_.size() > kMaxRecords)
    diag_.Error(links_[kMaxRecords].link.line, "more than 65,535 links");
  for (const PendingKeyword& k : keywords_) {
    auto it = ids_.find(k.target);
    if (it == ids_.end())
      diag_.Error(k.line, "a keyword for the undefined id " + Quoted(k.target));
    else
      WarnWithoutText(it->second.first, k.line, "the keyword");
    uint16_t heading = it == ids_.end() ? 0 : it->second.first;
    spec_.keywords.push_back({k.indent, k.text, heading});
  }
  if (keywords_.size() > kMaxRecords)
    diag_.Error(keywords_[kMaxRecords].line, "more than 65,535 keywords");
  else if (keywords_.size() > kKeywordLines)
    diag_.Warning(keywords_[kKeywordLines].line,
                  "the reader lists only the first 1,000 keywords");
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
