// The text formatter: the paragraphs under a heading become body lines of a
// blank and at most 75 characters, each with a group that marks its search
// hits and link buttons.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "digest.h"
#include "lnspig.h"
#include "memalloc.h"

namespace {

// The line being built: 75 characters and the terminator.
char szLineBuild[LINEWIDTH + 1];

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct LinkItem {
  uint16_t col;
  uint16_t len;
  uint16_t attr;
  const char* pszTarget;
};

// Every hit of the current search in the line, as columns of the body line
// (the leading blank is column 0). Each search after a hit starts one
// character after it, so overlapping hits are all found.
std::vector<uint16_t> FindHits(const char* pszLine) {
  std::vector<uint16_t> hits;
  const char* pszPattern = SearchString();
  if (!*pszPattern) return hits;
  std::string scratch(pszLine);  // the match upper-cases what it searches
  char* pszFrom = scratch.data();
  while (char* pszHit = SearchMatch(pszFrom, pszPattern)) {
    hits.push_back(uint16_t(pszHit - scratch.data() + 1));
    pszFrom = pszHit + 1;
  }
  return hits;
}

uint8_t* MakeLineGroup(const std::vector<uint16_t>& hits, const std::vector<LinkItem>& links,
                       int32_t lFirstLink) {
  const int cItems = int(hits.size() + links.size());
  uint8_t* g = static_cast<uint8_t*>(MemAlloc(lnspig::GroupSize(cItems), "Body line group"));
  lnspig::SetHeader(g, uint16_t(cItems), lFirstLink);
  const uint16_t cchPattern = uint16_t(std::strlen(SearchString()));
  int k = 0;
  for (uint16_t col : hits)
    lnspig::SetItem(lnspig::Item(g, k++), LNSPIG_FOUND, col, cchPattern, ColorGet(15));
  for (const LinkItem& l : links)
    lnspig::SetItem(lnspig::Item(g, k++), LNSPIG_LINK, l.col, l.len, l.attr, l.pszTarget);
  return g;
}

// Gives the numbers of the paragraph's links that no line took (they lie
// past the end of its text, which only a damaged digest does), so that the
// numbers of all later buttons stay their places in the link table.
void SkipUnplacedLinks(const HDINF* p, int32_t liParagraph, int32_t iLink,
                       int32_t* pcLinksInTextItem) {
  if (iLink < 0) return;
  for (; iLink < int32_t(p->lcLinks) && p->plnkinfi[iLink].iParagraph == liParagraph; ++iLink)
    ++*pcLinksInTextItem;
}

void RaiseWidest(int16_t* pcchWidest, size_t cch) {
  if (int(cch) > *pcchWidest) *pcchWidest = int16_t(cch);
}

}  // namespace

uint16_t FindBreak(uint16_t room, const char* pszRawLinePos) {
  const size_t n = std::min<size_t>(room, std::strlen(pszRawLinePos));
  for (size_t q = n; q >= 1; --q) {
    if (IsWhite(pszRawLinePos[q])) return uint16_t(q == n ? q : q + 1);
  }
  return uint16_t(n);
}

int32_t FirstLinkOfParagraph(const HDINF* p, int32_t liParagraph) {
  if (!p || liParagraph < 0) return -1;
  for (uint32_t k = 0; k < p->lcLinks; ++k)
    if (p->plnkinfi[k].iParagraph == liParagraph) return int32_t(k);
  return -1;
}

int LinkInLine(int32_t iLink, int32_t liParagraph, uint16_t offLine, uint16_t cchLine,
               const HDINF* p) {
  if (!p || iLink < 0 || uint32_t(iLink) >= p->lcLinks) return 0;
  const LNKINFI& l = p->plnkinfi[iLink];
  return l.iParagraph == liParagraph && uint32_t(l.offLink) < uint32_t(offLine) + cchLine;
}

void EmitBodyLine(char** ppszBodyLines, uint8_t** paplnspigSpecialGroups, int16_t* piBodyLines,
                  const char* pszNewLine, HDINF* p, int32_t liParagraph, uint16_t* poffParagraph,
                  int32_t* piLinkInfoItem, int32_t* pcLinksInTextItem,
                  int16_t* piCurrentLinkLine) {
  // The caller's arrays end at 5,000 lines; what would follow is not shown.
  if (*piBodyLines >= MAXBODYLINES) return;
  const int16_t iLine = *piBodyLines;
  const size_t cch = std::strlen(pszNewLine);
  char* pszLine = static_cast<char*>(MemAlloc(uint32_t(cch + 2), "Body line"));
  pszLine[0] = ' ';
  std::memcpy(pszLine + 1, pszNewLine, cch + 1);
  ppszBodyLines[iLine] = pszLine;

  const std::vector<uint16_t> hits = FindHits(pszNewLine);

  std::vector<LinkItem> links;
  int32_t lFirstLink = -1;
  if (*piLinkInfoItem != -1) {
    if (CurrentLink() < 0) SetCurrentLink(0);
    while (LinkInLine(*piLinkInfoItem, liParagraph, *poffParagraph, uint16_t(cch), p)) {
      const LNKINFI& l = p->plnkinfi[*piLinkInfoItem];
      const int32_t lNumber = (*pcLinksInTextItem)++;
      if (lFirstLink < 0) lFirstLink = lNumber;
      const bool fCurrent = lNumber == CurrentLink();
      if (fCurrent) *piCurrentLinkLine = iLine;
      // A link the table places before the line (a damaged table) starts at
      // the line's first column rather than outside it.
      const int col = std::max(0, int(l.offLink) - int(*poffParagraph) + 1);
      links.push_back({uint16_t(col), l.cbLink, ColorGet(fCurrent ? 10 : 9), l.szTargetId});
      ++*piLinkInfoItem;
    }
  }

  if (!hits.empty() || !links.empty())
    paplnspigSpecialGroups[iLine] = MakeLineGroup(hits, links, lFirstLink);
  ++*piBodyLines;
}

