// The source compiler's working state, shared by the files that handle
// each kind of source line. One pass over the lines builds the entries in
// reading order; a second resolves ids, links, keywords and heading flags.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sourcetext.h"
#include "tdgsource.h"

namespace tdg::source {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

inline std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

struct SourceLine {
  int number;
  std::string_view text;
};

struct PendingLink {
  uint16_t paragraph;
  InlineLink link;
};

struct PendingKeyword {
  uint16_t indent;
  std::string text;
  std::string target;
  int line;
};

struct HeadingAttributes {
  std::string text;  // the heading without its attribute block
  std::optional<std::string> id;
  bool hidden = false;
  bool collapsed = false;
};

class Compiler {
 public:
  Compiler(std::string_view text, std::string_view fileName);
  CompileResult Run();

 private:
  enum class Mode { Body, Keywords, Fence };

  void Split(std::string_view text);
  void Description(const SourceLine& line);
  void Line(const SourceLine& line);
  uint16_t AddEntry(uint8_t kind, uint8_t level, uint32_t flags, std::string text, int line);
  // Inline text of one line that may hold no link.
  std::string LineText(std::string_view raw, int line, std::string_view what);
  void Title(const SourceLine& line);
  void CheckLength(const std::string& text, size_t limit, std::string_view what, int line);
  bool CheckId(std::string_view id, int line);
  // Splits "text {#id .hidden .collapsed}" into its parts. A trailing brace
  // group that does not begin with '#' or '.' is part of the text.
  HeadingAttributes Attributes(std::string_view rest, int line);
  void Heading(const SourceLine& line);
  void DefineId(const std::string& id, uint16_t index, int line);
  void Keyword(const SourceLine& line);
  void EndParagraph();
  // Source lines of a paragraph flow together, joined by one blank; a line
  // ending in an unescaped backslash keeps a line feed instead.
  std::string FlowText(std::vector<int>& breakLines);
  // A ``` block keeps its lines as they are, each ending in a line feed
  // but the last; no escapes and no links.
  std::string FenceText(std::vector<int>& breakLines);
  // The reader ends a line at a line feed only when the line feed falls
  // within the 75 characters being placed; after a longer line it becomes
  // a blank and the text runs on.
  void WarnLostBreaks(const std::string& text, const std::vector<int>& breakLines);
  void Resolve();
  // The reader opens a heading's text only when it has one; otherwise the
  // jump shows an empty text.
  void WarnWithoutText(uint16_t heading, int line, std::string_view what);
  void SetHeadingFlags();

  Diagnostics diag_;
  std::vector<SourceLine> lines_;
  DigestSpec spec_;
  std::vector<int> entryLine_;
  std::map<std::string, std::pair<uint16_t, int>> ids_;  // id -> entry, line
  std::vector<PendingLink> links_;
  std::vector<PendingKeyword> keywords_;
  std::vector<SourceLine> paragraph_;
  Mode mode_ = Mode::Body;
  bool fence_ = false;
  int fenceLine_ = 0;
  bool sawHeading_ = false;
  bool sawTitle_ = false;
  int lastLevel_ = -1;
  int lastIndent_ = -1;
};

}  // namespace tdg::source
