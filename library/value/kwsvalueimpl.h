// What the value services share among their own files: a field's numeric
// format as read from its extension, the number conventions of the field
// (decimals, separators, currency), and the plain number text helpers.
#pragma once

#include <cstdint>
#include <string>

#include "kwsinternal.h"

namespace kwsvalue {

// Longest field text the numeric services convert.
// An ASCII digit: number text is code page 437 bytes, whatever the locale.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline constexpr uint16_t kMaxNumberText = 32;
// Most decimals a format may give, and most implied decimals of a scaled
// integer.
inline constexpr uint16_t kMaxDecimals = 16;
inline constexpr uint16_t kMaxImplied = 9;

// The numeric format of a field (extension slot 5), items missing or empty
// taking their defaults.
struct NumFormat {
  int iSaved = -1;            // item 0: saved entry, -1 none
  std::string lower, upper;   // items 1 and 2 when they start with a non-blank
  int decimals = -1;          // item 3: -1 not given
  uint16_t cMinDigits = 0;    // item 4
  bool fKeepText = false;     // item 5: E
  bool fPlainCountry = false; //         A
  bool fTruncate = false;     //         T
  char chNegative = 0;        // item 6: 'P', 'C', 'N' or 0
  uint16_t iAttrNegative = 0; //         attribute of negative values
};

// Reads the field's format; a field without one gets the defaults.
NumFormat ReadFormat(const FI* pfi);

// How numbers look in one field: money fields from the country record (the
// one without currency with letter A), other fields plain ("." and nothing
// else).
struct NumStyle {
  bool fMoney = false;
  std::string thousands;  // empty: none
  std::string decimal = ".";
  std::string currency;   // empty: none
  uint16_t usCurrencyFmt = 0;
};

bool IsMoney(const FI* pfi);
NumStyle StyleOf(const KWPS* h, const FI* pfi, const NumFormat& fmt);
// The decimals the field shows: 0 for integer fields, the format's (else 2)
// for decimal fields, the country's for money; at most kMaxDecimals.
uint16_t FieldDecimals(const KWPS* h, const FI* pfi, const NumFormat& fmt);

// Characters a line holds: cbLine - 1, or cbLine with FS_NONUL.
uint16_t LineCapacity(const FI* pfi);
// True when line yCur + yOrg exists in the field's buffer.
bool HasCurrentLine(const FI* pfi);
// The start of line yCur + yOrg.
char* CurrentLine(const FI* pfi);

// A plain number text ("-", digits, ".", digits) scaled by 10^n into *pl;
// with fRound the first dropped digit rounds half away from zero. An empty
// text is 0. TSERR_NF_NOTNUM for other text, TSERR_NF_OVERFLOW when the
// value needs more than 32 bits; *pl is written only on success.
uint16_t ScalePlainNumber(const char* psz, uint16_t n, bool fRound, int32_t* pl);

// A working copy of a field block with the option of the calling service;
// usChanged is the block's, so that an export keeps it.
FI ImportBlock(KWPS* h, const FCB* pfcb, uint16_t usOption);

// The integer check installed by KWPSETFIXED.
uint16_t IntegerCheck(KWPS* h, FI* pfi, uint16_t usMode);

}  // namespace kwsvalue
