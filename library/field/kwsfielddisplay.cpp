// Field display: a field's lines, optionally inside a box with a title and
// a shadow, with the screen under pop-up fields saved first so that the
// field can be taken away again.
#include <algorithm>
#include <cstring>

#include "kwsfieldbox.h"
#include "kwsinternal.h"

namespace {

// The byte of buffer line yBuf, column xBuf, or -1 outside the buffer.
int BufferByte(const FI* pfi, int yBuf, int xBuf) {
  if (pfi->pchText == nullptr || yBuf >= pfi->cLines || xBuf >= pfi->cbLine) return -1;
  return static_cast<uint8_t>(pfi->pchText[yBuf * pfi->cbLine + xBuf]);
}

// Writes the cx characters of visible line l at the current position in the
// current attribute.
void WriteLineText(KWPS* h, const FI* pfi, uint16_t l) {
  const bool fFillOnly =
      (pfi->usOption & FO_FILL) || pfi->cLines < pfi->cy || pfi->cbLine < pfi->cx;
  if (fFillOnly) {
    KWPAMOUT(h, pfi->chFill, int16_t(pfi->cx));
    return;
  }
  const bool fPassword = KwsFieldType(h, pfi) == 2;
  char achLine[KWS_MAX_ROW_CELLS];
  const int cx = std::min<int>(pfi->cx, KWS_MAX_ROW_CELLS);
  for (int u = 0; u < cx; ++u) {
    // A scrolled field may look past its buffer; it shows fill there.
    int b = BufferByte(pfi, l + pfi->yOrg, u + pfi->xOrg);
    if (b < 0) b = uint8_t(pfi->chFill);
    if (fPassword && b != uint8_t(pfi->chFill)) b = '*';
    achLine[u] = char(b);
  }
  KWPANOUT(h, achLine, int16_t(cx));
}

// Writes line l of the field's text in the highlight attribute when it is
// the highlighted line, else in the field attribute A (left current).
void WriteLine(KWPS* h, const FI* pfi, uint16_t l, uint16_t iAttr) {
  const bool fHighlight = pfi->iAttrLine != 0 && pfi->yLine == l;
  if (fHighlight) KWPAHTYP(h, pfi->iAttrLine);
  WriteLineText(h, pfi, l);
  if (fHighlight) KWPAHTYP(h, iAttr);
}

uint16_t FieldAttr(const FI* pfi) { return pfi->iAttrAlt ? pfi->iAttrAlt : pfi->iAttr; }

// Writes the box character ch in the box attribute.
void BoxChar(KWPS* h, const kwsfield::BoxStyle& box, uint8_t ch) {
  if (box.fAttrChange) KWPAHTYP(h, box.iAttrBox);
  KWPACOUT(h, ch);
  if (box.fAttrChange) KWPAHTYP(h, box.iAttrField);
}

void BoxRun(KWPS* h, const kwsfield::BoxStyle& box, uint8_t ch, int n) {
  if (n <= 0) return;
  if (box.fAttrChange) KWPAHTYP(h, box.iAttrBox);
  KWPAMOUT(h, ch, int16_t(n));
  if (box.fAttrChange) KWPAHTYP(h, box.iAttrField);
}

void DrawTopLine(KWPS* h, const FI* pfi, const kwsfield::BoxStyle& box) {
  KWPASBAD(h, int16_t(pfi->x - 1), int16_t(pfi->y - 1));
  BoxChar(h, box, box.ach[kwsfield::BOX_TL]);
  const int cx = pfi->cx;
  const kwsfield::TitlePlace place = kwsfield::PlaceTitle(box.pszTitle, cx);
  BoxRun(h, box, box.ach[kwsfield::BOX_H], place.iStart);
  if (place.cch > 0) {
    KWPAHTYP(h, box.iAttrTitle);
    KWPANOUT(h, place.pchTitle, int16_t(place.cch));
    KWPAHTYP(h, box.iAttrField);
  }
  BoxRun(h, box, box.ach[kwsfield::BOX_H], place.cchRest);
  BoxChar(h, box, box.ach[kwsfield::BOX_TR]);
}

void DrawBottomLine(KWPS* h, const FI* pfi, const kwsfield::BoxStyle& box) {
  const int yBottom = pfi->y + pfi->cy;
  if (box.fShade) {
    // The shaded style is a drop shade: no bottom-left corner.
    KWPASBAD(h, int16_t(pfi->x + 1), int16_t(yBottom));
    BoxRun(h, box, box.ach[kwsfield::BOX_H], pfi->cx - 1);
  } else {
    KWPASBAD(h, int16_t(pfi->x - 1), int16_t(yBottom));
    BoxChar(h, box, box.ach[kwsfield::BOX_BL]);
    BoxRun(h, box, box.ach[kwsfield::BOX_H], pfi->cx);
  }
  BoxChar(h, box, box.ach[kwsfield::BOX_BR]);
}

// Darkens the two columns right of the box and the row below it, leaving
// their characters.
void DrawShadow(KWPS* h, const FI* pfi) {
  const uint8_t bShadow = h->ptd->bShadow;
  auto shade = [&](int x, int y, int n) {
    if (y < 0 || y > h->yMaxVirt) return;
    for (int i = 0; i < n; ++i) {
      const int xi = x + i;
      if (xi < 0 || xi > h->xMaxVirt) continue;
      uint16_t& cell = h->pcell[y * (h->xMaxVirt + 1) + xi];
      cell = uint16_t((cell & 0x00FF) | (bShadow << 8));
    }
    KwsMarkDirty(h, x, y, n);
  };
  const int xRight = pfi->x + pfi->cx + 1;
  for (int y = pfi->y; y <= pfi->y + pfi->cy + 1; ++y) shade(xRight, y, 2);
  shade(pfi->x, pfi->y + pfi->cy + 1, pfi->cx + 3);
}

// Saves the screen under a pop-up field: 0, or the error of the save.
uint16_t SaveUnder(KWPS* h, FI* pL, FI* pW, const kwsfield::Area& area) {
  if (h->psave == nullptr || h->cSave == 0) {
    const uint16_t rc = KWPASVIN(h, 16);
    if (rc != 0 && rc != SAVE_NOSLOT) return rc;
  }
  uint16_t iSlot = 0;
  const uint16_t rc =
      KwsSaveArea(h, uint8_t(pL->usLevel), area.x, area.y, area.cx, area.cy, &iSlot);
  if (rc != 0) return rc;
  pL->usLevel = pW->usLevel = uint16_t(0x80 + iSlot);
  return 0;
}

bool WantsSave(const KWPS* h, const FI* pfi) {
  if (pfi->usLevel & 0x80) return false;  // saved already
  if (pfi->usOption & FNOVER) return false;
  return (pfi->usOption & FOVER) || pfi->usLevel > h->usBaseLevel;
}

// The lines of a field that lie on the virtual screen: positions past its
// edge would be clipped onto the last row or column and overwrite it.
uint16_t VisibleLines(const KWPS* h, const FI* pfi) {
  if (pfi->x > h->xMaxVirt || pfi->y > h->yMaxVirt) return 0;
  return uint16_t(std::min<int>(pfi->cy, h->yMaxVirt - pfi->y + 1));
}

PFNKWPTYPE DisplayHook(const KWPS* h, int iSlot) {
  if (h->iHookMax < iSlot || h->papfnDisplayHook == nullptr) return nullptr;
  return h->papfnDisplayHook[iSlot];
}

}  // namespace

