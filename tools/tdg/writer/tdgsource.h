// The digest source compiler: a Markdown-like UTF-8 source (the syntax is in
// docs/tdg-source.md) becomes a DigestSpec in code page 437, with every
// problem found reported as a diagnostic naming its line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "digestwriter.h"

namespace tdg {

struct Diagnostic {
  int line = 0;          // from 1
  bool warning = false;  // false: an error, no digest may be written
  std::string message;
  std::string text;      // "file:line: message" or "file:line: warning: message"
};

struct CompileResult {
  DigestSpec spec;  // complete only when ok()
  std::vector<Diagnostic> diagnostics;  // in line order
  bool ok() const;
  int errorCount() const;
};

// The reader's limits that a source must keep to.
inline constexpr size_t kMaxIdBytes = 20;
inline constexpr size_t kMaxParagraphBytes = 9999;  // the reader's text buffer less its NUL
inline constexpr size_t kMaxHeadingBytes = 254;     // the contents builder's buffer
inline constexpr size_t kMaxKeywordBytes = 99;      // the keyword list's buffer
inline constexpr size_t kMaxRecords = 65535;        // entries, links, keywords
inline constexpr size_t kLineWidth = 75;            // the text screen's line
inline constexpr size_t kKeywordLines = 1000;       // the keyword list's lines

CompileResult CompileSource(std::string_view text, std::string_view fileName);

}  // namespace tdg
