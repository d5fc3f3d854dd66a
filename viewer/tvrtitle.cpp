#include "tvrtitle.h"

#include "kwscreen.h"
#include "tvr.h"
#include "tvrdlg.h"
#include "tvrpmain.h"

void ShowContentsTitle(const char* pszTitle) {
  // The heading comes from the digest and may be as wide as the line or
  // wider: the string helper cuts it, leaving one column free.
  if (hKWP == nullptr) return;
  DlgPutString(pTVRPMAIN.apfcb[TVRPMAIN_TITLE1 - 1], pszTitle, true);
}
