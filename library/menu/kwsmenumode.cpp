// Menu mode: while a menu runs it owns the mouse reporting, the field
// origin and the cursor; a callback, and whoever the menu returns to, gets
// them back as they were.
#include <algorithm>
#include <vector>

#include "kwsmenuimpl.h"

namespace kwsmenu {

namespace {
constexpr uint8_t kKeepHidden = 0x01;  // fbCursorMode: keep the cursor hidden
}  // namespace

void Enter(KWPS* h, KWPHM* phm) {
  phm->fsMouseSave = h->pinp != nullptr ? h->pinp->fsMouse : 0;
  phm->xOriginSave = h->xOrigin;
  phm->yOriginSave = h->yOrigin;
  phm->fsCursorSave = uint16_t(h->fbCursor | h->fbCursorMode << 8);
  Resume(h, phm);
}

void Resume(KWPS* h, KWPHM* phm) {
  if (h->pinp != nullptr && phm->fsMouseSave != 0) h->pinp->fsMouse = MOUSE_REPORT_ALL;
  h->fbCursorMode |= kKeepHidden;
  h->xOrigin = uint16_t(phm->xOff);
  h->yOrigin = uint16_t(phm->yOff);
  KWPACURC(h, 0, 0);
}

void Leave(KWPS* h, KWPHM* phm) {
  if (h->pinp != nullptr) h->pinp->fsMouse = phm->fsMouseSave;
  h->xOrigin = phm->xOriginSave;
  h->yOrigin = phm->yOriginSave;
  h->fbCursorMode &= uint8_t(~kKeepHidden);
  if ((phm->fsCursorSave >> 8) & kKeepHidden) {
    h->fbCursorMode |= kKeepHidden;
    KWPACURC(h, 0, 0);
  }
}

namespace {

// The menus whose choice callback runs: their pull-downs are not theirs to
// show meanwhile (a dialog the callback opened stands over them).
std::vector<const KWPHM*> gInCallback;

class CallbackRuns {
 public:
  explicit CallbackRuns(const KWPHM* phm) { gInCallback.push_back(phm); }
  ~CallbackRuns() { gInCallback.pop_back(); }
  CallbackRuns(const CallbackRuns&) = delete;
  CallbackRuns& operator=(const CallbackRuns&) = delete;
};

}  // namespace

bool InCallback(const KWPHM* phm) {
  return std::find(gInCallback.begin(), gInCallback.end(), phm) != gInCallback.end();
}

uint16_t CallChoice(KWPS* h, KWPHM* phm, int16_t iItemCode) {
  if (phm->pfnChoice == nullptr) return 0;
  Leave(h, phm);
  KWPHM* phmCur = h->phmCur;
  const uint16_t answer = [&] {
    CallbackRuns runs(phm);
    return phm->pfnChoice(iItemCode);
  }();
  // The callback may have run a menu of its own.
  h->phmCur = phmCur;
  Resume(h, phm);
  return answer;
}

}  // namespace kwsmenu
