// A field's value as a 32-bit integer with implied decimals: the first four
// numeric slots of the handle once KWPSETFIXED has installed them.
#include <cstdint>
#include <string>

#include "kwsvalueimpl.h"

using namespace kwsvalue;

namespace {

constexpr uint64_t kMostNegative = uint64_t(INT32_MAX) + 1;  // magnitude of INT32_MIN

uint64_t PowerOfTen(uint16_t n) {
  uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Implied decimals the field can carry: some only in a decimal field, and
// never more than nine.
bool ImpliedSupported(const FI* pfi, uint16_t n) {
  if (n > kMaxImplied) return false;
  return n == 0 || (pfi->fs & FS_DECIMAL) != 0;
}

// The decimal digits of a scaled magnitude as the field shows them: at
// least cMin digits, cut or extended from n to d decimals, a point before
// the last d.
std::string FieldDigits(uint64_t mag, uint16_t n, uint16_t d, uint16_t cMin) {
  std::string digits = std::to_string(mag);
  if (digits.size() < cMin) digits.insert(0, cMin - digits.size(), '0');
  if (n < d) digits.append(size_t(d - n), '0');
  if (n > d) digits.resize(digits.size() - size_t(n - d));
  if (digits.size() < size_t(d) + 1) digits.insert(0, size_t(d) + 1 - digits.size(), '0');
  if (d > 0) digits.insert(digits.size() - d, 1, '.');
  return digits;
}

bool AllZeros(const std::string& digits) { return digits.find_first_of("123456789") == std::string::npos; }

}  // namespace

namespace kwsvalue {

uint16_t ScalePlainNumber(const char* psz, uint16_t n, bool fRound, int32_t* pl) {
  const bool fNegative = *psz == '-';
  if (fNegative) ++psz;
  const std::string text = psz;
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  // An empty text is 0; a sign or point needs a digit.
  if ((fNegative || !text.empty()) && whole.empty() && fraction.empty()) return TSERR_NF_NOTNUM;
  for (char c : whole + fraction) {
    if (!IsDigit(c)) return TSERR_NF_NOTNUM;
  }
  uint64_t mag = 0;
  auto push = [&mag](char c) {
    // Past the largest magnitude nothing can bring the value back.
    if (mag <= kMostNegative) mag = mag * 10 + uint64_t(c - '0');
  };
  for (char c : whole) push(c);
  for (uint16_t k = 0; k < n; ++k) push(k < fraction.size() ? fraction[k] : '0');
  if (fRound && fraction.size() > n && fraction[n] >= '5') ++mag;
  if (mag > (fNegative ? kMostNegative : uint64_t(INT32_MAX))) return TSERR_NF_OVERFLOW;
  *pl = fNegative ? int32_t(0 - uint32_t(mag)) : int32_t(mag);
  return TSERR_NF_OK;
}

}  // namespace kwsvalue

KWSAPI uint16_t KWPNFIGLL(KWPS* hKWP, FI* pfi, int32_t* pl, uint16_t n, uint16_t fRound) {
  if (ReadFormat(pfi).fKeepText || !ImpliedSupported(pfi, n)) return TSERR_NF_UNSUPPORTED;
  char achNumber[kMaxNumberText + 2];
  if (uint16_t rc = KWPNFIGA(hKWP, pfi, achNumber, sizeof achNumber); rc != TSERR_NF_OK) return rc;
  return ScalePlainNumber(achNumber, n, fRound != 0, pl);
}

KWSAPI uint16_t KWPNFGLL(KWPS* hKWP, FCB* pfcb, uint16_t usOption, int32_t* pl, uint16_t n,
                         uint16_t fRound) {
  FI fi = ImportBlock(hKWP, pfcb, usOption);
  return KWPNFIGLL(hKWP, &fi, pl, n, fRound);
}

KWSAPI uint16_t KWPNFIPLL(KWPS* hKWP, FI* pfi, int32_t l, uint16_t n) {
  if (!ImpliedSupported(pfi, n)) return TSERR_NF_UNSUPPORTED;
  if (l == 0 && (pfi->fs & FS_FULL)) return KWPNFIPA(hKWP, pfi, "");
  const NumFormat fmt = ReadFormat(pfi);
  const uint16_t d = FieldDecimals(hKWP, pfi, fmt);
  bool fNegative = l < 0;
  uint64_t mag = fNegative ? uint64_t(0 - uint32_t(l)) : uint64_t(l);
  if (d < n && !fmt.fTruncate) mag += 5 * PowerOfTen(uint16_t(n - d - 1));
  const std::string digits = FieldDigits(mag, n, d, uint16_t(n + fmt.cMinDigits));
  // A value that rounds to nothing shows no sign.
  if (AllZeros(digits)) fNegative = false;
  return KWPNFIPA(hKWP, pfi, ((fNegative ? "-" : "") + digits).c_str());
}

KWSAPI uint16_t KWPNFPLL(KWPS* hKWP, FCB* pfcb, uint16_t usOption, int32_t l, uint16_t n) {
  FI fi = ImportBlock(hKWP, pfcb, usOption);
  const uint16_t rc = KWPNFIPLL(hKWP, &fi, l, n);
  if (rc == TSERR_NF_OK) KWPANEXP(pfcb, &fi);
  return rc;
}
