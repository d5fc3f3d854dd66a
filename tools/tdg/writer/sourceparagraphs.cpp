// Paragraphs: flowing lines, kept line breaks, kept blocks.
#include <algorithm>

#include "digest.h"
#include "sourcecompiler.h"

namespace tdg::source {

void Compiler::EndParagraph() {
  if (paragraph_.empty() && !fence_) return;
  int first = paragraph_.empty() ? fenceLine_ : paragraph_.front().number;
  if (!sawHeading_) {
    diag_.Error(first, "text before the first heading");
  } else {
    std::vector<int> breakLines;
    std::string text = fence_ ? FenceText(breakLines) : FlowText(breakLines);
    CheckLength(text, kMaxParagraphBytes, "the paragraph", first);
    WarnLostBreaks(text, breakLines);
    AddEntry(HK_PARAGRAPH, 0, 0, std::move(text), first);
  }
  paragraph_.clear();
  fence_ = false;
}

// Source lines of a paragraph flow together, joined by one blank; a line
// ending in an unescaped backslash keeps a line feed instead.
std::string Compiler::FlowText(std::vector<int>& breakLines) {
  std::string raw;
  std::vector<int> lineOf;
  for (size_t k = 0; k < paragraph_.size(); ++k) {
    std::string_view s = Trim(paragraph_[k].text);
    size_t backslashes = s.size() - (s.find_last_not_of('\\') + 1);
    bool forced = backslashes % 2 == 1;
    if (forced) s = Trim(s.substr(0, s.size() - 1));
    raw += s;
    bool last = k + 1 == paragraph_.size();
    if (!last) {
      raw += forced ? '\n' : ' ';
      if (forced) breakLines.push_back(paragraph_[k].number);
    }
    lineOf.resize(raw.size(), paragraph_[k].number);
  }
  std::vector<InlineLink> links;
  std::string text = source::ParseInline(raw, lineOf, &links, "a paragraph", diag_);
  for (InlineLink& link : links)
    links_.push_back({uint16_t(spec_.entries.size()), std::move(link)});
  return text;
}

// A ``` block keeps its lines as they are, each ending in a line feed
// but the last; no escapes and no links.
std::string Compiler::FenceText(std::vector<int>& breakLines) {
  std::string text;
  for (size_t k = 0; k < paragraph_.size(); ++k) {
    if (k > 0) {
      text += '\n';
      breakLines.push_back(paragraph_[k - 1].number);
    }
    std::string_view s = paragraph_[k].text;
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    text += source::ToCp437(s, paragraph_[k].number, diag_);
  }
  return text;
}

// The reader ends a line at a line feed only when the line feed falls
// within the 75 characters being placed; after a longer line it becomes
// a blank and the text runs on.
void Compiler::WarnLostBreaks(const std::string& text, const std::vector<int>& breakLines) {
  size_t start = 0;
  for (int line : breakLines) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    if (end - start >= kLineWidth)
      diag_.Warning(line, "a line of " + std::to_string(end - start) +
                              " characters before a line break; the reader keeps the break "
                              "only after at most 74");
    start = end + 1;
  }
}

}  // namespace tdg::source
