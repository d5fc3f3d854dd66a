// The contents loop: it runs the contents list and acts on the way the list
// ended (open a text, expand a heading, rebuild after a command), for the
// rest of the run.
#include "tvrloop.h"

#include <algorithm>

#include "digest.h"
#include "memalloc.h"
#include "tvr.h"
#include "tvrdlg.h"
#include "tvrdtext.h"
#include "tvrkeyex.h"
#include "tvrlinsp.h"
#include "tvrmenu.h"
#include "tvrpmain.h"
#include "tvrslw.h"
#include "tvrstate.h"
#include "tvrtitle.h"

SLW slwContents;

namespace {

FCB* ContentsField() { return pTVRPMAIN.apfcb[TVRPMAIN_MAICONT - 1]; }

// The scroll bars the list needs: sideways when a line is wider than the
// field, up and down when there are more lines than rows.
uint32_t ContentsModeFlags(uint32_t lModeFlags, uint16_t uscbWidest) {
  const FCB* pfcb = ContentsField();
  if (uscbWidest > pfcb->sl) lModeFlags |= SLWM_HORZBAR;
  if (cHeadLines > pfcb->nl) lModeFlags |= SLWM_VERTBAR;
  return lModeFlags;
}

uint16_t WidestLine() { return phdinf != nullptr ? phdinf->uscbWidestHeadLine : 0; }

void ShowStatusLine() {
  DlgPutString(pTVRPMAIN.apfcb[TVRPMAIN_STATLINE - 1],
               MenuBar() == SAB_CONTENTSNOFILE ? "" : STATUS_CONTENTS, false);
}

// Without a digest (an open failed after the previous one was closed) the
// list is emptied as at start-up without one.
void EmptyContents() {
  for (int i = 0; i < std::max<int>(cHeadLines, 0); ++i) {
    if (ppszContentsLines[i] != nullptr) MemFree(ppszContentsLines[i]);
    ppszContentsLines[i] = nullptr;
  }
  FreeLineGroups(paplnspig, MAXLINES);
  cHeadLines = 0;
  SetMenuBar(SAB_CONTENTSNOFILE);
  ShowContentsTitle("");
}

void Rebuild(int32_t iNewHeading) {
  const int16_t iRemembered = slwContents.iCurLine;
  KWPslwfree(hKWP, &slwContents);
  reader.fRefreshContents = 0;
  if (phdinf != nullptr) {
    BuildContents(phdinf, fIn, ppszContentsLines, paplnspig, MAXLINES, &cHeadLines,
                  CB_CONTENTS_HEADING, szContentsHeading);
  } else {
    EmptyContents();
  }
  slwContents.cLines = cHeadLines;
  slwContents.lModeFlags = ContentsModeFlags(CONTENTS_MODE_FLAGS, WidestLine());
  KWS_ASSERT(!KWPslwinit(hKWP, &slwContents));
  slwContents.iMaxLine = int16_t(cHeadLines - 1);

  int32_t iTarget = iNewHeading;
  if (reader.lGotoHeading != -1) {
    iTarget = reader.lGotoHeading;
    reader.lGotoHeading = -1;
  }
  const int16_t iLine = iTarget >= 0 && phdinf != nullptr
                            ? FindContentsLine(phdinf, uint16_t(iTarget))
                            : int16_t(-1);
  slwContents.iCurLine = iLine >= 0 ? iLine : std::min(cHeadLines, iRemembered);
  ClampCursorRow(&slwContents);
}

// The text screen over the heading; back in the contents the cursor goes to
// the heading shown last. Answers the heading to put the cursor on after a
// rebuild, or -1.
int32_t OpenText(int32_t iHeading, bool* pfRebuild) {
  const int16_t iRemembered = slwContents.iCurLine;
  SetActiveList(ACTIVESLW_TEXT);
  const int32_t h = TextScreen(fIn, phdinf, iHeading);
  int32_t iNewHeading = -1;
  const int16_t iLine = FindContentsLine(phdinf, uint16_t(h));
  if (iLine < 0) {
    RevealHeading(phdinf->phdinfi, uint16_t(h));
    *pfRebuild = true;
    iNewHeading = h;
  } else {
    slwContents.iCurLine = int16_t(slwContents.iCurLine + iLine - iRemembered);
    slwContents.iCurRow = int16_t(slwContents.iCurRow + iLine - iRemembered);
  }
  ShowContentsTitle(szContentsHeading);
  SetActiveList(ACTIVESLW_CONTENTS);
  return iNewHeading;
}

}  // namespace

