// Keyword section lines: "- word -> #id", two blanks of indent a level.
#include <algorithm>

#include "digest.h"
#include "sourcecompiler.h"

namespace tdg::source {

// Turns one keyword line into a keywords_ record whose target stays an id until Resolve looks it
// up. A line with the wrong shape is reported and dropped, while an empty word or too deep an
// indent is reported but still recorded. Lines must come in source order, because each indent is
// checked against lastIndent_.
void Compiler::Keyword(const MdLine& line) {
  std::string_view s = line.text;
  size_t blanks = s.find_first_not_of(' ');
  std::string_view rest = s.substr(blanks);
  if (rest[0] == '\t') {
    diag_.Error(line.number, "indent keywords with blanks, two a level");
    return;
  }
  if (!StartsWith(rest, "- ")) {
    diag_.Error(line.number, "expected a keyword line: - word -> #id");
    return;
  }
  if (blanks % 2 != 0) {
    diag_.Error(line.number, "keywords are indented by two blanks a level");
    return;
  }
  // The last arrow splits the line, so "- a -> b -> #x" has the word "a -> b".
  size_t arrow = rest.rfind(" -> ");
  if (arrow == std::string_view::npos) {
    diag_.Error(line.number, "a keyword needs a target: - word -> #id");
    return;
  }
  // In "- -> #x" the arrow is at 1, and arrow - 2 would wrap round.
  std::string_view word = arrow > 2 ? Trim(rest.substr(2, arrow - 2)) : "";
  std::string_view target = Trim(rest.substr(arrow + 4));
  int indent = int(blanks / 2);
  if (word.empty()) diag_.Error(line.number, "an empty keyword");
  if (target.size() < 2 || target[0] != '#') {
    diag_.Error(line.number, "a keyword target must be #id, not " + Quoted(target));
    return;
  }
  if (indent > lastIndent_ + 1) {
    diag_.Error(line.number,
                "a keyword may be indented at most one level deeper than the one before it");
  }
  lastIndent_ = indent;
  std::string text = LineText(word, line.number, "a keyword");
  CheckLength(text, kMaxKeywordBytes, "the keyword", line.number);
  keywords_.push_back(
      {uint16_t(indent), std::move(text), std::string(target.substr(1)), line.number});
}

}  // namespace tdg::source
