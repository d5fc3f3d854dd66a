// Floating-point numeric support: KWPSETFLOAT installs the double routines
// in the handle's four double slots. A double goes through the same plain
// number text ("-", digits, ".", digits) as the scaled integers, so a field
// reads and shows a double in exactly the form it has for a scaled value:
// separators, currency, parentheses and CR included.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "kwsinternal.h"
#include "kwsvalueimpl.h"

using namespace kwsvalue;

namespace {

constexpr uint16_t kSavedDoubles = 16;

// Plain number text to a double; false for anything else.
bool ParsePlain(const char* psz, double* pd) {
  const char* end = psz + std::strlen(psz);
  const auto [ptr, ec] = std::from_chars(psz, end, *pd, std::chars_format::fixed);
  return ec == std::errc() && ptr == end;
}

// The value with d decimals (rounded half away from zero, or cut with
// fTruncate) as plain number text of at most cchMax characters, with at
// least cMinDigits integer digits; false when it does not fit or is not a
// number at all.
bool PlainText(double value, uint16_t d, bool fTruncate, uint16_t cMinDigits, size_t cchMax,
               std::string* pOut) {
  if (!std::isfinite(value)) return false;
  if (d > kMaxDecimals) d = kMaxDecimals;
  const double scale = std::pow(10.0, d);
  double scaled = std::fabs(value) * scale;
  scaled = fTruncate ? std::floor(scaled) : std::floor(scaled + 0.5);
  // Past 2^53 a double holds no more digits than it shows; past 10^32 the
  // text could not fit any field.
  if (scaled >= 1e32) return false;
  char ach[48];
  std::snprintf(ach, sizeof ach, "%.0f", scaled);
  std::string digits = ach;
  if (digits.size() < size_t(d) + 1) digits.insert(0, size_t(d) + 1 - digits.size(), '0');
  if (digits.size() - d < cMinDigits) digits.insert(0, cMinDigits - (digits.size() - d), '0');
  if (d > 0) digits.insert(digits.size() - d, 1, '.');
  // A value that comes to nothing shows no sign.
  const bool fNegative = value < 0 && digits.find_first_of("123456789") != std::string::npos;
  *pOut = (fNegative ? "-" : "") + digits;
  return pOut->size() <= cchMax;
}

}  // namespace

KWSAPI double KWPATOF(const char* psz) {
  while (*psz == ' ') ++psz;
  const char* p = psz;
  if (*p == '-') ++p;
  while (IsDigit(*p)) ++p;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p;
  }
  const std::string text(psz, size_t(p - psz));
  double d = 0.0;
  // A sign or a point without digits, or no digits at all, is 0.
  if (!ParsePlain(text.c_str(), &d)) return 0.0;
  return d;
}

KWSAPI char* KWPFTOA(double d, char* pchBuf, uint16_t cDecimals) {
  std::string text;
  if (!PlainText(d, cDecimals, false, 0, kMaxNumberText, &text)) text.clear();
  std::memcpy(pchBuf, text.c_str(), text.size() + 1);
  return pchBuf + text.size();
}

KWSAPI uint16_t KWPNFIGDF(KWPS* hKWP, FI* pfi, double* pd) {
  if (ReadFormat(pfi).fKeepText) return TSERR_NF_UNSUPPORTED;
  char achNumber[kMaxNumberText + 2];
  if (uint16_t rc = KWPNFIGA(hKWP, pfi, achNumber, sizeof achNumber); rc != TSERR_NF_OK) return rc;
  double d = 0.0;
  if (achNumber[0] != '\0' && !ParsePlain(achNumber, &d)) return TSERR_NF_NOTNUM;
  *pd = d;
  return TSERR_NF_OK;
}

KWSAPI uint16_t KWPNFIPDF(KWPS* hKWP, FI* pfi, double d) {
  if (d == 0.0 && (pfi->fs & FS_FULL)) return KWPNFIPA(hKWP, pfi, "");
  const NumFormat fmt = ReadFormat(pfi);
  std::string text;
  if (!PlainText(d, FieldDecimals(hKWP, pfi, fmt), fmt.fTruncate, fmt.cMinDigits, kMaxNumberText,
                 &text)) {
    return TSERR_NF_OVERFLOW;
  }
  return KWPNFIPA(hKWP, pfi, text.c_str());
}

KWSAPI uint16_t KWPNFGDF(KWPS* hKWP, FCB* pfcb, uint16_t usOption, double* pd) {
  FI fi = ImportBlock(hKWP, pfcb, usOption);
  return KWPNFIGDF(hKWP, &fi, pd);
}

KWSAPI uint16_t KWPNFPDF(KWPS* hKWP, FCB* pfcb, uint16_t usOption, double d) {
  FI fi = ImportBlock(hKWP, pfcb, usOption);
  const uint16_t rc = KWPNFIPDF(hKWP, &fi, d);
  if (rc == TSERR_NF_OK) KWPANEXP(pfcb, &fi);
  return rc;
}

KWSAPI uint16_t KWPSETFLOAT(KWPS* hKWP) {
  hKWP->pfnNfigd = KWPNFIGDF;
  hKWP->pfnNfipd = KWPNFIPDF;
  hKWP->pfnNfgd = KWPNFGDF;
  hKWP->pfnNfpd = KWPNFPDF;
  if (hKWP->fbOptions & FBOPT_NUMFIXED) return 0;
  auto* pdSaved = static_cast<double*>(KWPACA(kSavedDoubles, sizeof(double)));
  if (pdSaved == nullptr) return 1;
  KWPFREE(hKWP->pdSaved);
  hKWP->pdSaved = pdSaved;
  hKWP->cSavedDouble = kSavedDoubles;
  return 0;
}
