// Country settings from the C library's locale data (the locale the
// environment names, read without changing the program's own locale).
//
// Every value must be code page 437 text, as the rest of the library sees
// it: a separator is one byte, the currency symbol at most four. A value
// that has no such form, or that the locale does not give, takes the
// default: "$" for the currency, "," and "." for the separators, 2 decimals,
// the symbol before the number; dates month-day-year with "-", times
// twenty-four-hour with ":".
#include <langinfo.h>
#include <locale.h>

#include <climits>
#include <clocale>
#include <cstring>

#include "cp437.h"
#include "kwsinternal.h"

namespace {

// The code page 437 bytes of a locale text, or false when one of its
// characters has none.
bool ToCp437(const std::string& text, bool fUtf8, std::string* pOut) {
  pOut->clear();
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    int n = fUtf8 ? cp437::DecodeUtf8(text, i, &cp) : 1;
    if (!fUtf8) cp = static_cast<unsigned char>(text[i]);
    if (n <= 0 || (!fUtf8 && cp >= 0x80)) return false;
    int b = cp437::FromUnicode(cp);
    if (b < 0) return false;
    *pOut += char(b);
    i += size_t(n);
  }
  return true;
}

// Fills a two-byte separator: one code page 437 byte, else the default.
void SetSeparator(char* psz, const std::string& text, bool fUtf8, char chDefault) {
  std::string b;
  psz[0] = (ToCp437(text, fUtf8, &b) && b.size() == 1) ? b[0] : chDefault;
  psz[1] = '\0';
}

void SetCurrency(KWPCTRY* pctry, const KwsLocaleFacts& f) {
  std::string b;
  if (!ToCp437(f.currency, f.fUtf8, &b) || b.empty() || b.size() > 4) b = "$";
  std::memcpy(pctry->szCurrency, b.c_str(), b.size() + 1);
  uint16_t fmt = 0;
  if (f.csPrecedes == 0) fmt |= 0x0001;
  if (f.sepBySpace == 1) fmt |= 0x0002;
  pctry->usCurrencyFmt = fmt;
  pctry->cCurrencyDigits =
      (f.fracDigits >= 0 && f.fracDigits <= 9) ? uint16_t(f.fracDigits) : uint16_t(2);
}

// Expands the composite conversions of a strftime format that tell the order.
std::string ExpandFormat(const std::string& fmt) {
  std::string out;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%' || i + 1 >= fmt.size()) {
      out += fmt[i];
      continue;
    }
    char c = fmt[++i];
    if (c == 'E' || c == 'O') {  // modifiers: the conversion follows
      if (i + 1 >= fmt.size()) break;
      c = fmt[++i];
    }
    switch (c) {
      case 'D':
        out += "%m/%d/%y";
        break;
      case 'F':
        out += "%Y-%m-%d";
        break;
      case 'T':
        out += "%H:%M:%S";
        break;
      case 'R':
        out += "%H:%M";
        break;
      case 'r':
        out += "%I:%M:%S %p";
        break;
      default:
        out += '%';
        out += c;
        break;
    }
  }
  return out;
}

// The order of day, month and year in a date format, and the text between
// the first two of them.
void SetDateOrder(KWPCTRY* pctry, const KwsLocaleFacts& f) {
  std::string fmt = ExpandFormat(f.dateFmt);
  std::string order;
  std::string sep;
  size_t afterFirst = std::string::npos;
  for (size_t i = 0; i + 1 < fmt.size(); ++i) {
    if (fmt[i] != '%') continue;
    char c = fmt[i + 1];
    char kind = (c == 'd' || c == 'e')               ? 'd'
                : (c == 'm' || c == 'b' || c == 'h') ? 'm'
                : (c == 'y' || c == 'Y')             ? 'y'
                                                     : 0;
    if (kind && order.find(kind) == std::string::npos) {
      if (order.size() == 1) sep = fmt.substr(afterFirst, i - afterFirst);
      order += kind;
      afterFirst = i + 2;
    }
    ++i;
  }
  pctry->usDateFmt = order.rfind("dm", 0) == 0   ? CTRY_DMY
                     : order.rfind("ym", 0) == 0 ? CTRY_YMD
                                                 : CTRY_MDY;
  SetSeparator(pctry->szDateSep, sep, f.fUtf8, '-');
}

void SetTimeForm(KWPCTRY* pctry, const KwsLocaleFacts& f) {
  std::string fmt = ExpandFormat(f.timeFmt);
  bool twelve = fmt.find("%I") != std::string::npos || fmt.find("%l") != std::string::npos;
  pctry->usTimeFmt = twelve ? 0 : 1;
  std::string sep;
  size_t hour = fmt.find_first_of("HIkl", fmt.find('%'));
  size_t minute = fmt.find("%M");
  if (hour != std::string::npos && minute != std::string::npos && minute > hour)
    sep = fmt.substr(hour + 1, minute - hour - 1);
  SetSeparator(pctry->szTimeSep, sep, f.fUtf8, ':');
}

int CharValue(char c) { return c == CHAR_MAX ? -1 : c; }

KwsLocaleFacts ReadFacts() {
  KwsLocaleFacts f;
  const lconv* lc = std::localeconv();
  f.decimal = lc->decimal_point ? lc->decimal_point : "";
  f.thousands = lc->thousands_sep ? lc->thousands_sep : "";
  if (f.thousands.empty() && lc->mon_thousands_sep) f.thousands = lc->mon_thousands_sep;
  f.currency = lc->currency_symbol ? lc->currency_symbol : "";
  f.fracDigits = CharValue(lc->frac_digits);
  f.csPrecedes = CharValue(lc->p_cs_precedes);
  f.sepBySpace = CharValue(lc->p_sep_by_space);
  f.dateFmt = nl_langinfo(D_FMT);
  f.timeFmt = nl_langinfo(T_FMT);
  f.fUtf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return f;
}

}  // namespace

void KwsCountryFill(const KwsLocaleFacts& f, KWPCTRY* pctry) {
  std::memset(pctry, 0, sizeof *pctry);
  SetSeparator(pctry->szDecimalSep, f.decimal, f.fUtf8, '.');
  // A thousands separator equal to the decimal one would make every number
  // ambiguous: take the other of the two defaults.
  char chThousands = pctry->szDecimalSep[0] == ',' ? '.' : ',';
  SetSeparator(pctry->szThousandsSep, f.thousands, f.fUtf8, chThousands);
  if (pctry->szThousandsSep[0] == pctry->szDecimalSep[0]) pctry->szThousandsSep[0] = chThousands;
  SetCurrency(pctry, f);
  SetDateOrder(pctry, f);
  SetTimeForm(pctry, f);
  pctry->fValid = 1;
}

uint16_t KWPLOCAL(KWPCTRY* pctry) {
  // The environment's locale for this thread only, so that the program's
  // own formatting (printf and the rest) is not changed behind its back.
  // Only the categories read below: loading the other eight costs start-up
  // time and changes nothing here.
  locale_t env =
      newlocale(LC_CTYPE_MASK | LC_NUMERIC_MASK | LC_MONETARY_MASK | LC_TIME_MASK, "", locale_t(0));
  locale_t previous = env ? uselocale(env) : locale_t(0);
  KwsLocaleFacts facts = ReadFacts();
  if (env) {
    uselocale(previous);
    freelocale(env);
  }
  KwsCountryFill(facts, pctry);
  return 1;
}
