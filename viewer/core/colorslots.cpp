// The 17 colour slots from which every colour of the reader is taken. They
// start as the built-in defaults; the preferences file and the colour dialog
// change them through ColorSet.
#include "digest.h"
#include "tavroassert.h"

namespace {

// The assertion texts name the slot check as the reader has always written it.
using USHORT = uint16_t;

uint8_t abDefaultColors[NUMCOLORS] = {1,   1,   1,   199, 5,   209, 199, 5,  199,
                                      209, 5,   199, 199, 199, 123, 123, 62};

}  // namespace

uint8_t ColorGet(int iColor) {
  KWS_ASSERT(iColor >= 0);
  KWS_ASSERT((USHORT) iColor < NUMCOLORS);
  return abDefaultColors[iColor];
}

void ColorSet(int iColor, int value) {
  KWS_ASSERT(iColor >= 0);
  KWS_ASSERT((USHORT) iColor < NUMCOLORS);
  abDefaultColors[iColor] = uint8_t(value & 0xFF);
}
