// The search state of the run, the match with its one-character wildcard,
// and the search over every paragraph of the digest.
#include <cstdio>
#include <cstring>
#include <string>

#include "digest.h"
#include "memalloc.h"

namespace {

char szSearch[CB_SEARCH];           // empty: no search active
char szCaseSensitive[2] = {'N', 0};  // "Y": case matters

constexpr uint16_t CB_SEARCH_BUFFER = 10001;  // 10,000 text bytes and the NUL

void UpperCase(char* psz) {
  for (; *psz; ++psz)
    if (*psz >= 'a' && *psz <= 'z') *psz = char(*psz - 'a' + 'A');
}

// Whether pattern matches text at its start; '?' takes any one character.
// The whole pattern must lie inside the text, so a match may end exactly at
// the text's end but not beyond it.
bool MatchesAt(const char* text, const char* pattern) {
  for (; *pattern; ++pattern, ++text) {
    if (*text == '\0') return false;
    if (*pattern != '?' && *pattern != *text) return false;
  }
  return true;
}

char* WildcardSearch(char* text, const char* pattern) {
  for (char* start = text; *start; ++start)
    if (MatchesAt(start, pattern)) return start;
  return nullptr;
}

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
  std::string copy(pattern);
  if (!SearchIsCaseSensitive()) {
    UpperCase(text);
    UpperCase(copy.data());
  }
  if (copy.find('?') == std::string::npos) return std::strstr(text, copy.c_str());
  return WildcardSearch(text, copy.c_str());
}

int32_t SearchDigest(FILE* f, HDINF* p, int32_t* plGotoHeading) {
  // No search string is no search: the found flags of the last one stay.
  if (!p || !szSearch[0]) return 0;
  char* pszBuffer = static_cast<char*>(MemAlloc(CB_SEARCH_BUFFER, "Search buffer"));
  int32_t lHits = 0;
  int32_t h = -1;
  bool fGotoSet = false;
  bool fDamageReported = false;
  for (uint32_t j = 0; j < p->uscEntries; ++j) {
    HDINFI& e = p->phdinfi[j];
    e.flHead &= ~HF_FOUND;
    if (e.bKind == HK_HEADING) {
      h = int32_t(j);
      continue;
    }
    if (e.bKind != HK_PARAGRAPH) continue;
    if (ReadText(f, pszBuffer, CB_SEARCH_BUFFER, p, j, 0, 0) == RT_DAMAGED && !fDamageReported)
      fDamageReported = ReportDamagedText(p, j);
    if (!SearchMatch(pszBuffer, szSearch)) continue;
    ++lHits;
    if (h < 0) continue;
    if (!fGotoSet && plGotoHeading) *plGotoHeading = h;
    fGotoSet = true;
    p->phdinfi[h].flHead |= HF_FOUND;
    RevealHeading(p->phdinfi, uint16_t(h));
  }
  MemFree(pszBuffer);
  return lHits;
}
