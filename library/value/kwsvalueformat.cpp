// A field's numeric format and number conventions: what the format string
// of its extension says, and which separators, currency and decimals its
// kind and the country record give.
#include <cctype>
#include <cstring>

#include "kwsvalueimpl.h"

namespace kwsvalue {

namespace {

constexpr int kItemSaved = 0;
constexpr int kItemLower = 1;
constexpr int kItemUpper = 2;
constexpr int kItemDecimals = 3;
constexpr int kItemMinDigits = 4;
constexpr int kItemLetters = 5;
constexpr int kItemNegative = 6;
constexpr int kItems = 7;

// Most leading zeros a format may ask for: KWPLTOA's limit.
constexpr long kMaxMinDigits = 31;

// The unsigned number at the start of psz (after blanks), or -1 when there
// is none; large values are capped so that they cannot wrap.
long LeadingNumber(const char* psz) {
  while (*psz == ' ') ++psz;
  if (!IsDigit(*psz)) return -1;
  long value = 0;
  for (; IsDigit(*psz); ++psz) {
    if (value < 100000) value = value * 10 + (*psz - '0');
  }
  return value;
}

// Item 3: a number, or a printf-style text whose digits after the "." that
// follows its percent sign give the decimals ("%.3f" gives 3).
int ReadDecimals(const char* psz) {
  const char* pszPercent = std::strchr(psz, '%');
  if (pszPercent == nullptr) return int(LeadingNumber(psz));
  const char* pszPoint = std::strchr(pszPercent, '.');
  if (pszPoint == nullptr || !IsDigit(pszPoint[1])) return -1;
  return int(LeadingNumber(pszPoint + 1));
}

void ReadLetters(const char* psz, NumFormat* pfmt) {
  for (; *psz != '\0'; ++psz) {
    switch (std::toupper(static_cast<unsigned char>(*psz))) {
      case 'E': pfmt->fKeepText = true; break;
      case 'A': pfmt->fPlainCountry = true; break;
      case 'T': pfmt->fTruncate = true; break;
      default: break;  // L, F and anything else change nothing here
    }
  }
}

void ReadNegative(const char* psz, NumFormat* pfmt) {
  const char c = char(std::toupper(static_cast<unsigned char>(*psz)));
  if (c == 'P' || c == 'C' || c == 'N') {
    pfmt->chNegative = c;
    ++psz;
  }
  const long attr = LeadingNumber(psz);
  if (attr > 0 && attr <= 0xFFFF) pfmt->iAttrNegative = uint16_t(attr);
}

// A limit counts when its text starts with a non-blank character.
std::string ReadLimit(const char* psz) { return (*psz == '\0' || *psz == ' ') ? "" : psz; }

const char* FormatString(const FI* pfi) {
  const FEXT* pext = pfi->pext;
  if (pext == nullptr || (pext->fsPresent & (1u << FEXT_RANGE)) == 0) return nullptr;
  return static_cast<const char*>(pext->apv[FEXT_RANGE]);
}

}  // namespace

NumFormat ReadFormat(const FI* pfi) {
  NumFormat fmt;
  const char* pszFormat = FormatString(pfi);
  if (pszFormat == nullptr || *pszFormat == '\0') return fmt;
  AXAST xast{};
  xast.pszSource = pszFormat;
  // Out of memory reads as no format: the numbers keep their plain form.
  if (KWPAXAST(&xast) < 0) return fmt;
  const char* apsz[kItems];
  for (int i = 0; i < kItems; ++i) apsz[i] = i < xast.cItems ? xast.apszItem[i] : "";
  fmt.iSaved = int(LeadingNumber(apsz[kItemSaved]));
  fmt.lower = ReadLimit(apsz[kItemLower]);
  fmt.upper = ReadLimit(apsz[kItemUpper]);
  fmt.decimals = ReadDecimals(apsz[kItemDecimals]);
  if (fmt.decimals > kMaxDecimals) fmt.decimals = kMaxDecimals;
  const long cMin = LeadingNumber(apsz[kItemMinDigits]);
  fmt.cMinDigits = uint16_t(cMin < 0 ? 0 : cMin > kMaxMinDigits ? kMaxMinDigits : cMin);
  ReadLetters(apsz[kItemLetters], &fmt);
  ReadNegative(apsz[kItemNegative], &fmt);
  KWPFREE(xast.pchDest);
  return fmt;
}

bool IsMoney(const FI* pfi) { return (pfi->fs & FS_NUMERIC) == FS_NUMERIC; }

NumStyle StyleOf(const KWPS* h, const FI* pfi, const NumFormat& fmt) {
  NumStyle style;
  if (!IsMoney(pfi)) return style;
  style.fMoney = true;
  const KWPCTRY* pctry = fmt.fPlainCountry ? h->pctryDefault : h->pctry;
  if (pctry == nullptr) return style;
  style.thousands = pctry->szThousandsSep;
  style.decimal = pctry->szDecimalSep[0] ? pctry->szDecimalSep : ".";
  style.currency = pctry->szCurrency;
  style.usCurrencyFmt = uint16_t(pctry->usCurrencyFmt & 0x0003);
  return style;
}

uint16_t FieldDecimals(const KWPS* h, const FI* pfi, const NumFormat& fmt) {
  if (IsMoney(pfi)) {
    const KWPCTRY* pctry = fmt.fPlainCountry ? h->pctryDefault : h->pctry;
    const uint16_t d = pctry ? pctry->cCurrencyDigits : 2;
    return d > kMaxDecimals ? kMaxDecimals : d;
  }
  if (pfi->fs & FS_DECIMAL) return fmt.decimals >= 0 ? uint16_t(fmt.decimals) : 2;
  return 0;
}

uint16_t LineCapacity(const FI* pfi) {
  if (pfi->cbLine == 0) return 0;
  return (pfi->fs & FS_NONUL) ? pfi->cbLine : uint16_t(pfi->cbLine - 1);
}

bool HasCurrentLine(const FI* pfi) {
  return pfi->pchText != nullptr && pfi->cbLine > 0 && pfi->yCur + pfi->yOrg < pfi->cLines;
}

char* CurrentLine(const FI* pfi) {
  return pfi->pchText + size_t(pfi->yCur + pfi->yOrg) * pfi->cbLine;
}

FI ImportBlock(KWPS* h, const FCB* pfcb, uint16_t usOption) {
  FI fi{};
  fi.usChanged = pfcb->usChanged;
  KWPANIMP(h, &fi, pfcb);
  fi.usOption = usOption;
  return fi;
}

}  // namespace kwsvalue