void KwsFieldDrawLines(KWPS* h, const FI* pfi, uint16_t yFrom, uint16_t yTo) {
  const uint16_t iAttr = FieldAttr(pfi);
  KWPAHTYP(h, iAttr);
  for (uint16_t l = yFrom; l < yTo && l < VisibleLines(h, pfi); ++l) {
    KWPASBAD(h, int16_t(pfi->x), int16_t(pfi->y + l));
    WriteLine(h, pfi, l, iAttr);
  }
}

KWSAPI uint16_t KWPAFID(KWPS* h, FI* pW) {
  if (PFNKWPTYPE pfnBefore = DisplayHook(h, 0); pfnBefore != nullptr && h->iHookMax >= 0) {
    if (pfnBefore(h, pW) != 0) return 0;  // the hook has displayed the field
  }
  FI L = *pW;
  kwsfield::BoxItems items;
  if (!items.Split(L.pext)) return SAVE_NOMEMORY;

  if ((L.usOption & FO_KEEPCUR) == 0) L.xCur = L.yCur = 0;
  if ((L.fs & FS_INPUT) && (L.fs & FS_SHOW) == 0) L.usOption |= FO_FILL;
  const uint16_t iAttr = FieldAttr(&L);
  KWPAHTYP(h, iAttr);

  const bool fShadowMark = items.TakeShadowMark();
  kwsfield::Frame frame = kwsfield::ChooseFrame(h, &L, fShadowMark);
  bool fNoText = (L.usOption & FO_NOTEXT) != 0;

  if (WantsSave(h, &L)) {
    if (const uint16_t rc = SaveUnder(h, &L, pW, kwsfield::OuterArea(&L, frame)); rc != 0)
      return rc;
  } else if ((L.usLevel & 0x80) && KwsSlotStale(h, uint16_t(L.usLevel & 0x7F))) {
    // Shown again over a screen laid out anew: what now lies under it is
    // what taking it away must put back.
    const kwsfield::Area a = kwsfield::OuterArea(&L, frame);
    KwsRetakeArea(h, uint16_t(L.usLevel & 0x7F), a.x, a.y, a.cx, a.cy);
  }

  kwsfield::BoxStyle box;
  if (frame.fBox) {
    box = kwsfield::MakeBoxStyle(h, &L, items, iAttr);
    if (box.fNoText) fNoText = true;
    if (!box.fShade) DrawTopLine(h, &L, box);
  }
  for (uint16_t l = L.yCur; l < VisibleLines(h, &L); ++l) {
    if (frame.fBox && !box.fShade) {
      KWPASBAD(h, int16_t(L.x - 1), int16_t(L.y + l));
      BoxChar(h, box, box.ach[kwsfield::BOX_V]);
    } else {
      KWPASBAD(h, int16_t(L.x), int16_t(L.y + l));
    }
    if (!fNoText) WriteLine(h, &L, l, iAttr);
    if (frame.fBox) {
      if (fNoText) KWPASBAD(h, int16_t(L.x + L.cx), int16_t(L.y + l));
      if (!(box.fShade && l == 0)) BoxChar(h, box, box.ach[kwsfield::BOX_V]);
    }
  }
  if (frame.fBox) {
    DrawBottomLine(h, &L, box);
    if (frame.fShadow && h->ptd != nullptr && !h->ptd->fMono) DrawShadow(h, &L);
  }

  KWPAHTYP(h, 0);
  pW->usOption &= uint16_t(~FO_KEEPCUR);
  KWPAPAINT(h, PAINT_FIELD);
  if (PFNKWPTYPE pfnAfter = DisplayHook(h, 4); pfnAfter != nullptr) pfnAfter(h, pW);
  return 0;
}
