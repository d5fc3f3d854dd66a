// Reading a panel or a list of fields: each input field in turn with the
// field read, moving on by the code that ended it, to a field chosen by a
// mouse press, or to the nearest field in the key's direction.
#include "kwsreadimpl.h"

using kwsread::KwsNearestField;

namespace {

struct PanelRead {
  KWPS* h;
  FCB** papfcb;
  uint16_t count;
  uint16_t fsList;
};

// A field whose buffer cannot fill it is not read (its read returns at
// once without a key): it counts as passed over, so that a panel of such
// fields read round and round ends instead of spinning without end.
bool BufferFillsField(const KWPS* h, const FCB* pfcb) {
  if (KwsHook(h, HOOK_READ) != nullptr) return true;  // the hook reads it its own way
  return pfcb->pchText != nullptr && pfcb->sl != 0 && pfcb->nl != 0 && pfcb->cbLine >= pfcb->sl &&
         pfcb->cLines >= pfcb->nl;
}

bool Readable(const PanelRead& pr, int i) {
  const FCB* pfcb = pr.papfcb[i - 1];
  return KwsListWants(pr.h, pfcb, uint16_t(i), pr.fsList) && BufferFillsField(pr.h, pfcb);
}

bool Closing(const KWPS* h, uint16_t key) {
  if ((h->fbOptions & FBOPT_FKEYSEND) && key >= TSKEY_F1 && key <= TSKEY_F12) return true;
  switch (key) {
    case TSKEY_ESC:
    case TSKEY_PADENTER:
    case TSKEY_MOUSE_RIGHT:
    case TSKEY_F12:
    case TSKEY_F3:
    case TSKEY_SHIFT_F3:
      return true;
    default:
      return false;
  }
}

bool Backward(uint16_t key) {
  return key == TSKEY_UP || key == TSKEY_LEFT || key == TSKEY_BACKTAB || key == TSKEY_HOME;
}

// Reads field i; its ending code and the field the read goes to next (the
// locate routine's choice), 0 when the code decides.
uint16_t ReadOne(PanelRead& pr, int i, uint16_t usOption, int* piChosen) {
  KWPS* h = pr.h;
  FCB* pfcb = pr.papfcb[i - 1];
  FI fi{};
  fi.usChanged = pfcb->usChanged;
  KWPANIMP(h, &fi, pfcb);
  fi.usOption = uint16_t(usOption ^ RO_FOCUS);
  fi.papfcbList = pr.papfcb;
  if (pr.count != 1) {
    fi.iField = uint16_t(i);
    h->iFieldCur = uint16_t(i);
  }
  h->iFieldNext = uint16_t(i);
  KwsFieldRead(h, &fi, pr.count, pr.fsList);
  KWPANEXP(pfcb, &fi);
  *piChosen = 0;
  uint16_t n = KwsTypeLocate(h, &fi);
  if (fi.keyLast == TSKEY_MOUSE_LEFT) {
    // The field map the locate routine reads may be out of date (it is off
    // after every panel read): the read goes to the field the press hit, and
    // stays when it hit none.
    const uint16_t hit = KwsFieldUnderMouse(h, pr.papfcb, pr.count, pr.fsList);
    n = hit != 0 ? hit : uint16_t(i);
  }
  if (n >= 1 && n <= pr.count) *piChosen = n;
  return fi.keyLast;
}

uint16_t Run(PanelRead pr, uint16_t usOption) {
  KWPS* h = pr.h;
  if ((pr.fsList & LDOBOTH) == 0) pr.fsList |= LDOIN;
  const int n = pr.count;
  uint16_t key = KWP_CANCEL;  // a list without a readable field cancels
  if (n == 0) {
    h->iFieldStop = h->iFieldCur = h->usFmapBase = h->iFieldNext = 0;
    return key;
  }
  int cur = h->iFieldNext != 0 ? h->iFieldNext : 1;
  int chosen = cur;
  int dir = 1;
  int cSkipped = 0;
  for (;;) {
    int next = chosen != 0 ? chosen : cur + dir;
    chosen = 0;
    if (next < 1) {
      if (pr.fsList & LWRAPBACK) {
        next = n;
        dir = -1;
      } else {
        next = 1;
        dir = 1;
      }
    }
    if (next > n) {
      if ((pr.fsList & LWRAPFWD) == 0) break;
      next = 1;
      dir = 1;
    }
    cur = next;
    if (!Readable(pr, cur)) {
      // Every field passed over twice without one to read: a full cycle.
      if (++cSkipped > 2 * n + 2) break;
      continue;
    }
    cSkipped = 0;
    key = ReadOne(pr, cur, usOption, &chosen);
    if (chosen != 0) continue;
    if (Closing(h, key)) break;
    if (key == TSKEY_CTRL_HOME) {
      chosen = 1;
      dir = 1;
      continue;
    }
    if (key == TSKEY_CTRL_END) {
      chosen = n;
      dir = -1;
      continue;
    }
    dir = Backward(key) ? -1 : 1;
    if (pr.fsList & LNEAREST) chosen = KwsNearestField(h, pr.papfcb, pr.count, pr.fsList, cur, key);
  }
  h->iFieldStop = h->iFieldNext;
  h->iFieldCur = 0;
  h->usFmapBase = 0;
  h->iFieldNext = 0;
  return key;
}

}  // namespace

uint16_t KwsFieldUnderMouse(KWPS* h, FCB* const* papfcb, uint16_t cList, uint16_t fsList) {
  const KWPINPUT* pinp = h->pinp;
  if (pinp == nullptr || pinp->fsMouse == 0 || papfcb == nullptr) return 0;
  if ((fsList & LDOBOTH) == 0) fsList |= LDOIN;
  const uint16_t count = KwsListCount(papfcb, cList);
  auto takes = [&](uint16_t i) {
    return i >= 1 && i <= count && KwsListWants(h, papfcb[i - 1], i, fsList) &&
           KWPAFTM(h, papfcb[i - 1]) != 0;
  };
  // The field map names the field drawn last at the cell; a map that was
  // not kept up to date is checked against the field's rectangle.
  const uint16_t iMap = KWPAGFLN(h, pinp->xMouse, pinp->yMouse);
  if (takes(iMap)) return iMap;
  for (uint16_t i = 1; i <= count; ++i) {
    if (takes(i)) return i;
  }
  return 0;
}

KWSAPI uint16_t KWPALR(KWPS* h, FCB** papfcb, uint16_t usOption, uint16_t fsList) {
  return Run(PanelRead{h, papfcb, KwsListCount(papfcb, 0), fsList}, usOption);
}

KWSAPI uint16_t KWPAPR(KWPS* h, PCB* ppcb, uint16_t usOption, uint16_t fsList) {
  return Run(PanelRead{h, ppcb->apfcb, KwsListCount(ppcb->apfcb, ppcb->cFields), fsList},
             usOption);
}
