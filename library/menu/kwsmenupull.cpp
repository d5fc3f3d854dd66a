// Running one pull-down as a list window over the field's own lines: its
// set-up from the field and the record, the choices it hands to the
// callback, nested pull-downs, and the mouse around it.
#include <algorithm>
#include <cstddef>

#include "kwsmenuimpl.h"

namespace kwsmenu {

namespace {

constexpr int16_t kNoResult = -100;
constexpr unsigned kLastLevel = KWPHM_LEVELS - 1;
constexpr int16_t kFirstNonLine = 250;  // results from here up are never line numbers

// The list window of one pull-down with what its callback needs to know.
struct PullDown {
  SLW slw{};  // first, so that the callback finds the rest from the record
  MenuRun* run = nullptr;
  unsigned L = 0;
  bool fDragged = false;  // the pointer was dragged into the pull-down

  PullDown() = default;
  PullDown(const PullDown&) = delete;
  PullDown& operator=(const PullDown&) = delete;
  // A callback that ends the program by unwinding (a test's exit) passes
  // through the pull-down: its tables go with it. Releasing twice frees
  // nothing twice.
  ~PullDown() { KWPSLWFREE(run != nullptr ? run->h : nullptr, &slw); }
};

bool MouseInside(KWPS* h, const FI* pfi) { return KWPAFITM(h, pfi) != 0; }

// The pointer lies in a pull-down shown below level L.
bool InsideOuterPullDown(KWPS* h, const KWPHM* phm, unsigned L) {
  for (unsigned k = phm->fbMenu & HM_BAR ? 1 : 0; k < L; ++k) {
    if (const FCB* pfcb = Field(phm, phm->abShown[k]); pfcb != nullptr && KWPAFTM(h, pfcb)) {
      return true;
    }
  }
  return false;
}

bool OnCursorRow(KWPS* h, const SLW* p) {
  return MouseInside(h, p->pfi) && h->pinp->yMouse == int(p->pfi->y) + p->iCurRow;
}

// Called before the list window handles each code. The list window itself
// chooses a line on a press and moves the cursor bar along a drag; around
// it the menu adds the bar, the release and the presses outside.
uint16_t Callback(KWPS* h, SLW* pslw) {
  PullDown& pd = *reinterpret_cast<PullDown*>(pslw);
  KWPHM* phm = pd.run->phm;
  const uint16_t code = pslw->iLastKey;
  if (h->pinp == nullptr || code < TSKEY_MOUSE_HOLD || code > TSKEY_MOUSE_UP) return 0;
  const bool inside = MouseInside(h, pslw->pfi);
  switch (code) {
    case TSKEY_MOUSE_LEFT:
    case TSKEY_MOUSE_DRAG: {
      const uint16_t item = BarHit(h, phm);
      phm->iClicked = 0;
      if (item != 0 && (code == TSKEY_MOUSE_LEFT || item != phm->abChoice[0])) {
        phm->iClicked = item;
        return SLWCB_END;
      }
      if (code == TSKEY_MOUSE_DRAG) {
        if (inside) pd.fDragged = true;
        return 0;
      }
      if (inside) return 0;
      if (!InsideOuterPullDown(h, phm, pd.L)) pd.run->fCloseAll = true;
      return SLWCB_CANCEL;
    }
    case TSKEY_MOUSE_UP:
      if (pd.fDragged && OnCursorRow(h, pslw)) {
        h->keyPushed = TSKEY_ENTER;
        return SLWCB_NOREDRAW;
      }
      return 0;
    default:  // holds: outside the pull-down they would only warn
      return inside ? 0 : SLWCB_NOREDRAW;
  }
}

void Prepare(PullDown& pd, FCB* pfcb) {
  KWPS* h = pd.run->h;
  const KWPHM* phm = pd.run->phm;
  SLW& s = pd.slw;
  s.pfcb = pfcb;
  uint32_t m = SLWM_DISPLAY | SLWM_KEEPPOS | SLWM_CURSORBAR | SLWM_CALLEACH;
  if (pfcb->fs & FS_MENUCHECK) {
    m |= SLWM_MARKING | SLWM_BSLASHUNDO;
    std::copy_n(" >", 3, s.szMark);
  } else {
    m |= SLWM_CURSOR;
  }
  if (pd.L == 1 && (phm->fbMenu & HM_BAR)) m |= SLWM_LEFTRIGHTEND;
  if (pfcb->fs & FS_MENUKEYS) m |= SLWM_HOTKEYS;
  if (phm->fbMenu & HM_SEPARATORS) m |= SLWM_SEPARATORS;
  if (phm->fbMenu & HM_WRAP) m |= SLWM_WRAP;
  if (pfcb->cLines > pfcb->nl && h->pinp != nullptr && phm->fsMouseSave != 0) m |= SLWM_VERTBAR;
  s.lModeFlags = m;
  s.bCursorAttr = uint8_t(phm->iAttrSel);
  s.iHotKeyAttr = phm->iAttrKey;
  s.bSeparatorAttr = pfcb->bAttr;
  s.lMouseRepeat = 5;
  s.pfnCallback = Callback;
}

// The line of a pull-down that an input field edits in place: the field's
// text becomes that line from the field's own column on, and the field
// stands on the line's row. Answers the field's ending code and the edit
// callback's last answer.
struct EditResult {
  uint16_t usResult = 0;
  uint16_t usAnswer = 0;
};
EditResult EditLine(MenuRun& run, SLW& s, FCB* pfcbList, FCB* pfcbInput, int line, uint16_t code) {
  KWPS* h = run.h;
  KWPHM* phm = run.phm;
  pfcbInput->pchText = pfcbList->pchText + size_t(line) * pfcbList->cbLine +
                       (pfcbInput->x - pfcbList->x);
  pfcbInput->y = uint8_t(pfcbList->y + s.iCurRow);
  EditResult e;
  for (;;) {
    uint8_t x = 0;
    while (x < pfcbInput->sl && pfcbInput->pchText[x] == ' ') ++x;
    pfcbInput->xCur = x < pfcbInput->sl ? x : 0;
    // The field is edited with the program's own mouse reporting and a
    // visible cursor.
    if (h->pinp != nullptr) h->pinp->fsMouse = phm->fsMouseSave;
    h->fbCursorMode &= uint8_t(~0x01);
    e.usResult = KWPAFR(h, pfcbInput, RO_RESTORE | RO_FOCUS | RO_KEEPCUR);
    h->fbCursorMode |= 0x01;
    KWPACURC(h, 0, 0);
    if (h->pinp != nullptr && phm->fsMouseSave != 0) h->pinp->fsMouse = MOUSE_REPORT_ALL;
    e.usAnswer = phm->pfnEdit != nullptr ? phm->pfnEdit(e.usResult, code) : 0;
    if (e.usAnswer != 1) break;
  }
  phm->fbState |= HMS_EDITED;
  return e;
}

// Moves the list to start line d with the row kept inside the field.
void Place(SLW& s, int d) {
  d = std::clamp(d, 0, std::max(0, s.cLinesPresent - 1));
  s.iCurLine = int16_t(d);
  s.iCurRow = int16_t(std::min(d, std::max(0, int(s.pfi->cy) - 1)));
  s.iMaxLine = int16_t(std::max(0, s.cLinesPresent - 1));
}

}  // namespace

int16_t RunPullDown(MenuRun& run, unsigned f, unsigned L) {
  KWPS* h = run.h;
  KWPHM* phm = run.phm;
  FCB* pfcb = Field(phm, f);
  if (pfcb == nullptr || L > kLastLevel) return -1;
  PullDown pd;
  pd.run = &run;
  pd.L = L;
  static_assert(offsetof(PullDown, slw) == 0);
  Prepare(pd, pfcb);
  SLW& s = pd.slw;
  h->phmCur = phm;
  phm->pslwOpen = &s;
  const uint8_t recalled = pfcb->bAttrAlt;
  pfcb->bAttrAlt = 0;
  if (KWPSLWINIT(h, &s) != 0) {
    KWPSLWFREE(h, &s);
    pfcb->bAttrAlt = recalled;
    phm->pslwOpen = nullptr;
    return -1;
  }
  if (phm->pfnOpen != nullptr) phm->pfnOpen();

  int start = recalled;
  if (run.fReplay && phm->abChoice[L] != 0) start = phm->abChoice[L] - 1;
  int16_t result = kNoResult;
  int16_t r = 0;
  uint16_t remember = 0;
  for (;;) {
    Place(s, start);
    if (run.fReplay && L < kLastLevel && phm->abChoice[L] != 0 && phm->abChoice[L + 1] != 0) {
      // Replaying the remembered path: this level is only drawn.
      s.lModeFlags |= SLWM_DRAWONLY;
      r = KWPSLW(h, &s);
      s.lModeFlags &= ~SLWM_DRAWONLY;
      if (r >= 0) r = phm->abChoice[L];
    } else {
      run.fReplay = false;
      r = KWPSLW(h, &s);
    }
    if (r < 0) {
      result = -1;
      break;
    }
    s.lModeFlags &= ~SLWM_DISPLAY;
    phm->abShown[L] = uint8_t(f);
    phm->abChoice[L] = uint8_t(r < kFirstNonLine ? r : 0);
    remember = (pfcb->fs & FS_MENUNOPOS) ? 0 : uint16_t(s.iCurLine);
    start = s.iCurLine;
    if (r == 0 && phm->iClicked != 0) {
      result = 2;
      break;
    }
    if (r == 0 || r >= kFirstNonLine || run.fCloseAll) break;
    const uint16_t code = ItemCode(pfcb, unsigned(r));
    if (phm->pfnChoice != nullptr) {
      const uint16_t answer = CallChoice(h, phm, int16_t(code));
      if (answer == HMCB_DONE) {
        result = 1;
        break;
      }
      if (answer == HMCB_STAY) continue;
    }
    if (!HasTarget(code)) {
      result = 1;
      break;
    }
    if (IsInputTarget(code)) {
      FCB* pfcbInput = Field(phm, code & 0xFF);
      if (pfcbInput == nullptr) continue;
      const EditResult e = EditLine(run, s, pfcb, pfcbInput, r - 1, code);
      // The pull-down runs on, showing what was typed, unless its flag lets
      // an edit end the menu.
      if (e.usResult == TSKEY_ESC || e.usResult == TSKEY_MOUSE_RIGHT || e.usAnswer == 2 ||
          (pfcb->fs & FS_MENUEDITEND) == 0) {
        continue;
      }
      break;
    }
    if (L >= kLastLevel) break;         // no room for a deeper level: a plain choice
    phm->iLevel = uint16_t(L + 1);
    const int16_t sub = RunPullDown(run, code & 0xFF, L + 1);
    phm->pslwOpen = &s;
    phm->iLevel = uint16_t(L);
    if (sub == 0 && !run.fCloseAll) continue;
    result = sub;
    break;
  }

  if (L >= phm->iKeepLevel) RemoveFrom(h, phm, L);
  const uint8_t chosen = phm->abChoice[L];
  phm->abChoice[L] = 0;
  const uint16_t closing = CallChoice(h, phm, -1);
  KWPSLWFREE(h, &s);
  pfcb->bAttrAlt = uint8_t(remember);
  phm->pslwOpen = nullptr;
  if (result != kNoResult) {
    if (result != 2) phm->abChoice[L] = chosen;
    return result;
  }
  if (r > kFirstNonLine) return r;
  return (r > 0 || closing > 0) ? 1 : 0;
}

}  // namespace kwsmenu
