// Pieces of the source compiler shared by its files: the diagnostics being
// collected and the conversion of source text to code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tdgsource.h"

namespace tdg::source {

class Diagnostics {
 public:
  explicit Diagnostics(std::string_view fileName) : file_(fileName) {}
  void Error(int line, std::string message) { Add(line, false, std::move(message)); }
  void Warning(int line, std::string message) { Add(line, true, std::move(message)); }
  // In line order; equal lines keep the order they were found in.
  std::vector<Diagnostic> Take();

 private:
  void Add(int line, bool warning, std::string message);
  std::string file_;
  std::vector<Diagnostic> list_;
};

// Appends the code page 437 form of one UTF-8 sequence at s[i] to out and
// returns how many source bytes it used. A character with no usable byte
// (none in code page 437, or one the reader treats as a control: the line
// feed and 0x01) and invalid UTF-8 become '?' with a warning.
size_t AppendCp437(std::string& out, std::string_view s, size_t i, int line, Diagnostics& diag);

// The whole of s in code page 437.
std::string ToCp437(std::string_view s, int line, Diagnostics& diag);

// A link found in a piece of inline text: where its text lies in the
// converted bytes and whom it names.
struct InlineLink {
  size_t offset = 0;
  size_t length = 0;
  std::string target;
  int line = 0;
};

// Inline text: backslash escapes and links [text](#id). lineOf gives the
// source line of each byte of raw (for messages). Links are only allowed
// where links is not null; elsewhere they are an error naming what.
std::string ParseInline(std::string_view raw, const std::vector<int>& lineOf,
                        std::vector<InlineLink>* links, std::string_view what,
                        Diagnostics& diag);

// True for the bytes an id may hold.
bool IsIdByte(char c);

}  // namespace tdg::source
