// The reader's entry point and its single exit path.
#include "tvr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "digest.h"
#include "kwscreen.h"
#include "memalloc.h"
#include "tvrpmain.h"
#include "tvrseam.h"

HKWP hKWP = nullptr;
char** ppszContentsLines = nullptr;
uint8_t** paplnspig = nullptr;
char szContentsHeading[CB_CONTENTS_HEADING];

namespace {

// The library start flag: make a field map (mouse selection of fields).
constexpr uint16_t TVR_START_FLAGS = 0x10;
constexpr uint16_t TVR_SAVE_SLOTS = 50;
constexpr uint16_t TVR_LEVEL_ALL = 999;

// The main panel takes its colours once, at start-up.
struct FieldColour {
  const char* pszName;
  int iSlot;
};
constexpr FieldColour kMainColours[] = {
    {"BORDER", 0}, {"TITLE1", 1}, {"MAICONT", 6}, {"MAIBODY", 8}, {"NAVZAPTK", 2}, {"STATLINE", 2},
};

FCB* MainField(const char* pszName) {
  int16_t i = KWPFNAME(pTVRPMAIN.apfcb, 0, pszName);
  KWS_ASSERT(i >= 0);
  return pTVRPMAIN.apfcb[i];
}

void ColourMainPanel() {
  for (const FieldColour& fc : kMainColours) MainField(fc.pszName)->bAttr = ColorGet(fc.iSlot);
}

void ShowMainPanel() {
  KWS_ASSERT(!KWPAPP(hKWP, pTVRPMAIN.Pcb(), DEFAULT, LDOBOTH | LNOLEV));
  hKWP->usLevelMax = MainField("MAICONT")->bLevel;
  KWS_ASSERT(!KWPAPD(hKWP, pTVRPMAIN.Pcb(), DEFAULT, LDOBOTH));
  hKWP->usLevelMax = TVR_LEVEL_ALL;
}

void OpenFirstDigest(const char* pszName) {
  ppszContentsLines = static_cast<char**>(MemAlloc(MAXLINES * sizeof(char*), "tvr ppszContentsLines"));
  paplnspig = static_cast<uint8_t**>(MemAlloc(MAXLINES * sizeof(uint8_t*), "tvr paplnspig"));
  if (pszName[0] != '\0' && OpenDigest(pszName) == 0)
    BuildContents(phdinf, fIn, ppszContentsLines, paplnspig, MAXLINES, &cHeadLines,
                  CB_CONTENTS_HEADING, szContentsHeading);
  if (fIn == nullptr) cHeadLines = 0;
}

}  // namespace

[[noreturn]] void Shutdown(int status) {
  if (hKWP != nullptr) {
    hKWP->fsPaint = 0x0FFF;
    KWPFINISH(&hKWP);
  }
  ReaderSeamFlush();
  std::exit(status);
}

int main(int argc, char** argv) {
  CommandLine cl = ReadCommandLine(argc, argv);
  if (cl.status >= 0) return cl.status;

  InstallReaderSeam();
  KWPSTART(&hKWP, nullptr, TVR_START_FLAGS);
  KWS_ASSERT(!KWPASVIN(hKWP, TVR_SAVE_SLOTS));
  hKWP->fsPaint = 1;

  ColourMainPanel();
  ShowMainPanel();
  OpenFirstDigest(cl.szDigestName);

  // Only placing the cursor paints: the main panel appears now.
  KWPACURC(hKWP, 0, 0);
  KWPASETC(hKWP);
  ReaderWaitForKey();
  Shutdown(0);
}
