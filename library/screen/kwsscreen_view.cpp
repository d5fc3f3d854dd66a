// The viewport over the virtual screen: whether it fits, and moving it one
// column or row at a time.
#include "kwsinternal.h"
#include "kwsscreen_impl.h"
#include "platform.h"

using namespace kwsscreen;

namespace {

// The maxima are last indexes, not counts, so with xMaxVirt 79 and xMaxView 39 an xViewOrg of 40
// still fits and 41 does not.
bool ViewportFits(const KWPS* h) {
  if (h->xViewPos < 0 || h->yViewPos < 0 || h->xViewOrg < 0 || h->yViewOrg < 0) return false;
  if (h->xViewOrg + h->xMaxView > h->xMaxVirt) return false;
  if (h->yViewOrg + h->yMaxView > h->yMaxVirt) return false;
  if (h->xViewPos + h->xMaxView > h->xMaxPhys) return false;
  if (h->yViewPos + h->yMaxView > h->yMaxPhys) return false;
  return true;
}

}  // namespace

KWSAPI uint16_t KWPACHKW(KWPS* h) { return ViewportFits(h) ? 0 : 1; }

KWSAPI uint16_t KWPAWVSC(KWPS* h, uint16_t direction) {
  int16_t* pOrg;
  int step;
  switch (direction) {
    case WVSC_LEFT: pOrg = &h->xViewOrg; step = -1; break;
    case WVSC_RIGHT: pOrg = &h->xViewOrg; step = 1; break;
    case WVSC_UP: pOrg = &h->yViewOrg; step = -1; break;
    case WVSC_DOWN: pOrg = &h->yViewOrg; step = 1; break;
    default: return 0;
  }
  *pOrg = int16_t(*pOrg + step);
  // The step is tried on the handle itself, so a refused one must be taken back before returning.
  if (!ViewportFits(h)) {
    *pOrg = int16_t(*pOrg - step);
    return 0;
  }
  // Every cell shown shifts, and the rows are marked even if fsPaint holds this paint back.
  KWPAPAINT(h, PAINT_SCROLL | PAINT_ALLDIRTY);
  // A direction below 3 wraps: 2 would give 0xFFFF.
  return uint16_t(direction - 3);
}
