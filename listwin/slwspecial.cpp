// The viewer's line special item groups: link buttons, search hits and
// found headings drawn in their own attributes. A group keeps the order in
// which the formatter made its items (hits, then buttons), and items may
// overlap, so each character takes the attribute of the first item that
// covers it; an item with the whole-line bit covers the whole line.
#include "lnspig.h"
#include "slwimpl.h"

namespace SLW_NS {

namespace {

bool Covers(const uint8_t* item, int pos) {
  if (lnspig::Kind(item) & LNSPIG_LINECOLOUR) return true;
  const int col = lnspig::Column(item);
  return pos >= col && pos < col + int(lnspig::Length(item));
}

// Item columns are positions in the line, so highlights stay with their
// characters when the window is scrolled sideways.
uint16_t AttrAt(const SLW* p, const uint8_t* group, int pos) {
  const int count = lnspig::Count(group);
  for (int k = 0; k < count; ++k) {
    const uint8_t* item = lnspig::Item(group, k);
    if (Covers(item, pos)) return lnspig::Attr(item);
  }
  return p->pfi->iAttr;
}

const uint8_t* WholeLineItem(const uint8_t* group) {
  const int count = lnspig::Count(group);
  for (int k = 0; k < count; ++k) {
    const uint8_t* item = lnspig::Item(group, k);
    if (lnspig::Kind(item) & LNSPIG_LINECOLOUR) return item;
  }
  return nullptr;
}

// Runs of one attribute are written together; what follows (the rest of the
// row) is drawn in the line's colour when a whole-line item gives one, else
// in the field's normal attribute.
void DrawSpecial(KWPS* h, const SLW* p, const char* text, int n, const uint8_t* group) {
  const int first = p->iLeftCol + p->cFixedCols;
  int i = 0;
  while (i < n) {
    const uint16_t attr = AttrAt(p, group, first + i);
    int j = i + 1;
    while (j < n && AttrAt(p, group, first + j) == attr) ++j;
    KWPAHTYP(h, attr);
    KWPANOUT(h, text + i, int16_t(j - i));
    i = j;
  }
  const uint8_t* whole = WholeLineItem(group);
  KWPAHTYP(h, whole != nullptr ? lnspig::Attr(whole) : p->pfi->iAttr);
}

}  // namespace

bool DrawLineGroup(KWPS* h, const SLW* p, int d, const char* text, int n) {
  uint8_t** groups = LineGroups(p);
  const uint8_t* group = groups != nullptr ? groups[d] : nullptr;
  if (group == nullptr) return false;
  DrawSpecial(h, p, text, n, group);
  return true;
}

}  // namespace SLW_NS
