// (section of kwscreen.h) Field values: the contents of a field as strings
// and as numbers.
//
// The string services work on one buffer line of a field, its current line
// (yCur + yOrg) unless a line number is given. A line holds at most
// cbLine - 1 characters and a NUL, or cbLine characters with FS_NONUL; that
// is its capacity. An input mask (extension slot 7, "^" marking the
// positions the user fills) counts for text fields only.
//
// The numeric services read and write 32-bit integers with n implied
// decimals (the value 1234 with n = 2 stands for 12.34) through the field's
// numeric format (extension slot 5, a delimited string):
//   item 0  entry of the field in the handle's saved integer table, or empty
//   item 1  lower limit, item 2 upper limit, as number text
//   item 3  decimals of a decimal field: a number, or a text such as "%.3f"
//   item 4  minimum number of integer digits (leading zeros)
//   item 5  letters, either case: E keep the text as typed, A the country
//           record without currency, T truncate instead of rounding (L and F
//           are accepted and do nothing)
//   item 6  negatives: a leading P in parentheses, C followed by " CR", N
//           without a sign; a number after the letter is the attribute index
//           a single-line field takes for a negative value
// An integer field (FS_INTEGER) has 0 decimals, a decimal field
// (FS_DECIMAL) 2 unless item 3 says otherwise, a money field (both flags)
// the country's; a money field also takes its separators and currency
// symbol from the handle's country record.
//
// The numeric services are reached through the handle's numeric slots, which
// answer TSERR_NF_NOTINST until KWPSETFIXED installs the integer routines.
// A numeric service that fails changes neither the field nor the caller's
// value. The letter case services the numeric and type code uses are those
// of kwsutil.h (KWPUTST, KWPLTST, KWPUTOL, KWPLTOU: A..Z, a..z and the
// national letter pairs of the handle's pszOther).
#pragma once

#include "kwsbase.h"
#include "kwsblocks.h"
#include "kwshandle.h"

// ---- Strings ---------------------------------------------------------------
// Gets: the buffer is cleared (cb bytes) and receives at most cb - 1
// characters of the line, fill characters as they are. 0, or 1 when the
// field has no such line (the buffer is then empty).
KWSAPI uint16_t KWPAFIGS(FI* pfi, char* pchBuf, uint16_t cb);
KWSAPI uint16_t KWPAFGS(KWPS* hKWP, FCB* pfcb, char* pchBuf, uint16_t cb);
// The same for buffer line iLine (0-based).
KWSAPI uint16_t KWPAFGSL(KWPS* hKWP, FCB* pfcb, char* pchBuf, uint16_t cb, uint16_t iLine);
// Only the characters at the input positions of the field's mask (the whole
// line without a mask).
KWSAPI uint16_t KWPAFGSM(KWPS* hKWP, FCB* pfcb, char* pchBuf, uint16_t cb);

// Puts: the string at the front of the line and fill characters after it,
// or with FS_RIGHT (and a non-empty string) blanks and the string at the end
// of the capacity; the line's NUL is not touched. 0, or 1 when the string is
// longer than the capacity or the line does not exist (nothing changed).
KWSAPI uint16_t KWPAFIPS(FI* pfi, const char* psz);
KWSAPI uint16_t KWPAFPS(KWPS* hKWP, FCB* pfcb, const char* psz);
KWSAPI uint16_t KWPAFPSL(KWPS* hKWP, FCB* pfcb, const char* psz, uint16_t iLine);
// The string's characters go to the mask's input positions in order, the
// mask's own characters to the others (fill characters past the mask's end).
// 1 when the string's length differs from the number of input positions.
// Without a mask, as KWPAFPS.
KWSAPI uint16_t KWPAFPSM(KWPS* hKWP, FCB* pfcb, const char* psz);

// The text at the cursor: line yCur + yOrg, column xCur + xOrg; null when
// the field has no buffer.
KWSAPI char* KWPAFIGP(FI* pfi);
// With an input mask: 1 for a negative position (the field is masked) and
// for an input position, else 0. Without one: 1 for positions from 0, 0 for
// negative ones.
KWSAPI uint16_t KWPAMASK(FI* pfi, int16_t iPos);

// ---- Numbers as text -------------------------------------------------------
// Field text to plain number text: an optional "-", digits, an optional "."
// and digits ("" for an empty field). TSERR_NF_NOTNUM, TSERR_NF_UNSUPPORTED
// (capacity over 32, or letter E on a money field: with E another field's
// text is copied unchanged), TSERR_NF_OVERFLOW (more than cb - 2
// characters); the buffer is written only on success.
KWSAPI uint16_t KWPNFIGA(KWPS* hKWP, FI* pfi, char* pchBuf, uint16_t cb);
KWSAPI uint16_t KWPNFGA(KWPS* hKWP, FCB* pfcb, uint16_t usOption, char* pchBuf, uint16_t cb);
// Plain number text to field text in the field's format (separators,
// currency, negative display); sets the alternate attribute of a single-line
// field (the F form writes it back). TSERR_NF_NOTNUM for text that is not a
// plain number, TSERR_NF_OVERFLOW when the result does not fit the line.
KWSAPI uint16_t KWPNFIPA(KWPS* hKWP, FI* pfi, const char* psz);
KWSAPI uint16_t KWPNFPA(KWPS* hKWP, FCB* pfcb, uint16_t usOption, const char* psz);

