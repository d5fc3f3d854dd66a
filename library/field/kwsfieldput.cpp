// The initial put of one field: its contents before a dialog is shown, from
// the field's initial value, its choice list, its input mask or its kind.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kwsinternal.h"
#include "kwsvalueimpl.h"

namespace {

using kwsvalue::CurrentLine;
using kwsvalue::HasCurrentLine;

constexpr uint16_t PUT_KEEP = 0x0001;   // keep the text: only trailing blanks become fill
constexpr uint16_t PUT_CHECK = 0x0002;  // numeric fields: check and reformat
constexpr uint16_t TYPE_CHOICE = 8;

const char* ExtensionString(const FI* pfi, int iSlot) {
  const FEXT* pext = pfi->pext;
  if (pext == nullptr || (pext->fsPresent & (1u << iSlot)) == 0) return nullptr;
  return static_cast<const char*>(pext->apv[iSlot]);
}

// A value, with "TODAY" and its order digit replaced by today's date.
void Substitute(KWPS* h, const char* pszValue, char* pchOut, size_t cbOut) {
  if (std::strncmp(pszValue, "TODAY", 5) == 0) {
    uint16_t year = 0, month = 0, day = 0;
    KWPADATE(&year, &month, &day);
    char achDate[9];
    KwsFormatDate(achDate, pszValue[5], h->pctry, year, month, day);
    std::snprintf(pchOut, cbOut, "%s", achDate);
    return;
  }
  std::snprintf(pchOut, cbOut, "%s", pszValue);
}

// Stores an initial value: one line takes it whole, several lines take the
// items of a delimited list in order.
void StoreInitialValue(KWPS* h, FI* pfi, const char* pszValue) {
  char achValue[256];
  if (pfi->cLines <= 1) {
    Substitute(h, pszValue, achValue, sizeof achValue);
    KwsPutLineString(pfi, achValue);
    return;
  }
  AXAST xast{};
  xast.pszSource = pszValue;
  if (KWPAXAST(&xast) < 0) return;
  FI line = *pfi;
  line.yOrg = 0;
  for (int l = 0; l < xast.cItems && l < pfi->cLines; ++l) {
    line.yCur = uint16_t(l);
    Substitute(h, xast.apszItem[l], achValue, sizeof achValue);
    KwsPutLineString(&line, achValue);
  }
  KWPFREE(xast.pchDest);
}

// The numeric exit check of the general exit routine (exit slot 0).
void NumericExitCheck(KWPS* h, FI* pfi) {
  if (h->papfnType3 == nullptr || h->iType3Max < 0 || h->papfnType3[0] == nullptr) return;
  h->papfnType3[0](h, pfi);
}

bool OnlyFill(const FI* pfi, const char* pch) {
  const size_t cch = (pfi->fs & FS_NONUL) ? pfi->cbLine : size_t(pfi->cbLine - 1);
  for (size_t u = 0; u < cch && pch[u] != '\0'; ++u) {
    if (pch[u] != char(pfi->chFill)) return false;
  }
  return true;
}

// A choice field: its type data names the choices, the first item's letter
// the selected one (A the second item, B the third, ...). An empty line
// takes the selected choice; a line that holds a choice selects it. True
// when the field is a choice field (the put ends with it).
bool PutChoice(KWPS* h, FI* pfi) {
  if (KwsFieldType(h, pfi) != TYPE_CHOICE || !HasCurrentLine(pfi)) return false;
  char* pszTypeData = const_cast<char*>(ExtensionString(pfi, FEXT_TYPEDATA));
  if (pszTypeData == nullptr) return false;
  AXAST xast{};
  xast.pszSource = pszTypeData;
  if (KWPAXAST(&xast) < 3) {
    KWPFREE(xast.pchDest);
    return false;
  }
  char* pchLine = CurrentLine(pfi);
  const int iSelected = xast.apszItem[0][0] - 'A' + 1;
  if (OnlyFill(pfi, pchLine)) {
    if (iSelected >= 1 && iSelected < xast.cItems) KwsPutLineString(pfi, xast.apszItem[iSelected]);
  } else {
    for (int i = 1; i < xast.cItems; ++i) {
      const size_t cch = std::strlen(xast.apszItem[i]);
      if (std::strncmp(pchLine, xast.apszItem[i], cch) == 0) {
        // The letter goes into the caller's type data, after the delimiter.
        if (pszTypeData[1] != '\0') pszTypeData[1] = char('A' + i - 1);
        break;
      }
    }
  }
  KWPFREE(xast.pchDest);
  return true;
}

// Stores the mask in every buffer line and turns its input positions into
// fill characters.
void LayOutMask(KWPS* h, FI* pfi, const char* pszMask) {
  const size_t cchLine = (pfi->fs & FS_NONUL) ? pfi->cbLine : size_t(pfi->cbLine - 1);
  const size_t cchMask = std::min(std::strlen(pszMask), cchLine);
  for (int l = 0; l < pfi->cLines; ++l) {
    char* pch = pfi->pchText + l * pfi->cbLine;
    std::memcpy(pch, pszMask, cchMask);
    if (cchMask < pfi->cbLine) pch[cchMask] = '\0';
    for (size_t u = 0; u < cchMask; ++u) {
      if (pch[u] == '^') pch[u] = char(pfi->chFill);
    }
  }
  KWPAFIRN(h, pfi);
}

// Every line from the cursor's line on in its normal numeric form, through
// the handle's numeric check slot; the alternate attribute it chose goes to
// the caller's copy.
void NormaliseNumbers(KWPS* h, FI* pL, FI* pW) {
  if (h->pfnNfcheck == nullptr) return;
  for (uint16_t l = pL->yCur; l + pL->yOrg < pL->cLines; ++l) {
    FI line = *pL;
    line.yCur = l;
    line.xCur = 0;
    h->pfnNfcheck(h, &line, NFCHECK_RESTORE);
    pW->iAttrAlt = line.iAttrAlt;
  }
}

}  // namespace

