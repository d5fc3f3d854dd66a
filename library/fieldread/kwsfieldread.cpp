// Reading one field: the set-up around the line editor (the comparison
// copy, the help line, the starting cursor, the focus look, the editable
// range), the loop that moves between the field's lines and scrolls them,
// and the ending (the field's own look back, the text put back after Esc,
// the changed report).
#include <algorithm>
#include <cstring>

#include "kwsreadimpl.h"

namespace kwsread {

namespace {

constexpr uint16_t TYPE_PASSWORD = 2;
constexpr uint16_t TYPE_YESNO = 5;
constexpr uint16_t TYPE_CHOICE = 8;

bool EndsRead(const KWPS* h, uint16_t key) {
  switch (key) {
    case TSKEY_ESC:
    case TSKEY_MOUSE_LEFT:
    case TSKEY_MOUSE_RIGHT:
    case TSKEY_F12:
    case TSKEY_TAB:
    case TSKEY_BACKTAB:
    case TSKEY_CTRL_HOME:
    case TSKEY_CTRL_END:
    case TSKEY_F3:
    case TSKEY_SHIFT_F3:
    case TSKEY_HOME:
    case TSKEY_PADENTER:
    case TSKEY_END:
      return true;
    default:
      return (h->fbOptions & FBOPT_FKEYSEND) && key >= TSKEY_F1 && key <= TSKEY_F12;
  }
}

// The editable range of a line: the mask's "^" columns, or the whole line
// (scrolling sideways) or the field's width.
void SetRange(Read& r) {
  FI* p = r.p;
  if (r.fMasked) {
    const int cap = LineCapacity(p);
    const int limit = (p->usOption & RO_HSCROLL) ? cap : std::min<int>(cap, p->cx);
    int first = -1, last = -1;
    for (int c = 0; c < limit; ++c) {
      if (KWPAMASK(p, int16_t(c))) {
        if (first < 0) first = c;
        last = c;
      }
    }
    p->xFirst = uint16_t(std::max(first, 0));
    p->xEnd = uint16_t(last + 1);
    if (p->xCur == 0 && p->xOrg == 0) p->xCur = p->xFirst;
    return;
  }
  p->xFirst = 0;
  p->xEnd = (p->usOption & RO_HSCROLL) ? LineCapacity(p) : p->cx;
}

// A read that a mouse press brought here starts where the press was.
void StartCursor(Read& r) {
  FI* p = r.p;
  KWPS* h = r.h;
  if (p->usOption & RO_KEEPCUR) return;
  p->xCur = p->yCur = p->xOrg = 0;
  const KWPINPUT* pinp = h->pinp;
  if (pinp == nullptr || pinp->usMouse == 0 || r.type == TYPE_YESNO || r.type == TYPE_CHOICE) return;
  if (!KWPAFITM(h, p)) return;
  const int xCur = pinp->xMouse - p->x;
  FI probe = *p;
  Read q = r;
  q.p = &probe;
  SetRange(q);
  if (!Editable(q, xCur)) return;
  p->xCur = uint16_t(xCur);
  p->yCur = uint16_t(pinp->yMouse - p->y);
}

// Moves between the lines of the field; false when the read ends.
bool NextLineOfField(Read& r) {
  FI* p = r.p;
  const int y = SignedLine(p);
  if (y >= 0 && y < p->cy) return true;
  if (p->usOption & RO_VSCROLL) {
    if (y < 0 && p->yOrg > 0) {
      --p->yOrg;
      p->yCur = 0;
      KWPAFIDF(r.h, p);
      return true;
    }
    if (y >= p->cy && p->yOrg + p->cy < p->cLines) {
      ++p->yOrg;
      p->yCur = uint16_t(p->cy - 1);
      const uint16_t yCur = p->yCur;
      p->yCur = 0;
      KWPAFIDF(r.h, p);
      p->yCur = yCur;
      return true;
    }
  }
  p->yCur = uint16_t(y < 0 ? 0 : p->cy - 1);
  p->xCur = uint16_t(std::min<int>(p->xCur, p->cx - 1));
  return false;
}

void EditLoop(Read& r) {
  FI* p = r.p;
  for (;;) {
    if (EditLine(r)) r.fChanged = true;
    if (!r.fChanged && p->keyLast == TSKEY_ENTER) p->keyLast = KEYLAST_UNCHANGED;
    if (r.fEnd || EndsRead(r.h, p->keyLast)) {
      p->xCur = uint16_t(std::min<int>(p->xCur, p->cx - 1));
      return;
    }
    if (!NextLineOfField(r)) return;
    // A field scrolled sideways keeps its columns from line to line: the
    // line the cursor moved to is shown from the same column, so that what
    // is typed there shows where it is stored.
    if (p->xOrg != 0) DrawCursorLine(r);
  }
}

// Draws the whole field's text again in the attribute the copy names.
void Redisplay(KWPS* h, FI* p) {
  Read r{h, p};
  DrawLines(r, 0, p->cy);
  KWPAPAINT(h, PAINT_FIELD);
}

}  // namespace

}  // namespace kwsread

using namespace kwsread;

