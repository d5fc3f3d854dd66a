// Pieces of the source compiler shared by its files: the diagnostics being
// collected, the conversion of source text to code page 437, and text with
// the links found in it.
#pragma once

#include <algorithm>
#include <iterator>
#include <map>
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
  // Characters written as "?" are gathered per line, so that a line full of
  // them gives one warning naming each once.
  void Unmapped(int line, char32_t cp);
  void InvalidUtf8(int line);
  // In line order; equal lines keep the order they were found in.
  std::vector<Diagnostic> Take();

 private:
  struct LineCharacters {
    std::vector<char32_t> unmapped;
    bool invalid = false;
  };
  void Add(int line, bool warning, std::string message);
  std::string file_;
  std::vector<Diagnostic> list_;
  std::map<int, LineCharacters> characters_;
};

// s with its ASCII capitals made small (tag names, ids, keywords of the
// source compare so; other letters stay as they are).
inline std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// A character written otherwise in code page 437: in tables sorted by code
// point, looked up with PlainTextOf.
struct PlainText {
  char32_t cp;
  const char* text;
};

template <size_t N>
const char* PlainTextOf(const PlainText (&table)[N], char32_t cp) {
  auto it = std::lower_bound(std::begin(table), std::end(table), cp,
                             [](const PlainText& p, char32_t c) { return p.cp < c; });
  return it != std::end(table) && it->cp == cp ? it->text : nullptr;
}

// The plain form of a typographic character code page 437 lacks (dashes,
// curly quotes, the ellipsis, special blanks, the euro sign...) or of a
// Latin letter with a mark it lacks (BaseLetter), or nullptr.
const char* PlainForm(char32_t cp);

// A Latin letter with a mark that code page 437 lacks, as the letter
// without it ("a" for "ã"), or nullptr.
const char* BaseLetter(char32_t cp);

// The code page 437 byte of a letter followed by a combining accent, or -1.
int ComposedCp437(char letter, char32_t accent);

// Appends the code page 437 form of one UTF-8 sequence at s[i] to out and
// returns how many source bytes it used. A typographic character becomes its
// plain form; a character with no usable byte (none in code page 437, or one
// the reader treats as a control: the line feed and 0x01) and invalid UTF-8
// become '?' with a warning.
size_t AppendCp437(std::string& out, std::string_view s, size_t i, int line, Diagnostics& diag);

// The code page 437 form of one code point given exactly (a character
// reference): no plain forms.
void AppendCodePoint(std::string& out, char32_t cp, int line, Diagnostics& diag);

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

// Converted text with the links that lie in it.
struct RichText {
  std::string text;
  std::vector<InlineLink> links;

  void Append(std::string_view s) { text += s; }
  void Append(const RichText& other);
  // Inserts s at byte at: links after it move on, a link around it grows.
  void Insert(size_t at, std::string_view s);
  // Drops the bytes [at, at + n), which hold no link's first byte.
  void Erase(size_t at, size_t n);
};

// True for the bytes an id may hold.
bool IsIdByte(char c);

}  // namespace tdg::source
