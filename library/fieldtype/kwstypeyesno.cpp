// Yes/no fields: the first character of an item (".Yes.No." without type
// data) typed in the first column chooses the item and leaves the field;
// until one is chosen only that and Esc are taken.
#include "kwstypeimpl.h"

using namespace kwstype;

namespace {
constexpr const char* kYesNo = ".Yes.No.";
}  // namespace

KWSAPI uint16_t KWPTCYN(KWPS* h, FI* pfi) {
  if (pfi->xCur != 0 || !HasLine(pfi)) return TYPE_REFUSE;
  const char* data = ExtensionString(pfi, FEXT_TYPEDATA);
  const Items items(data != nullptr ? data : kYesNo);
  if (!items.Ok()) return TYPE_REFUSE;
  for (int i = 0; i < items.Count(); ++i) {
    if (uint8_t(items[i][0]) != pfi->chIn || items[i][0] == '\0') continue;
    if (KWPAFIPS(pfi, items[i]) != 0) return TYPE_REFUSE;
    Redraw(h, pfi);
    // The character already in the last column is stored there again, which
    // steps past the field's end and leaves it as a full field does.
    pfi->xCur = uint16_t(pfi->cx - 1);
    pfi->chIn = pfi->chOut = uint8_t(Line(pfi)[pfi->xCur + pfi->xOrg]);
    return TYPE_REDRAWN | TYPE_STORE;
  }
  return TYPE_REFUSE;
}

KWSAPI uint16_t KWPTKYN(KWPS* h, FI* pfi) {
  if (pfi->pchText == nullptr || pfi->pchText[0] != char(pfi->chFill)) return 0;
  const uint16_t key = pfi->keyLast;
  if (key >= 0x100 || key == TSKEY_ESC) return 0;
  if (key == TSKEY_F4 && (h->fbOptions & FBOPT_MADE)) return 0;
  return TYPE_REFUSE;
}
