// The keyword dialog: the index records of the digest read into lines,
// shown in the list window over the keyword panel.
#include "tvridx.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "memalloc.h"
#include "tvr.h"
#include "tvrdlg.h"
#include "tvrerror.h"
#include "tvrpidx.h"
#include "tvrslw.h"
#include "tvrstate.h"

namespace {

// Lets the user pick a keyword and records the entry it names. BuildIndexLines turns the digest's
// index records into allocated strings, RunIndexList shows them, and KeywordDialog maps the chosen
// line back to its record. That mapping works because line i is made from record i, so the order
// must stay the same. The strings live in one shared array from building until FreeIndexLines.
constexpr uint16_t IDX_LEVEL_MIN = 0;
constexpr uint16_t IDX_LEVEL_MAX = 100;
constexpr int COLOR_CONTENTS_CURSOR = 7;
constexpr int COLOR_TEXT = 8;
constexpr uint32_t IDX_MODE_FLAGS = SLWM_DISPLAY | SLWM_REMOVE | SLWM_CURSORBAR | SLWM_CURSOR;

char* apszIndexLines[MAX_INDEX_LINES];

// Field numbers start at 1, so field 1 is apfcb[0].
FCB* IdxField(uint16_t iField) { return pTVRPIDX.apfcb[iField - 1]; }

FKA fkaIndex;

FKA* IndexKeys() {
  fkaIndex = FKA{};
  fkaIndex.pfcbArea = IdxField(TVRPIDX_IDXZAPTK);
  fkaIndex.apfcbKey[0] = IdxField(TVRPIDX_IDXCNCL);
  fkaIndex.akeyCode[0] = TSKEY_ESC;
  fkaIndex.fsActive = 0x0001;
  return &fkaIndex;
}

// Reads keyword i and makes its line; a keyword that cannot be read shows
// as an empty line under its indentation, and is reported once.
char* KeywordLine(FILE* f, const HDINF* p, uint32_t i) {
  char szKeyword[CB_KEYWORD_TEXT];
  if (ReadText(f, szKeyword, CB_KEYWORD_TEXT, p, 0, p->piin[i].loffKeyword, RT_USE_LOFF) != RT_OK)
    ReportDamagedDigest(p, ("keyword " + std::to_string(i) + " cannot be decoded").c_str());
  // Two blanks a level: a keyword of 5 characters at indent 3 takes 6 + 5 + 1 = 12 bytes, the last
  // for the terminator.
  const uint32_t cchIndent = 2u * p->piin[i].usIndent;
  const size_t cch = std::strlen(szKeyword);
  char* psz = static_cast<char*>(MemAlloc(uint32_t(cchIndent + cch + 1), "apszIndexLines"));
  std::memset(psz, ' ', cchIndent);
  std::memcpy(psz + cchIndent, szKeyword, cch + 1);
  return psz;
}

// Builds the lines (at most MAX_INDEX_LINES: a larger index is listed up to
// there); returns their number and the widest line's length.
int16_t BuildIndexLines(FILE* f, const HDINF* p, size_t* pcchWidest) {
  // The cap keeps the loop below within apszIndexLines.
  const uint32_t cLines = std::min<uint32_t>(p->lcIndexEntries, uint32_t(MAX_INDEX_LINES));
  *pcchWidest = 0;
  for (uint32_t i = 0; i < cLines; ++i) {
    apszIndexLines[i] = KeywordLine(f, p, i);
    *pcchWidest = std::max(*pcchWidest, std::strlen(apszIndexLines[i]));
  }
  return int16_t(cLines);
}

// Takes the count BuildIndexLines returned; a slot already emptied trips the assert.
void FreeIndexLines(int16_t cLines) {
  for (int16_t i = 0; i < cLines; ++i) {
    KWS_ASSERT(apszIndexLines[i] != nullptr, "apszIndexLines [liIndexItem]");
    MemFree(apszIndexLines[i]);
    apszIndexLines[i] = nullptr;
  }
}

// Runs the list; the 1-based line chosen, or 0.
int16_t RunIndexList(int16_t cLines, size_t cchWidest) {
  FCB* pfcbList = IdxField(TVRPIDX_IDXLIST);
  pfcbList->bAttr = ColorGet(COLOR_TEXT);
  SLW slwIndex{};
  slwIndex.pfcb = pfcbList;
  slwIndex.ppszLines = apszIndexLines;
  slwIndex.cLines = cLines;
  slwIndex.bCursorAttr = ColorGet(COLOR_CONTENTS_CURSOR);
  slwIndex.iEmptyAttr = 1;
  slwIndex.lModeFlags = IDX_MODE_FLAGS;
  // The widest length includes the indentation, so deep levels alone can bring up the horizontal
  // bar.
  if (cchWidest > pfcbList->sl) slwIndex.lModeFlags |= SLWM_HORZBAR;
  if (cLines > pfcbList->nl) slwIndex.lModeFlags |= SLWM_VERTBAR;
  KWS_ASSERT(!KWPslwinit(hKWP, &slwIndex), "! KWPslwinit(hKWP,&slwIndex)");
  DlgAttachList(&slwIndex);
  const int16_t iSelectedItem = KWPslw(hKWP, &slwIndex);
  KWS_ASSERT(iSelectedItem >= 0, "(iSelectedItem = KWPslw(hKWP,&slwIndex)) >= 0");
  KWPslwfree(hKWP, &slwIndex);
  DlgDetachList(&slwIndex);
  return iSelectedItem;
}

}  // namespace

uint16_t KeywordDialog(FILE* f, HDINF* p) {
  KWS_ASSERT(f != nullptr && p != nullptr, "pfIn && phdinf");
  hKWP->usLevelMin = IDX_LEVEL_MIN;
  hKWP->usLevelMax = IDX_LEVEL_MAX;
  FKA* pfka = IndexKeys();
  DlgOpen(hKWP, pTVRPIDX.Pcb(), IdxField(TVRPIDX_IDXBRDR), pfka);
  // Must be set before the list runs: with a dialog open and this flag 0, the key preprocessor
  // turns Enter into TSKEY_PADENTER.
  reader.fListDialog = 1;
  KWS_ASSERT(!papd(pTVRPIDX.Pcb(), FNOVER, LDOIN | LNOLEV),
             "! papd((P_PCB)&pTVRPIDX,FNOVER,LDOIN | LNOLEV)");
  size_t cchWidest = 0;
  const int16_t cLines = BuildIndexLines(f, p, &cchWidest);
  const int16_t n = RunIndexList(cLines, cchWidest);
  int32_t iBadEntry = -1;
  if (n > 0 && n <= cLines) {
    const uint16_t iHeading = p->piin[n - 1].iHeading;
    // The entry number comes from the digest, so it is checked first: with 40 entries, 39 is
    // accepted and 40 is kept for the message.
    if (iHeading < p->uscEntries) reader.lKeywordHeading = iHeading;
    else iBadEntry = iHeading;
  }
  FreeIndexLines(cLines);
  DlgClose(hKWP, pfka, IdxField(TVRPIDX_IDXBRDR));
  reader.fListDialog = 0;
  // Reported only after the list dialog is closed and its flag cleared, so that the panel gets
  // Enter as an ordinary dialog does.
  if (iBadEntry >= 0)
    ErrorPanel(("The keyword refers to entry " + std::to_string(iBadEntry) +
                ", which the digest does not have.")
                   .c_str());
  return 0;
}
