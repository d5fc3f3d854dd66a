// Where the two instances of the engine differ: the viewer's draws its line
// special item groups, warns through the viewer's own beep (which honours
// its Sound option) and reports a list field it could not display on
// standard error; the library's draws plain lines, always beeps and stays
// silent.
#include <cstdio>

#include "slwimpl.h"

namespace SLW_NS {

#if defined(TAVRO_VIEWER_LISTWIN)

namespace {
PFNSLWGROUPS pfnGroups = nullptr;
PFNSLWBEEP pfnBeep = nullptr;
}  // namespace

// The registry is asked by record; it only compares the pointer.
uint8_t** LineGroups(const SLW* p) {
  return pfnGroups != nullptr ? pfnGroups(const_cast<SLW*>(p)) : nullptr;
}

void Warn(KWPS* h) {
  if (pfnBeep != nullptr) {
    pfnBeep(h);
  } else {
    KWPAFUNC(h, FUNC_BEEP);
  }
}

// Standard error: standard output is the screen the list is drawn on.
void ReportDisplayFailure(uint16_t code) {
  std::fprintf(stderr, "pslw: KWPafid returned %d\n", int(code));
}

#else

bool DrawLineGroup(KWPS*, const SLW*, int, const char*, int) { return false; }

void Warn(KWPS* h) { KWPAFUNC(h, FUNC_BEEP); }

void ReportDisplayFailure(uint16_t) {}

#endif

}  // namespace SLW_NS

#if defined(TAVRO_VIEWER_LISTWIN)
extern "C" void KWPslwhooks(PFNSLWGROUPS pfnGroups, PFNSLWBEEP pfnBeep) {
  SLW_NS::pfnGroups = pfnGroups;
  SLW_NS::pfnBeep = pfnBeep;
}
#endif
