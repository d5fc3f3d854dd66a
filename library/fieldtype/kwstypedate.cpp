// Date fields: reading the parts of a date in the order of the field's
// variant, stepping the part under the cursor (or the day) with "+" and
// "-" across month and year ends, and the check of a date on leaving.
#include <algorithm>
#include <cstdio>
#include <string>

#include "kwstypeimpl.h"

using namespace kwstype;

namespace {

enum Order { DMY, MDY, YMD, DM, MD, NONE };

constexpr int kMaxDateText = 20;

// The order of a date variant; NONE for another variant or a country
// record that gives no order the variant can take.
Order OrderOf(const KWPS* h, uint16_t variant) {
  const KWPCTRY* c = h->pctry;
  const bool fCountry = c != nullptr && c->fValid && c->usDateFmt <= CTRY_YMD;
  switch (variant) {
    case 10:
      if (!fCountry) return NONE;
      return c->usDateFmt == CTRY_MDY ? MDY : c->usDateFmt == CTRY_DMY ? DMY : YMD;
    case 11: return DMY;
    case 12: return MDY;
    case 13: return YMD;
    case 14:
      if (!fCountry) return NONE;
      return c->usDateFmt == CTRY_DMY ? DM : MD;
    case 15: return DM;
    case 16: return MD;
    default: return NONE;
  }
}

bool TwoParts(Order o) { return o == DM || o == MD; }

struct Date {
  bool fEmpty = false;  // nothing entered, and the field need not be full
  Order order = NONE;
  int part[3] = {0, 0, 0};  // as written
  int iCursorPart = -1;     // the part under the cursor, -1 on a separator
  char chSep = '-';         // the first separator of the text
  int day = 0, month = 0, year = 0;
};

// The indexes of day, month and year among the written parts (-1: none).
void Roles(Order o, int* pd, int* pm, int* py) {
  switch (o) {
    case DMY: *pd = 0, *pm = 1, *py = 2; break;
    case MDY: *pd = 1, *pm = 0, *py = 2; break;
    case YMD: *pd = 2, *pm = 1, *py = 0; break;
    case DM: *pd = 0, *pm = 1, *py = -1; break;
    default: *pd = 1, *pm = 0, *py = -1; break;
  }
}

bool Parse(const KWPS* h, const FI* pfi, Date* pd) {
  if (!HasLine(pfi)) return false;
  pd->order = OrderOf(h, pfi->usSubType);
  if (pd->order == NONE) return false;
  const char* line = Line(pfi);
  const int len = std::min<int>(LineCapacity(pfi), kMaxDateText);
  bool fBlank = true;
  for (int c = 0; c < len && line[c] != '\0'; ++c) fBlank = fBlank && EmptyChar(pfi, line[c]);
  if (fBlank && (pfi->fs & FS_FULL)) {
    pd->fEmpty = true;
    return true;
  }
  int iPart = 0, cSep = 0;
  const int xCur = pfi->xCur + pfi->xOrg;
  for (int c = 0; c < len && line[c] != '\0' && iPart < 3; ++c) {
    const char ch = line[c];
    if (ch >= '0' && ch <= '9') {
      if (pd->part[iPart] < 10000) pd->part[iPart] = pd->part[iPart] * 10 + (ch - '0');
      if (c == xCur) pd->iCursorPart = iPart;
    } else if (ch == char(pfi->chFill)) {
      if (c == xCur) pd->iCursorPart = iPart;
    } else {
      // The date is written back with the separator it was typed with; a
      // short text such as 1-1-5 has a digit as its third character.
      if (cSep == 0) pd->chSep = ch;
      ++cSep;
      ++iPart;
    }
  }
  if (cSep != (TwoParts(pd->order) ? 1 : 2)) return false;
  int id, im, iy;
  Roles(pd->order, &id, &im, &iy);
  pd->day = pd->part[id];
  pd->month = pd->part[im];
  pd->year = iy >= 0 ? pd->part[iy] : 0;
  return true;
}

// The text of a date in its order, two digits at least per part.
std::string Format(const Date& d) {
  int id, im, iy;
  Roles(d.order, &id, &im, &iy);
  int part[3] = {0, 0, 0};
  part[id] = d.day;
  part[im] = d.month;
  if (iy >= 0) part[iy] = d.year;
  char buf[40];
  if (TwoParts(d.order)) {
    std::snprintf(buf, sizeof buf, "%02d%c%02d", part[0], d.chSep, part[1]);
  } else {
    std::snprintf(buf, sizeof buf, "%02d%c%02d%c%02d", part[0], d.chSep, part[1], d.chSep, part[2]);
  }
  return buf;
}

void Normalise(Date* pd) {
  if (pd->day <= 0) {
    --pd->month;
    pd->day = KWPMDAYS(uint16_t(pd->month < 0 ? 0 : pd->month), uint16_t(pd->year < 0 ? 0 : pd->year));
  } else if (pd->day > KWPMDAYS(uint16_t(pd->month), uint16_t(pd->year < 0 ? 0 : pd->year))) {
    pd->day = 1;
    ++pd->month;
  }
  if (pd->month <= 0) {
    pd->month = 12;
    --pd->year;
  } else if (pd->month > 12) {
    pd->month = 1;
    ++pd->year;
  }
  if (TwoParts(pd->order)) {
    pd->year = 0;
  } else if (pd->year < 0) {
    pd->year = 99;
  } else if (pd->year > 99) {
    pd->year = 0;
  }
}

uint16_t Step(KWPS* h, FI* pfi, bool fDayOnly) {
  const uint16_t key = pfi->keyLast;
  if (key != ('+' << 8) && key != ('-' << 8)) return KWPTKGEN(h, pfi);
  Date d;
  if (!Parse(h, pfi, &d) || d.fEmpty) return TYPE_REFUSE;
  const int delta = key == ('+' << 8) ? 1 : -1;
  int id, im, iy;
  Roles(d.order, &id, &im, &iy);
  const int part = fDayOnly ? id : d.iCursorPart;
  if (part < 0) return TYPE_REFUSE;
  if (part == id) d.day += delta;
  if (part == im) d.month += delta;
  if (part == iy) d.year += delta;
  Normalise(&d);
  if (KWPAFIPS(pfi, Format(d).c_str()) != 0) return TYPE_REFUSE;
  Redraw(h, pfi);
  return TYPE_REDRAWN | TYPE_DROP;
}

}  // namespace

KWSAPI uint16_t KWPMDAYS(uint16_t usMonth, uint16_t usYear) {
  static constexpr uint8_t kDays[14] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 31};
  if (usMonth > 13) return 31;
  if (usMonth == 2 && usYear % 4 == 0) return 29;
  return kDays[usMonth];
}

KWSAPI uint16_t KWPTKDATE(KWPS* h, FI* pfi) { return Step(h, pfi, false); }

KWSAPI uint16_t KWPTKDAY(KWPS* h, FI* pfi) { return Step(h, pfi, true); }

KWSAPI uint16_t KWPTXDATE(KWPS* h, FI* pfi) {
  Date d;
  if (!Parse(h, pfi, &d)) return EXIT_STAY;
  if (d.fEmpty) return EXIT_LEAVE;
  if (d.day <= 0 || d.month < 1 || d.month > 12) return EXIT_STAY;
  if (d.day > KWPMDAYS(uint16_t(d.month), uint16_t(d.year))) return EXIT_STAY;
  return EXIT_LEAVE;
}
