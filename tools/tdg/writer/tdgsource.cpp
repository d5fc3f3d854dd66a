// The source compiler: splitting the source into lines and telling each
// line's kind.
#include "tdgsource.h"

#include <algorithm>

#include "digest.h"
#include "sourcecompiler.h"

namespace tdg {

bool CompileResult::ok() const { return errorCount() == 0; }

int CompileResult::errorCount() const {
  return int(std::count_if(diagnostics.begin(), diagnostics.end(),
                           [](const Diagnostic& d) { return !d.warning; }));
}

CompileResult CompileSource(std::string_view text, std::string_view fileName) {
  return source::Compiler(text, fileName).Run();
}

}  // namespace tdg

namespace tdg::source {

Compiler::Compiler(std::string_view text, std::string_view fileName) : diag_(fileName) {
  Split(text);
}

CompileResult Compiler::Run() {
  if (!lines_.empty()) Description(lines_[0]);
  for (size_t k = 1; k < lines_.size(); ++k) Line(lines_[k]);
  EndParagraph();
  if (mode_ == Mode::Fence)
    diag_.Error(fenceLine_, "a ``` block is not closed");
  Resolve();
  CompileResult result;
  result.spec = std::move(spec_);
  result.diagnostics = diag_.Take();
  return result;
}

void Compiler::Split(std::string_view text) {
  // Some editors start a UTF-8 file with a byte order mark; it is no text.
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 1;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.push_back({number++, line});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

void Compiler::Description(const SourceLine& line) {
  std::string text = source::ToCp437(line.text, line.number, diag_);
  // Byte 0x0C (U+2640) would end the text part early: the reader looks for
  // it at the start of every piece of 99 bytes.
  if (text.find('\x0C') != std::string::npos) {
    std::replace(text.begin(), text.end(), '\x0C', '?');
    diag_.Warning(line.number, "U+2640 cannot stand in the description line; written as \"?\"");
  }
  spec_.textPart = {std::move(text)};
  if (StartsWith(line.text, "#") || StartsWith(line.text, "title:"))
    diag_.Warning(line.number, "the first line is the description line, not a heading or title");
}

void Compiler::Line(const SourceLine& line) {
  std::string_view s = line.text;
  if (mode_ == Mode::Fence) {
    if (Trim(s) == "```") {
      EndParagraph();
      mode_ = Mode::Body;
    } else {
      paragraph_.push_back(line);
    }
    return;
  }
  if (StartsWith(s, "#")) {
    EndParagraph();
    mode_ = Mode::Body;
    Heading(line);
  } else if (Trim(s).empty()) {
    EndParagraph();
  } else if (mode_ == Mode::Keywords) {
    Keyword(line);
  } else if (StartsWith(s, "title:") && !sawHeading_) {
    EndParagraph();
    Title(line);
  } else if (Trim(s) == "keywords:") {
    EndParagraph();
    mode_ = Mode::Keywords;
  } else if (Trim(s) == "```") {
    EndParagraph();
    mode_ = Mode::Fence;
    fence_ = true;
    fenceLine_ = line.number;
  } else {
    paragraph_.push_back(line);
  }
}

uint16_t Compiler::AddEntry(uint8_t kind, uint8_t level, uint32_t flags, std::string text,
                            int line) {
  WEntry e;
  e.kind = kind;
  e.level = level;
  e.flags = flags;
  e.text = std::move(text);
  spec_.entries.push_back(std::move(e));
  entryLine_.push_back(line);
  return uint16_t(spec_.entries.size() - 1);
}

// Inline text of one line that may hold no link.
std::string Compiler::LineText(std::string_view raw, int line, std::string_view what) {
  std::vector<int> lineOf(raw.size(), line);
  return source::ParseInline(raw, lineOf, nullptr, what, diag_);
}

void Compiler::CheckLength(const std::string& text, size_t limit, std::string_view what, int line) {
  if (text.size() > limit)
    diag_.Error(line, std::string(what) + " has " + std::to_string(text.size()) +
                          " bytes; the reader holds at most " + std::to_string(limit));
}

}  // namespace tdg::source
