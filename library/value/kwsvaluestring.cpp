// A field's contents as strings: get and put on the current line or a given
// line, through the input mask, and the mask's position test.
#include <algorithm>
#include <cstring>

#include "kwsvalueimpl.h"

using namespace kwsvalue;

namespace {

bool IsInputPosition(const char* pszMask, size_t cchMask, size_t u) {
  return u < cchMask && pszMask[u] == '^';
}

// The working copy of a block for one buffer line, counted from the top of
// the buffer.
FI ImportLine(KWPS* h, const FCB* pfcb, uint16_t iLine) {
  FI fi = ImportBlock(h, pfcb, DEFAULT);
  fi.yCur = iLine;
  fi.yOrg = 0;
  return fi;
}

// Copies the input positions of the current line into the buffer.
uint16_t GetMasked(const FI* pfi, const char* pszMask, char* pchBuf, uint16_t cb) {
  if (cb == 0) return 0;
  std::memset(pchBuf, 0, cb);
  if (!HasCurrentLine(pfi)) return 1;
  const char* pchLine = CurrentLine(pfi);
  const size_t cchMask = std::strlen(pszMask);
  const size_t cchLine = LineCapacity(pfi);
  size_t cchOut = 0;
  for (size_t u = 0; u < cchLine && cchOut + 1 < cb; ++u) {
    if (IsInputPosition(pszMask, cchMask, u)) pchBuf[cchOut++] = pchLine[u];
  }
  return 0;
}

// Lays the string into the input positions and the mask's constants around
// it, over the whole capacity of the current line.
uint16_t PutMasked(FI* pfi, const char* pszMask, const char* psz) {
  if (!HasCurrentLine(pfi)) return 1;
  const size_t cchMask = std::strlen(pszMask);
  const size_t cchLine = LineCapacity(pfi);
  size_t cInputs = 0;
  for (size_t u = 0; u < cchLine; ++u) cInputs += IsInputPosition(pszMask, cchMask, u);
  if (std::strlen(psz) != cInputs) return 1;
  char* pchLine = CurrentLine(pfi);
  for (size_t u = 0; u < cchLine; ++u) {
    if (IsInputPosition(pszMask, cchMask, u)) {
      pchLine[u] = *psz++;
    } else {
      pchLine[u] = u < cchMask ? pszMask[u] : char(pfi->chFill);
    }
  }
  return 0;
}

}  // namespace

KWSAPI uint16_t KWPAFIGS(FI* pfi, char* pchBuf, uint16_t cb) {
  if (cb == 0) return 0;
  std::memset(pchBuf, 0, cb);
  if (!HasCurrentLine(pfi)) return 1;
  const size_t cch = std::min<size_t>(cb - 1u, LineCapacity(pfi));
  std::memcpy(pchBuf, CurrentLine(pfi), cch);
  return 0;
}

KWSAPI uint16_t KWPAFGS(KWPS* hKWP, FCB* pfcb, char* pchBuf, uint16_t cb) {
  FI fi = ImportBlock(hKWP, pfcb, DEFAULT);
  return KWPAFIGS(&fi, pchBuf, cb);
}

KWSAPI uint16_t KWPAFGSL(KWPS* hKWP, FCB* pfcb, char* pchBuf, uint16_t cb, uint16_t iLine) {
  FI fi = ImportLine(hKWP, pfcb, iLine);
  return KWPAFIGS(&fi, pchBuf, cb);
}

KWSAPI uint16_t KWPAFGSM(KWPS* hKWP, FCB* pfcb, char* pchBuf, uint16_t cb) {
  FI fi = ImportBlock(hKWP, pfcb, DEFAULT);
  const char* pszMask = KwsFieldMask(&fi);
  if (pszMask == nullptr) return KWPAFIGS(&fi, pchBuf, cb);
  return GetMasked(&fi, pszMask, pchBuf, cb);
}

KWSAPI uint16_t KWPAFIPS(FI* pfi, const char* psz) { return KwsPutLineString(pfi, psz); }

KWSAPI uint16_t KWPAFPS(KWPS* hKWP, FCB* pfcb, const char* psz) {
  FI fi = ImportBlock(hKWP, pfcb, DEFAULT);
  return KWPAFIPS(&fi, psz);
}

KWSAPI uint16_t KWPAFPSL(KWPS* hKWP, FCB* pfcb, const char* psz, uint16_t iLine) {
  FI fi = ImportLine(hKWP, pfcb, iLine);
  return KWPAFIPS(&fi, psz);
}

KWSAPI uint16_t KWPAFPSM(KWPS* hKWP, FCB* pfcb, const char* psz) {
  FI fi = ImportBlock(hKWP, pfcb, DEFAULT);
  const char* pszMask = KwsFieldMask(&fi);
  if (pszMask == nullptr) return KWPAFIPS(&fi, psz);
  return PutMasked(&fi, pszMask, psz);
}

KWSAPI char* KWPAFIGP(FI* pfi) {
  if (pfi->pchText == nullptr) return nullptr;
  return pfi->pchText + size_t(pfi->yCur + pfi->yOrg) * pfi->cbLine + pfi->xCur + pfi->xOrg;
}

KWSAPI uint16_t KWPAMASK(FI* pfi, int16_t iPos) {
  const char* pszMask = KwsFieldMask(pfi);
  if (pszMask == nullptr) return iPos >= 0 ? 1 : 0;
  if (iPos < 0) return 1;
  return IsInputPosition(pszMask, std::strlen(pszMask), size_t(iPos)) ? 1 : 0;
}
