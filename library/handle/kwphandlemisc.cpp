// The small services of the handle: the application's name, the system
// layer, the skip set, the clear and the field origin.
#include "kwsinternal.h"
#include "platform.h"

void KWPSETNAME(const char* pszName) { PlatformSetProgramName(pszName); }

namespace {
int gDisplayRows = 0;  // the size the driver reported when the display was taken
int gDisplayCols = 0;
}  // namespace

uint16_t KWPAOSINIT(void) {
  // The driver reports the physical screen it draws: the window's size, or
  // the classic 80 x 25 for a window too small (which shows a notice).
  int rows = 0;
  int cols = 0;
  if (Platform().Open(&rows, &cols) != 0) return 1;
  gDisplayRows = rows;
  gDisplayCols = cols;
  return 0;
}

void KwsDisplaySize(int* pRows, int* pCols) {
  *pRows = gDisplayRows;
  *pCols = gDisplayCols;
}

uint16_t KWPAOSTERM(void) {
  Platform().Close();
  return 0;
}

uint16_t KWPASETS(HKWP hKWP, uint16_t n) {
  KWPFREE(hKWP->pbSkip);
  hKWP->pbSkip = nullptr;
  hKWP->cbSkip = 0;
  if (n == 0) return 0;
  hKWP->pbSkip = static_cast<uint8_t*>(KWPACA(n, 1));
  if (!hKWP->pbSkip) return 1;
  hKWP->cbSkip = n;
  return 0;
}

uint16_t KWPCLEAR(HKWP hKWP) {
  KWPAFUNC(hKWP, FUNC_CLEAR);
  return hKWP->cSaveUsed;
}

uint16_t KWPRELXY(HKWP hKWP, const uint8_t* pb) {
  hKWP->xOrigin = pb ? pb[0] : 0;
  hKWP->yOrigin = pb ? pb[1] : 0;
  return hKWP->yOrigin;
}
