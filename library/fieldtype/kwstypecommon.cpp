// Helpers of the field-type routines: extension strings, type data items,
// the current line and the numeric class.
#include <cstring>

#include "kwstypeimpl.h"

namespace kwstype {

char* ExtensionString(const FI* pfi, int iSlot) {
  const FEXT* pext = pfi->pext;
  if (pext == nullptr || (pext->fsPresent & (1u << iSlot)) == 0) return nullptr;
  return static_cast<char*>(pext->apv[iSlot]);
}

Items::Items(const char* psz) {
  if (psz == nullptr || psz[0] == '\0') return;
  xast_.pszSource = psz;
  fOk_ = KWPAXAST(&xast_) >= 0;
}

Items::~Items() { KWPFREE(xast_.pchDest); }

uint16_t LineCapacity(const FI* pfi) {
  return (pfi->fs & FS_NONUL) ? pfi->cbLine : uint16_t(pfi->cbLine - 1);
}

bool HasLine(const FI* pfi) {
  return pfi->pchText != nullptr && pfi->cbLine > 0 && pfi->yCur + pfi->yOrg < pfi->cLines;
}

char* Line(const FI* pfi) { return pfi->pchText + (pfi->yCur + pfi->yOrg) * pfi->cbLine; }

bool EmptyChar(const FI* pfi, char ch) { return ch == ' ' || ch == char(pfi->chFill); }

bool InNumericClass(const KWPS* h, const FI* pfi, uint8_t ch) {
  const char* psz = h->pszNumeric;
  if (psz == nullptr || ch == 0) return false;
  if (std::strchr(psz, ch) != nullptr) return true;
  if (!IsMoneyKind(pfi)) return false;
  // The money characters follow the class behind its NUL.
  return std::strchr(psz + std::strlen(psz) + 1, ch) != nullptr;
}

void Redraw(KWPS* h, FI* pfi) {
  const uint16_t yCur = pfi->yCur;
  pfi->yCur = 0;
  KWPAFIDF(h, pfi);
  pfi->yCur = yCur;
}

}  // namespace kwstype
