// Pastes as the program's thread takes them. The driver hands on every
// paste as keys marked pasted, the first one marked as its start; what a
// paste becomes is decided here, when a reader takes its first key, so that
// a paste that arrives just before a field read begins still reaches the
// field. A reader that takes no text drops the paste whole, with one beep:
// pasted text never runs as commands. What waits meanwhile stays bounded by
// the driver's own queue.
#include "kwsinputimpl.h"

bool KwsPasteSkip(KWPS* h, bool fTakesPaste) {
  KwsInputLayer& l = KwsLayer();
  if (h->pinp->fPasted == 0) return false;
  if (l.fPasteStart) l.fPasteDropped = false;
  if (!fTakesPaste && !l.fPasteDropped) {
    KWPAFUNC(h, FUNC_BEEP);
    KwsPasteDrop();
  }
  return l.fPasteDropped;
}

// Keys of the paste that the device thread has taken already still arrive;
// they are skipped until the next paste begins.
void KwsPasteDrop() {
  KwsLayer().fPasteDropped = true;
  if (Platform().PasteStop != nullptr) Platform().PasteStop();
}