uint16_t slwsetup(uint16_t uscbWidest, uint16_t fsOptions, uint32_t lModeFlags) {
  if (fsOptions & SLWSETUPOPT_CLEAR) slwContents = SLW{};
  slwContents.pfcb = ContentsField();
  slwContents.ppszLines = ppszContentsLines;
  slwContents.cLines = cHeadLines;
  slwContents.bCursorAttr = ColorGet(7);
  slwContents.iEmptyAttr = 1;
  slwContents.lModeFlags = ContentsModeFlags(lModeFlags, uscbWidest);
  RegisterLineGroups(&slwContents, RPLSIG_CONTENTS, paplnspig);
  KWS_ASSERT(!KWPslwinit(hKWP, &slwContents));
  slwContents.iMaxLine = int16_t(slwContents.cLines - 1);
  slwContents.iCurLine = 0;
  slwContents.iCurRow = 0;
  return 0;
}

void ClampCursorRow(SLW* pslw) {
  // A move down or a rebuild can leave the cursor one past the last line;
  // the next Enter would then read past the line-to-entry map.
  pslw->iCurLine = int16_t(std::clamp<int>(pslw->iCurLine, 0, std::max(pslw->cLines - 1, 0)));
  const int cRows = int(pslw->pfcb->nl) - (pslw->fHorzBar == 1 ? 1 : 0);
  int iRow = std::min<int>(pslw->iCurRow, pslw->iCurLine);
  iRow = std::min<int>(iRow, pslw->cLines);
  iRow = std::min(iRow, cRows - 1);
  // A cursor moved far down in a rebuild (a search hit, a heading revealed
  // near the end) would otherwise show it in the window's first row with
  // the rows below it blank and the lines above it hidden.
  iRow = std::max(iRow, pslw->iCurLine - std::max(pslw->cLines - cRows, 0));
  pslw->iCurRow = int16_t(std::max(iRow, 0));
}

void ContentsLoop() {
  for (;;) {
    bool fRebuild = false;
    int32_t iNewHeading = -1;
    ShowStatusLine();
    const int16_t rc = KWPslw(hKWP, &slwContents);
    KWS_ASSERT(rc >= 0);
    if (rc == 0) {
      fRebuild = MenuBar() != SAB_CONTENTSNOFILE;
    } else if (reader.lSelectedHeading >= 0 && phdinf != nullptr &&
               reader.lSelectedHeading < phdinf->uscEntries) {
      const uint32_t flHead = phdinf->phdinfi[reader.lSelectedHeading].flHead;
      if (flHead & HF_HASTEXT) {
        iNewHeading = OpenText(reader.lSelectedHeading, &fRebuild);
      } else {
        if (flHead & HF_COLLAPSED) {
          phdinf->phdinfi[reader.lSelectedHeading].flHead &= ~HF_COLLAPSED;
          fRebuild = true;
        }
        ++slwContents.iCurLine;
        ++slwContents.iCurRow;
      }
    }
    reader.lSelectedHeading = -1;
    // The cursor is kept on a line only once the lines are known: after
    // expanding the last heading its next line is the heading's first
    // subheading.
    if (fRebuild || reader.fRefreshContents) {
      Rebuild(iNewHeading);
    } else {
      ClampCursorRow(&slwContents);
    }
  }
}