namespace {

// The text as it was when the read began, for Esc and the changed report.
struct TextCopy {
  char* pch = nullptr;
  size_t cb = 0;
  ~TextCopy() { KWPFREE(pch); }
  void Take(const FI* p) {
    cb = size_t(p->cbLine) * p->cLines;
    pch = static_cast<char*>(KWPACA(cb, 1));
    if (pch != nullptr) std::memcpy(pch, p->pchText, cb);
  }
};

// The field's own look back after the read: its attribute, and its
// alternate attribute unless the read changed that (Esc puts it back too).
void RestoreLook(KWPS* h, FI* p, bool fFocus, bool fCancel, uint16_t iAttr, uint16_t iAttrAlt) {
  const bool fAltChanged = fFocus ? p->iAttrAlt != 0 : p->iAttrAlt != iAttrAlt;
  p->iAttr = iAttr;
  if (fCancel || !fAltChanged) p->iAttrAlt = iAttrAlt;
  if (fFocus || fAltChanged) {
    p->xOrg = 0;
    Redisplay(h, p);
  } else if ((p->usOption & RO_HSCROLL) && p->xOrg != 0) {
    p->xOrg = 0;
    Redisplay(h, p);
  }
  KWPAHTYP(h, 0);
}

}  // namespace

uint16_t KwsFieldRead(KWPS* h, FI* pW, uint16_t cList, uint16_t fsList) {
  FI L = *pW;
  Read r;
  r.h = h;
  r.p = &L;
  r.type = KwsFieldType(h, &L);
  if (r.type == TYPE_PASSWORD) L.usOption |= RO_COMPLETE;
  if (PFNKWPTYPE pfn = KwsHook(h, HOOK_READ); pfn != nullptr && pfn(h, &L) != 0) {
    pW->keyLast = L.keyLast;
    return 0;
  }
  if (L.pchText == nullptr || L.cbLine < L.cx || L.cLines < L.cy || L.cx == 0 || L.cy == 0) {
    pW->keyLast = 0;
    return 0;
  }
  r.fMasked = KWPAMASK(&L, -1) != 0;
  r.cList = cList;
  r.fsList = fsList;
  r.fList = L.papfcbList != nullptr && cList > 1;
  TextCopy copy;
  if (L.usOption & (RO_RESTORE | RO_REPORT)) copy.Take(&L);
  if (L.usOption & RO_HELPLINE) KWPHLPON(h, &L, HELP_LINE);
  StartCursor(r);
  L.keyNext = 0;
  const uint16_t iAttrOwn = L.iAttr, iAttrAltOwn = L.iAttrAlt;
  const bool fFocus =
      (L.usOption & RO_FOCUS) && h->iAttrFocus != 0 && h->iAttrFocus != FieldAttr(&L);
  if (fFocus) {
    L.iAttr = h->iAttrFocus;
    L.iAttrAlt = 0;
    Redisplay(h, &L);
  }
  KWPAHTYP(h, FieldAttr(&L));
  SetRange(r);
  // A right press cancels a read, so the mouse reports it while one runs.
  KWPINPUT* pinp = h->pinp;
  const uint16_t fsMouse = pinp != nullptr ? pinp->fsMouse : 0;
  if (fsMouse != 0) pinp->fsMouse = uint16_t(fsMouse | MOUSE_REPORT_RIGHT);
  EditLoop(r);
  if (fsMouse != 0) pinp->fsMouse = fsMouse;

  KWPAHTYP(h, 0);
  const bool fCancel = L.keyLast == TSKEY_ESC || L.keyLast == TSKEY_F12;
  RestoreLook(h, &L, fFocus, fCancel, iAttrOwn, iAttrAltOwn);
  if (L.usOption & RO_HELPLINE) KWPHLPOF(h, HELP_LINE);
  if (h->fsHelp != 0) KWPHLPOF(h, HELP_LINE | HELP_BOX);
  *pW = L;
  if ((L.usOption & RO_RESTORE) && fCancel) {
    if (copy.pch != nullptr) {
      std::memcpy(pW->pchText, copy.pch, copy.cb);
      Redisplay(h, pW);
      KWPAHTYP(h, 0);
    } else {
      KWPAFUNC(h, FUNC_BEEP);
    }
  }
  if (L.usOption & RO_REPORT) {
    if (copy.pch == nullptr) {
      pW->usChanged = KEYLAST_UNCHANGED;
    } else {
      pW->usChanged = std::memcmp(pW->pchText, copy.pch, copy.cb) != 0 ? 1 : 0;
    }
  }
  pW->usOption = uint16_t(pW->usOption & ~RO_KEEPCUR);
  return 0;
}

KWSAPI uint16_t KWPAFIR(KWPS* h, FI* pfi) { return KwsFieldRead(h, pfi, 0, 0); }

KWSAPI uint16_t KWPAFR(KWPS* h, FCB* pfcb, uint16_t usOption) {
  FI fi{};
  fi.usChanged = pfcb->usChanged;
  KWPANIMP(h, &fi, pfcb);
  fi.usOption = usOption;
  KWPAFIR(h, &fi);
  KWPANEXP(pfcb, &fi);
  return fi.keyLast;
}
