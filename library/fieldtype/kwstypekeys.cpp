// The key routines of the plain types: what a masked or numeric field
// cannot do, and what a picture field cannot do.
#include "kwsvalueimpl.h"
#include "kwstypeimpl.h"

using namespace kwstype;

namespace {
constexpr uint16_t KEY_GO = 0;
}  // namespace

KWSAPI uint16_t KWPTKGEN(KWPS*, FI* pfi) {
  const uint16_t key = pfi->keyLast;
  const bool fPage = key == TSKEY_PGDN || key == TSKEY_PGUP;
  if (KWPAMASK(pfi, -1) && (key == TSKEY_INS || key == TSKEY_DEL || fPage)) return TYPE_REFUSE;
  if (fPage && !IsText(pfi) && pfi->cLines > 1 && kwsvalue::ReadFormat(pfi).iSaved >= 0) {
    return TYPE_REFUSE;
  }
  return KEY_GO;
}

KWSAPI uint16_t KWPTKPIC(KWPS*, FI* pfi) {
  const uint16_t key = pfi->keyLast;
  return (key == TSKEY_INS || key == TSKEY_DEL) ? TYPE_REFUSE : KEY_GO;
}
