// Reading a function code: the pending-function hook, the key table and the
// preprocessors, newest first.
#include "kwsinputimpl.h"

namespace {

// What a preprocessor or hook may disturb while it shows something: the
// cursor position and whether the cursor is kept hidden.
struct CursorMemo {
  int16_t x, y;
  uint8_t fHidden;
};

CursorMemo Remember(const KWPS* h) { return {h->xCur, h->yCur, uint8_t(h->fbCursorMode & 0x01)}; }

// Once a preprocessor or hook said it changed the screen or the cursor, the
// caller's cursor is put back as it was.
void RestoreIfPending(KWPS* h, const CursorMemo& m) {
  if (h->usKeyPending == 0) return;
  h->fbCursorMode = uint8_t((h->fbCursorMode & ~0x01) | m.fHidden);
  if (m.fHidden) {
    KWPASBAD(h, m.x, m.y);
    KWPACURC(h, m.x, m.y);
  } else {
    KWPACURS(h, m.x, m.y);
  }
}

// A command the application has waiting, offered to the preprocessors
// first; 0 when there is none.
uint16_t PendingFunction(KWPS* h, const CursorMemo& m) {
  KWPINPUT* pinp = h->pinp;
  if (pinp->pfnPending == nullptr) return 0;
  uint16_t f = pinp->pfnPending(h);
  if (f != 0 && pinp->pfnKpp != nullptr) pinp->pfnKpp(h, &f);
  RestoreIfPending(h, m);
  return f;
}

}  // namespace

uint16_t KWPAGETF(KWPS* h) { return KwsGetFunction(h, false); }

uint16_t KwsGetFunction(KWPS* h, bool fTakesPaste) {
  KWPINPUT* pinp = h->pinp;
  KWS_ASSERT(pinp != nullptr);
  const CursorMemo memo = Remember(h);
  uint16_t f = PendingFunction(h, memo);
  if (f != 0) return f;
  for (;;) {
    const uint16_t key = KWPACINP(h);
    if (KwsPasteSkip(h, fTakesPaste)) continue;
    if (key == KEY_REFUSED) {
      KWPAFUNC(h, FUNC_BEEP);
      continue;
    }
    f = KwsKeyFunction(pinp, key);
    if (pinp->pfnKpp == nullptr) return f;
    const uint16_t used = pinp->pfnKpp(h, &f);
    RestoreIfPending(h, memo);
    if (used == 0) return f;
  }
}
