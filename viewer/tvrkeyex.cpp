// The reader's key preprocessor: the library offers it every function code
// before the list window or dialog that reads keys sees it. Most commands
// are carried out here, nested in that read; a command that changes what
// the running list shows ends the list by turning the key into Esc (or
// Enter), and the loop that ran the list acts on it.
#include "tvrkeyex.h"

#include <cctype>

#include "tvr.h"
#include "tvrdlg.h"
#include "tvrdtext.h"
#include "tvrhelp.h"
#include "tvrlink.h"
#include "tvrloop.h"
#include "tvrmenu.h"
#include "tvrsrchdlg.h"
#include "tvrstate.h"

namespace {

constexpr uint8_t CH_EXPANDED = 0x1E;   // the triangle of an expanded heading
constexpr uint8_t CH_COLLAPSED = 0x1F;  // the triangle of a collapsed heading

// The typed character of a function code, or 0 for a code of the key table.
uint8_t TypedChar(uint16_t usFunc) { return (usFunc & 0xFF) == 0 ? uint8_t(usFunc >> 8) : 0; }

// The entry of a contents line, or -1 when the line does not exist (a
// digest without headings has no lines at all).
int32_t EntryOfLine(int32_t iLine) {
  if (phdinf == nullptr || iLine < 0 || iLine >= cHeadLines) return -1;
  return phdinf->pHeadMap[iLine];
}

void SetCollapsed(int32_t iEntry, bool fCollapsed) {
  HDINFI& e = phdinf->phdinfi[iEntry];
  e.flHead = fCollapsed ? (e.flHead | HF_COLLAPSED) : (e.flHead & ~HF_COLLAPSED);
  reader.fRefreshContents = 1;
}

// The keys of the text screen that end its list with an action. Answers
// true when the key is dealt with (the code may have changed).
bool TextKeys(uint16_t* pusFunc) {
  if (*pusFunc == TSKEY_ESC || *pusFunc == TSKEY_MOUSE_RIGHT) {
    reader.iTextAction = ACT_RETRACE;
    return true;
  }
  switch (std::toupper(TypedChar(*pusFunc))) {
    case 'T': reader.iTextAction = ACT_NONE; break;
    case 'F': reader.iTextAction = ACT_FINDNEXT; break;
    case 'N': reader.iTextAction = ACT_NEXT; break;
    case 'P': reader.iTextAction = ACT_PREV; break;
    default: return false;
  }
  *pusFunc = TSKEY_ESC;
  return true;
}

// The link keys of the text screen: the mouse on a link button, Enter,
// Tab and Shift+Tab. Answers the preprocessor's answer, or -1 to go on.
int LinkKeys(HKWP h, uint16_t* pusFunc) {
  const char* pszTarget = nullptr;
  const int32_t lShown = CurrentLink();  // the button drawn as current
  switch (*pusFunc) {
    case TSKEY_MOUSE_LEFT: {
      int iRow = 0, iCol = 0;
      if (!MouseInList(h, &slwBody, &iRow, &iCol)) return -1;
      int32_t lLink = -1;
      const int32_t iLine = slwBody.iCurLine - slwBody.iCurRow + iRow;
      pszTarget = LinkAt(iLine, iCol + slwBody.iLeftCol, &lLink);
      if (pszTarget == nullptr) return -1;
      SetCurrentLink(lLink);
      break;
    }
    case TSKEY_ENTER: {
      const int32_t iLink = CurrentLinkIndex();
      if (iLink < 0) {
        // The scroll-only list ignores Enter; without a link to follow it
        // leaves the text, as T does.
        reader.iTextAction = ACT_NONE;
        *pusFunc = TSKEY_ESC;
        return 0;
      }
      pszTarget = phdinf->plnkinfi[iLink].szTargetId;
      break;
    }
    case TSKEY_TAB:
    case TSKEY_BACKTAB:
      if (!MoveCurrentLink(ShownTextStats(), *pusFunc == TSKEY_TAB ? +1 : -1)) {
        Beep();
        return 0;
      }
      *pusFunc = TSKEY_ESC;
      return 0;
    default:
      return -1;
  }
  if (!FollowLink(phdinf, pszTarget)) {
    // A link to an id no entry has: the text stays as it is drawn, and so
    // does its current button (a click must not leave Enter on the broken
    // one while another is shown as current).
    SetCurrentLink(lShown);
    Beep();
    return 1;
  }
  *pusFunc = TSKEY_ESC;
  return 0;
}

// The contents commands of the keys; true when one ran (the list then ends
// with Esc and is rebuilt). "+" and "-" need a line under the cursor.
bool ContentsCommandKey(uint16_t usFunc) {
  const uint8_t ch = TypedChar(usFunc);
  if (usFunc == TSKEY_ALT_S) {
    SearchDialog(phdinf);
    reader.fRefreshContents = 1;
  } else if (usFunc == TSKEY_ALT_C) {
    SearchClear(phdinf);
    reader.fRefreshContents = 1;
  } else if (ch == '+' || ch == '-') {
    if (EntryOfLine(slwContents.iCurLine) < 0) return false;
    ContentsCommand(ch == '+' ? CC_EXPANDSECTION : CC_COLLAPSESECTION, phdinf);
  } else if (usFunc == TSKEY_ALT_E) {
    ContentsCommand(CC_EXPANDALL, phdinf);
  } else if (usFunc == TSKEY_ALT_A) {
    ContentsCommand(CC_COLLAPSEALL, phdinf);
  } else {
    return false;
  }
  return true;
}

// A left press in the contents: on a triangle it expands or collapses that
// heading (Esc), on the text of the cursor line it opens it (Enter); else
// the list moves its cursor.
void ContentsMouse(HKWP h, uint16_t* pusFunc) {
  int16_t iLine = -1;
  const int iChar = MouseCharIndex(h, &slwContents, &iLine);
  const int32_t iEntry = EntryOfLine(iLine);
  if (iEntry < 0) return;
  const uint8_t ch = iChar < 0 ? 0 : uint8_t(slwContents.ppszLines[iLine][iChar]);
  // Only the line's own triangle, in front of the heading's text: the same
  // glyph inside the text is text.
  const HDINFI& e = phdinf->phdinfi[iEntry];
  const bool fTriangle = (e.flHead & HF_HASCHILDREN) && iChar == 2 * int(e.bLevel);
  if (fTriangle && (ch == CH_EXPANDED || ch == CH_COLLAPSED)) {
    SetCollapsed(iEntry, ch == CH_EXPANDED);
    *pusFunc = TSKEY_ESC;
  } else if (MouseOnCurrentLine(h, &slwContents)) {
    reader.lSelectedHeading = iEntry;
    *pusFunc = TSKEY_ENTER;
  }
}

// The keys of the contents list. Answers the preprocessor's answer.
uint16_t ContentsKeys(HKWP h, uint16_t* pusFunc) {
  const uint8_t ch = TypedChar(*pusFunc);
  if (ContentsCommandKey(*pusFunc)) {
    *pusFunc = TSKEY_ESC;
  } else if (ch == '+' || ch == '-') {
    return 1;  // no line to expand or collapse: nothing happens
  } else if (*pusFunc == TSKEY_MOUSE_LEFT) {
    ContentsMouse(h, pusFunc);
  } else if (*pusFunc == TSKEY_ENTER) {
    reader.lSelectedHeading = EntryOfLine(slwContents.iCurLine);
  }
  return 0;
}

}  // namespace

