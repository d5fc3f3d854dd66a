// A digest read back into the writer's terms.
#include "digestreader.h"

#include <vector>

#include "digest.h"

namespace tdg {

namespace {

// The text part's first line: the description line the open dialog lists,
// as long as the loader lets it be, so that a source written back keeps it.
std::string DescriptionLine(FILE* f) {
  std::string line;
  std::rewind(f);
  for (int c; line.size() < CB_DESCRIPTION_MAX && (c = std::fgetc(f)) != EOF && c != '\n';)
    line += char(c);
  return line;
}

}  // namespace

bool ReadDigestSpec(FILE* f, const char* name, DigestSpec* spec, std::string* error) {
  HDINF* p = LoadDigest(f, name);
  if (!p) {
    *error = "the digest cannot be loaded";
    return false;
  }
  *spec = DigestSpec{};
  spec->textPart = {DescriptionLine(f)};
  std::vector<char> text(CB_TEXTITEM);
  bool ok = true;
  for (uint32_t i = 0; i < p->uscEntries && ok; ++i) {
    const HDINFI& e = p->phdinfi[i];
    WEntry w;
    w.kind = e.bKind;
    w.level = e.bLevel;
    w.flags = e.flHead;
    w.id = p->paszHeadId[i];
    if (ReadText(f, text.data(), CB_TEXTITEM, p, i, 0, 0) != RT_OK) {
      *error = "the text of entry " + std::to_string(i) + " cannot be read";
      ok = false;
    }
    w.text = text.data();
    spec->entries.push_back(std::move(w));
  }
  for (uint32_t k = 0; k < p->lcLinks; ++k) {
    const LNKINFI& l = p->plnkinfi[k];
    spec->links.push_back({l.iParagraph, l.offLink, l.cbLink, l.szTargetId});
  }
  for (uint32_t k = 0; k < p->lcIndexEntries && ok; ++k) {
    const IIN& in = p->piin[k];
    if (ReadText(f, text.data(), CB_TEXTITEM, p, 0, in.loffKeyword, RT_USE_LOFF) != RT_OK) {
      *error = "the text of keyword " + std::to_string(k) + " cannot be read";
      ok = false;
    }
    spec->keywords.push_back({in.usIndent, text.data(), in.iHeading});
  }
  FreeDigest(p);
  return ok;
}

}  // namespace tdg
