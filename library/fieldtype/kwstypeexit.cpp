// The exit routines of free text and numbers (trimming, and the numeric
// check that also writes the value back in normal form) and of a field that
// must hold one of a list of values.
#include <algorithm>
#include <cstring>
#include <string>

#include "kwstypeimpl.h"

using namespace kwstype;

KWSAPI uint16_t KWPTXGEN(KWPS* h, FI* pfi) {
  if (KWPAMASK(pfi, -1)) return EXIT_LEAVE;
  if (!IsText(pfi)) {
    if (h->pfnNfcheck == nullptr) return EXIT_LEAVE;
    const uint16_t rc = h->pfnNfcheck(h, pfi, NFCHECK_CHECK);
    // Without number support installed there is nothing to check against.
    if (rc == TSERR_NF_NOTINST) return EXIT_LEAVE;
    return rc == TSERR_NF_OK ? EXIT_REFORMAT : EXIT_STAY;
  }
  if (!HasLine(pfi)) return EXIT_LEAVE;
  const char* line = Line(pfi);
  const int cap = LineCapacity(pfi);
  int last = -1;
  for (int c = 0; c < cap; ++c) {
    if (!EmptyChar(pfi, line[c])) last = c;
  }
  bool fRestore = false;
  if ((pfi->fs & FS_RIGHT) && last >= 0 && last < cap - 1) fRestore = true;
  if (pfi->chFill != ' ') {
    for (int c = last + 1; c < cap; ++c) {
      if (line[c] == ' ') fRestore = true;
    }
  }
  if (!fRestore) return EXIT_LEAVE;
  const std::string text(line, size_t(last + 1));
  KWPAFIPS(pfi, text.c_str());
  return EXIT_REFORMAT;
}

KWSAPI uint16_t KWPTXLIST(KWPS*, FI* pfi) {
  const Items items(ExtensionString(pfi, FEXT_TYPEDATA));
  if (!items.Ok() || !HasLine(pfi)) return EXIT_STAY;
  const char* line = Line(pfi);
  const size_t cx = std::min<size_t>(pfi->cx, LineCapacity(pfi));
  for (int i = 0; i < items.Count(); ++i) {
    std::string padded(items[i]);
    if (padded.size() > cx) continue;
    padded.resize(cx, char(pfi->chFill));
    if (std::memcmp(line, padded.data(), cx) == 0) return EXIT_LEAVE;
  }
  return EXIT_STAY;
}
