// Opening and closing a library handle.
#include <cstdio>
#include <cstdlib>

#include "kwsinternal.h"

namespace {

bool IsPrimary(const KWPS* h) { return (h->fbStart & FBSTART_PRIMARY) != 0; }

// Why the terminal could not be taken over, for the user who started the
// program where it cannot run; null when it could.
const char* gTerminalFault = nullptr;

// A step that failed: a child reports the code; the primary handle gives
// the terminal back first, and then either reports the code or ends the
// process, since a program cannot run without its screen.
int16_t StartFailed(KWPS* h, int16_t code, uint16_t fsStart) {
  if (!IsPrimary(h)) return code;
  // The device threads may already run (a later step failed): they must not
  // go on reading the terminal once it is given back, and a process cannot
  // end while they run.
  KwsInputTerm(h);
  if (h->fbStart & FBSTART_OSINIT) {
    KWPAOSTERM();
    h->fbStart &= uint8_t(~FBSTART_OSINIT);
  }
  if (fsStart & STARTF_RETURN) return code;
  if (gTerminalFault) std::fprintf(stderr, "%s\n", gTerminalFault);
  std::fputs("**** Tessera II initialisation failed ****\n", stdout);
  std::fflush(stdout);
  std::exit(1);
}

// The configuration and the system layer: the primary handle's own.
int16_t StartSystem(KWPS* h) {
  int16_t rc = KWPCONFIG(h, nullptr);
  if (rc != 0) return rc;
  // The terminal cannot be taken over (no terminal, or it refuses raw
  // mode): the keyboard cannot be read, so the start fails as for it.
  gTerminalFault = nullptr;
  if (KWPAOSINIT() != 0) {
    gTerminalFault =
        "The terminal cannot be taken over: standard input and output must be a terminal.";
    return START_ERR_INPUT;
  }
  h->fbStart |= FBSTART_OSINIT;
  return START_OK;
}

// Steps 4 to 9 of the start, which every handle runs.
int16_t StartLayers(KWPS* h) {
  if (KwsFieldTypesInit(h) != 0) return START_ERR_TYPES;
  if (KwsNumericStubsInit(h) != 0) return START_ERR_NUMERIC;
  if (KWPAINIT(h) != 0) return START_ERR_TERM;
  if (KwsHelpInit(h) != 0) return START_ERR_HELP;
  if (KwsInputInit(h) != 0) return START_ERR_INPUT;
  if (KwsScreenBuffersMake(h) != 0) return START_ERR_SCREEN;
  return START_OK;
}

// The primary handle takes over the screen. The configuration table is let
// go unless asked for (the entries stay: key names point into them).
void TakeOver(KWPS* h, uint16_t fsStart) {
  KWPAFUNC(h, FUNC_TAKEOVER);
  if ((fsStart & STARTF_KEEPCFG) || (h->fbStart & FBSTART_KEEPCFG)) return;
  KWPFREE(h->papbCfg);
  h->papbCfg = nullptr;
}

// Step 2 of the finish: what the layers made.
void ReleaseLayers(KWPS* h) {
  KwsFieldTypesTerm(h);
  KwsNumericTablesTerm(h);
  KwsHelpTerm(h);
  KwsInputTerm(h);
  KWPASETS(h, 0);
  KwsSaveSlotsRelease(h);
}

// A closing child: its area of the parent must be painted again, and the
// chain of windows closes over the gap.
void Unlink(KWPS* h) {
  KWPS* parent = h->pkwpsParent;
  KWPS* child = h->pkwpsChild;
  if (parent->pcell) KWPMARKD(parent, h);
  parent->pkwpsChild = child;
  if (child) child->pkwpsParent = parent;
  if (!(h->fbStart & FBSTART_CLOSING) && parent->pcell) KWPAPAINT(parent, PAINT_CHILDGONE);
}

}  // namespace

int16_t KWPSTART(HKWP* phKWP, HKWP hParent, uint16_t fsStart) {
  KWS_ASSERT(phKWP != nullptr);
  if (!*phKWP) {
    int16_t rc = KWPMKKWP(phKWP, hParent);
    if (rc != START_OK) return rc;
    if (fsStart & STARTF_NOPAINT) (*phKWP)->fsPaint = 0;
  }
  KWPS* h = *phKWP;
  // The screen buffers read this as the request for a field map.
  h->usFmapBase = (fsStart & STARTF_FMAP) ? 1 : 0;
  int16_t rc = IsPrimary(h) ? StartSystem(h) : START_OK;
  if (rc == START_OK) rc = StartLayers(h);
  if (rc != START_OK) return StartFailed(h, rc, fsStart);
  if (IsPrimary(h)) TakeOver(h, fsStart);
  KwsStartClear(h);
  h->usFmapBase = 0;
  return START_OK;
}

int16_t KWPFINISH(HKWP* phKWP) {
  KWPS* h = phKWP ? *phKWP : nullptr;
  if (!h) return 0;
  bool fPrimary = IsPrimary(h);
  if (fPrimary) h->fbStart |= FBSTART_CLOSING;
  ReleaseLayers(h);
  if ((fPrimary || (h->fbStart & FBSTART_CLOSING)) && h->pkwpsChild) {
    KWPS* child = h->pkwpsChild;
    child->fbStart |= FBSTART_CLOSING;
    KWPFINISH(&h->pkwpsChild);
  }
  if (fPrimary) {
    // Only a screen that was made was taken over.
    if (h->pcell) KWPAFUNC(h, FUNC_GIVEBACK);
    if (h->fbStart & FBSTART_OSINIT) {
      KWPAOSTERM();
      h->fbStart &= uint8_t(~FBSTART_OSINIT);
    }
    // The resize routine served this handle's panels.
    KWPSETRESIZE(h, nullptr);
  } else if (h->pkwpsParent) {
    Unlink(h);
  }
  KWPATERM(h);
  KWPFREE(h);
  // The variable may be the parent's link to this child, which the unlink
  // has already pointed past it: only a variable still naming the freed
  // record is cleared.
  if (*phKWP == h) *phKWP = nullptr;
  return 0;
}
