#include "tvrtitle.h"

#include <algorithm>
#include <cstring>

#include "kwscreen.h"
#include "tvrpmain.h"

extern HKWP hKWP;

void ShowContentsTitle(const char* pszTitle) {
  FCB* pfcb = pTVRPMAIN.apfcb[TVRPMAIN_TITLE1 - 1];
  // Leave one column free so that a title of the field's full width is cut,
  // not refused.
  size_t width = pfcb->sl;
  size_t cch = std::min(std::strlen(pszTitle), width - 1);
  size_t left = (width - cch) / 2;
  char* pch = pfcb->pchText;
  std::memset(pch, ' ', width);
  std::memcpy(pch + left, pszTitle, cch);
  pch[width] = '\0';
  if (hKWP != nullptr) KWPAFD(hKWP, pfcb, DEFAULT);
}