void Beep() {
  if (reader.fSound == 1 && hKWP != nullptr) KWPAFUNC(hKWP, FUNC_BEEP);
}

void SetActiveList(int iList) {
  KWS_ASSERT(iList == ACTIVESLW_CONTENTS || iList == ACTIVESLW_TEXT);
  reader.iActiveList = iList;
}

int ActiveList() { return reader.iActiveList; }

void ContentsCommand(int iCommand, HDINF* p) {
  if (p == nullptr) return;
  if (iCommand == CC_EXPANDALL || iCommand == CC_COLLAPSEALL) {
    for (uint16_t i = 0; i < p->uscEntries; ++i) {
      if (p->phdinfi[i].bKind != HK_HEADING) continue;
      HDINFI& e = p->phdinfi[i];
      const bool fCollapse = iCommand == CC_COLLAPSEALL;
      e.flHead = fCollapse ? (e.flHead | HF_COLLAPSED) : (e.flHead & ~HF_COLLAPSED);
    }
  } else {
    const int32_t iEntry = EntryOfLine(slwContents.iCurLine);
    if (iEntry < 0) return;
    SetCollapsed(iEntry, iCommand == CC_COLLAPSESECTION);
  }
  reader.fRefreshContents = 1;
}

bool MouseInList(HKWP h, const SLW* pslw, int* piRow, int* piCol) {
  if (h == nullptr || h->pinp == nullptr || pslw->pfi == nullptr) return false;
  const FI* pfi = pslw->pfi;
  const int iRow = h->pinp->yMouse - int(pfi->y);
  const int iCol = h->pinp->xMouse - int(pfi->x);
  if (h->pinp->yMouse < 0 || h->pinp->xMouse < 0 || iRow < 0 || iCol < 0) return false;
  if (iRow >= int(pfi->cy) - int(pslw->fHorzBar) || iCol >= int(pfi->cx) - int(pslw->fVertBar))
    return false;
  *piRow = iRow;
  *piCol = iCol;
  return true;
}

