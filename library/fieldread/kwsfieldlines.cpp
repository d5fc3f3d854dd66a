// Whole lines of a field being read: redrawing the visible lines from the
// cursor's on, inserting and deleting buffer lines, and a line's number in
// its normal form.
#include <cstring>

#include "kwsreadimpl.h"

using namespace kwsread;

namespace {

// A line that inserting or deleting lines empties: fill characters, and in
// a masked field the mask's constant characters in their columns, as the
// initial put lays out every line, so that the constants are never lost.
void EmptyLine(const FI* pfi, char* line) {
  const uint16_t cap = LineCapacity(pfi);
  std::memset(line, pfi->chFill, cap);
  const char* pszMask = KwsFieldMask(pfi);
  if (pszMask == nullptr) return;
  for (uint16_t c = 0; c < cap && pszMask[c] != '\0'; ++c) {
    if (pszMask[c] != '^') line[c] = pszMask[c];
  }
}

}  // namespace

KWSAPI uint16_t KWPAFIDF(KWPS* h, FI* pfi) {
  const int16_t xCur = h->xCur, yCur = h->yCur;
  FI L = *pfi;
  if ((L.fs & FS_INPUT) && (L.fs & FS_SHOW) == 0) L.usOption |= FO_FILL;
  KwsFieldDrawLines(h, &L, pfi->yCur, pfi->cy);
  KWPAHTYP(h, 0);
  pfi->yLine = 0;
  pfi->iAttrLine = 0;
  KWPASBAD(h, xCur, yCur);
  KWPAPAINT(h, PAINT_FIELD);
  if (PFNKWPTYPE pfn = KwsHook(h, HOOK_AFTER_DISPLAY); pfn != nullptr) pfn(h, pfi);
  return 0;
}

KWSAPI uint16_t KWPAFIIL(KWPS*, FI* pfi) {
  if (pfi->pchText == nullptr || pfi->cLines == 0) return 0;
  const int line = pfi->yCur + pfi->yOrg;
  if (line >= pfi->cLines) return 0;
  char* at = BufferLine(pfi, line);
  std::memmove(at + pfi->cbLine, at, size_t(pfi->cLines - 1 - line) * pfi->cbLine);
  EmptyLine(pfi, at);
  return 0;
}

KWSAPI uint16_t KWPAFIDL(KWPS*, FI* pfi) {
  if (pfi->pchText == nullptr || pfi->cLines == 0) return 0;
  const int line = pfi->yCur + pfi->yOrg;
  if (line >= pfi->cLines) return 0;
  char* at = BufferLine(pfi, line);
  std::memmove(at, at + pfi->cbLine, size_t(pfi->cLines - 1 - line) * pfi->cbLine);
  char* last = BufferLine(pfi, pfi->cLines - 1);
  EmptyLine(pfi, last);
  if ((pfi->fs & FS_NONUL) == 0) last[pfi->cbLine - 1] = '\0';
  return 0;
}

KWSAPI uint16_t KWPAFIPN(KWPS* h, FI* pfi) {
  if (h->pfnNfcheck == nullptr) return TSERR_NF_NOTINST;
  return h->pfnNfcheck(h, pfi, NFCHECK_RESTORE);
}
