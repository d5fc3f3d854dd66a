// Running the bar: moving between its items, opening an item's pull-down,
// and what the pull-down's ending means for the bar; and a menu panel
// without a bar.
#include "kwsmenuimpl.h"

namespace kwsmenu {

namespace {

// Codes the bar loop acts on besides the mnemonics.
constexpr int16_t kEnterFound = -1;
constexpr uint16_t kTypedBlank = 0x2000;
constexpr uint16_t kHelpKey = 14;

struct BarRun {
  MenuRun run;
  uint16_t cur = 0;     // the current bar item, 0 none yet
  bool picked = false;  // an item was picked by this pass's code
  bool ended = false;
  int16_t result = 0;

  void End(int16_t r) {
    ended = true;
    result = r;
  }
};

uint16_t Previous(const KWPHM* phm, uint16_t k) { return k > 1 ? uint16_t(k - 1) : phm->cItems; }
uint16_t Next(const KWPHM* phm, uint16_t k) { return k < phm->cItems ? uint16_t(k + 1) : 1; }

// Step 2 of a pass: which item the code makes current.
void Pick(BarRun& b, int16_t code) {
  KWPS* h = b.run.h;
  KWPHM* phm = b.run.phm;
  uint16_t item = 0;
  if (code == TSKEY_MOUSE_LEFT) {
    item = BarHit(h, phm);
  } else if (code == kEnterFound) {
    item = phm->iFound;
    if (item == 0 && b.cur == 0) {
      const uint8_t last = Bar(phm)->bAttrAlt;
      b.cur = last != 0 && last <= phm->cItems ? last : 1;
    }
  } else {
    item = MnemonicItem(h, phm, uint16_t(code));
  }
  if (item != 0 && item <= phm->cItems) {
    b.cur = item;
    b.picked = true;
  }
}

// Opening the current item: its callback, then its pull-down, and what the
// pull-down's result asks of the bar.
void Open(BarRun& b, int16_t& next) {
  KWPS* h = b.run.h;
  KWPHM* phm = b.run.phm;
  const uint16_t code = ItemCode(Bar(phm), b.cur);
  if (phm->pfnChoice != nullptr) {
    const uint16_t answer = CallChoice(h, phm, int16_t(code));
    if (answer == HMCB_DONE) return b.End(1);
    if (answer == HMCB_STAY) {
      next = 0;
      return;
    }
  }
  if (!HasTarget(code)) {
    Bar(phm)->bAttrAlt = uint8_t(b.cur);
    return b.End(1);
  }
  if (IsInputTarget(code)) return;  // an input field on the bar is not a menu
  phm->iLevel = 1;
  const int16_t r = RunPullDown(b.run, code & 0xFF, 1);
  phm->iLevel = 0;
  RemoveFrom(h, phm, 1);
  if (b.run.fCloseAll) return b.End(0);
  switch (r) {
    case 0:
    case 1:
      return b.End(r);
    case 2:
      if (phm->iClicked != 0 && phm->iClicked <= phm->cItems) {
        b.cur = phm->iClicked;
        b.picked = true;
      }
      phm->iClicked = 0;
      return;
    case SLW_LEFT:
    case SLW_RIGHT:
      b.cur = r == SLW_LEFT ? Previous(phm, b.cur) : Next(phm, b.cur);
      b.picked = HasTarget(ItemCode(Bar(phm), b.cur));
      return;
    default:
      return;
  }
}

// Step 4 of a pass: what the code does.
void Act(BarRun& b, int16_t code, int16_t& next) {
  KWPHM* phm = b.run.phm;
  switch (code) {
    case TSKEY_ENTER:
    case TSKEY_DOWN:
      return Open(b, next);
    case TSKEY_ESC:
    case TSKEY_MOUSE_RIGHT:
    case TSKEY_MOUSE_CANCEL:
      phm->abChoice[0] = 0;
      return b.End(0);
    case TSKEY_BACKSPACE:
    case TSKEY_LEFT:
      b.cur = Previous(phm, b.cur);
      return;
    case TSKEY_RIGHT:
    case int16_t(kTypedBlank):
      b.cur = Next(phm, b.cur);
      return;
    case kHelpKey:
    case TSKEY_F1:
      return HelpOnBar(b.run.h, phm);
    case TSKEY_MOUSE_HOLD:
    case TSKEY_MOUSE_DRAG:
    case TSKEY_MOUSE_UP:
    case kEnterFound:
      return;
    case TSKEY_MOUSE_LEFT:
      // A press beside the bar items closes the menu, as anywhere outside.
      if (!b.picked) {
        phm->abChoice[0] = 0;
        b.End(0);
      }
      return;
    default:
      if (!b.picked) KWPAFUNC(b.run.h, FUNC_BEEP);
      return;
  }
}

void Finish(BarRun& b) {
  KWPS* h = b.run.h;
  KWPHM* phm = b.run.phm;
  if (phm->iKeepLevel == 1) {
    // Drawn without highlight, the bar still names the item chosen, which
    // a later run may reopen.
    const uint8_t item = phm->abChoice[0];
    KWPHMTB(h, phm, 0);
    phm->abChoice[0] = item;
  } else {
    RemoveFrom(h, phm, 0);
  }
  Leave(h, phm);
}

}  // namespace

}  // namespace kwsmenu

using namespace kwsmenu;

KWSAPI int16_t KWPHMTEST(KWPS* h, KWPHM* phm, int16_t iFunc) {
  KWS_ASSERT(phm != nullptr);
  if (KWPHMINIT(h, phm) != 0 || (phm->fbMenu & HM_BAR) == 0 || phm->cItems == 0) return -1;
  Enter(h, phm);
  KWPHM* phmOuter = h->phmCur;
  BarRun b{MenuRun{h, phm}};
  if ((phm->fbMenu & HM_REMEMBER) && phm->abChoice[0] != 0) {
    phm->iFound = phm->abChoice[0];
    b.run.fReplay = true;
  }
  int16_t code = iFunc;
  for (;;) {
    b.picked = false;
    if (code == 0) {
      code = int16_t(KWPAGETF(h));
      h->usKeyPending = 0;
    }
    HelpOff(h);
    Pick(b, code);
    if (b.cur == 0) {
      Leave(h, phm);
      h->phmCur = phmOuter;
      return 0;
    }
    phm->iFound = 0;
    int16_t next = -2;  // -2: as the pass decides below
    Act(b, code, next);
    if (b.ended) break;
    KWPHMTB(h, phm, int16_t(b.cur));
    code = next != -2 ? next : (b.picked ? int16_t(TSKEY_DOWN) : int16_t(0));
  }
  Finish(b);
  h->phmCur = phmOuter;
  return b.result;
}

KWSAPI int16_t KWPHMENU(KWPS* h, KWPHM* phm) {
  KWS_ASSERT(phm != nullptr);
  if (KWPHMINIT(h, phm) != 0 || (phm->fbMenu & HM_BAR) != 0) return -1;
  Enter(h, phm);
  KWPHM* phmOuter = h->phmCur;
  MenuRun run{h, phm};
  run.fReplay = (phm->fbMenu & HM_REMEMBER) != 0;
  const int16_t r = RunPullDown(run, 1, 0);
  RemoveFrom(h, phm, 0);
  Leave(h, phm);
  h->phmCur = phmOuter;
  return r > 1 ? int16_t(1) : r;
}
