// Start-up and the single exit path of the reader.
#include <cstdlib>
#include <vector>

#include "digest.h"
#include "kwscreen.h"
#include "memalloc.h"
#include "prefs.h"
#include "tvr.h"
#include "tvrcolor.h"
#include "tvrdtext.h"
#include "tsfkey.h"
#include "tvrkeyex.h"
#include "tvrlinsp.h"
#include "tvrloop.h"
#include "tvrmenu.h"
#include "tvrlayout.h"
#include "tvrpmain.h"
#include "tvrseam.h"
#include "tvrslw.h"
#include "tvrstate.h"
#include "tvrtitle.h"

HKWP hKWP = nullptr;
char** ppszContentsLines = nullptr;
uint8_t** paplnspig = nullptr;
char szContentsHeading[CB_CONTENTS_HEADING];

namespace {

// The library start flag: make a field map (mouse selection of fields).
constexpr uint16_t TVR_START_FLAGS = STARTF_FMAP;
constexpr uint16_t TVR_SAVE_SLOTS = 50;
// Only placing the cursor paints at once.
constexpr uint16_t TVR_PAINT = PAINT_CURSOR;

PFNREADEREXIT pfnReaderExit = nullptr;

// The main panel takes its colours once, at start-up.
struct FieldColour {
  uint16_t iField;
  int iSlot;
};
constexpr FieldColour kMainColours[] = {
    {TVRPMAIN_BORDER, 0},  {TVRPMAIN_TITLE1, 1},   {TVRPMAIN_MAICONT, 6},
    {TVRPMAIN_MAIBODY, 8}, {TVRPMAIN_NAVZAPTK, 2}, {TVRPMAIN_STATLINE, 2},
};

FCB* MainField(uint16_t iField) { return pTVRPMAIN.apfcb[iField - 1]; }

void ColourMainPanel() {
  ColorApplyPanel(pTVRPMAIN.Pcb(), nullptr);
  for (const FieldColour& fc : kMainColours) MainField(fc.iField)->bAttr = ColorGet(fc.iSlot);
}

// A field shown over the screen keeps its save slot in its level; a second
// start in the same process (the tests start the reader again and again)
// has a new handle whose slots those levels must not name.
void ForgetMainSlots() {
  static std::vector<uint8_t> abLevel;
  PCB* ppcb = pTVRPMAIN.Pcb();
  if (abLevel.empty()) {
    for (uint16_t f = 0; f < ppcb->cFields; ++f) abLevel.push_back(ppcb->apfcb[f]->bLevel);
    return;
  }
  for (uint16_t f = 0; f < ppcb->cFields; ++f) ppcb->apfcb[f]->bLevel = abLevel[f];
}

// The initial values first; the resize routine shows the fields again
// with what they hold then.
void PutMainPanel() {
  ForgetMainSlots();
  KWS_ASSERT(!KWPAPP(hKWP, pTVRPMAIN.Pcb(), DEFAULT, LDOBOTH | LNOLEV));
  ShowMainPanel(hKWP);
}

// The arrays are made once. A second start in the same process (the tests
// run the reader again and again) lets go of the lines of the one before.
void MakeContentsArrays() {
  if (ppszContentsLines == nullptr) {
    ppszContentsLines =
        static_cast<char**>(MemAlloc(MAXLINES * sizeof(char*), "tvr ppszContentsLines"));
    paplnspig = static_cast<uint8_t**>(MemAlloc(MAXLINES * sizeof(uint8_t*), "tvr paplnspig"));
    return;
  }
  for (int i = 0; i < MAXLINES; ++i) {
    if (ppszContentsLines[i] != nullptr) MemFree(ppszContentsLines[i]);
    ppszContentsLines[i] = nullptr;
  }
  FreeLineGroups(paplnspig, MAXLINES);
  if (slwContents.pfi != nullptr) KWPslwfree(hKWP, &slwContents);
  ReleaseShownText();
}

void OpenFirstDigest(const char* pszName) {
  CloseDigest();
  cHeadLines = 0;
  szContentsHeading[0] = '\0';
  if (pszName[0] != '\0' && OpenDigest(pszName) == 0)
    BuildContents(phdinf, fIn, ppszContentsLines, paplnspig, MAXLINES, &cHeadLines,
                  CB_CONTENTS_HEADING, szContentsHeading);
  if (fIn == nullptr) {
    SetMenuBar(SAB_CONTENTSNOFILE);
    cHeadLines = 0;
    ShowContentsTitle("");
  }
}

void ListWindowBeep(KWPS*) { Beep(); }

}  // namespace

void SetReaderExit(PFNREADEREXIT pfn) { pfnReaderExit = pfn; }

void ReaderStart(const char* pszDigestName) {
  ResetReaderState();
  // The search state is the core's (tdg searches with it too): no string,
  // and case does not matter, as at the first start.
  SearchSetState("", "N");
  InstallReaderSeam();
  KWPSETNAME("TAVRO");
  KWPSTART(&hKWP, nullptr, TVR_START_FLAGS);
  KWPSETFIXED(hKWP);
  KWS_ASSERT(!KWPASVIN(hKWP, TVR_SAVE_SLOTS));
  hKWP->fsPaint = TVR_PAINT;
  KWPINSKPP(hKWP, TvrKeyPreprocessor);
  KWPslwhooks(LineGroupsOf, ListWindowBeep);

  PrefRead();
  ColourMainPanel();
  LayoutMainPanel(hKWP->xMaxPhys + 1, hKWP->yMaxPhys + 1);
  PutMainPanel();
  KWPSETRESIZE(hKWP, ReaderFollowSize);
  ReaderScreenUp(true);

  MakeContentsArrays();
  OpenFirstDigest(pszDigestName);
  slwsetup(phdinf != nullptr ? phdinf->uscbWidestHeadLine : 0, SLWSETUPOPT_CLEAR,
           CONTENTS_MODE_FLAGS);
}

[[noreturn]] void Shutdown(int status) {
  ReaderScreenUp(false);
  if (hKWP != nullptr) {
    // Alt+X in the text screen leaves its navigation buttons on the stack.
    while (FkaCount() > 0) FkaPop(hKWP, nullptr);
    hKWP->fsPaint = PAINT_MASK_ALL;
    KWPFINISH(&hKWP);
  }
  ReaderSeamFlush();
  if (pfnReaderExit != nullptr) pfnReaderExit(status);
  std::exit(status);
}
