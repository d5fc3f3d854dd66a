// Mouse hit tests of fields: is the mouse's virtual-screen cell inside the
// field's rectangle?
#include "kwsinputimpl.h"

uint16_t KWPAFITM(KWPS* h, const FI* pfi) {
  const KWPINPUT* pinp = h->pinp;
  if (pinp == nullptr || pinp->fsMouse == 0) return 0;
  // Unsigned, so that the -1 of "no cell" never lies inside.
  const unsigned x = uint16_t(pinp->xMouse);
  const unsigned y = uint16_t(pinp->yMouse);
  const bool inside = x >= pfi->x && x < unsigned(pfi->x) + pfi->cx && y >= pfi->y &&
                      y < unsigned(pfi->y) + pfi->cy;
  return inside ? 1 : 0;
}

uint16_t KWPAFTM(KWPS* h, const FCB* pfcb) {
  FI fi{};
  KWPANIMP(h, &fi, pfcb);
  return KWPAFITM(h, &fi);
}
