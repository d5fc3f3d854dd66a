// The text screen: the loop that shows one text after another (followed
// links, retraced steps, next and previous headings, search hits) until
// the user goes back to the contents, and one run of the text list.
#include "tvrdtext.h"

#include "lnspig.h"
#include "memalloc.h"
#include "tvr.h"
#include "tvrcurln.h"
#include "tvrdlg.h"
#include "tvrerror.h"
#include "tvrkeyex.h"
#include "tvrlink.h"
#include "tvrlinsp.h"
#include "tvrmenu.h"
#include "tvrpmain.h"
#include "tvrseam.h"
#include "tvrslw.h"
#include "tvrstate.h"
#include "tvrtitle.h"

SLW slwBody;

namespace {

constexpr char STATUS_TEXT_LINKS[] =
    "Tab to Move                 Enter to Select                  Esc to Retrace";
constexpr char STATUS_TEXT_PLAIN[] =
    "Esc to Contents      P/N to Prev/Next Heading      PgUp/PgDn to Scroll Text";

// The next and previous heading of the same level that has a text, its
// subheadings not counted.
constexpr uint16_t FH_NAVIGATE = FH_SAMELEVEL | FH_FAILHIDDEN;
constexpr uint16_t FH_NEXTHIT = FH_FAILHIDDEN;

// Scroll-only: display the field first, take it away at the end.
constexpr uint32_t TEXT_MODE_FLAGS = SLWM_DISPLAY | SLWM_REMOVE;

// The work arrays, made on the first text shown and kept for the run.
char** ppszBodyLines = nullptr;
uint8_t** paplnspigText = nullptr;
char* pszTextItem = nullptr;
constexpr uint16_t CB_TEXT_BUFFER = CB_TEXTITEM + 1;

TEXTSTATS tsShown{-1, 0, -1, 0};

// The navigation buttons of the text screen, offered with a mouse.
enum NavKey { NAV_RETRACE, NAV_PREV, NAV_NEXT, NAV_CONTENTS };
FKA fkaNavigate;
bool fNavigationShown = false;

FCB* MainField(uint16_t iField) { return pTVRPMAIN.apfcb[iField - 1]; }

bool HasMouse() { return hKWP->pinp != nullptr && hKWP->pinp->fsMouse != 0; }

void MakeWorkArrays() {
  if (ppszBodyLines != nullptr) return;
  ppszBodyLines = static_cast<char**>(MemAlloc(MAXBODYLINES * sizeof(char*), "ppszBodyLines"));
  paplnspigText =
      static_cast<uint8_t**>(MemAlloc(MAXBODYLINES * sizeof(uint8_t*), "paplnspigText"));
  pszTextItem = static_cast<char*>(MemAlloc(CB_TEXT_BUFFER, "pszTextItem"));
}

// The heading's own text becomes the title above the text.
void ShowHeadingTitle(FILE* f, HDINF* p, int32_t iHeading) {
  if (ReadText(f, pszTextItem, CB_TEXT_BUFFER, p, uint32_t(iHeading), 0, 0) == RT_DAMAGED) {
    ReportDamagedText(p, uint32_t(iHeading));
    pszTextItem[0] = '\0';
  }
  ShowContentsTitle(pszTextItem);
}

void ShowNavigation(HDINF* p, int32_t iHeading) {
  FKA& k = fkaNavigate;
  k = FKA{};
  k.pfcbArea = MainField(TVRPMAIN_NAVZAPTK);
  k.pfcbArea->bAttr = ColorGet(2);
  k.apfcbKey[NAV_RETRACE] = MainField(TVRPMAIN_NAVRETRC);
  k.apfcbKey[NAV_PREV] = MainField(TVRPMAIN_NAVPREV);
  k.apfcbKey[NAV_NEXT] = MainField(TVRPMAIN_NAVNEXT);
  k.apfcbKey[NAV_CONTENTS] = MainField(TVRPMAIN_NAVCONT);
  k.akeyCode[NAV_RETRACE] = TSKEY_ESC;
  k.akeyCode[NAV_PREV] = uint16_t('p' << 8);
  k.akeyCode[NAV_NEXT] = uint16_t('n' << 8);
  k.akeyCode[NAV_CONTENTS] = uint16_t('t' << 8);
  k.fsActive = uint16_t(1u << NAV_RETRACE | 1u << NAV_CONTENTS);
  const uint16_t i = uint16_t(iHeading);
  if (FindPrevHeading(p, i, HK_HEADING, FH_NAVIGATE, HF_HASTEXT) >= 0)
    k.fsActive |= uint16_t(1u << NAV_PREV);
  if (FindNextHeading(p, i, HK_HEADING, FH_NAVIGATE, HF_HASTEXT) >= 0)
    k.fsActive |= uint16_t(1u << NAV_NEXT);
  FkaPush(hKWP, &fkaNavigate);
  fNavigationShown = true;
}

// Shows the lines once in the text list; returns when the list ends.
void RunTextList(HDINF* p, char** ppszLines, uint8_t** paplnspig, int16_t cLines,
                 int16_t iFirstLine, int32_t iHeading, int16_t cyField, int16_t cchWidest,
                 bool fCentre) {
  SetMenuBar(SAB_TEXT);
  FCB* pfcbStatus = MainField(TVRPMAIN_STATLINE);
  FCB* pfcbBody = MainField(TVRPMAIN_MAIBODY);
  const bool fMouse = HasMouse();
  if (fMouse) {
    KWPAFUF(hKWP, pfcbStatus, DEFAULT);
    ShowNavigation(p, iHeading);
  } else {
    DlgPutString(pfcbStatus, tsShown.lLinks > 0 ? STATUS_TEXT_LINKS : STATUS_TEXT_PLAIN, false);
  }

  slwBody = SLW{};
  slwBody.pfcb = pfcbBody;
  slwBody.ppszLines = ppszLines;
  slwBody.cLines = cLines;
  slwBody.bCursorAttr = 3;
  slwBody.iEmptyAttr = 1;
  slwBody.lModeFlags = TEXT_MODE_FLAGS;
  if (cchWidest > pfcbBody->sl) slwBody.lModeFlags |= SLWM_HORZBAR;
  if (cLines > cyField) slwBody.lModeFlags |= SLWM_VERTBAR;
  RegisterLineGroups(&slwBody, RPLSIG_TEXT, paplnspig);
  KWS_ASSERT(!KWPslwinit(hKWP, &slwBody));

  int iLine = fCentre ? iFirstLine - cyField / 2 : iFirstLine;
  const int cRows = cyField - int(slwBody.fHorzBar);
  if (iLine > cLines - cRows) iLine = cLines - cRows;
  if (iLine < 0) iLine = 0;
  slwBody.iCurLine = int16_t(iLine);

  // Running the list never answers -1 (a shortage of memory shows in its
  // set-up, fatal above); a -1 is taken as the display failure it can only be.
  const int16_t rc = KWPslw(hKWP, &slwBody);
  if (rc == SLWERR_DISPLAY || rc == -1)
    ErrorPanel("TAVRO is unable to display the fields of the text panel.");
  KWPslwfree(hKWP, &slwBody);
  if (fMouse) {
    FkaPop(hKWP, &fkaNavigate);
    fNavigationShown = false;
    KWPAFD(hKWP, pfcbStatus, DEFAULT);
  }
  SetMenuBar(SAB_CONTENTS);
}

// The next search hit after the middle of the window, or -1 when the
// window already shows the end of the text.
int16_t NextHitLine(int16_t cLines, int16_t cyField) {
  const int iTop = slwBody.iCurLine - slwBody.iCurRow;
  if (iTop + cyField >= cLines) return -1;
  return FindItemLine(paplnspigText, cLines, int16_t(slwBody.iCurLine + cyField / 2),
                      LNSPIG_FOUND);
}

}  // namespace