int MouseCharIndex(HKWP h, const SLW* pslw, int16_t* piLine) {
  *piLine = -1;
  int iRow = 0, iCol = 0;
  if (!MouseInList(h, pslw, &iRow, &iCol)) return -1;
  const int iLine = pslw->iCurLine - pslw->iCurRow + iRow;
  if (iLine < 0 || iLine >= pslw->cLines || pslw->ppszLines == nullptr) return -1;
  *piLine = int16_t(iLine);
  // The character drawn under the pointer: a list scrolled sideways shows
  // its lines from iLeftCol on, past the columns that never scroll. Counted
  // from the line's start instead, a click on a triangle in sight would miss
  // it, and one on a heading's text could toggle a triangle out of sight.
  const int iChar = iCol < pslw->cFixedCols ? iCol : iCol + pslw->iLeftCol;
  const char* psz = pslw->ppszLines[iLine];
  for (int i = 0; i < iChar; ++i) {
    if (psz[i] == '\0') return -1;
  }
  return psz[iChar] == '\0' ? -1 : iChar;
}

uint8_t MouseChar(HKWP h, const SLW* pslw, int16_t* piLine) {
  const int iChar = MouseCharIndex(h, pslw, piLine);
  return iChar < 0 ? 0 : uint8_t(pslw->ppszLines[*piLine][iChar]);
}

int MouseOnCurrentLine(HKWP h, const SLW* pslw) {
  int iRow = 0, iCol = 0;
  return MouseInList(h, pslw, &iRow, &iCol) && iRow == pslw->iCurRow ? 1 : 0;
}

uint16_t TvrKeyPreprocessor(HKWP h, uint16_t* pusFunc) {
  // An ordinary dialog is up: Enter completes it, nothing else happens.
  if (DlgIsOpen() && reader.fListDialog == 0) {
    if (*pusFunc == TSKEY_ENTER) *pusFunc = TSKEY_PADENTER;
    return 0;
  }
  if (reader.fInMenu == 1) return 0;
  if (*pusFunc == TSKEY_PADENTER) *pusFunc = TSKEY_ENTER;
  // The keyword or file list runs over a hidden list: no command of the
  // contents or the text applies.
  if (reader.fListDialog == 1) return 0;

  const bool fText = reader.iActiveList == ACTIVESLW_TEXT;
  if (fText && TextKeys(pusFunc)) return 0;
  if (*pusFunc == TSKEY_ALT_X || *pusFunc == TSKEY_F3) Shutdown(0);
  if (*pusFunc == TSKEY_F1) {
    HelpDialog();
    return 1;
  }
  if (const int rc = MenuKey(h, pusFunc); rc >= 0) return uint16_t(rc);
  if (fText) {
    const int rc = LinkKeys(h, pusFunc);
    if (rc >= 0) return uint16_t(rc);
  }
  if (MenuBar() == SAB_CONTENTSNOFILE || fText || phdinf == nullptr) return 0;
  return ContentsKeys(h, pusFunc);
}
