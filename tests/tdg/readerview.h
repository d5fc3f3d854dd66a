// What the reader shows of a digest, worked out in the test's own process
// by the reader's digest core: the contents lines, the body lines of every
// heading's text and the tables, as tdg contents, tdg text and tdg dump
// print them. Fast enough to run over hundreds of digests.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "coreseam.h"
#include "digest.h"
#include "digestwriter.h"
#include "memalloc.h"

namespace readerview {

struct View {
  bool loaded = false;
  std::string contents;                         // heading, then one line per contents line
  std::vector<std::string> headings;            // each heading's text, in entry order
  std::vector<std::vector<std::string>> texts;  // each heading's body lines
  std::string tables;                           // entries, links, keywords, one per line
  std::string encoding;                         // text base, offsets and code lengths
};

// Quoted, a line break written as \n; every text of every digest goes
// through here, so no string is made per character.
inline std::string Quote(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (size_t at = 0, nl; at <= s.size(); at = nl + 1) {
    nl = std::min(s.find('\n', at), s.size());
    out.append(s, at, nl - at);
    if (nl < s.size()) out += "\\n";
  }
  out += '"';
  return out;
}

inline View ViewFile(FILE* f) {
  View v;
  const CoreSeam before = Seam();
  CoreSeam quiet{};
  quiet.ErrorMessage = [](const char*) {};
  SetCoreSeam(quiet);
  HDINF* p = LoadDigest(f, "view.tdg");
  if (!p) {
    SetCoreSeam(before);
    return v;
  }
  v.loaded = true;
  std::vector<char*> lines(MAXLINES, nullptr);
  std::vector<uint8_t*> groups(MAXLINES, nullptr);
  int16_t cLines = 0;
  char szHeading[CB_CONTENTS_HEADING] = "";
  BuildContents(p, f, lines.data(), groups.data(), MAXLINES, &cLines, CB_CONTENTS_HEADING,
                szHeading);
  v.contents = std::string(szHeading) + "\n";
  for (int j = 0; j < cLines; ++j) v.contents += std::string(lines[j]) + "\n";
  BuildContents(nullptr, f, lines.data(), groups.data(), MAXLINES, &cLines, CB_CONTENTS_HEADING,
                szHeading);

  std::vector<char> text(CB_TEXTITEM);
  std::vector<char*> body(MAXBODYLINES, nullptr);
  std::vector<uint8_t*> bodyGroups(MAXBODYLINES, nullptr);
  v.encoding = "text base " + std::to_string(p->loffTextBase) + "\n";
  for (uint32_t i = 0; i < p->uscEntries; ++i) {
    const HDINFI& e = p->phdinfi[i];
    ReadText(f, text.data(), CB_TEXTITEM, p, i, 0, 0);
    v.tables += "entry " + std::to_string(i) + " kind " + std::to_string(e.bKind) + " level " +
                std::to_string(e.bLevel) + " flags " + std::to_string(e.flHead) + " id " +
                Quote(p->paszHeadId[i]) + " text " + Quote(text.data()) + "\n";
    v.encoding += "entry " + std::to_string(i) + " offset " + std::to_string(e.loffText) + "\n";
    if (e.bKind != HK_HEADING) continue;
    v.headings.push_back(text.data());
    SetCurrentLink(-1);
    int16_t cBody = 0, cchWidest = 0, iLinkLine = -1;
    FormatTextItem(f, p, int32_t(i), text.data(), CB_TEXTITEM, body.data(), &cBody,
                   bodyGroups.data(), &cchWidest, &iLinkLine);
    std::vector<std::string>& out = v.texts.emplace_back();
    for (int16_t j = 0; j < cBody; ++j) out.push_back(body[j]);
    FreeBodyLines(body.data(), bodyGroups.data(), cBody);
  }
  for (uint32_t k = 0; k < p->lcLinks; ++k) {
    const LNKINFI& l = p->plnkinfi[k];
    v.tables += "link " + std::to_string(k) + " paragraph " + std::to_string(l.iParagraph) +
                " offset " + std::to_string(l.offLink) + " length " + std::to_string(l.cbLink) +
                " target " + Quote(l.szTargetId) + "\n";
  }
  for (uint32_t k = 0; k < p->lcIndexEntries; ++k) {
    const IIN& in = p->piin[k];
    ReadText(f, text.data(), CB_TEXTITEM, p, 0, in.loffKeyword, RT_USE_LOFF);
    v.tables += "keyword " + std::to_string(k) + " indent " + std::to_string(in.usIndent) +
                " heading " + std::to_string(in.iHeading) + " text " + Quote(text.data()) + "\n";
    v.encoding +=
        "keyword " + std::to_string(k) + " offset " + std::to_string(in.loffKeyword) + "\n";
  }
  for (int b = 0; b < 256; ++b) v.encoding += std::to_string(code_length[b]) + " ";
  FreeDigest(p);
  SetCoreSeam(before);
  return v;
}

inline View ViewBytes(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> copy = bytes;
  FILE* f = copy.empty() ? std::tmpfile() : fmemopen(copy.data(), copy.size(), "rb");
  if (!f) return {};
  View v = ViewFile(f);
  std::fclose(f);
  return v;
}

inline View ViewSpec(const tdg::DigestSpec& spec) {
  return ViewBytes(tdg::WriteDigest(spec).bytes);
}

}  // namespace readerview