void FormatParagraph(HDINF* p, int32_t liParagraph, char** ppszBodyLines,
                     uint8_t** paplnspigSpecialGroups, int16_t* piBodyLines, char* pszInputText,
                     int32_t* pcLinksInTextItem, int16_t* pcchWidest, int16_t* piCurrentLinkLine) {
  size_t cchBuild = 0;
  szLineBuild[0] = '\0';
  char* const pszStart = pszInputText;
  char* t = pszInputText;
  uint16_t offLine = 0;  // paragraph position of the line's first kept character
  int32_t iLink = FirstLinkOfParagraph(p, liParagraph);

  auto emit = [&](const char* psz) {
    EmitBodyLine(ppszBodyLines, paplnspigSpecialGroups, piBodyLines, psz, p, liParagraph, &offLine,
                 &iLink, pcLinksInTextItem, piCurrentLinkLine);
  };

  while (*t && *piBodyLines < MAXBODYLINES) {
    if (cchBuild == 0) offLine = uint16_t(t - pszStart);
    const size_t n = std::strlen(t);
    const size_t room = LINEWIDTH - cchBuild;
    size_t take = n > room ? FindBreak(uint16_t(room), t) : n;
    // Only the first line feed ahead is turned into a blank: one within the
    // line ends it, one further on lets the text flow across it.
    if (char* pLf = std::strchr(t, '\n')) {
      *pLf = ' ';
      if (size_t(pLf - t) < take) take = size_t(pLf - t) + 1;
    }
    // A single blank at the start of a line is dropped; the line then starts
    // one character later in the paragraph, which is where its buttons go.
    if (cchBuild == 0 && IsWhite(t[0]) && !IsWhite(t[1])) {
      --take;
      ++t;
      offLine = uint16_t(t - pszStart);
    }
    std::memcpy(szLineBuild + cchBuild, t, take);
    cchBuild += take;
    szLineBuild[cchBuild] = '\0';
    t += take;
    if (*t) {
      RaiseWidest(pcchWidest, cchBuild);
      emit(szLineBuild);
      cchBuild = 0;
      szLineBuild[0] = '\0';
    } else if (cchBuild < size_t(LINEWIDTH)) {
      szLineBuild[cchBuild++] = ' ';
      szLineBuild[cchBuild] = '\0';
    }
  }
  if (cchBuild == 0) offLine = uint16_t(t - pszStart);
  RaiseWidest(pcchWidest, cchBuild);
  emit(szLineBuild);
  offLine = uint16_t(t - pszStart);
  emit("");
  SkipUnplacedLinks(p, liParagraph, iLink, pcLinksInTextItem);
}

uint16_t FormatTextItem(FILE* f, HDINF* p, int32_t liSelectedLine, char* pszTextItem,
                        uint16_t cbText, char** ppszBodyLines, int16_t* pcBodyLines,
                        uint8_t** paplnspigText, int16_t* pcchWidest, int16_t* piCurrentLinkLine) {
  *piCurrentLinkLine = -1;
  *pcBodyLines = 0;
  int32_t cLinksInTextItem = 0;
  if (!p || liSelectedLine < 0 || liSelectedLine >= p->uscEntries) return 0;

  // The heading's text is the paragraphs directly after it (as TextStats
  // counts them, so link numbers agree); without any it is one empty
  // paragraph that holds no links.
  int32_t i = liSelectedLine + 1;
  if (i >= p->uscEntries || p->phdinfi[i].bKind != HK_PARAGRAPH) {
    pszTextItem[0] = '\0';
    FormatParagraph(p, -1, ppszBodyLines, paplnspigText, pcBodyLines, pszTextItem,
                    &cLinksInTextItem, pcchWidest, piCurrentLinkLine);
    return 0;
  }
  bool fReported = false;
  for (; i < p->uscEntries && p->phdinfi[i].bKind == HK_PARAGRAPH; ++i) {
    if (*pcBodyLines >= MAXBODYLINES) break;
    if (ReadText(f, pszTextItem, cbText, p, uint32_t(i), 0, 0) == RT_DAMAGED && !fReported)
      fReported = ReportDamagedText(p, uint32_t(i));
    FormatParagraph(p, i, ppszBodyLines, paplnspigText, pcBodyLines, pszTextItem,
                    &cLinksInTextItem, pcchWidest, piCurrentLinkLine);
  }
  return 0;
}

void FreeBodyLines(char** ppszBodyLines, uint8_t** paplnspigText, int16_t cLines) {
  for (int16_t j = 0; j < cLines; ++j) {
    if (ppszBodyLines[j]) MemFree(ppszBodyLines[j]);
    ppszBodyLines[j] = nullptr;
    if (paplnspigText[j]) MemFree(paplnspigText[j]);
    paplnspigText[j] = nullptr;
  }
}
