// The routine tables of the field types: the built-in routines in their
// slots, the routine that answers 1 in every other, and the dispatchers
// field input asks through.
#include "kwstypeimpl.h"

namespace {

// A table's routine for the number: a number past the table's maximum
// takes slot 0, a table without routines refuses.
uint16_t Dispatch(KWPS* h, FI* pfi, PFNKWPTYPE* table, int16_t iMax, uint16_t number) {
  if (table == nullptr || iMax < 0) return TYPE_REFUSE;
  // The cast is sound because a negative maximum has already returned. With iMax 10, number 12
  // takes slot 0 and number 10 its own slot.
  PFNKWPTYPE pfn = table[number > uint16_t(iMax) ? 0 : number];
  return pfn != nullptr ? pfn(h, pfi) : TYPE_REFUSE;
}

// With the option set only the low four bits choose the exit routine: 0x1A gives 10.
uint16_t SubType(const KWPS* h, const FI* pfi) {
  return (h->fbOptions & FBOPT_TYPELOW4) ? uint16_t(pfi->usSubType & 0x0F) : pfi->usSubType;
}

// Must match the slot KWPTCYN and KWPTKYN are given in KwsFieldTypesFill, or the first column's
// upper-casing goes to another type.
constexpr uint16_t TYPE_YESNO = 5;

}  // namespace

KWSAPI uint16_t KWPTNONE(KWPS*, FI*) { return 1; }

KWSAPI uint16_t KWPTLOC(KWPS* h, FI* pfi) {
  if (pfi->keyLast != TSKEY_MOUSE_LEFT || h->pinp == nullptr) return 0;
  return KWPAGFLN(h, h->pinp->xMouse, h->pinp->yMouse);
}

void KwsFieldTypesFill(KWPS* h) {
  // Runs before the assignments below, which would otherwise be overwritten. The tables must
  // already exist with KWP_TYPE_SLOTS entries each.
  for (int i = 0; i < KWP_TYPE_SLOTS; ++i) {
    h->papfnType1[i] = h->papfnType2[i] = h->papfnType3[i] = KWPTNONE;
  }
  PFNKWPTYPE* c = h->papfnType1;
  c[0] = c[9] = c[10] = KWPTCGEN;
  c[1] = KWPTCSET;
  c[2] = KWPTCPWD;
  c[3] = KWPTCPIC;
  c[4] = KWPTCDIG;
  c[5] = KWPTCYN;
  c[6] = KWPTCPNT;
  c[7] = KWPTCWRAP;
  c[8] = KWPTCCHO;
  PFNKWPTYPE* k = h->papfnType2;
  k[0] = k[1] = k[2] = k[4] = k[6] = KWPTKGEN;
  k[3] = KWPTKPIC;
  k[5] = KWPTKYN;
  k[7] = KWPTKWRAP;
  k[8] = KWPTKCHO;
  k[9] = KWPTKDATE;
  k[10] = KWPTKDAY;
  PFNKWPTYPE* x = h->papfnType3;
  x[0] = KWPTXGEN;
  x[2] = KWPTXLIST;
  // These seven slots are the date variants that OrderOf tells apart, so one routine serves them
  // all.
  for (int i = 10; i <= 16; ++i) x[i] = KWPTXDATE;
  h->papfnLocate[0] = KWPTLOC;
  for (int i = 0; i < KWP_HOOK_SLOTS; ++i) h->papfnDisplayHook[i] = nullptr;
}

uint16_t KwsTypeCharCheck(KWPS* h, FI* pfi) {
  const uint16_t type = KwsFieldType(h, pfi);
  // Upper-casing comes before the dispatch, so the type's routine judges the character that will
  // be stored.
  if ((pfi->fs & FS_UPPER) || (type == TYPE_YESNO && pfi->xCur == 0)) {
    pfi->chIn = pfi->chOut = KWPLTOU(h, pfi->chIn);
  }
  if (pfi->chIn == 0) return TYPE_REFUSE;
  return Dispatch(h, pfi, h->papfnType1, h->iType1Max, type);
}

uint16_t KwsTypeKey(KWPS* h, FI* pfi) {
  return Dispatch(h, pfi, h->papfnType2, h->iType2Max, KwsFieldType(h, pfi));
}

// The exit table is indexed by the variant, not by the field type as the other two are, so fields
// of one type can have different exit rules.
uint16_t KwsTypeExit(KWPS* h, FI* pfi) {
  return Dispatch(h, pfi, h->papfnType3, h->iType3Max, SubType(h, pfi));
}

uint16_t KwsTypeLocate(KWPS* h, FI* pfi) {
  if (h->papfnLocate == nullptr || h->papfnLocate[0] == nullptr) return 0;
  return h->papfnLocate[0](h, pfi);
}

PFNKWPTYPE KwsHook(const KWPS* h, int iSlot) {
  // iHookMax is the last usable slot, itself included. Only the upper bound is tested, so iSlot
  // must not be negative.
  if (h->papfnDisplayHook == nullptr || h->iHookMax < iSlot) return nullptr;
  return h->papfnDisplayHook[iSlot];
}
