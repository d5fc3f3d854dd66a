// The stack of key preprocessors and the library's own preprocessor.
//
// The input record's slot holds one preprocessor directly, or, once more
// than one is installed, the chain, which offers the code to the stacked
// ones from the most recently pushed down to the oldest.
#include "kwsinputimpl.h"

namespace {

// The typed character Ctrl+Z as a function code: the terminal passes it on
// as a key, since the program reads it in raw mode.
constexpr uint16_t kFuncCtrlZ = 0x1A00;

uint16_t Chain(KWPS* h, uint16_t* pusFunc) {
  KWPINPUT* pinp = h->pinp;
  // A preprocessor may push and pop others while it runs (a dialog with a
  // list window): the depth is read afresh for every step down.
  for (int i = int(pinp->cKpp) - 1; i >= 0; --i) {
    if (i >= int(pinp->cKpp) || pinp->apfnKpp[i] == nullptr) continue;
    if (pinp->apfnKpp[i](h, pusFunc) != 0) return 1;
  }
  return 0;
}

uint16_t ScrollViewport(KWPS* h, uint16_t usFunc) {
  // A move that does not fit changes nothing; the arrow key is used up
  // either way, as Scroll Lock asks.
  KWPAWVSC(h, usFunc);
  return 1;
}

}  // namespace

uint16_t KWPINSKPP(KWPS* h, PFNKWPKPP pfn) {
  KWPINPUT* pinp = h->pinp;
  KWS_ASSERT(pinp != nullptr && pfn != nullptr);
  if (pinp->cKpp == 0 && pinp->pfnKpp == nullptr) {
    pinp->pfnKpp = pfn;
    return 0;
  }
  if (pinp->cKpp == 0) {
    pinp->apfnKpp[0] = pinp->pfnKpp;
    pinp->cKpp = 1;
  }
  if (pinp->cKpp < KWP_KPP_DEPTH) pinp->apfnKpp[pinp->cKpp++] = pfn;
  pinp->pfnKpp = Chain;
  return 0;
}

uint16_t KWPREMKPP(KWPS* h) {
  KWPINPUT* pinp = h->pinp;
  KWS_ASSERT(pinp != nullptr);
  if (pinp->cKpp == 0) {
    pinp->pfnKpp = nullptr;
    return 0;
  }
  if (pinp->cKpp > 1) --pinp->cKpp;
  if (pinp->cKpp == 1) {
    pinp->cKpp = 0;
    pinp->pfnKpp = pinp->apfnKpp[0];
  }
  return 0;
}

uint16_t KWPAKBPP(KWPS* h, uint16_t* pusFunc) {
  KWPINPUT* pinp = h->pinp;
  switch (*pusFunc) {
    // Ctrl+L, as in every terminal program: the terminal may have been
    // written over by another program, so the whole picture goes out again.
    case TSKEY_REPAINT:
    case TSKEY_CTRL_L:
      KWPAPAINT(h, PAINT_NOW);
      return 1;
    case TSKEY_SCROLLLOCK: {
      KwsInputLayer& l = KwsLayer();
      l.fScrollLock = !l.fScrollLock;
      pinp->fsShift ^= KBD_SCROLLLOCK;
      return 1;
    }
    case kFuncCtrlZ:
      KWPAKSTOP(h);
      return 1;
    case TSKEY_LEFT:
    case TSKEY_RIGHT:
    case TSKEY_UP:
    case TSKEY_DOWN:
      return (pinp->fsShift & KBD_SCROLLLOCK) ? ScrollViewport(h, *pusFunc) : 0;
    default:
      return 0;
  }
}
