// Everything the reader does with a digest, run over arbitrary bytes: load
// them, read every text, check that the two decode walks agree, build the
// contents, search, format every heading's text, and free it all. The digest
// fuzz target runs it on each input; the core tests replay the kept inputs
// through it, so a crash once found stays found.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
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
  if (HDINF* p = LoadDigest(f, "fuzz.tdg")) {
    ReadEveryText(f, p);
    ShowEveryHeading(f, p);
    FreeDigest(p);
  }
  std::fclose(f);
  // With the digest's decode table, or the empty one a rejected load left.
  std::string fault = CompareWalksAllCounts(data, size);
  if (fault.empty()) fault = ExerciseDecoder(data, size);
  if (fault.empty() && MemTotal() != cbHeldBefore)
    fault = std::to_string(MemTotal() - cbHeldBefore) + " bytes left held";
  ResetDecoder();
  SetCoreSeam(seamBefore);
  return fault;
}

}  // namespace digest_exercise
