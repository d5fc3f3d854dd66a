// The search state of the run and the match with its one-character
// wildcard that the formatter uses to mark the hits of a line.
#include <cstdio>
#include <cstring>

#include "digest.h"
#include "searchmatch.h"

namespace {

char szSearch[CB_SEARCH];           // empty: no search active
char szCaseSensitive[2] = {'N', 0};  // "Y": case matters

}  // namespace

const char* SearchString() { return szSearch; }

bool SearchIsCaseSensitive() { return szCaseSensitive[0] == 'Y'; }

void SearchSetState(const char* pszSearch, const char* pszCaseSensitive) {
  std::memset(szSearch, 0, sizeof szSearch);
  std::strncpy(szSearch, pszSearch ? pszSearch : "", sizeof szSearch - 1);
  szCaseSensitive[0] = pszCaseSensitive ? pszCaseSensitive[0] : 'N';
  szCaseSensitive[1] = '\0';
}

void SearchClear(HDINF* p) {
  if (p)
    for (uint32_t i = 0; i < p->uscEntries; ++i) p->phdinfi[i].flHead &= ~HF_FOUND;
  std::memset(szSearch, 0, sizeof szSearch);
}

char* SearchMatch(char* text, const char* pattern) {
  // An empty pattern is no search: it would otherwise match at every
  // position and the callers would never finish stepping through the hits.
  if (!text || !pattern || !*pattern) return nullptr;
  SearchPattern sp;
  SearchPatternMake(&sp, pattern, SearchIsCaseSensitive(), false);
  const size_t cch = std::strlen(text);
  uint8_t* pb = reinterpret_cast<uint8_t*>(text);
  if (!SearchIsCaseSensitive()) SearchPatternFold(sp, pb, cch);
  const ptrdiff_t at = SearchPatternFind(sp, pb, cch);
  return at >= 0 ? text + at : nullptr;
}
