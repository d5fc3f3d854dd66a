// (section of kwscreen.h) Small helpers of the library: the allocator (the
// only one through which blocks cross the library boundary), byte and string
// helpers, clock and date, integer parsing, letter case tests, directory
// listing and the country settings.
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;

// Country record, filled by KWPLOCAL.
typedef struct KWPCTRY KWPCTRY;
struct KWPCTRY {
  uint16_t fValid;          // 1 when the rest was filled
  uint16_t usDateFmt;       // 0 month-day-year, 1 day-month-year, 2 year-month-day
  char szDateSep[2];        // a character and its NUL
  char szTimeSep[2];
  char szThousandsSep[2];
  char szDecimalSep[2];
  char szCurrency[5];       // NUL-terminated
  uint16_t usCurrencyFmt;   // bit 0 the symbol follows the number, bit 1 a blank between
  uint16_t usTimeFmt;       // 0 twelve-hour, 1 twenty-four-hour
  uint16_t cCurrencyDigits; // decimal places of money
};

KWS_CONST(uint16_t, CTRY_MDY, 0);
KWS_CONST(uint16_t, CTRY_DMY, 1);
KWS_CONST(uint16_t, CTRY_YMD, 2);

// Hundredths of a second in a day: clock differences are taken modulo this.
KWS_CONST(uint32_t, KWP_CLOCK_DAY, 8640000);

// Hundredths of a second from clock value then to clock value now (both of
// KWPATIME), across midnight.
static inline uint32_t KwsClockDiff(uint32_t now, uint32_t then) {
  return (now % KWP_CLOCK_DAY + KWP_CLOCK_DAY - then % KWP_CLOCK_DAY) % KWP_CLOCK_DAY;
}

// Longest pattern KWPDIR accepts.
KWS_CONST(int, KWP_DIR_MAXPATTERN, 120);

// count x size zero-filled bytes; null when out of memory or when the
// product does not fit in the address space.
KWSAPI void* KWPACA(size_t count, size_t size);
// Frees a block of KWPACA (null is allowed).
KWSAPI void KWPFREE(void* pv);
// Copies length bytes; overlapping areas behave as if through a temporary.
KWSAPI void KWPABM(const void* pvSource, void* pvDest, size_t cb);
// Sets length bytes to the byte value.
KWSAPI void KWPABF(void* pvDest, size_t cb, uint8_t b);
// First occurrence of ch in psz, or null; the terminating NUL is never found.
KWSAPI char* KWPAIX(const char* psz, char ch);
// Copies the source with its NUL; returns the address of the NUL in pszDest.
KWSAPI char* KWPASA(char* pszDest, const char* pszSource);
// count cells of (attribute << 8 | next source byte); count at least 1.
KWSAPI void KWPXBI(const char* pchSource, uint16_t* pcellDest, uint16_t count, uint8_t bAttr);
// Today's date (four-digit year, month 1..12, day 1..31); returns the year.
KWSAPI uint16_t KWPADATE(uint16_t* pusYear, uint16_t* pusMonth, uint16_t* pusDay);
// Time of day in hundredths of a second since midnight.
KWSAPI uint32_t KWPATIME(void);
// Sleeps the given number of hundredths of a second.
KWSAPI void KWPADELA(uint16_t usHundredths);
// Parses a signed decimal number (minus signs anywhere, stops at a blank);
// 1 on success (an empty text stores nothing), 0 on a bad character.
KWSAPI uint16_t KWPATOI(const char* psz, int16_t* piResult);
// Blanks, an optional "-", digits up to the first non-digit; no digits: 0.
KWSAPI int32_t KWPATOL(const char* psz);
// The regular, visible files matching the pattern (a directory part and a
// shell pattern for the name, matched without regard to case), sorted by
// name, one KWPACA string per slot (a slot already holding a string is
// freed first). Number of names stored; 0 none or the search failed; -1
// out of memory; -2 pattern longer than 120 characters.
KWSAPI int16_t KWPDIR(const char* pszPattern, char** apszNames, uint16_t cMax);
// Fills the record from the locale's country settings; 1, or 0 with fValid
// cleared when they cannot be had.
KWSAPI uint16_t KWPLOCAL(KWPCTRY* pctry);

// Letter case services; they consult the handle's national letter table
// (pszOther: pairs, lower-case letter first). A character given in the high
// byte (low byte 0) is answered with 0x80 added to the code.
// Nonzero when ch is an upper-case letter: 1..26 for A..Z, 0x20 + the
// partner's position for a national letter.
KWSAPI uint16_t KWPUTST(KWPS* hKWP, uint16_t ch);
// The same for lower-case letters.
KWSAPI uint16_t KWPLTST(KWPS* hKWP, uint16_t ch);
// The lower-case / upper-case form, or ch unchanged.
KWSAPI uint16_t KWPUTOL(KWPS* hKWP, uint16_t ch);
KWSAPI uint16_t KWPLTOU(KWPS* hKWP, uint16_t ch);
