// Loading the first digest on a thread of its own (tvrpreload.h). The load
// runs the core exactly as an open on the program's thread does, with a
// seam of its own that keeps what the core would show; the program's
// thread passes that on once it has the screen.
#include "tvrpreload.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "coreseam.h"
#include "digest.h"
#include "memalloc.h"
#include "tavroassert.h"

namespace {

struct SeamCall {
  enum class Kind { Message, Title, OutOfMemory } kind;
  std::string text;
};

struct Preload {
  std::string name;
  FILE* f = nullptr;
  HDINF* p = nullptr;
  std::vector<char*> lines = std::vector<char*>(MAXLINES, nullptr);
  std::vector<uint8_t*> groups = std::vector<uint8_t*>(MAXLINES, nullptr);
  int16_t cLines = 0;
  char szHeading[CB_CONTENTS_HEADING] = "";
  // What the load and then the contents build had for the user: the
  // digest becomes the current one between the two.
  std::vector<SeamCall> loadCalls;
  std::vector<SeamCall> buildCalls;
  std::vector<SeamCall>* pCalls = &loadCalls;
  bool fOutOfMemory = false;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable cvEnded;
  bool fEnded = false;
  Preload* pEndedBefore = nullptr;
  bool fOpenWhenTaken = false;

  void End() {
    std::lock_guard lock(mutex);
    fEnded = true;
    cvEnded.notify_all();
  }
  void WaitForTheEnd() {
    std::unique_lock lock(mutex);
    cvEnded.wait(lock, [this] { return fEnded; });
  }
};

// Made and let go on the program's thread. Held by pointer: a program that
// ends while the load runs neither waits for it nor ends it by force.
Preload* pPreload = nullptr;
// The load's own, on its thread.
thread_local Preload* tPreload = nullptr;
// Loads that ran out of memory: the program ends as it takes one, and what
// they hold is left as it is, still reachable.
Preload* pEnded = nullptr;

void Keep(SeamCall::Kind kind, const char* psz) { tPreload->pCalls->push_back({kind, psz}); }
void KeepMessage(const char* psz) { Keep(SeamCall::Kind::Message, psz); }
void KeepTitle(const char* psz) { Keep(SeamCall::Kind::Title, psz); }
// Neither the load nor the build opens or closes the current digest.
void NotCalled() { KWS_ASSERT(false, "the load changed the current digest"); }
// Like the program's own, this one does not return: the load ends here and
// its thread waits for the program to end, which it does when it takes the
// load and passes the message on.
[[noreturn]] void KeepOutOfMemory(const char* psz) {
  Keep(SeamCall::Kind::OutOfMemory, psz);
  tPreload->fOutOfMemory = true;
  tPreload->End();
  for (;;) pause();
}

constexpr CoreSeam kKeepingSeam = {
    .ErrorMessage = KeepMessage,
    .DigestOpened = NotCalled,
    .DigestClosed = NotCalled,
    .ShowContentsTitle = KeepTitle,
    .OutOfMemory = KeepOutOfMemory,
};

void Load(Preload* pl) {
  tPreload = pl;
  SetThreadCoreSeam(&kKeepingSeam);
  try {
    pl->p = LoadDigestFile(pl->name.c_str(), &pl->f);
    pl->pCalls = &pl->buildCalls;
    if (pl->p)
      BuildContents(pl->p, pl->f, pl->lines.data(), pl->groups.data(), MAXLINES, &pl->cLines,
                    CB_CONTENTS_HEADING, pl->szHeading);
  } catch (const std::bad_alloc&) {
    // Out of memory in keeping what the seam was given.
    pl->fOutOfMemory = true;
  }
  SetThreadCoreSeam(nullptr);
  tPreload = nullptr;
  pl->End();
}

void PassOn(const std::vector<SeamCall>& calls) {
  for (const SeamCall& c : calls) {
    switch (c.kind) {
      case SeamCall::Kind::Message:
        Seam().ErrorMessage(c.text.c_str());
        break;
      case SeamCall::Kind::Title:
        Seam().ShowContentsTitle(c.text.c_str());
        break;
      case SeamCall::Kind::OutOfMemory:
        Seam().OutOfMemory(c.text.c_str());
        break;
    }
  }
}

}  // namespace

void PreloadDigest(const char* pszName) {
  KWS_ASSERT(pszName && pPreload == nullptr);
  pPreload = new Preload;
  pPreload->name = pszName;
  try {
    pPreload->thread = std::thread(Load, pPreload);
  } catch (const std::system_error&) {
    // No thread to be had: the digest is opened when it is taken.
    pPreload->fOpenWhenTaken = true;
  }
}

bool TakePreloadedDigest(char** ppszLines, uint8_t** paplnspig, int16_t* pcLines, char* pszHeading,
                         uint16_t cbHeading) {
  KWS_ASSERT(pPreload != nullptr);
  Preload* pl = pPreload;
  pPreload = nullptr;
  if (pl->fOpenWhenTaken) {
    const bool fOpened = OpenDigest(pl->name.c_str()) == 0;
    if (fOpened)
      BuildContents(phdinf, fIn, ppszLines, paplnspig, MAXLINES, pcLines, cbHeading, pszHeading);
    delete pl;
    return fOpened;
  }
  pl->WaitForTheEnd();
  if (pl->fOutOfMemory) {
    pl->pEndedBefore = pEnded;
    pEnded = pl;
    CloseDigest();
    PassOn(pl->loadCalls);
    PassOn(pl->buildCalls);
    MemOutOfMemory();
  }
  if (pl->thread.joinable()) pl->thread.join();
  CloseDigest();
  PassOn(pl->loadCalls);
  const bool fLoaded = pl->p != nullptr;
  if (fLoaded) {
    UseDigest(pl->f, pl->p);
    std::copy(pl->lines.begin(), pl->lines.end(), ppszLines);
    std::copy(pl->groups.begin(), pl->groups.end(), paplnspig);
    *pcLines = pl->cLines;
    std::snprintf(pszHeading, cbHeading, "%s", pl->szHeading);
  }
  PassOn(pl->buildCalls);
  delete pl;
  return fLoaded;
}
