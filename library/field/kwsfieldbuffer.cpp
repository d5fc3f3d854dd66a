// Operations on a field's text buffer: fill characters to blanks, clearing,
// filling, line ends, and the completeness check.
#include <algorithm>
#include <cstring>

#include "kwsinternal.h"

namespace {

char* LineAt(const FI* pfi, int yBuf) { return pfi->pchText + yBuf * pfi->cbLine; }
size_t BufferSize(const FI* pfi) { return size_t(pfi->cbLine) * pfi->cLines; }

bool HasBuffer(const FI* pfi) { return pfi->pchText != nullptr && BufferSize(pfi) != 0; }

// An input position of a mask: the user fills the columns marked "^".
bool IsInputPosition(const char* pszMask, int u) {
  return u < int(std::strlen(pszMask)) && pszMask[u] == '^';
}

// An empty position: a blank, the fill character, or the NUL of a line
// that holds less than it could.
bool IsEmptyChar(const FI* pfi, char ch) {
  return ch == ' ' || ch == char(pfi->chFill) || ch == '\0';
}

}  // namespace

const char* KwsFieldMask(const FI* pfi) {
  const FEXT* pext = pfi->pext;
  if (pext == nullptr || (pext->fsPresent & (1u << FEXT_MASK)) == 0) return nullptr;
  if (pfi->fs & (FS_NUMERIC | FS_RIGHT)) return nullptr;  // a mask counts for text fields only
  return static_cast<const char*>(pext->apv[FEXT_MASK]);
}

KWSAPI uint16_t KWPAFIRN(KWPS*, FI* pfi) {
  if ((pfi->fs & FS_NONUL) || pfi->cx >= pfi->cbLine || pfi->pchText == nullptr) return 0;
  for (int l = 0; l < pfi->cLines; ++l) LineAt(pfi, l)[pfi->cbLine - 1] = '\0';
  return 0;
}

KWSAPI uint16_t KWPAFIFB(KWPS* h, FI* pfi) {
  if (!HasBuffer(pfi)) return 0;
  std::replace(pfi->pchText, pfi->pchText + BufferSize(pfi), char(pfi->chFill), ' ');
  return KWPAFIRN(h, pfi);
}

KWSAPI uint16_t KWPAFIDC(KWPS* h, FI* pfi) {
  if (!HasBuffer(pfi)) return 0;
  std::memset(pfi->pchText, pfi->chFill, BufferSize(pfi));
  return KWPAFIRN(h, pfi);
}

KWSAPI uint16_t KWPAFICF(KWPS*, FI* pfi) {
  if (pfi->pchText == nullptr || pfi->cbLine < pfi->cx) return 0;
  // A field may show more lines than its buffer holds.
  const int cLines = std::min<int>(pfi->cy, pfi->cLines);
  for (int l = 0; l < cLines; ++l) std::memset(LineAt(pfi, l), pfi->chFill, pfi->cx);
  return 0;
}

KWSAPI uint16_t KWPAFIFM(KWPS* h, FI* pfi) {
  const char* pszMask = KwsFieldMask(pfi);
  if (pszMask == nullptr) return KWPAFIDC(h, pfi);
  if (!HasBuffer(pfi)) return 0;
  for (int l = 0; l < pfi->cLines; ++l) {
    char* pch = LineAt(pfi, l);
    for (int u = 0; u < pfi->cbLine; ++u) {
      if (IsInputPosition(pszMask, u)) pch[u] = char(pfi->chFill);
    }
  }
  return KWPAFIRN(h, pfi);
}

KWSAPI uint16_t KWPAFIFR(KWPS* h, FI* pfi) {
  if (!HasBuffer(pfi)) return 0;
  const char* pszMask = KwsFieldMask(pfi);
  const char chFill = char(pfi->chFill);
  for (int l = 0; l < pfi->cLines; ++l) {
    char* pch = LineAt(pfi, l);
    for (int u = pfi->cbLine - 1; u >= 0; --u) {
      if (pszMask != nullptr) {
        if (pch[u] == ' ' && IsInputPosition(pszMask, u)) pch[u] = chFill;
      } else {
        if (!IsEmptyChar(pfi, pch[u])) break;
        pch[u] = chFill;
      }
    }
  }
  return KWPAFIRN(h, pfi);
}

KWSAPI uint16_t KWPAFICM(KWPS*, FI* pfi) {
  if ((pfi->fs & FS_MANDATORY) == 0 && (pfi->usOption & FO_NOTEXT) == 0) return 0;
  const bool fFull = (pfi->fs & FS_FULL) != 0;
  if (!HasBuffer(pfi)) return fFull ? 0 : 1;
  const char* pszMask = KwsFieldMask(pfi);
  const int cch = (pfi->fs & FS_NONUL) ? pfi->cbLine : pfi->cbLine - 1;
  for (int l = 0; l < pfi->cLines; ++l) {
    const char* pch = LineAt(pfi, l);
    for (int u = 0; u < cch; ++u) {
      if (pszMask != nullptr && !IsInputPosition(pszMask, u)) continue;
      const bool fEmpty = IsEmptyChar(pfi, pch[u]);
      if (fFull && fEmpty) return 1;    // a position left open
      if (!fFull && !fEmpty) return 0;  // something was entered
    }
  }
  return fFull ? 0 : 1;
}
