// A field's text as a number and back: the field's form (separators,
// currency, parentheses, CR) against plain number text ("-", digits, ".",
// digits), which the scaled integer services build on.
#include <cstring>
#include <string>

#include "kwsvalueimpl.h"

using namespace kwsvalue;

namespace {

bool IsEmptyChar(const FI* pfi, char c) { return c == ' ' || c == char(pfi->chFill); }

// The current line's text without the fill characters and blanks around it.
std::string TrimmedLine(const FI* pfi) {
  const char* pch = CurrentLine(pfi);
  const size_t cchLine = LineCapacity(pfi);
  size_t cch = 0;
  while (cch < cchLine && pch[cch] != '\0') ++cch;
  size_t first = 0;
  while (first < cch && IsEmptyChar(pfi, pch[first])) ++first;
  while (cch > first && IsEmptyChar(pfi, pch[cch - 1])) --cch;
  return std::string(pch + first, cch - first);
}

bool At(const std::string& text, size_t i, const std::string& what) {
  return !what.empty() && text.compare(i, what.size(), what) == 0;
}

// Reads a field's text in the field's number style into plain number text.
class FieldNumberReader {
 public:
  FieldNumberReader(const std::string& text, const NumStyle& style) : text_(text), style_(style) {}

  uint16_t Read(std::string* pOut) {
    while (i_ < text_.size()) {
      // Nothing may follow the closing parenthesis or the CR.
      if (fEnded_ || Step() != Part::kTaken) return TSERR_NF_NOTNUM;
    }
    if ((fParen_ && !fEnded_) || !fDigit_) return TSERR_NF_NOTNUM;
    *pOut = (fNegative_ ? "-" : "") + digits_;
    return TSERR_NF_OK;
  }

 private:
  enum class Part { kNone, kTaken, kBad };

  Part Step() {
    const char c = text_[i_];
    if (IsDigit(c)) {
      // A minus sign after the digits ends the number ("5-").
      if (fTrailingSign_) return Part::kBad;
      digits_ += c;
      fDigit_ = true;
      ++i_;
      return Part::kTaken;
    }
    if (At(text_, i_, style_.decimal)) {
      if (fPoint_) return Part::kBad;
      fPoint_ = true;
      digits_ += '.';
      i_ += style_.decimal.size();
      return Part::kTaken;
    }
    if (style_.fMoney) {
      if (Part part = MoneyStep(c); part != Part::kNone) return part;
    }
    if (c == '-') {
      if (!Sign()) return Part::kBad;
      fTrailingSign_ = fDigit_;
      ++i_;
      return Part::kTaken;
    }
    return Part::kBad;
  }

  // The parts only a money field has.
  Part MoneyStep(char c) {
    const uint16_t fmt = style_.usCurrencyFmt;
    if (At(text_, i_, style_.currency)) {
      i_ += style_.currency.size();
      if (fmt == 2 && i_ < text_.size() && text_[i_] == ' ') ++i_;
      return Part::kTaken;
    }
    if (fmt == 3 && c == ' ' && At(text_, i_ + 1, style_.currency)) {
      i_ += 1 + style_.currency.size();
      return Part::kTaken;
    }
    if (text_.compare(i_, std::string::npos, " CR") == 0) {
      if (!Sign()) return Part::kBad;
      i_ += 3;
      fEnded_ = true;
      return Part::kTaken;
    }
    if (At(text_, i_, style_.thousands)) {
      i_ += style_.thousands.size();
      return Part::kTaken;
    }
    if (c == '(') {
      if (!Sign()) return Part::kBad;
      fParen_ = true;
      ++i_;
      return Part::kTaken;
    }
    if (c == ')') {
      if (!fParen_ || i_ + 1 != text_.size()) return Part::kBad;
      fEnded_ = true;
      ++i_;
      return Part::kTaken;
    }
    return Part::kNone;
  }

  bool Sign() {
    if (fSign_) return false;
    fSign_ = fNegative_ = true;
    return true;
  }