// ---- Scaled integers (the handle's first four numeric slots) -------------
// Reads the field as an integer scaled by 10 to the power n (n at most 9;
// n above 0 needs FS_DECIMAL); with fRound the first dropped digit rounds
// half away from zero. *pl is written only on success.
KWSAPI uint16_t KWPNFIGLL(KWPS* hKWP, FI* pfi, int32_t* pl, uint16_t n, uint16_t fRound);
KWSAPI uint16_t KWPNFGLL(KWPS* hKWP, FCB* pfcb, uint16_t usOption, int32_t* pl, uint16_t n,
                         uint16_t fRound);
// Writes l / 10^n with the field's decimals (rounded half away from zero
// unless the format has T). 0 in a field with FS_FULL is stored as an empty
// text.
KWSAPI uint16_t KWPNFIPLL(KWPS* hKWP, FI* pfi, int32_t l, uint16_t n);
KWSAPI uint16_t KWPNFPLL(KWPS* hKWP, FCB* pfcb, uint16_t usOption, int32_t l, uint16_t n);

// Installs the integer routines in the handle's first four numeric slots and
// the integer check in pfnNfcheck, and makes a saved integer table of 16
// entries (kept as it is while FBOPT_NUMFIXED is set). 0, or 1 when the
// table could not be made (the routines are installed all the same).
// The integer check, called by field input for numeric fields: in
// NFCHECK_CHECK mode it reads the field with its decimals, answers
// TSERR_NF_LIMITS outside the limits of items 1 and 2, stores the value in
// the field's saved entry and writes it back in normal form; in
// NFCHECK_RESTORE mode it writes the saved value back (the field's own value
// in normal form when the field has no saved entry).
KWSAPI uint16_t KWPSETFIXED(KWPS* hKWP);
// The decimal text of l, at least cMinDigits digits (at most 31; zeros in
// front), "-" before a negative value; "-2147483648" for the smallest value.
// pchBuf needs cMinDigits + 2 bytes, and at least 12. Returns the address
// of the terminating NUL.
KWSAPI char* KWPLTOA(int32_t l, char* pchBuf, uint16_t cMinDigits);
// KWPATOL, decimal text to a 32-bit value, is among the utilities (kwsutil.h).

// Floating-point support: the same services for doubles. The field's text
// is read and written through the same plain number text as the scaled
// integers, so a double shows with the field's decimals, separators,
// currency and negative form. KWPSETFLOAT installs the four routines in the
// handle's double slots (pfnNfigd, pfnNfipd, pfnNfgd, pfnNfpd) and makes a
// saved double table of 16 entries (kept as it is while FBOPT_NUMFIXED is
// set); 0, or 1 when the table could not be made. Results as for the
// integers: a value that is not finite, or whose text would pass 32
// characters, is TSERR_NF_OVERFLOW; format E is TSERR_NF_UNSUPPORTED on
// reading.
KWSAPI uint16_t KWPNFIGDF(KWPS* hKWP, FI* pfi, double* pd);
KWSAPI uint16_t KWPNFIPDF(KWPS* hKWP, FI* pfi, double d);
KWSAPI uint16_t KWPNFGDF(KWPS* hKWP, FCB* pfcb, uint16_t usOption, double* pd);
KWSAPI uint16_t KWPNFPDF(KWPS* hKWP, FCB* pfcb, uint16_t usOption, double d);
KWSAPI uint16_t KWPSETFLOAT(KWPS* hKWP);
// Decimal text to a double: blanks, an optional "-", digits, an optional
// "." and digits, up to the first other character; no digits: 0.
KWSAPI double KWPATOF(const char* psz);
// The plain number text of d with cDecimals decimals (at most 16), rounded
// half away from zero, "-" before a negative value that does not round to
// 0; an empty text for a value that is not finite or would need more than
// 32 characters. pchBuf needs 33 bytes. Returns the address of the
// terminating NUL.
KWSAPI char* KWPFTOA(double d, char* pchBuf, uint16_t cDecimals);

// ---- Lower-case forms: the application's handle hKWP is implied ----------
#define pafgs(pfcb, buf, cb) KWPAFGS(hKWP, (pfcb), (buf), (cb))
#define pafgsl(pfcb, buf, cb, line) KWPAFGSL(hKWP, (pfcb), (buf), (cb), (line))
#define pafgsm(pfcb, buf, cb) KWPAFGSM(hKWP, (pfcb), (buf), (cb))
#define pafps(pfcb, psz) KWPAFPS(hKWP, (pfcb), (psz))
#define pafpsl(pfcb, psz, line) KWPAFPSL(hKWP, (pfcb), (psz), (line))
#define pafpsm(pfcb, psz) KWPAFPSM(hKWP, (pfcb), (psz))

// ---- Mixed-case forms: the handle is passed explicitly -------------------
#define KWPafgs KWPAFGS
#define KWPafgsl KWPAFGSL
#define KWPafgsm KWPAFGSM
#define KWPafps KWPAFPS
#define KWPafpsl KWPAFPSL
#define KWPafpsm KWPAFPSM

// The numeric get and put on a field block through the handle's slots, so
// that they answer TSERR_NF_NOTINST until numeric support is installed.
static inline uint16_t KWPnfgl(KWPS* hKWP, FCB* pfcb, uint16_t usOption, int32_t* pl, uint16_t n,
                               uint16_t fRound) {
  return hKWP->pfnNfgl(hKWP, pfcb, usOption, pl, n, fRound);
}
static inline uint16_t KWPnfpl(KWPS* hKWP, FCB* pfcb, uint16_t usOption, int32_t l, uint16_t n) {
  return hKWP->pfnNfpl(hKWP, pfcb, usOption, l, n);
}
