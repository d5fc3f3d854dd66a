// Working copies of field control blocks, look-up of fields by name, and the
// splitter for the delimited strings of field extensions.
#include <cstring>

#include "kwscreen.h"

KWSAPI uint16_t KWPANIMP(KWPS* hKWP, FI* pfi, const FCB* pfcb) {
  // usChanged is the caller's: field input keeps it across imports.
  pfi->x = uint16_t(pfcb->x + hKWP->xOrigin);
  pfi->y = uint16_t(pfcb->y + hKWP->yOrigin);
  pfi->cx = pfcb->sl;
  pfi->cy = pfcb->nl;
  pfi->chFill = pfcb->chFill;
  pfi->usLevel = pfcb->bLevel;
  pfi->fs = pfcb->fs;
  pfi->iAttr = pfcb->bAttr;
  pfi->iAttrAlt = pfcb->bAttrAlt;
  pfi->cbLine = pfcb->cbLine;
  pfi->cLines = pfcb->cLines;
  pfi->usType = pfcb->bType;
  pfi->usSubType = pfcb->bSubType;
  // A short block ends after pext: its cursor bytes must not be read.
  const bool fShort = (pfcb->fs & FS_SHORT) != 0;
  pfi->xCur = fShort ? 0 : pfcb->xCur;
  pfi->yCur = fShort ? 0 : pfcb->yCur;
  pfi->xOrg = fShort ? 0 : pfcb->xOrg;
  pfi->yOrg = fShort ? 0 : pfcb->yOrg;
  pfi->pchText = pfcb->pchText;
  pfi->pext = pfcb->pext;
  pfi->xFirst = pfi->xEnd = pfi->chIn = pfi->chOut = pfi->keyNext = pfi->keyLast = 0;
  pfi->usOption = 0;
  pfi->iAttrLine = 0;
  pfi->yLine = 0;
  pfi->iField = 0;
  pfi->papfcbList = nullptr;
  return 0;
}

KWSAPI uint16_t KWPANEXP(FCB* pfcb, const FI* pfi) {
  pfcb->bLevel = uint8_t(pfi->usLevel);
  pfcb->bAttrAlt = uint8_t(pfi->iAttrAlt);
  pfcb->usChanged = pfi->usChanged;
  if ((pfcb->fs & FS_SHORT) == 0) {
    pfcb->xCur = uint8_t(pfi->xCur);
    pfcb->yCur = uint8_t(pfi->yCur);
    pfcb->xOrg = uint8_t(pfi->xOrg);
    pfcb->yOrg = uint8_t(pfi->yOrg);
  }
  return 0;
}

namespace {

// The name as blocks store it: up to the first NUL or blank, at most 8
// characters, a to z made upper case, blank padded.
void NormaliseName(const char* pszName, char achOut[8]) {
  int i = 0;
  for (; i < 8 && pszName[i] != '\0' && pszName[i] != ' '; ++i) {
    char ch = pszName[i];
    achOut[i] = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
  }
  for (; i < 8; ++i) achOut[i] = ' ';
}

}  // namespace

KWSAPI int16_t KWPFNAME(FCB* const* papfcb, uint16_t count, const char* pszName) {
  char achName[8];
  NormaliseName(pszName, achName);
  for (int i = 0; papfcb[i] != nullptr && (count == 0 || i < count); ++i) {
    const FCB* pfcb = papfcb[i];
    if (pfcb->fs & FS_SHORT) continue;  // short blocks carry no name
    if (std::memcmp(pfcb->achName, achName, 8) == 0) return int16_t(i);
  }
  return -1;
}

KWSAPI int16_t KWPAXAST(AXAST* pxast) {
  const size_t cchSource = std::strlen(pxast->pszSource);
  size_t cbDest = pxast->cbDest;
  if (cbDest == 0) {
    cbDest = cchSource + 1;
    pxast->pchDest = static_cast<char*>(KWPACA(cbDest, 1));
    if (pxast->pchDest == nullptr) return -1;
    pxast->cbDest = uint16_t(cbDest > 0xFFFF ? 0xFFFF : cbDest);
    cbDest = pxast->cbDest;
  }
  char* pch = pxast->pchDest;
  const size_t cchCopy = cchSource < cbDest - 1 ? cchSource : cbDest - 1;
  std::memmove(pch, pxast->pszSource, cchCopy);  // the source may be the destination
  pch[cchCopy] = '\0';

  for (char*& psz : pxast->apszItem) psz = nullptr;
  uint16_t cItems = 0;
  const char chDelim = pch[0];
  // An empty string holds no delimiter and no item.
  if (chDelim != '\0') {
    char* pDelim = pch;  // the delimiter that ends the previous item
    for (;;) {
      *pDelim = '\0';
      if (cItems == AXAST_MAXITEMS || pDelim[1] == '\0') break;
      char* pItem = pDelim + 1;
      char* pNext = std::strchr(pItem, chDelim);
      if (pNext == nullptr) {
        // Text after the last delimiter is not an item.
        *pItem = '\0';
        break;
      }
      pxast->apszItem[cItems++] = pItem;
      pDelim = pNext;
    }
  }
  pxast->cItems = cItems;
  return int16_t(cItems);
}
