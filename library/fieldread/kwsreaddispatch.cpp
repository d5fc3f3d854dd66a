// What happens to a key before the line editor acts on it: help keys show
// help (and any other key takes it away), Ins toggles insert mode, mouse
// presses move the cursor or the read, and every other key goes to the
// key routine of the field's type.
#include "kwsreadimpl.h"

namespace kwsread {

namespace {

constexpr uint16_t ANS_GO = 0;
constexpr uint16_t ANS_BEEP = 1;
constexpr uint16_t ANS_NEXT = 2;
constexpr uint16_t ANS_LOOK = 0x10;

constexpr uint16_t KEY_HELP = 186;
constexpr uint16_t KEY_HELP_AT_START = 14;

bool HelpKey(const Read& r, uint16_t code) {
  const uint8_t fb = r.h->fbOptions;
  if ((fb & FBOPT_MADE) && (fb & FBOPT_FKEYSEND) == 0) {
    return code == TSKEY_F1 || code == TSKEY_F2;
  }
  if (code == KEY_HELP) return true;
  return code == KEY_HELP_AT_START && Position(r.p) == r.p->xFirst && r.p->xOrg == 0;
}

// A help key: 0x11 when help was shown (the field's look comes back and the
// beep sounds), else the key goes on.
uint16_t ShowHelp(Read& r) {
  KWPS* h = r.h;
  PFNKWPTYPE pfnHelp = KwsHook(h, HOOK_HELP);
  bool fShown = false;
  if ((r.p->usOption & RO_HELPLINE) && (h->fsHelp & HELP_BOX) == 0) {
    fShown = KWPHLPON(h, r.p, HELP_BOX) != 0;
  } else if (h->fsHelp != 0 && pfnHelp != nullptr) {
    pfnHelp(h, r.p);
    fShown = true;
  } else {
    fShown = KWPHLPON(h, r.p, HELP_LINE | HELP_BOX) != 0;
  }
  return fShown ? uint16_t(ANS_LOOK | ANS_BEEP) : ANS_GO;
}

uint16_t MousePress(Read& r) {
  KWPS* h = r.h;
  FI* p = r.p;
  if (h->pinp == nullptr || h->pinp->fsMouse == 0) return ANS_BEEP;
  if (KWPAFITM(h, p)) {
    const int xCur = h->pinp->xMouse - p->x;
    const int col = xCur + p->xOrg;
    if (Editable(r, col) && r.type != 5 && r.type != 8) {
      p->xCur = uint16_t(xCur);
      p->yCur = uint16_t(h->pinp->yMouse - p->y);
      return ANS_LOOK | ANS_NEXT;
    }
    return ANS_BEEP;
  }
  if (!r.fList) {
    p->keyLast = TSKEY_ENTER;
    r.fEnd = true;
    return ANS_GO;
  }
  const uint16_t n = KwsFieldUnderMouse(h, p->papfcbList, r.cList, r.fsList);
  return (n != 0 && n != p->iField) ? ANS_GO : ANS_BEEP;
}

}  // namespace

uint16_t PreDispatch(Read& r, uint16_t code) {
  KWPS* h = r.h;
  const bool fHelpKey = HelpKey(r, code);
  uint16_t look = 0;
  if (h->fsHelp != 0 && !fHelpKey) {
    KWPHLPOF(h, (r.p->usOption & RO_HELPLINE) ? HELP_BOX : uint16_t(HELP_LINE | HELP_BOX));
    look = ANS_LOOK;
  }
  if (fHelpKey) {
    if (const uint16_t ans = ShowHelp(r); ans != ANS_GO) return uint16_t(ans | look);
  }
  switch (code) {
    case TSKEY_INS:
      if (h->fInsToggle == 0) break;
      h->fInsert = h->fInsert ? 0 : 1;
      return uint16_t(ANS_LOOK | ANS_NEXT | look);
    case TSKEY_MOUSE_DRAG:
    case TSKEY_MOUSE_UP:
      return uint16_t(ANS_NEXT | look);
    case TSKEY_MOUSE_RIGHT:
    case TSKEY_MOUSE_CANCEL:
      r.p->keyLast = TSKEY_ESC;
      return look;
    case TSKEY_MOUSE_LEFT:
      return uint16_t(MousePress(r) | look);
    default:
      break;
  }
  return uint16_t(KwsTypeKey(h, r.p) | look);
}

}  // namespace kwsread
