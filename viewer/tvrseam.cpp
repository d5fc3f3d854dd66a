// The reader's side of the digest core's seam. Until the error panel exists
// a message cannot be shown on the screen, so it is kept and written to
// standard error once the terminal has been given back.
#include "tvrseam.h"

#include <cstdio>
#include <string>
#include <vector>

#include "coreseam.h"
#include "kwscreen.h"
#include "tvr.h"
#include "tvrtitle.h"

extern HKWP hKWP;

namespace {

std::vector<std::string> g_messages;

void KeepMessage(const char* pszMessage) { g_messages.emplace_back(pszMessage); }

[[noreturn]] void EndForMemory(const char* pszMessage) {
  KeepMessage(pszMessage);
  Shutdown(1);
}

}  // namespace

void InstallReaderSeam() {
  CoreSeam seam{};
  seam.ErrorMessage = KeepMessage;
  seam.ShowContentsTitle = ShowContentsTitle;
  seam.OutOfMemory = EndForMemory;
  SetCoreSeam(seam);
}

void ReaderSeamFlush() {
  for (const std::string& m : g_messages) std::fprintf(stderr, "%s\n", m.c_str());
  g_messages.clear();
}

void ReaderWaitForKey() { KWPACINP(hKWP); }
