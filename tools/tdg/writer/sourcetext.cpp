// Source text to code page 437, and diagnostics.
#include "sourcetext.h"

#include <algorithm>
#include <cstdio>

#include "cp437.h"

namespace tdg::source {

// Converts UTF-8 source to code page 437 bytes, collects the messages this gives rise to, and
// keeps link offsets in step when converted text is joined or edited. ToCp437 advances by the byte
// count AppendCp437 returns for each step. Characters that cannot be written are noted per line in
// characters_, and become warnings only in Take, so Take has to come after the conversions it
// reports on.
void Diagnostics::Add(int line, bool warning, std::string message) {
  Diagnostic d;
  d.line = line;
  d.warning = warning;
  d.text = file_ + ":" + std::to_string(line) + ": " + (warning ? "warning: " : "") + message;
  // Moved only now, since the line above still reads message.
  d.message = std::move(message);
  list_.push_back(std::move(d));
}

void Diagnostics::Unmapped(int line, char32_t cp) {
  std::vector<char32_t>& list = characters_[line].unmapped;
  if (std::find(list.begin(), list.end(), cp) == list.end()) list.push_back(cp);
}

void Diagnostics::InvalidUtf8(int line) { characters_[line].invalid = true; }

namespace {

std::string CodePointName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
  return buf;
}

}  // namespace

std::vector<Diagnostic> Diagnostics::Take() {
  for (const auto& [line, chars] : characters_) {
    if (chars.invalid) Warning(line, "invalid UTF-8; written as \"?\"");
    if (chars.unmapped.empty()) continue;
    std::string names;
    for (char32_t cp : chars.unmapped) names += (names.empty() ? "" : ", ") + CodePointName(cp);
    Warning(line, names + (chars.unmapped.size() == 1 ? " has" : " have") +
                      " no code page 437 character; written as \"?\"");
  }
  characters_.clear();
  // The character warnings were added last, so the stable sort puts them after the other messages
  // of their line.
  std::stable_sort(list_.begin(), list_.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  return std::move(list_);
}

void AppendCodePoint(std::string& out, char32_t cp, int line, Diagnostics& diag) {
  if (cp == '\t') {
    out += ' ';
    return;
  }
  int b = cp437::FromUnicode(cp);
  // The reader breaks lines at 0x0A and shows 0x01 as ':', so neither can
  // stand for its glyph.
  if (b < 0 || b == 0x0A || b == 0x01) {
    diag.Unmapped(line, cp);
    out += '?';
  } else {
    out += char(b);
  }
}

size_t AppendCp437(std::string& out, std::string_view s, size_t i, int line, Diagnostics& diag) {
  if (s[i] >= 0x20 && s[i] < 0x7F) {  // printable ASCII is itself, or with an accent after it
    char32_t accent = 0;
    // A combining accent takes two bytes in UTF-8, so letter and accent use three: "e" and U+0301
    // are 65 CC 81.
    if (i + 1 < s.size() && cp437::DecodeUtf8(s, i + 1, &accent) == 2) {
      if (int b = ComposedCp437(s[i], accent); b >= 0) {
        out += char(b);
        return 3;
      }
      // A mark code page 437 has no such letter for: the letter alone.
      const bool letter = (s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z');
      if (letter && accent >= 0x0300 && accent <= 0x036F) {
        out += s[i];
        return 3;
      }
    }
    out += s[i];
    return 1;
  }
  char32_t cp = 0;
  int n = cp437::DecodeUtf8(s, i, &cp);
  if (n <= 0) {
    diag.InvalidUtf8(line);
    out += '?';
    return cp437::InvalidUtf8Length(s, i);
  }
  if (const char* plain = PlainForm(cp))
    out += plain;
  else
    AppendCodePoint(out, cp, line, diag);
  return size_t(n);
}

std::string ToCp437(std::string_view s, int line, Diagnostics& diag) {
  std::string out;
  for (size_t i = 0; i < s.size();) i += AppendCp437(out, s, i, line, diag);
  return out;
}

void RichText::Append(const RichText& other) {
  for (InlineLink l : other.links) {
    // text must still have its old length here, so it grows only after the loop.
    l.offset += text.size();
    links.push_back(std::move(l));
  }
  text += other.text;
}

void RichText::Insert(size_t at, std::string_view s) {
  text.insert(at, s);
  for (InlineLink& l : links) {
    // An insertion at a link's first byte moves the link, so a prefix stays outside it. For a link
    // at 3 of length 4, two bytes put in at 3 move it to 5, at 5 they make it 6 long, and at 7
    // they change nothing.
    if (l.offset >= at)
      l.offset += s.size();
    else if (l.offset + l.length > at)
      l.length += s.size();
  }
}

void RichText::Erase(size_t at, size_t n) {
  text.erase(at, n);
  for (InlineLink& l : links) {
    if (l.offset >= at + n) {
      l.offset -= n;
    } else if (l.offset + l.length > at) {
      size_t end = l.offset + l.length;
      // The overlap of link and erased range: erasing 4 bytes at 5 from a link over [3, 7) cuts 7
      // - 5 = 2.
      size_t cut = std::min(end, at + n) - std::max(l.offset, at);
      l.length -= cut;
    }
  }
}

bool IsIdByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == ':';
}

}  // namespace tdg::source
