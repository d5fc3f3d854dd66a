// A new size of the display, taken on the program's thread: the primary
// handle's physical screen (and the virtual screen and viewport that
// followed it) take it, the save slots learn that their pictures are old,
// and the application lays its panels out again in its resize routine.
#include <algorithm>

#include "kwsinternal.h"
#include "kwsscreen_impl.h"
#include "platform.h"

using namespace kwsscreen;

namespace {

// One routine per process: the primary handle owns the display.
PFNKWPRESIZE gpfnResize = nullptr;
// A routine that reads keys must not lay the panels out again beneath
// itself; the next size waits until it is done.
bool gfFollowing = false;
// Innermost first; followed in the order they were pushed.
KwsSizeFollower* gpFollowers = nullptr;

void Follow(KwsSizeFollower* pf) {
  if (pf == nullptr) return;
  Follow(pf->pNext);
  pf->pfnFollow(pf);
}

bool FollowsPhysical(const KWPS* h) {
  return h->xMaxVirt == h->xMaxPhys && h->yMaxVirt == h->yMaxPhys;
}

bool ViewFollowsPhysical(const KWPS* h) {
  return h->xViewPos == 0 && h->yViewPos == 0 && h->xMaxView == h->xMaxPhys &&
         h->yMaxView == h->yMaxPhys;
}

// A virtual screen of the application's own size keeps it; the viewport
// is cut to the new screen so that nothing is shown beyond it.
void TakeSize(KWPS* root, int rows, int cols) {
  const bool fVirt = FollowsPhysical(root);
  const bool fView = ViewFollowsPhysical(root);
  const int xMax = cols - 1;
  const int yMax = rows - 1;
  if (fVirt && KwsScreenBuffersResize(root, xMax, yMax) != 0) return;
  for (KWPS* k = root; k != nullptr; k = k->pkwpsChild) {
    k->xMaxPhys = int16_t(xMax);
    k->yMaxPhys = int16_t(yMax);
  }
  if (fView) {
    root->xMaxView = std::min<int16_t>(root->xMaxPhys, root->xMaxVirt);
    root->yMaxView = std::min<int16_t>(root->yMaxPhys, root->yMaxVirt);
  } else {
    root->xMaxView = int16_t(std::clamp(xMax - root->xViewPos, 0, int(root->xMaxView)));
    root->yMaxView = int16_t(std::clamp(yMax - root->yViewPos, 0, int(root->yMaxView)));
  }
  RecomputeOffsets(root);
  // The frozen copy is a picture of the old viewport.
  FrozenRelease(root);
  root->xCur = int16_t(std::min<int>(root->xCur, root->xMaxVirt));
  root->yCur = int16_t(std::min<int>(root->yCur, root->yMaxVirt));
  KwsSaveSlotsStale(root);
  MarkAllDirty(root);
}

}  // namespace

void KwsSizeFollowerPush(KwsSizeFollower* pf) {
  pf->pNext = gpFollowers;
  gpFollowers = pf;
}

void KwsSizeFollowerPop(KwsSizeFollower* pf) {
  KWS_ASSERT(gpFollowers == pf);
  gpFollowers = pf->pNext;
}

KWSAPI uint16_t KWPSETRESIZE(KWPS*, PFNKWPRESIZE pfnResize) {
  gpfnResize = pfnResize;
  return 0;
}

namespace {

void LayOutAgain(KWPS* root, int rows, int cols) {
  gfFollowing = true;
  TakeSize(root, rows, cols);
  if (gpfnResize != nullptr) gpfnResize(root);
  KwsMenuFollowSize(root);
  Follow(gpFollowers);
  gfFollowing = false;
  KWPAPAINT(root, PAINT_NOW);
}

}  // namespace

// A size that comes while the last one is laid out and painted (the paint
// carries it out in the driver, ending no wait) is taken at once as well.
bool KwsFollowDisplaySize(KWPS* h) {
  const KwsPlatform& p = Platform();
  if (p.TakeResize == nullptr || gfFollowing) return false;
  KWPS* root = RootOf(h);
  bool fTaken = false;
  int rows = 0;
  int cols = 0;
  while (p.TakeResize(&rows, &cols)) {
    if (rows <= 0 || cols <= 0 || cols > KWS_MAX_ROW_CELLS || root->pcell == nullptr) continue;
    LayOutAgain(root, rows, cols);
    fTaken = true;
  }
  return fTaken;
}
