// Letter case tests and conversions. Besides A..Z and a..z they know the
// national letters of the handle's table (pszOther): pairs of a lower-case
// letter followed by its upper-case partner.
//
// A code answers what a letter is: 1..26 its place in the alphabet, 0x20 +
// i the table position i of its partner, plus 0x80 when the character came
// in the high byte of the argument (a typed character as a function code).
#include <cstring>

#include "kwsinternal.h"

namespace {

constexpr uint16_t kNational = 0x20;
constexpr uint16_t kHighByte = 0x80;

struct Letter {
  uint8_t ch;
  uint16_t fHigh;  // kHighByte when the character stood in the high byte
};

Letter Unpack(uint16_t ch) {
  if ((ch & 0xFF) == 0) return {uint8_t(ch >> 8), kHighByte};
  return {uint8_t(ch & 0xFF), 0};
}

const char* NationalTable(const KWPS* h) { return (h && h->pszOther) ? h->pszOther : ""; }

// The code of ch as a letter of the case whose table positions have the
// given parity (0 lower case, 1 upper case); 0 when it is none.
uint16_t LetterCode(const KWPS* h, uint8_t ch, char chFirst, size_t parity) {
  if (ch >= uint8_t(chFirst) && ch <= uint8_t(chFirst + 25))
    return uint16_t(ch - uint8_t(chFirst) + 1);
  if (ch == 0) return 0;
  const char* table = NationalTable(h);
  size_t cb = std::strlen(table);
  for (size_t i = parity; i < cb; i += 2) {
    if (uint8_t(table[i]) != ch) continue;
    size_t partner = parity ? i - 1 : i + 1;
    if (partner >= cb) return 0;  // a lower-case letter without its partner
    return uint16_t(kNational + partner);
  }
  return 0;
}

uint16_t Test(const KWPS* h, uint16_t ch, char chFirst, size_t parity) {
  Letter l = Unpack(ch);
  uint16_t code = LetterCode(h, l.ch, chFirst, parity);
  return code ? uint16_t(code | l.fHigh) : 0;
}

// The character a code stands for in the other case.
uint16_t Convert(const KWPS* h, uint16_t ch, char chFirstOther, uint16_t code) {
  if (code == 0) return ch;
  uint8_t out;
  if (code & kNational) {
    out = uint8_t(NationalTable(h)[code & 0x1F]);
  } else {
    out = uint8_t(chFirstOther + (code & 0x1F) - 1);
  }
  // A key code keeps its scan byte; a character from the high byte goes back there.
  return (code & kHighByte) ? uint16_t(out << 8) : uint16_t((ch & 0xFF00) | out);
}

}  // namespace

uint16_t KWPUTST(KWPS* hKWP, uint16_t ch) { return Test(hKWP, ch, 'A', 1); }

uint16_t KWPLTST(KWPS* hKWP, uint16_t ch) { return Test(hKWP, ch, 'a', 0); }

uint16_t KWPUTOL(KWPS* hKWP, uint16_t ch) { return Convert(hKWP, ch, 'a', KWPUTST(hKWP, ch)); }

uint16_t KWPLTOU(KWPS* hKWP, uint16_t ch) { return Convert(hKWP, ch, 'A', KWPLTST(hKWP, ch)); }
