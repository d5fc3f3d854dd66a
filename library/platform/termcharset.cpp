#include "termcharset.h"

#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cp437.h"

namespace termcharset {

namespace {

// The VT100 line-drawing letter of code page 437's shades, lines and corners
// (0xB0 to 0xDA); a double line is drawn as the single one, the set has no
// other. 0 where the set has nothing (the dark shade).
constexpr char kLinesB0[] =
    "aa\0"              // B0 to B2: light and medium shade; dark shade none
    "xuuukkuxkjjjk"     // B3 to BF
    "mvwtqnttmlvwtqnv"  // C0 to CF
    "vwwmmllnnjl";      // D0 to DA
static_assert(sizeof kLinesB0 - 1 == 0xDA - 0xB0 + 1);

// The other characters the line-drawing set has: diamond, bullet, degree,
// plus-minus, less and greater or equal, pi, pound, the middle dots.
struct LinesChar {
  uint8_t cp437;
  char letter;
};
constexpr LinesChar kLinesOther[] = {{0x04, '`'}, {0x07, '~'}, {0xF8, 'f'}, {0xF1, 'g'},
                                     {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},
                                     {0xF9, '~'}, {0xFA, '~'}};

// An ASCII stand-in for every byte: the letter without its accent, an
// arrow's direction, a line's crossing.
constexpr char kAscii[] =
    " oo****o#o#*****"  // 00 to 0F
    "><|!PS-|^v><L-^v"  // 10 to 1F
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"   // 80 to 8F
    "EaAooouuyOUcLYPf"   // 90 to 9F
    "aiounNao?--?\?!<>"  // A0 to AF
    "::#|++++++|+++++"   // B0 to BF
    "++++-++++++++=++"   // C0 to CF
    "+++++++++++#####"   // D0 to DF
    "aBGpSsutFOOd8fen"   // E0 to EF
    "=#><()/~o..vn2# ";  // F0 to FF
static_assert(sizeof kAscii - 1 == 256);

Glyph OneByte(char c, Set set) { return Glyph{{c, 0, 0}, 1, set}; }

// ASCII from the underscore on is drawn otherwise in the line-drawing set.
Glyph AsciiGlyph(char c) { return OneByte(c, uint8_t(c) >= 0x5F ? Set::Ascii : Set::Any); }

char LinesLetter(uint8_t b) {
  if (b >= 0xB0 && b <= 0xDA) return kLinesB0[b - 0xB0];
  for (const LinesChar& l : kLinesOther)
    if (l.cp437 == b) return l.letter;
  return 0;
}

Glyph NarrowGlyph(uint8_t b, bool latin1) {
  const char16_t cp = cp437::kToUnicode[b];
  if (cp >= 0x20 && cp < 0x7F) return AsciiGlyph(char(cp));
  // A set's upper half does not depend on which set the lower half is.
  if (latin1 && cp >= 0xA0 && cp <= 0xFF) return OneByte(char(cp), Set::Any);
  if (char letter = LinesLetter(b)) return OneByte(letter, Set::Lines);
  return AsciiGlyph(kAscii[b]);
}

GlyphTable MakeTable(Charset charset) {
  GlyphTable table{};
  for (int b = 0; b < 256; ++b) {
    if (charset == Charset::Utf8) {
      std::string utf8;
      cp437::AppendUtf8(utf8, cp437::kToUnicode[b]);
      Glyph& g = table[b];
      g.len = uint8_t(utf8.size());
      std::memcpy(g.bytes, utf8.data(), utf8.size());
      g.set = Set::Any;
    } else {
      table[b] = NarrowGlyph(uint8_t(b), charset == Charset::Latin1);
    }
  }
  return table;
}

bool NameSaysUtf8(const char* pszName) {
  if (pszName == nullptr) return false;
  std::string name(pszName);
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

// The name the C library takes the character locale from.
const char* LocaleName() {
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

// No locale, or the C one, says nothing of the terminal: it is what a
// program gets where nobody chose (a container, a service, an ssh session
// that passed no locale, a test harness). Terminals today read UTF-8, so
// that is what such a program writes; only a locale that names another
// character set makes the terminal one of a byte a cell.
bool NamesNoTerminal(const char* pszName) {
  return pszName == nullptr || *pszName == '\0' || std::strcmp(pszName, "C") == 0 ||
         std::strcmp(pszName, "POSIX") == 0;
}

}  // namespace

Charset FromCodeset(const char* pszCodeset, const char* pszLocaleName) {
  if (NamesNoTerminal(pszLocaleName)) return Charset::Utf8;
  if (pszCodeset == nullptr) return NameSaysUtf8(pszLocaleName) ? Charset::Utf8 : Charset::Ascii;
  if (strcasecmp(pszCodeset, "UTF-8") == 0) return Charset::Utf8;
  if (strcasecmp(pszCodeset, "ISO-8859-1") == 0) return Charset::Latin1;
  return Charset::Ascii;
}

Charset FromLocale() {
  const char* pszName = LocaleName();
  if (NamesNoTerminal(pszName)) return Charset::Utf8;
  // Loaded apart, so that the program's own locale is left as it is.
  locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t(0));
  if (loc == locale_t(0)) return FromCodeset(nullptr, pszName);
  Charset charset = FromCodeset(nl_langinfo_l(CODESET, loc), pszName);
  freelocale(loc);
  return charset;
}

const GlyphTable& Glyphs(Charset charset) {
  static const GlyphTable kUtf8 = MakeTable(Charset::Utf8);
  static const GlyphTable kLatin1 = MakeTable(Charset::Latin1);
  static const GlyphTable kAsciiTable = MakeTable(Charset::Ascii);
  switch (charset) {
    case Charset::Utf8:
      return kUtf8;
    case Charset::Latin1:
      return kLatin1;
    case Charset::Ascii:
      break;
  }
  return kAsciiTable;
}

}  // namespace termcharset
