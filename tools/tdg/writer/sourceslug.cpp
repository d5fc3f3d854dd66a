// The ids a Markdown renderer gives headings: the digest's own, made of the
// bytes an id may hold, and the one a web page has, which keeps the letters
// of every script (so that "#café" or "#日本語" in a link written for the web
// finds its heading).
#include <string>
#include <string_view>

#include "cp437.h"
#include "sourcecompiler.h"

namespace tdg::source {

std::string Slug(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z')
      out += char(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
      out += c;
    else if (c == ' ')
      out += '-';
  }
  return out;
}

namespace {

// Punctuation, symbols, emoji and invisible characters, which a renderer
// leaves out of an id like ASCII punctuation; every other character (the
// letters, digits and marks of any script) stays.
bool IsDroppedInId(char32_t c) {
  struct Range {
    char32_t from, to;
  };
  static constexpr Range kDropped[] = {
      {0x0080, 0x00A9},   {0x00AB, 0x00B1},   {0x00B4, 0x00B4}, {0x00B6, 0x00B8}, {0x00BB, 0x00BB},
      {0x00BF, 0x00BF},   {0x00D7, 0x00D7},   {0x00F7, 0x00F7}, {0x2000, 0x206F}, {0x20A0, 0x20CF},
      {0x2100, 0x214F},   {0x2190, 0x2BFF},   {0x2E00, 0x2E7F}, {0x3000, 0x3004}, {0x3008, 0x3020},
      {0x3030, 0x3030},   {0xFE00, 0xFE0F},   {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFEFF, 0xFEFF},
      {0xFF00, 0xFF0F},   {0xFF1A, 0xFF20},   {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFF0, 0xFFFF},
      {0x1F000, 0x1FAFF}, {0xE0000, 0xE007F},
  };
  for (const Range& r : kDropped)
    if (c >= r.from && c <= r.to) return true;
  return false;
}

// Lower case for the capitals of the alphabets code page 437 and web ids
// meet most: Latin, Greek, Cyrillic.
char32_t LowerCase(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
      (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
    return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  bool pairedOdd = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  bool pairedEven = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  if ((pairedOdd && c % 2 == 0) || (pairedEven && c % 2 == 1)) return c + 1;
  return c;
}

// The heading as a reader sees it, near enough for its id: a link's
// destination "](...)" is not part of its text.
std::string WithoutDestinations(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "](") == 0) {
      size_t close = text.find(')', i + 2);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace

std::string WebSlug(std::string_view utf8) {
  std::string text = WithoutDestinations(utf8);
  std::string out;
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    int n = cp437::DecodeUtf8(text, i, &c);
    if (n <= 0) {
      ++i;
      continue;
    }
    i += size_t(n);
    c = LowerCase(c);
    if (c == ' ')
      out += '-';
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
      out += char(c);
    else if (c >= 0x80 && !IsDroppedInId(c))
      cp437::AppendUtf8(out, c);
  }
  return out;
}

}  // namespace tdg::source
