// The Table of Contents: the contents lines built from the entry table, the
// map from contents line to entry, the found-heading marks, and the walks
// that find a heading's line and expand the headings above it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "coreseam.h"
#include "digest.h"
#include "lnspig.h"
#include "memalloc.h"

int16_t cHeadLines = 0;
char szDigestTitle[81] = "";

namespace {

constexpr char szContents[] = "CONTENTS";
constexpr char szContentsSeparator[] = " - ";
constexpr uint16_t CCH_TITLE_MAX = 80;
constexpr uint16_t LEVEL_UNLIMITED = 999;
constexpr uint8_t CH_COLLAPSED = 0x1F;  // a downward triangle on the screen
constexpr uint8_t CH_EXPANDED = 0x1E;   // an upward triangle

// Appends psz to the heading without ever writing past cbHeading - 1 bytes.
void AppendBounded(char* pszHeading, uint16_t cbHeading, const char* psz) {
  size_t cch = std::strlen(pszHeading);
  size_t room = cbHeading - 1 - cch;
  size_t add = std::min(room, std::strlen(psz));
  std::memcpy(pszHeading + cch, psz, add);
  pszHeading[cch + add] = '\0';
}

void FreePreviousBuild(char** ppszLines, uint8_t** paplnspig, uint16_t MaxLines,
                       int16_t cOldLines) {
  const int cLines = std::clamp<int>(cOldLines, 0, MaxLines);
  for (int j = 0; j < cLines; ++j) {
    if (ppszLines[j]) MemFree(ppszLines[j]);
    ppszLines[j] = nullptr;
  }
  for (int j = 0; j < MaxLines; ++j) {
    if (paplnspig[j]) MemFree(paplnspig[j]);
    paplnspig[j] = nullptr;
  }
}

// Reads one title or heading text; a damaged one reads as empty. At most one
// damaged text is reported per build, and none that was reported before.
void ReadHeadingText(FILE* f, const HDINF* p, uint32_t i, char* pszText, bool* pfReported) {
  if (ReadText(f, pszText, CB_HEADING_TEXT, p, i, 0, 0) != RT_DAMAGED || *pfReported) return;
  *pfReported = ReportDamagedText(p, i);
}

void TakeTitle(const char* pszTitle, uint16_t cbHeading, char* pszHeading) {
  if (!*pszTitle) return;
  DigestTitleSet(pszTitle);
  // The heading buffer is cut to at most 80 bytes as well, whatever its size.
  const uint16_t cbCut = std::min<uint16_t>(cbHeading, CCH_TITLE_MAX + 1);
  AppendBounded(pszHeading, cbCut, szContentsSeparator);
  AppendBounded(pszHeading, cbCut, pszTitle);
}

// Blanks for the level, the triangle of a heading with subheadings at byte
// 2 * level, then the heading text.
char* MakeContentsLine(const HDINFI& e, const char* pszText) {
  const size_t cchIndent = 2 * size_t(e.bLevel) + 2;
  const size_t cchText = std::strlen(pszText);
  char* psz = static_cast<char*>(MemAlloc(uint32_t(cchIndent + cchText + 1), "Contents line"));
  std::memset(psz, ' ', cchIndent);
  if (e.flHead & HF_HASCHILDREN)
    psz[2 * e.bLevel] = char((e.flHead & HF_COLLAPSED) ? CH_COLLAPSED : CH_EXPANDED);
  std::memcpy(psz + cchIndent, pszText, cchText + 1);
  return psz;
}

// The whole line in the found-contents colour: the short one-item group.
uint8_t* MakeFoundGroup() {
  uint8_t* g = static_cast<uint8_t*>(MemAlloc(LNSPIG_SHORT_WHOLE_LINE, "Found heading group"));
  lnspig::SetHeader(g, 1, -1);
  lnspig::SetItem(lnspig::Item(g, 0), LNSPIG_WHOLELINE, 0, 999, ColorGet(14));
  return g;
}

}  // namespace

void DigestTitleSet(const char* pszTitle) {
  std::strncpy(szDigestTitle, pszTitle, CCH_TITLE_MAX);
  szDigestTitle[CCH_TITLE_MAX] = '\0';
}

const char* DigestTitleGet() { return szDigestTitle; }

uint16_t BuildContents(HDINF* p, FILE* f, char** ppszContentsLines, uint8_t** paplnspig,
                       uint16_t MaxLines, int16_t* pcHeadLines, uint16_t cbContentsHeading,
                       char* pszContentsHeading) {
  pszContentsHeading[0] = '\0';
  AppendBounded(pszContentsHeading, cbContentsHeading, szContents);
  FreePreviousBuild(ppszContentsLines, paplnspig, MaxLines, *pcHeadLines);
  DigestTitleSet("");

  uint16_t j = 0;
  if (p) {
    p->uscbWidestHeadLine = 0;
    // The map is all zeros past the lines the last build stored (the loader
    // zero-fills it): only those are cleared, so that a first build does not
    // touch a map of tens of thousands of entries for a thousand lines.
    if (p->cHeadMapStored) std::memset(p->pHeadMap, 0, sizeof(uint16_t) * p->cHeadMapStored);
    char szText[CB_HEADING_TEXT];
    bool fReported = false;
    unsigned limit = LEVEL_UNLIMITED;
    for (uint32_t i = 0; i < p->uscEntries && j < MaxLines - 1; ++i) {
      const HDINFI& e = p->phdinfi[i];
      if (e.bKind == HK_TITLE) {
        ReadHeadingText(f, p, i, szText, &fReported);
        TakeTitle(szText, cbContentsHeading, pszContentsHeading);
        continue;
      }
      if (e.bKind != HK_HEADING || e.bLevel >= limit || (e.flHead & HF_HIDDEN)) continue;
      ReadHeadingText(f, p, i, szText, &fReported);
      char* pszLine = MakeContentsLine(e, szText);
      ppszContentsLines[j] = pszLine;
      const size_t cch = std::strlen(pszLine);
      if (cch > p->uscbWidestHeadLine)
        p->uscbWidestHeadLine = uint16_t(std::min<size_t>(cch, 0xFFFF));
      limit = (e.flHead & HF_COLLAPSED) ? unsigned(e.bLevel) + 1 : LEVEL_UNLIMITED;
      p->pHeadMap[j] = uint16_t(i);
      if (e.flHead & HF_FOUND) paplnspig[j] = MakeFoundGroup();
      ++j;
    }
  }
  if (p) p->cHeadMapStored = j;
  *pcHeadLines = int16_t(j);
  Seam().ShowContentsTitle(pszContentsHeading);
  return 0;
}

int16_t FindContentsLine(const HDINF* p, uint16_t i) {
  if (!p) return -1;
  const int cLines = std::min<int>(cHeadLines, p->uscEntries);
  for (int j = 0; j < cLines; ++j)
    if (p->pHeadMap[j] == i) return int16_t(j);
  return -1;
}

uint16_t RevealHeading(HDINFI* phdinfi, uint16_t n) {
  // Every heading that contains n is the nearest visible heading before it
  // of a lower level than the last one found, up to level 0.
  unsigned lvl = phdinfi[n].bLevel;
  phdinfi[n].flHead &= ~HF_COLLAPSED;
  for (int32_t i = int32_t(n) - 1; i >= 0 && lvl > 0; --i) {
    HDINFI& e = phdinfi[i];
    if (e.bKind != HK_HEADING || (e.flHead & HF_HIDDEN) || e.bLevel >= lvl) continue;
    e.flHead &= ~HF_COLLAPSED;
    lvl = e.bLevel;
  }
  return 0;
}
