// A dialog field as a string: reading it without its trailing blanks, and
// writing it, centred or as it is. The texts come from digests (headings,
// titles) as well as from the reader, so a text too long for its field is
// cut, never refused.
#include <algorithm>
#include <cstring>
#include <string>

#include "tavroassert.h"
#include "tvrdlg.h"

extern HKWP hKWP;

namespace {

// A centred text is laid out in a buffer of the widest screen line.
constexpr size_t CCH_CENTRE_BUFFER = 80;

// How many characters the field's current line holds.
size_t LineCapacity(const FCB* pfcb) {
  if (pfcb->cbLine == 0) return 0;
  return (pfcb->fs & FS_NONUL) ? pfcb->cbLine : size_t(pfcb->cbLine - 1);
}

// The text centred in the field's width. One column stays free, so that a
// text of the full width or more is cut rather than pushed off the field.
std::string Centred(const FCB* pfcb, const char* psz) {
  const size_t cxWidth = std::min({size_t(pfcb->sl), LineCapacity(pfcb), CCH_CENTRE_BUFFER});
  const size_t cch = std::min(std::strlen(psz), cxWidth > 0 ? cxWidth - 1 : 0);
  std::string s(cxWidth, ' ');
  s.replace((cxWidth - cch) / 2, cch, psz, cch);
  return s;
}

}  // namespace

char* DlgGetString(HKWP hKWP, FCB* pfcb, char* pszBuf, uint16_t cbBuf) {
  KWS_ASSERT(cbBuf > 0, "cbBuf > 0");
  KWS_ASSERT(!KWPafgs(hKWP, pfcb, pszBuf, cbBuf), "! KWPafgs (pkwps, pfcb, pszBuf, cbBuf)");
  for (int i = int(cbBuf) - 2; i >= 0 && (pszBuf[i] == ' ' || pszBuf[i] == '\0'); --i) {
    pszBuf[i] = '\0';
  }
  return pszBuf;
}

void DlgPutString(FCB* pfcb, const char* psz, bool fCentre) {
  if (fCentre) {
    const std::string szBuf = Centred(pfcb, psz);
    KWS_ASSERT(!pafps(pfcb, szBuf.c_str()), "! pafps (pfcb, szBuf)");
  } else {
    const std::string sz(psz, std::min(std::strlen(psz), LineCapacity(pfcb)));
    KWS_ASSERT(!pafps(pfcb, sz.c_str()), "! pafps (pfcb, psz)");
  }
  KWS_ASSERT(!pafp(pfcb, DEFAULT), "! pafp (pfcb, DEFAULT)");
  KWS_ASSERT(!pafd(pfcb, DEFAULT), "! pafd (pfcb, DEFAULT)");
}
