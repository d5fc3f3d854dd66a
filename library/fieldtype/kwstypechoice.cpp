// Choice fields: in the first column a blank or "+" shows the next item of
// the type data and "-" the previous one; the first item's first character
// names the item shown ("A" the second item, "B" the third, ...).
#include <cstring>

#include "kwstypeimpl.h"

using namespace kwstype;

KWSAPI uint16_t KWPTCCHO(KWPS* h, FI* pfi) {
  if (pfi->xCur != 0) return TYPE_STORE;
  char* data = ExtensionString(pfi, FEXT_TYPEDATA);
  const Items items(data);
  const int count = items.Count();
  if (count < 2) return TYPE_REFUSE;
  int sel = uint8_t(items[0][0]) - 'A' + 1;
  if (sel < 1 || sel >= count) sel = 1;
  const uint16_t ch = pfi->chIn;
  if (ch == ' ' || ch == '+') {
    sel = sel + 1 >= count ? 1 : sel + 1;
  } else if (ch == '-') {
    sel = sel - 1 < 1 ? count - 1 : sel - 1;
  } else {
    // An empty item takes what is typed: a free entry.
    return items[sel][0] == '\0' ? TYPE_STORE : TYPE_REFUSE;
  }
  if (data[1] != '\0') data[1] = char('A' + sel - 1);
  FI first = *pfi;
  first.yCur = first.yOrg = 0;
  KWPAFIPS(&first, items[sel]);
  Redraw(h, &first);
  return TYPE_REDRAWN | TYPE_DROP;
}

KWSAPI uint16_t KWPTKCHO(KWPS*, FI* pfi) {
  switch (pfi->keyLast) {
    case TSKEY_LEFT:
    case TSKEY_RIGHT:
    case TSKEY_INS:
    case TSKEY_DEL:
    case TSKEY_PGDN:
    case TSKEY_PGUP:
      return TYPE_REFUSE;
    default:
      return 0;
  }
}
