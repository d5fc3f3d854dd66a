// The terminal's character set, as the locale names it, and what each code
// page 437 character becomes in it. A UTF-8 terminal shows every glyph as
// its Unicode character. A terminal of another set (ISO 8859-1, or ASCII
// for any other the locale names) shows one byte per cell: a character of that set where it has
// one, the VT100 line-drawing set for lines, corners and shades (which
// xterm, the Linux console, screen and tmux all have), and otherwise an
// ASCII stand-in, so that no glyph ever takes more or less than its cell.
#pragma once

#include <array>
#include <cstdint>

namespace termcharset {

enum class Charset : uint8_t { Utf8, Latin1, Ascii };

// The character set of the locale the environment chooses for characters
// (LC_ALL, LC_CTYPE, LANG). None, or the C or POSIX one, tells nothing of
// the terminal, which is then taken as UTF-8. A locale that is named but
// not installed still says UTF-8 by its name.
Charset FromLocale();
// The same from the locale's codeset (null when the locale could not be
// loaded) and its name (null or empty when none is set).
Charset FromCodeset(const char* pszCodeset, const char* pszLocaleName);

// The graphic set a glyph's bytes must be read in (G0): either, ASCII, or
// the line-drawing set.
enum class Set : uint8_t { Any, Ascii, Lines };

struct Glyph {
  char bytes[3];
  uint8_t len;
  Set set;
};

using GlyphTable = std::array<Glyph, 256>;

// The glyph of each code page 437 byte in a character set.
const GlyphTable& Glyphs(Charset charset);

// The bytes that select a graphic set for what follows.
inline const char* SelectSet(Set set) { return set == Set::Lines ? "\x1b(0" : "\x1b(B"; }

}  // namespace termcharset
