// Everything the reader does with a digest, run over arbitrary bytes: load
// them, read every text, check that the two decode walks agree and that the
// fast search (on one thread and on several) agrees with the one-by-one
// search, build the contents, search, format every heading's text, and free
// it all. The digest fuzz target runs it on each input; the core tests replay the kept inputs
// through it, so a crash once found stays found.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "coreseam.h"
#include "digest.h"
#include "memalloc.h"

namespace digest_exercise {

// Both walks over the same bytes, with the current decode table; a
// description of the difference, or "".
inline std::string CompareWalks(const uint8_t* pb, size_t cb, uint16_t count) {
  std::vector<uint8_t> a(size_t(count) + 1, 0xA5), b(size_t(count) + 1, 0xA5);
  const uint16_t ca = DecodeText(pb, cb, count, a.data());
  const uint16_t cf = DecodeTextFast(pb, cb, count, b.data());
  if (ca != cf) return "the walks produced " + std::to_string(ca) + " and " + std::to_string(cf) + " bytes";
  if (a != b) return "the walks produced different bytes";
  return "";
}

inline void ReadEveryText(FILE* f, const HDINF* p) {
  std::vector<char> sz(CB_TEXTITEM);
  for (uint32_t i = 0; i < p->uscEntries; ++i) ReadText(f, sz.data(), CB_TEXTITEM, p, i, 0, 0);
  char szKeyword[100];
  for (uint32_t k = 0; k < p->lcIndexEntries; ++k)
    ReadText(f, szKeyword, sizeof szKeyword, p, 0, p->piin[k].loffKeyword, RT_USE_LOFF);
}

// The contents (built twice: before and after a search marks its hits),
// and every heading's text formatted as the text screen shows it.
inline void ShowEveryHeading(FILE* f, HDINF* p) {
  std::vector<char*> apszContents(MAXLINES, nullptr);
  std::vector<uint8_t*> apgContents(MAXLINES, nullptr);
  int16_t cLines = 0;
  char szHeading[CB_CONTENTS_HEADING];
  BuildContents(p, f, apszContents.data(), apgContents.data(), MAXLINES, &cLines,
                CB_CONTENTS_HEADING, szHeading);
  SearchSetState("E?", "N");
  int32_t lGoto = -1;
  SearchDigest(f, p, &lGoto);
  BuildContents(p, f, apszContents.data(), apgContents.data(), MAXLINES, &cLines,
                CB_CONTENTS_HEADING, szHeading);

  std::vector<char> szTextItem(CB_TEXTITEM);
  std::vector<char*> apszBody(MAXBODYLINES, nullptr);
  std::vector<uint8_t*> apgBody(MAXBODYLINES, nullptr);
  for (uint32_t i = 0; i < p->uscEntries; ++i) {
    if (p->phdinfi[i].bKind != HK_HEADING) continue;
    TEXTSTATS ts;
    TextStats(p, int32_t(i), &ts);
    int16_t cBody = 0, cchWidest = 0, iLinkLine = -1;
    FormatTextItem(f, p, int32_t(i), szTextItem.data(), CB_TEXTITEM, apszBody.data(), &cBody,
                   apgBody.data(), &cchWidest, &iLinkLine);
    FreeBodyLines(apszBody.data(), apgBody.data(), cBody);
  }
  SearchClear(p);
  // Without a digest the build only lets go of the previous lines.
  BuildContents(nullptr, f, apszContents.data(), apgContents.data(), MAXLINES, &cLines,
                CB_CONTENTS_HEADING, szHeading);
}

// The search as the reader's first version made it, kept as the measure of
// the fast one: every paragraph read with ReadText, upper-cased byte by
// byte, and the pattern tried at every start.
// It walks plain bytes: it runs over every paragraph of a digest of
// megabytes, in builds without optimisation too.
inline bool MatchesSomewhere(std::string text, std::string pattern, bool fCase) {
  if (pattern.empty()) return false;
  auto upper = [](std::string& s) {
    for (char *pc = s.data(), *pcEnd = pc + s.size(); pc < pcEnd; ++pc)
      if (*pc >= 'a' && *pc <= 'z') *pc = char(*pc - 'a' + 'A');
  };
  if (!fCase) {
    upper(text);
    upper(pattern);
  }
  const char* const pchText = text.data();
  const char* const pchPattern = pattern.data();
  const size_t cchText = text.size(), cchPattern = pattern.size();
  for (size_t s = 0; s + cchPattern <= cchText; ++s) {
    size_t k = 0;
    while (k < cchPattern && (pchPattern[k] == '?' || pchPattern[k] == pchText[s + k])) ++k;
    if (k == cchPattern) return true;
  }
  return false;
}

inline int32_t SearchOneByOne(FILE* f, HDINF* p, int32_t* plGotoHeading) {
  if (!SearchString()[0]) return 0;
  std::vector<char> sz(10001);
  int32_t lHits = 0, h = -1;
  bool fGotoSet = false;
  for (uint32_t j = 0; j < p->uscEntries; ++j) {
    HDINFI& e = p->phdinfi[j];
    e.flHead &= ~HF_FOUND;
    if (e.bKind == HK_HEADING) h = int32_t(j);
    if (e.bKind != HK_PARAGRAPH) continue;
    ReadText(f, sz.data(), uint16_t(sz.size()), p, j, 0, 0);
    if (!MatchesSomewhere(sz.data(), SearchString(), SearchIsCaseSensitive())) continue;
    ++lHits;
    if (h < 0) continue;
    if (!fGotoSet) *plGotoHeading = h;
    fGotoSet = true;
    p->phdinfi[h].flHead |= HF_FOUND;
    RevealHeading(p->phdinfi, uint16_t(h));
  }
  return lHits;
}

// The fast search on each of the thread counts against the one-by-one
// search, from the same flags, for one pattern: "" when hit count, heading
// to go to and every entry's flags agree.
inline std::string CompareSearches(FILE* f, HDINF* p, const char* pszPattern, const char* pszCase,
                                   std::initializer_list<unsigned> threadCounts) {
  std::vector<uint32_t> flBefore(p->uscEntries);
  for (uint32_t j = 0; j < p->uscEntries; ++j) flBefore[j] = p->phdinfi[j].flHead;
  SearchSetState(pszPattern, pszCase);
  int32_t lGotoSlow = -7;
  const int32_t lHitsSlow = SearchOneByOne(f, p, &lGotoSlow);
  std::vector<uint32_t> flSlow(p->uscEntries);
  for (uint32_t j = 0; j < p->uscEntries; ++j) flSlow[j] = p->phdinfi[j].flHead;
  for (unsigned cThreads : threadCounts) {
    for (uint32_t j = 0; j < p->uscEntries; ++j) p->phdinfi[j].flHead = flBefore[j];
    int32_t lGotoFast = -7;
    const int32_t lHitsFast = SearchDigestThreads(f, p, &lGotoFast, cThreads);
    const std::string what = std::string("search for \"") + pszPattern + "\" (case " + pszCase +
                             ", " + std::to_string(cThreads) + " threads)";
    if (lHitsSlow != lHitsFast)
      return what + ": " + std::to_string(lHitsFast) + " hits, not " + std::to_string(lHitsSlow);
    if (lGotoSlow != lGotoFast)
      return what + ": goes to " + std::to_string(lGotoFast) + ", not " + std::to_string(lGotoSlow);
    for (uint32_t j = 0; j < p->uscEntries; ++j)
      if (p->phdinfi[j].flHead != flSlow[j])
        return what + ": flags of entry " + std::to_string(j) + " differ";
  }
  return "";
}

// The fast search against the one-by-one search for patterns of each kind:
// plain, with '?', all '?', a colon (which the text byte 0x01 reads as).
inline std::string CompareSearchKinds(FILE* f, HDINF* p) {
  struct Kind {
    const char* pszPattern;
    const char* pszCase;
  };
  std::string fault;
  for (const Kind& k : {Kind{"e", "N"}, Kind{"E?", "N"}, Kind{"?e?", "Y"}, Kind{"??", "Y"},
                        Kind{":", "Y"}, Kind{"th", "N"}})
    if (fault.empty()) fault = CompareSearches(f, p, k.pszPattern, k.pszCase, {1u, 4u});
  return fault;
}

// Makes the code tables empty, so that what an input does never depends on
// the inputs before it.
inline void ResetDecoder() {
  std::memset(aulCode, 0, sizeof aulCode);
  std::memset(code_length, 0, sizeof code_length);
  BuildDecodeTree();
}

// The walks over every count that matters, with the current decode table.
inline std::string CompareWalksAllCounts(const uint8_t* pb, size_t cb) {
  std::string fault;
  for (uint16_t count : {uint16_t(1), uint16_t(cb), uint16_t(65535)})
    if (fault.empty()) fault = CompareWalks(pb, cb, count);
  return fault;
}

// The decoder alone: the input's first 1,280 bytes as code tables (lengths
// brought to 0..32), the rest as compressed bytes.
inline std::string ExerciseDecoder(const uint8_t* data, size_t size) {
  constexpr size_t CB_TABLES = 256 * 4 + 256;
  if (size < CB_TABLES) return "";
  for (int v = 0; v < 256; ++v) {
    const uint8_t* pb = data + 4 * v;
    aulCode[v] = uint32_t(pb[0]) | uint32_t(pb[1]) << 8 | uint32_t(pb[2]) << 16 | uint32_t(pb[3]) << 24;
    code_length[v] = uint8_t(data[1024 + v] % 33);
  }
  BuildDecodeTree();
  return CompareWalksAllCounts(data + CB_TABLES, size - CB_TABLES);
}

// "" when everything held; otherwise what went wrong (a crash is found by
// the sanitizers instead).
inline std::string ExerciseDigest(const uint8_t* data, size_t size) {
  const CoreSeam seamBefore = Seam();
  CoreSeam quiet{};
  quiet.ErrorMessage = [](const char*) {};
  SetCoreSeam(quiet);
  ResetDecoder();
  const uint32_t cbHeldBefore = MemTotal();

  // fmemopen wants a buffer of at least one byte it may call its own.
  std::vector<uint8_t> bytes(data, data + size);
  FILE* f = size ? fmemopen(bytes.data(), size, "rb") : std::tmpfile();
  if (!f) {
    SetCoreSeam(seamBefore);
    return "the input cannot be opened as a file";
  }
  std::string fault;
  if (HDINF* p = LoadDigest(f, "fuzz.tdg")) {
    ReadEveryText(f, p);
    fault = CompareSearchKinds(f, p);
    ShowEveryHeading(f, p);
    FreeDigest(p);
  }
  std::fclose(f);
  // With the digest's decode table, or the empty one a rejected load left.
  if (fault.empty()) fault = CompareWalksAllCounts(data, size);
  if (fault.empty()) fault = ExerciseDecoder(data, size);
  if (fault.empty() && MemTotal() != cbHeldBefore)
    fault = std::to_string(MemTotal() - cbHeldBefore) + " bytes left held";
  ResetDecoder();
  SetCoreSeam(seamBefore);
  return fault;
}

}  // namespace digest_exercise
