// Matching a search pattern against a text. A pattern without '?' is one
// substring search of the library's kind; a pattern with '?' is searched on
// its longest run of plain bytes, and only the starts that run puts forward
// are compared in full. Letters are folded through a table, once per byte.
#include "searchmatch.h"

#include <cstring>

namespace {

uint8_t FoldLetter(uint8_t b, bool fCaseSensitive) {
  if (!fCaseSensitive && b >= 'a' && b <= 'z') return uint8_t(b - 'a' + 'A');
  return b;
}

// Whether the whole pattern matches the bytes at pb (which hold at least
// sp.cb bytes).
bool MatchesAt(const SearchPattern& sp, const uint8_t* pb) {
  for (size_t k = 0; k < sp.cb; ++k)
    if (sp.abPattern[k] != '?' && sp.abPattern[k] != pb[k]) return false;
  return true;
}

void FindLongestRun(SearchPattern* psp) {
  psp->offRun = 0;
  psp->cbRun = 0;
  size_t k = 0;
  while (k < psp->cb) {
    if (psp->abPattern[k] == '?') {
      ++k;
      continue;
    }
    const size_t start = k;
    while (k < psp->cb && psp->abPattern[k] != '?') ++k;
    if (k - start > psp->cbRun) {
      psp->offRun = start;
      psp->cbRun = k - start;
    }
  }
}

}  // namespace

void SearchPatternMake(SearchPattern* psp, const char* pszPattern, bool fCaseSensitive,
                       bool fColons) {
  const size_t cch = pszPattern ? strnlen(pszPattern, CB_SEARCH - 1) : 0;
  psp->cb = cch;
  psp->fWild = false;
  for (size_t k = 0; k < cch; ++k) {
    psp->abPattern[k] = FoldLetter(uint8_t(pszPattern[k]), fCaseSensitive);
    psp->fWild |= psp->abPattern[k] == '?';
  }
  FindLongestRun(psp);
  for (int b = 0; b < 256; ++b) psp->abFold[b] = FoldLetter(uint8_t(b), fCaseSensitive);
  if (fColons) psp->abFold[0x01] = ':';
}

bool SearchPatternFolds(const SearchPattern& sp) {
  for (int b = 0; b < 256; ++b)
    if (sp.abFold[b] != b) return true;
  return false;
}

void SearchPatternFold(const SearchPattern& sp, uint8_t* pb, size_t cb) {
  for (size_t i = 0; i < cb; ++i) pb[i] = sp.abFold[pb[i]];
}

ptrdiff_t SearchPatternFind(const SearchPattern& sp, const uint8_t* pb, size_t cb) {
  if (sp.cb == 0 || cb < sp.cb) return -1;
  if (!sp.fWild) {
    const void* pv = memmem(pb, cb, sp.abPattern, sp.cb);
    return pv ? static_cast<const uint8_t*>(pv) - pb : -1;
  }
  const size_t lastStart = cb - sp.cb;
  if (sp.cbRun == 0) return 0;  // only '?': any start with room for it
  // The run sits at offRun inside every match, so each place the run occurs
  // names the one start that can hold it there.
  size_t from = sp.offRun;
  const size_t end = lastStart + sp.offRun + sp.cbRun;  // the run lies before here
  while (from + sp.cbRun <= end) {
    const void* pv = memmem(pb + from, end - from, sp.abPattern + sp.offRun, sp.cbRun);
    if (!pv) return -1;
    const size_t at = size_t(static_cast<const uint8_t*>(pv) - pb);
    const size_t start = at - sp.offRun;
    if (MatchesAt(sp, pb + start)) return ptrdiff_t(start);
    from = at + 1;
  }
  return -1;
}
