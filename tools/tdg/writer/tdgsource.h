// The digest source compiler: a Markdown-like UTF-8 source (the syntax is in
// docs/tdg-source.md) becomes a DigestSpec in code page 437, with every
// problem found reported as a diagnostic naming its line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "digest.h"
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

// The reader's limits that a source must keep to: its buffers less their
// NUL, its table counts, the text screen's line and the keyword list's lines.
inline constexpr size_t kMaxIdBytes = CB_HEADID - 1;
inline constexpr size_t kMaxParagraphBytes = CB_TEXTITEM - 1;
inline constexpr size_t kMaxHeadingBytes = CB_HEADING_TEXT - 1;
inline constexpr size_t kMaxKeywordBytes = CB_KEYWORD_TEXT - 1;
inline constexpr size_t kMaxDescriptionBytes = CB_DESCRIPTION_MAX;
inline constexpr size_t kMaxRecords = MAXTABLECOUNT;  // entries, links, keywords
inline constexpr size_t kLineWidth = LINEWIDTH;
inline constexpr size_t kKeywordLines = MAX_INDEX_LINES;

CompileResult CompileSource(std::string_view text, std::string_view fileName);

}  // namespace tdg
