// The nearest field in a direction: from beside the field just read, the
// cells of the virtual screen are searched along the starting line and its
// neighbours for a field of the list that the read would take.
#include "kwsreadimpl.h"

namespace kwsread {

namespace {

struct Search {
  int x, y;      // starting cell
  int dx, dy;    // scan step
  int stop;      // last column (horizontal) or row (vertical) visited
  bool fHorizontal;
};

bool Contains(const FI& f, int x, int y) {
  return x >= f.x && x < f.x + f.cx && y >= f.y && y < f.y + f.cy;
}

// The search for the key, or false when the key has none.
bool SearchFor(const KWPS* h, const FI& f, uint16_t key, Search* ps) {
  const int b = (f.fs & FS_BOX) ? 1 : 0;
  const int xLast = h->xMaxVirt, yLast = h->yMaxVirt;
  const int row = f.y + f.yCur;
  switch (key) {
    case TSKEY_LEFT:
    case TSKEY_BACKTAB:
      *ps = {f.x - b - 1, row, -1, 0, 0, true};
      return true;
    case TSKEY_RIGHT:
    case TSKEY_TAB:
      *ps = {f.x + f.cx + b, row, 1, 0, xLast, true};
      return true;
    case TSKEY_UP:
      *ps = {f.x + f.xCur, f.y - b - 1, 0, -1, 0, false};
      return true;
    case TSKEY_DOWN:
      *ps = {f.x + f.xCur, f.y + f.cy + b, 0, 1, yLast, false};
      return true;
    case TSKEY_END:
      *ps = {xLast, row, -1, 0, f.x + f.cx + b + 1, true};
      return true;
    case TSKEY_HOME:
      *ps = {0, row, 1, 0, f.x - b - 2, true};
      return true;
    default:
      return false;
  }
}

bool TakesAt(KWPS* h, FCB* const* papfcb, uint16_t count, uint16_t fsList, int n, int x, int y) {
  if (n < 1 || n > count) return false;
  FI f{};
  KWPANIMP(h, &f, papfcb[n - 1]);
  return Contains(f, x, y) && KwsListWants(h, papfcb[n - 1], uint16_t(n), fsList);
}

// The field drawn at a cell: the field map's answer when its field does lie
// there (the map may be out of date or off), else the first field of the
// list whose rectangle holds the cell.
int FieldAt(KWPS* h, FCB* const* papfcb, uint16_t count, uint16_t fsList, int x, int y) {
  const int n = KWPAGFLN(h, int16_t(x), int16_t(y));
  if (TakesAt(h, papfcb, count, fsList, n, x, y)) return n;
  for (int i = 1; i <= count; ++i) {
    if (TakesAt(h, papfcb, count, fsList, i, x, y)) return i;
  }
  return 0;
}

}  // namespace

int KwsNearestField(KWPS* h, FCB* const* papfcb, uint16_t count, uint16_t fsList, int iFrom,
                    uint16_t key) {
  FI from{};
  KWPANIMP(h, &from, papfcb[iFrom - 1]);
  Search s{};
  if (!SearchFor(h, from, key, &s)) return 0;
  if (s.x < 0 || s.x > h->xMaxVirt || s.y < 0 || s.y > h->yMaxVirt) return 0;
  const bool fOneRow = s.fHorizontal && (h->fbOptions & FBOPT_MADE);
  static constexpr int kOffsets[] = {0, 1, -1, 2, -2};
  for (const int d : kOffsets) {
    if (fOneRow && d != 0) break;
    // Horizontal searches try rows, vertical ones columns.
    const int x0 = s.fHorizontal ? s.x : s.x + d;
    const int y0 = s.fHorizontal ? s.y + d : s.y;
    if (x0 < 0 || x0 > h->xMaxVirt || y0 < 0 || y0 > h->yMaxVirt) continue;
    for (int x = x0, y = y0;; x += s.dx, y += s.dy) {
      if (x < 0 || x > h->xMaxVirt || y < 0 || y > h->yMaxVirt) break;
      if (s.fHorizontal ? (s.dx < 0 ? x < s.stop : x > s.stop)
                        : (s.dy < 0 ? y < s.stop : y > s.stop)) {
        break;
      }
      const int n = FieldAt(h, papfcb, count, fsList, x, y);
      if (n != 0 && n != iFrom) return n;
    }
  }
  return 0;
}

}  // namespace kwsread
