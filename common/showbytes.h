// Outside text (file names, source lines, ids, environment values) as it may
// be shown in a message on a terminal: control bytes written out as octal
// escapes ("\033"), so that no name or line of a file can move the cursor,
// clear the screen or retitle the window. Printable UTF-8 passes unchanged.
#pragma once

#include <string>
#include <string_view>

#include "cp437.h"

namespace showbytes {

inline void AppendEscaped(std::string& out, unsigned char b) {
  out += '\\';
  out += char('0' + (b >> 6));
  out += char('0' + ((b >> 3) & 7));
  out += char('0' + (b & 7));
}

// Escaped: C0 controls, DEL, the C1 controls (U+0080 to U+009F, which some
// terminals obey as well) and every byte that is not part of valid UTF-8.
inline std::string Shown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const int n = c < 0x80 ? 1 : cp437::DecodeUtf8(text, i, &cp);
    if (n > 1 && cp >= 0xA0) {
      out.append(text.substr(i, size_t(n)));
      i += size_t(n);
      continue;
    }
    const size_t len = n > 1 ? size_t(n) : 1;
    for (size_t k = 0; k < len; ++k) AppendEscaped(out, static_cast<unsigned char>(text[i + k]));
    i += len;
  }
  return out;
}

}  // namespace showbytes