  const std::string& text_;
  const NumStyle& style_;
  size_t i_ = 0;
  std::string digits_;
  bool fNegative_ = false, fSign_ = false, fTrailingSign_ = false;
  bool fPoint_ = false, fDigit_ = false, fParen_ = false, fEnded_ = false;
};

void CopyText(const std::string& text, char* pchBuf, uint16_t cb) {
  if (cb == 0) return;
  const size_t cch = text.size() < cb ? text.size() : size_t(cb - 1);
  std::memcpy(pchBuf, text.data(), cch);
  pchBuf[cch] = '\0';
}

// Splits plain number text into its integer and fraction digits; false when
// it is not plain number text.
bool SplitPlain(const std::string& text, std::string* pInt, std::string* pFrac, bool* pfPoint) {
  const size_t point = text.find('.');
  *pfPoint = point != std::string::npos;
  *pInt = text.substr(0, point);
  *pFrac = *pfPoint ? text.substr(point + 1) : "";
  if (pInt->empty() && pFrac->empty()) return false;
  for (char c : *pInt + *pFrac) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The integer digits with the thousands separator every three digits,
// counted from the right.
std::string Grouped(const std::string& digits, const std::string& thousands) {
  if (thousands.empty()) return digits;
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += thousands;
    out += digits[i];
  }
  return out;
}

// The number with its sign, currency and negative marks as the field shows
// it.
std::string Compose(const std::string& number, bool fNegative, const NumStyle& style,
                    char chNegative) {
  const bool fBlank = (style.usCurrencyFmt & 0x0002) != 0;
  const bool fBehind = (style.usCurrencyFmt & 0x0001) != 0;
  std::string out;
  if (fNegative && chNegative == 'P') out += '(';
  if (fNegative && chNegative != 'P' && chNegative != 'N' && chNegative != 'C') out += '-';
  if (!style.currency.empty() && !fBehind) out += style.currency + (fBlank ? " " : "");
  out += number;
  if (!style.currency.empty() && fBehind) out += (fBlank ? " " : "") + style.currency;
  if (chNegative == 'P') out += fNegative ? ")" : " ";
  if (chNegative == 'C') out += fNegative ? " CR" : "   ";
  return out;
}

// Stores the text and the alternate attribute a single-line field takes for
// its sign; the copy changes only when the text fits.
uint16_t StoreNumber(FI* pfi, const std::string& text, bool fNegative, const NumFormat& fmt) {
  if (KWPAFIPS(pfi, text.c_str()) != 0) return TSERR_NF_OVERFLOW;
  if (pfi->cLines <= 1) pfi->iAttrAlt = fNegative ? fmt.iAttrNegative : 0;
  return TSERR_NF_OK;
}

}  // namespace

KWSAPI uint16_t KWPNFIGA(KWPS* hKWP, FI* pfi, char* pchBuf, uint16_t cb) {
  if (LineCapacity(pfi) > kMaxNumberText) return TSERR_NF_UNSUPPORTED;
  FI line = *pfi;
  line.yCur = uint16_t(pfi->yCur + pfi->yOrg);
  line.yOrg = line.xCur = line.xOrg = 0;
  if (!HasCurrentLine(&line)) return TSERR_NF_NOTNUM;
  const std::string text = TrimmedLine(&line);
  const NumFormat fmt = ReadFormat(&line);
  if (fmt.fKeepText) {
    if (IsMoney(&line)) return TSERR_NF_UNSUPPORTED;
    CopyText(text, pchBuf, cb);
    return TSERR_NF_OK;
  }
  std::string number;
  if (!text.empty()) {
    const NumStyle style = StyleOf(hKWP, &line, fmt);
    if (uint16_t rc = FieldNumberReader(text, style).Read(&number); rc != TSERR_NF_OK) return rc;
  }
  const size_t cchDigits = number.size() - (number.rfind('-', 0) == 0 ? 1 : 0);
  if (cb < 2 || cchDigits > size_t(cb - 2)) return TSERR_NF_OVERFLOW;
  CopyText(number, pchBuf, cb);
  return TSERR_NF_OK;
}

KWSAPI uint16_t KWPNFGA(KWPS* hKWP, FCB* pfcb, uint16_t usOption, char* pchBuf, uint16_t cb) {
  FI fi = ImportBlock(hKWP, pfcb, usOption);
  return KWPNFIGA(hKWP, &fi, pchBuf, cb);
}

KWSAPI uint16_t KWPNFIPA(KWPS* hKWP, FI* pfi, const char* psz) {
  while (*psz == ' ') ++psz;
  const NumFormat fmt = ReadFormat(pfi);
  std::string text = psz;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) return StoreNumber(pfi, "", false, fmt);
  if (fmt.fKeepText) {
    const std::string kept = std::string(psz).substr(0, kMaxNumberText);
    return KWPAFIPS(pfi, kept.c_str()) == 0 ? TSERR_NF_OK : TSERR_NF_OVERFLOW;
  }
  const bool fNegative = text[0] == '-';
  std::string digits, fraction;
  bool fPoint = false;
  if (!SplitPlain(text.substr(fNegative ? 1 : 0), &digits, &fraction, &fPoint)) {
    return TSERR_NF_NOTNUM;
  }
  const NumStyle style = StyleOf(hKWP, pfi, fmt);
  std::string number = Grouped(digits, style.thousands);
  if (fPoint) number += style.decimal + fraction;
  // Parentheses, CR and the unsigned form belong to money fields.
  const char chNegative = style.fMoney ? fmt.chNegative : 0;
  return StoreNumber(pfi, Compose(number, fNegative, style, chNegative), fNegative, fmt);
}

KWSAPI uint16_t KWPNFPA(KWPS* hKWP, FCB* pfcb, uint16_t usOption, const char* psz) {
  FI fi = ImportBlock(hKWP, pfcb, usOption);
  const uint16_t rc = KWPNFIPA(hKWP, &fi, psz);
  if (rc == TSERR_NF_OK) KWPANEXP(pfcb, &fi);
  return rc;
}
