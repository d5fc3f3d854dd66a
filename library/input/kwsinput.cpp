// Start, end, suspension and resumption of the input layer: the input
// record with its key table, the mouse, and the device threads.
#include "kwsinputimpl.h"

namespace {

bool OwnsInput(const KWPS* h) { return (h->fbStart & FBSTART_OWNINPUT) != 0; }

KWPINPUT* MakeRecord(KWPS* h) {
  auto* pinp = static_cast<KWPINPUT*>(KWPACA(1, sizeof(KWPINPUT)));
  if (pinp == nullptr) return nullptr;
  pinp->usTag = KWP_INPUT_TAG;
  pinp->pfnKpp = KWPAKBPP;
  pinp->xMouse = pinp->yMouse = pinp->xMouseScreen = pinp->yMouseScreen = -1;
  h->pinp = pinp;
  h->fbStart |= FBSTART_OWNINPUT;
  return pinp;
}

void FreeRecord(KWPS* h) {
  KwsKeyTableFree(h->pinp);
  KWPFREE(h->pinp);
  h->pinp = nullptr;
  h->fbStart &= uint8_t(~FBSTART_OWNINPUT);
}

// The mouse reports presses only until a reader asks for more.
void OpenMouse(KWPINPUT* pinp) {
  KwsInputLayer& l = KwsLayer();
  if (pinp->usColUnits == 0) pinp->usColUnits = 1;
  if (pinp->usRowUnits == 0) pinp->usRowUnits = 1;
  l.fsEventMask = EVENTMASK_PRESSES;
  Platform().MouseMode(true, false);
  l.fMouse = true;
}

void CloseMouse(KWPINPUT* pinp) {
  KwsInputLayer& l = KwsLayer();
  if (!l.fMouse) return;
  KwsFlushMouse();
  Platform().MouseMode(false, false);
  l.fMouse = false;
  pinp->fsMouse = 0;
}

}  // namespace

KWPS* KwsInputRoot(KWPS* h) {
  while (h->pkwpsParent != nullptr) h = h->pkwpsParent;
  return h;
}

int16_t KWPAKINI(KWPS* h) {
  if (h->pkwpsParent != nullptr) {
    h->pinp = KwsInputRoot(h)->pinp;
    return 0;
  }
  KWPINPUT* pinp = MakeRecord(h);
  if (pinp == nullptr) return -1;
  KwsLayer().fPasteDropped = false;
  if (KwsKeyTableBuild(h, pinp) != 0) {
    FreeRecord(h);
    return -1;
  }
  pinp->fsMouse = MOUSE_REPORT_LEFT;
  OpenMouse(pinp);
  if (!KwsThreadsStart(true)) {
    CloseMouse(pinp);
    FreeRecord(h);
    return -1;
  }
  return 0;
}

uint16_t KWPAKTRM(KWPS* h) {
  if (!OwnsInput(h) || h->pinp == nullptr) return 0;
  KwsThreadsStop();
  CloseMouse(h->pinp);
  KwsFlushKeyboard();
  FreeRecord(h);
  return 0;
}

// The device threads stay blocked on their locks until the resume; what was
// typed or clicked meanwhile is dropped. The locks are fair, so each is ours
// after at most one wait of its thread, whatever the thread does.
uint16_t KWPAKSUS(KWPS* h) {
  KwsInputLayer& l = KwsLayer();
  if (!OwnsInput(h) || !l.fRunning || l.fSuspended) return 0;
  l.fSuspended = true;
  KWPINPUT* pinp = h->pinp;
  if (l.fMouse) {
    l.lockMouse.Request();
    KwsFlushMouse();
    Platform().MouseMode(false, false);
    pinp->fbButtons = 0;
    pinp->fbHold = 0;
  }
  l.lockKbd.Request();
  KwsFlushKeyboard();
  KwsFlushMouse();
  KwsDropPosted();
  return 0;
}

uint16_t KWPAKRES(KWPS* h) {
  KwsInputLayer& l = KwsLayer();
  if (!OwnsInput(h) || !l.fRunning || !l.fSuspended) return 0;
  // Nothing typed or clicked meanwhile belongs to this program.
  KwsFlushKeyboard();
  KwsFlushMouse();
  if (l.fMouse) {
    Platform().MouseMode(true, l.fsEventMask == EVENTMASK_MOVES);
    l.lockMouse.Clear();
  }
  l.lockKbd.Clear();
  l.fSuspended = false;
  return 0;
}

uint16_t KWPAKSTOP(KWPS* h) {
  KWPS* root = KwsInputRoot(h);
  KWPAKSUS(root);
  if (Platform().Suspend != nullptr) Platform().Suspend();
  KWPAKRES(root);
  KWPAPAINT(root, PAINT_ALLDIRTY | PAINT_NOW);
  return 0;
}
