// The reader's side of the digest core's seam. Once the main panel is up a
// message goes to the error panel; one that arrives before the screen is up
// or after it is given back is kept and written to standard error then.
#include "tvrseam.h"

#include <cstdio>
#include <string>
#include <vector>

#include "coreseam.h"
#include "kwscreen.h"
#include "tvr.h"
#include "tvrerror.h"
#include "tvrloop.h"
#include "tvrmenu.h"
#include "tvrtitle.h"

namespace {

std::vector<std::string> g_messages;
bool g_fScreenUp = false;
bool g_fQuiet = false;
bool g_fEnding = false;

void ShowMessage(const char* pszMessage) {
  if (g_fQuiet) return;
  if (g_fScreenUp && hKWP != nullptr) {
    ErrorPanel(pszMessage);
  } else {
    g_messages.emplace_back(pszMessage);
  }
}

// A memory shortage while the message itself is shown ends the program
// without a second panel.
[[noreturn]] void EndForMemory(const char* pszMessage) {
  if (!g_fEnding) {
    g_fEnding = true;
    g_fQuiet = false;
    ShowMessage(pszMessage);
  }
  Shutdown(1);
}

void DigestOpened() {
  SetMenuBar(SAB_CONTENTS);
  slwContents.iCurLine = 0;
  slwContents.iCurRow = 0;
}

void DigestClosed() { SetMenuBar(SAB_CONTENTSNOFILE); }

}  // namespace

void InstallReaderSeam() {
  CoreSeam seam{};
  seam.ErrorMessage = ShowMessage;
  seam.DigestOpened = DigestOpened;
  seam.DigestClosed = DigestClosed;
  seam.ShowContentsTitle = ShowContentsTitle;
  seam.OutOfMemory = EndForMemory;
  seam.AssertFail = KwsAssertFail;
  SetCoreSeam(seam);
  g_fEnding = false;
  g_fQuiet = false;
}

void ReaderScreenUp(bool fUp) { g_fScreenUp = fUp; }

void ReaderSeamQuiet(bool fQuiet) { g_fQuiet = fQuiet; }

void ReaderSeamFlush() {
  for (const std::string& m : g_messages) std::fprintf(stderr, "%s\n", m.c_str());
  g_messages.clear();
}
