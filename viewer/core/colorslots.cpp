// The 17 colour slots from which every colour of the reader is taken. They
// start as the built-in defaults; the preferences file and the colour dialog
// change them through ColorSet.
#include <cstdio>
#include <cstdlib>

#include "digest.h"

namespace {

uint8_t abDefaultColors[NUMCOLORS] = {1,   1,   1,   199, 5,   209, 199, 5,  199,
                                      209, 5,   199, 199, 199, 123, 123, 62};

// A slot number out of range is a programming error of the caller.
void CheckSlot(bool fOk, const char* pszExpr, int iLine) {
  if (fOk) return;
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", pszExpr, __FILE__, iLine);
  std::abort();
}

}  // namespace

uint8_t ColorGet(int iColor) {
  CheckSlot(iColor >= 0, "iColor >= 0", __LINE__);
  CheckSlot(iColor < NUMCOLORS, "(USHORT) iColor < NUMCOLORS", __LINE__);
  return abDefaultColors[iColor];
}

void ColorSet(int iColor, int value) {
  CheckSlot(iColor >= 0, "iColor >= 0", __LINE__);
  CheckSlot(iColor < NUMCOLORS, "(USHORT) iColor < NUMCOLORS", __LINE__);
  abDefaultColors[iColor] = uint8_t(value & 0xFF);
}
