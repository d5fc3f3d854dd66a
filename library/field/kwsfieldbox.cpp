// Box descriptions of fields: items, character sets, attributes, fitting and
// title placement.
#include "kwsfieldbox.h"

#include <algorithm>
#include <cstring>

#include "kwsinternal.h"

namespace kwsfield {

namespace {

// The built-in sets (flag, ignored byte, six characters), for a handle
// whose terminal has not been set up.
const uint8_t kSingle[8] = {0, 0, 0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
const uint8_t kDouble[8] = {0, 0, 0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
const uint8_t kShade[8] = {0, 0, ' ', ' ', ' ', 0xB0, 0xB0, 0xB0};

// Six characters of a set buffer; its flag asks for the alternate attribute.
struct CharSet {
  const uint8_t* pbChars;  // six bytes, or null for a literal string
  bool fAlternate;
};

CharSet FromSet(const uint8_t* pbSet, const uint8_t* pbDefault) {
  const uint8_t* pb = pbSet != nullptr ? pbSet : pbDefault;
  return {pb + 2, pb[0] != 0};
}

bool IsLetter(const char* psz, char chUpper) {
  return psz[0] != '\0' && psz[1] == '\0' && (psz[0] == chUpper || psz[0] == chUpper - 'A' + 'a');
}

// A decimal number of the whole item; false for an empty item or any other
// character.
bool ItemNumber(const char* psz, uint16_t* pValue) {
  if (*psz == '\0') return false;
  unsigned value = 0;
  for (; *psz != '\0'; ++psz) {
    if (*psz < '0' || *psz > '9') return false;
    value = std::min(value * 10 + unsigned(*psz - '0'), 0xFFFFu);
  }
  *pValue = uint16_t(value);
  return true;
}

}  // namespace

BoxItems::~BoxItems() {
  if (fAllocated_) KWPFREE(xast_.pchDest);
}

bool BoxItems::Split(const FEXT* pext) {
  const char* pszBox = ".......";
  if (pext != nullptr && pext->apv[FEXT_BOX] != nullptr) {
    pszBox = static_cast<const char*>(pext->apv[FEXT_BOX]);
  }
  xast_.pszSource = pszBox;
  if (std::strlen(pszBox) < sizeof achLocal_) {
    xast_.pchDest = achLocal_;
    xast_.cbDest = sizeof achLocal_;
  } else {
    xast_.pchDest = nullptr;
    xast_.cbDest = 0;
  }
  if (KWPAXAST(&xast_) < 0) return false;
  fAllocated_ = xast_.pchDest != achLocal_;
  return true;
}

char* BoxItems::Item(int i) {
  if (i < xast_.cItems && xast_.apszItem[i] != nullptr) return xast_.apszItem[i];
  achEmpty_[0] = '\0';
  return achEmpty_;
}

bool BoxItems::TakeShadowMark() {
  char* psz = Item(2);
  char* pX = std::strchr(psz, 'X');
  if (pX == nullptr) return false;
  *pX = '\0';
  return true;
}

Frame ChooseFrame(const KWPS* h, const FI* pfi, bool fShadowMark) {
  Frame frame;
  frame.fBox = (pfi->fs & FS_BOX) || (pfi->usOption & FO_BOXMASK);
  frame.fShadow = fShadowMark && (h->fbOptions & FBOPT_SHADOWS);
  const int cxShadow = frame.fShadow ? 2 : 0;
  const int cyShadow = frame.fShadow ? 1 : 0;
  // A box needs a column and a row on every side; it is left out when they
  // are not on the virtual screen, or when the field is shown from a later
  // line on.
  if (pfi->yCur != 0 || pfi->x == 0 || pfi->y == 0 || pfi->x + pfi->cx + cxShadow > h->xMaxVirt ||
      pfi->y + pfi->cy + cyShadow > h->yMaxVirt) {
    frame.fBox = false;
  }
  if (!frame.fBox) frame.fShadow = false;
  return frame;
}

Area OuterArea(const FI* pfi, const Frame& frame) {
  if (!frame.fBox) return {pfi->x, pfi->y, pfi->cx, pfi->cy};
  Area area{pfi->x - 1, pfi->y - 1, pfi->cx + 2, pfi->cy + 2};
  if (frame.fShadow) {
    area.cx += 2;
    area.cy += 1;
  }
  return area;
}

BoxStyle MakeBoxStyle(const KWPS* h, const FI* pfi, BoxItems& items, uint16_t iAttrField) {
  BoxStyle box;
  box.iAttrField = iAttrField;
  uint16_t iAttrBox = iAttrField;
  char* pszAttr = items.Item(0);
  if (pszAttr[0] == '-') {
    box.fNoText = true;
    ++pszAttr;
  }
  ItemNumber(pszAttr, &iAttrBox);
  uint16_t iAttrTitle = iAttrBox;
  ItemNumber(items.Item(4), &iAttrTitle);

  const char* pszChars = (pfi->usOption & FO_DOUBLE) ? "A" : items.Item(2);
  CharSet set{nullptr, false};
  const char* pchLiteral = nullptr;
  if (pszChars[0] == '\0') {
    set = FromSet(h->pbxSingle, kSingle);
  } else if (IsLetter(pszChars, 'A')) {
    set = FromSet(h->pbxDouble, kDouble);
  } else if (IsLetter(pszChars, 'B')) {
    pchLiteral = "      ";
  } else if (IsLetter(pszChars, 'S')) {
    set = FromSet(h->pbxShade, kShade);
    box.fShade = true;
  } else {
    pchLiteral = pszChars;
  }
  if (set.fAlternate) iAttrBox = uint16_t(iAttrBox | 0x80);
  box.pszTitle = items.Item(3);

  char achChars[7] = {};
  if (pchLiteral != nullptr) {
    std::memcpy(achChars, pchLiteral, strnlen(pchLiteral, 6));
  } else {
    std::memcpy(achChars, set.pbChars, 6);
  }
  if (achChars[0] == '\0') std::memcpy(achChars, "++++++", 6);
  if (pfi->usOption & FO_ERASE) {
    iAttrBox = iAttrTitle = 0;
    std::memcpy(achChars, " \0\0\0\0\0", 6);
    box.pszTitle = " ";
  }
  // A shorter string repeats its last character.
  for (int i = 1; i < 6; ++i) {
    if (achChars[i] == '\0') achChars[i] = achChars[i - 1];
  }
  std::memcpy(box.ach, achChars, 6);
  box.iAttrBox = iAttrBox;
  box.iAttrTitle = iAttrTitle;
  box.fAttrChange = iAttrBox != iAttrField || (pfi->usOption & FO_BOXMASK) != 0;
  return box;
}

TitlePlace PlaceTitle(const char* pszTitle, int cx) {
  TitlePlace place;
  if (pszTitle[0] == '\0') {
    place.cchRest = cx;
    return place;
  }
  const bool fCentre = pszTitle[0] == '+';
  if (fCentre) ++pszTitle;
  int cch = int(std::strlen(pszTitle));
  int iStart = fCentre ? std::max((cx - cch) / 2, 1) : 1;
  iStart = std::min(iStart, std::max(cx, 0));
  int cchRest = cx - iStart - cch;
  if (cchRest < 0) {
    cchRest = 0;
    cch = std::max(cx - iStart, 0);
  }
  place.iStart = iStart;
  place.pchTitle = pszTitle;
  place.cch = cch;
  place.cchRest = cchRest;
  return place;
}

}  // namespace kwsfield
