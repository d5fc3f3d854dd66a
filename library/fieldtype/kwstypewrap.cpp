// Word-wrapping text: a word that typing ran off the end of a line moves
// down to the start of the next line with the character typed after it.
// The working copy's yLine word marks a blank dropped at a line's start.
#include <cstring>

#include "kwstypeimpl.h"

using namespace kwstype;

namespace {

bool AtWrapPoint(const FI* pfi) {
  return pfi->cy > 1 && pfi->xCur == 0 && pfi->xOrg == 0 && pfi->yCur > 0;
}

}  // namespace

KWSAPI uint16_t KWPTCWRAP(KWPS* h, FI* pfi) {
  if (!AtWrapPoint(pfi) || !HasLine(pfi)) return TYPE_STORE;
  if (pfi->chIn == ' ') {
    pfi->yLine = 1;
    return TYPE_DROP;
  }
  if (pfi->yLine != 0) {
    pfi->yLine = 0;
    return TYPE_STORE;
  }
  const int cap = LineCapacity(pfi);
  char* prev = Line(pfi) - pfi->cbLine;
  if (EmptyChar(pfi, prev[cap - 1])) return TYPE_STORE;
  int start = cap - 1;
  while (start > 0 && prev[start - 1] != ' ') --start;
  const int len = cap - start;
  if (len >= pfi->cx) return TYPE_STORE;
  char* line = Line(pfi);
  std::memmove(line + len, line, size_t(cap - len));
  std::memcpy(line, prev + start, size_t(len));
  std::memset(prev + start, pfi->chFill, size_t(len));
  if (start > 0) prev[start - 1] = char(pfi->chFill);
  FI from = *pfi;
  from.yCur = uint16_t(pfi->yCur - 1);
  KWPAFIDF(h, &from);
  pfi->xCur = uint16_t(len);
  return TYPE_REDRAWN | TYPE_STORE;
}

KWSAPI uint16_t KWPTKWRAP(KWPS*, FI* pfi) {
  if (pfi->keyLast < 0x100) pfi->yLine = 0;
  return 0;
}