void KwsFormatDate(char achOut[9], char chOrder, const KWPCTRY* pctry, uint16_t year,
                   uint16_t month, uint16_t day) {
  uint16_t fmt = CTRY_MDY;
  char chSep = '-';
  switch (chOrder) {
    case '1':
      fmt = CTRY_DMY;
      break;
    case '2':
      break;
    case '3':
      fmt = CTRY_YMD;
      chSep = '.';
      break;
    default:  // "0", and any other digit, take the country's order
      if (pctry != nullptr && pctry->fValid && pctry->usDateFmt <= CTRY_YMD) {
        fmt = pctry->usDateFmt;
        chSep = pctry->szDateSep[0];
      }
      break;
  }
  const unsigned yy = year % 100u;
  unsigned a = month, b = day, c = yy;
  if (fmt == CTRY_DMY) {
    a = day;
    b = month;
  } else if (fmt == CTRY_YMD) {
    a = yy;
    b = month;
    c = day;
  }
  std::snprintf(achOut, 9, "%02u%c%02u%c%02u", a % 100u, chSep, b % 100u, chSep, c % 100u);
}

uint16_t KwsPutLineString(FI* pfi, const char* psz) {
  if (!HasCurrentLine(pfi)) return 1;
  const size_t cchCapacity = (pfi->fs & FS_NONUL) ? pfi->cbLine : size_t(pfi->cbLine - 1);
  const size_t cch = std::strlen(psz);
  if (cch > cchCapacity) return 1;
  char* pch = CurrentLine(pfi);
  if ((pfi->fs & FS_RIGHT) && cch > 0) {
    std::memset(pch, ' ', cchCapacity - cch);
    std::memcpy(pch + cchCapacity - cch, psz, cch);
  } else {
    std::memcpy(pch, psz, cch);
    std::memset(pch + cch, pfi->chFill, cchCapacity - cch);
  }
  return 0;
}

KWSAPI uint16_t KWPAFIP(KWPS* h, FI* pW) {
  FI L = *pW;
  if (L.pchText == nullptr || L.cbLine == 0) return 0;
  uint16_t usPut = L.usOption;
  if (const char* pszValue = ExtensionString(&L, FEXT_INITIAL); pszValue != nullptr) {
    if (std::strcmp(pszValue, "SPACES") == 0) {
      KWPAFIDC(h, &L);
    } else {
      StoreInitialValue(h, &L, pszValue);
    }
    if ((usPut & PUT_CHECK) && (L.fs & FS_NUMERIC)) NumericExitCheck(h, &L);
    usPut |= PUT_KEEP;
  }
  if (PutChoice(h, &L)) return 0;
  if (const char* pszMask = KwsFieldMask(&L); pszMask != nullptr && (usPut & PUT_KEEP) == 0) {
    LayOutMask(h, &L, pszMask);
    return 0;
  }
  if (L.fs & FS_NUMERIC) {
    if (usPut & PUT_CHECK) {
      NumericExitCheck(h, &L);
    } else {
      NormaliseNumbers(h, &L, pW);
    }
    return 0;
  }
  if (L.fs & FS_INPUT) {
    if (usPut & PUT_KEEP) {
      KWPAFIFR(h, &L);
    } else {
      KWPAFIFM(h, &L);
    }
  }
  return 0;
}
