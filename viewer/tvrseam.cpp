// The reader's side of the digest core's seam. Once the main panel is up a
// message goes to the error panel; one that arrives before the screen is up
// or after it is given back is kept and written to standard error then.
#include "tvrseam.h"

#include <cstdio>
#include <string>
#include <vector>

#include "coreseam.h"
#include "cp437.h"
#include "kwscreen.h"
#include "showbytes.h"
#include "tvr.h"
#include "tvrerror.h"
#include "tvrloop.h"
#include "tvrmenu.h"
#include "tvrstate.h"
#include "tvrtitle.h"

namespace {

std::vector<std::string> g_messages;

void ShowMessage(const char* pszMessage) {
  if (reader.fQuiet) return;
  if (reader.fScreenUp && hKWP != nullptr) {
    // The core's messages name files as the system does (UTF-8); the
    // panel shows the screen's characters.
    ErrorPanel(cp437::FromUtf8(pszMessage).c_str());
  } else {
    g_messages.emplace_back(pszMessage);
  }
}

// A memory shortage while the message itself is shown ends the program
// without a second panel.
[[noreturn]] void EndForMemory(const char* pszMessage) {
  if (!reader.fEnding) {
    reader.fEnding = true;
    reader.fQuiet = false;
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
  SetCoreSeam(CoreSeam{
      .ErrorMessage = ShowMessage,
      .DigestOpened = DigestOpened,
      .DigestClosed = DigestClosed,
      .ShowContentsTitle = ShowContentsTitle,
      .OutOfMemory = EndForMemory,
  });
  // The core's and the reader's assertions give the terminal back first.
  SetAssertRoutine(KwsAssertFail);
}

void ReaderScreenUp(bool fUp) { reader.fScreenUp = fUp; }

void ReaderSeamQuiet(bool fQuiet) { reader.fQuiet = fQuiet; }

void ReaderSeamFlush() {
  for (const std::string& m : g_messages) std::fprintf(stderr, "%s\n", showbytes::Shown(m).c_str());
  g_messages.clear();
}