const TEXTSTATS* ShownTextStats() { return &tsShown; }

bool TextNavigationShown() { return fNavigationShown; }

void ReleaseShownText() {
  int16_t cLines = 0;
  char** ppszLines = CurrentTextLines(&cLines);
  if (ppszLines != nullptr) FreeBodyLines(ppszLines, paplnspigText, cLines);
  ClearCurrentText();
  if (slwBody.pfi != nullptr) KWPslwfree(hKWP, &slwBody);
  slwBody = SLW{};
  fNavigationShown = false;
}

int32_t TextScreen(FILE* f, HDINF* p, int32_t iHeading) {
  reader.iTextAction = ACT_NONE;
  SetCurrentLink(-1);
  bool fFormat = true, fFindHit = true, fShowLinkLine = false, fDone = false;
  int16_t cLines = 0, cchWidest = 0, iLinkLine = -1, iHitLine = -1;
  int32_t iFormatted = -1;  // the heading formatted last
  while (!fDone) {
    // Read at each text: a resize may have changed the field's height.
    const int16_t cyField = MainField(TVRPMAIN_MAIBODY)->nl;
    if (fFormat) {
      TextStats(p, iHeading, &tsShown);
      MakeWorkArrays();
      // The same text formatted again (a link moved, no next heading) has
      // reported its damage already.
      ReaderSeamQuiet(iHeading == iFormatted);
      ShowHeadingTitle(f, p, iHeading);
      cchWidest = 0;
      FormatTextItem(f, p, iHeading, pszTextItem, CB_TEXT_BUFFER, ppszBodyLines, &cLines,
                     paplnspigText, &cchWidest, &iLinkLine);
      ReaderSeamQuiet(false);
      iFormatted = iHeading;
      SetCurrentText(cLines, ppszBodyLines, paplnspigText);
    }
    if (fFindHit) iHitLine = FindItemLine(paplnspigText, cLines, -1, LNSPIG_FOUND);

    int16_t iFirst = 0;
    bool fCentre = false;
    if (fShowLinkLine && iLinkLine >= 0) {
      iFirst = iLinkLine;
      fCentre = true;
    } else if (iHitLine >= 0) {
      iFirst = iHitLine;
      fCentre = true;
    }
    RunTextList(p, ppszBodyLines, paplnspigText, cLines, iFirst, iHeading, cyField, cchWidest,
                fCentre);

    fFormat = true;
    fFindHit = true;
    fShowLinkLine = false;
    switch (reader.iTextAction) {
      case ACT_NEXT:
      case ACT_PREV: {
        const int32_t h = reader.iTextAction == ACT_NEXT
                              ? FindNextHeading(p, uint16_t(iHeading), HK_HEADING, FH_NAVIGATE,
                                                HF_HASTEXT)
                              : FindPrevHeading(p, uint16_t(iHeading), HK_HEADING, FH_NAVIGATE,
                                                HF_HASTEXT);
        if (h >= 0) {
          iHeading = h;
          SetCurrentLink(-1);
        } else {
          Beep();
        }
        break;
      }
      case ACT_FOLLOW:
        // A full path does not record the step; the link is followed all
        // the same.
        PushRetrace(iHeading);
        iHeading = reader.iLinkTarget;
        SetCurrentLink(-1);
        break;
      case ACT_RETRACE: {
        const int32_t h = PopRetrace();
        if (h < 0) {
          fDone = true;
        } else {
          iHeading = h;
          fShowLinkLine = true;
        }
        break;
      }
      case ACT_LINKMOVED:
        fShowLinkLine = true;
        break;
      case ACT_FINDNEXT: {
        fFormat = false;
        const int16_t iHit = NextHitLine(cLines, cyField);
        if (iHit >= 0) {
          iHitLine = iHit;
          fFindHit = false;
          break;
        }
        const int32_t h =
            FindNextHeading(p, uint16_t(iHeading), HK_HEADING, FH_NEXTHIT, HF_HASTEXT | HF_FOUND);
        if (h >= 0) {
          fFormat = true;
          iHeading = h;
          SetCurrentLink(-1);
        } else {
          Beep();
        }
        break;
      }
      default:
        fDone = true;
        break;
    }
    if (fFormat) {
      ClearCurrentText();
      FreeBodyLines(ppszBodyLines, paplnspigText, cLines);
      cLines = 0;
    }
    reader.iTextAction = ACT_NONE;
    reader.iLinkTarget = 0;
  }
  ClearRetrace();
  return iHeading;
}
