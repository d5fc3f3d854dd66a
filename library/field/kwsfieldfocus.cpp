// The focus display of field input: the field with its current line
// highlighted in the handle's focus attribute, and the current line alone,
// highlighted or plain.
#include "kwsinternal.h"

namespace {

// Draws visible lines yFrom to yTo - 1 of the field, the current line (its
// yCur) in iAttrLine (0: the field's own attribute), and puts the write
// position back.
uint16_t ShowLines(KWPS* h, const FI* pfi, uint16_t yFrom, uint16_t yTo, uint16_t iAttrLine) {
  FI L = *pfi;
  if ((L.fs & FS_INPUT) && (L.fs & FS_SHOW) == 0) L.usOption |= FO_FILL;
  L.yLine = pfi->yCur;
  L.iAttrLine = iAttrLine;
  const int16_t xCur = h->xCur;
  const int16_t yCur = h->yCur;
  KwsFieldDrawLines(h, &L, yFrom, yTo);
  KWPAHTYP(h, 0);
  KWPASBAD(h, xCur, yCur);
  KWPAPAINT(h, PAINT_FIELD);
  return 0;
}

}  // namespace

KWSAPI uint16_t KWPAFIDH(KWPS* h, FI* pfi) { return ShowLines(h, pfi, 0, pfi->cy, h->iAttrFocus); }

KWSAPI uint16_t KWPAFIHC(KWPS* h, FI* pfi) {
  return ShowLines(h, pfi, pfi->yCur, uint16_t(pfi->yCur + 1), h->iAttrFocus);
}

KWSAPI uint16_t KWPAFIUC(KWPS* h, FI* pfi) {
  return ShowLines(h, pfi, pfi->yCur, uint16_t(pfi->yCur + 1), 0);
}
