// Lays out a digest file: the text part, the table part in the order the
// loader reads it, then the text records. Every integer is little-endian and
// written byte by byte.
#include <stdexcept>

#include "digest.h"
#include "digestwriter.h"

namespace tdg {
namespace {

void Put8(std::vector<uint8_t>& out, uint32_t v) { out.push_back(uint8_t(v)); }

// Low byte first: 0x1234 goes out as 34 12. Higher bits are dropped silently, so a size must be
// range-checked before it gets here, as WriteDigest and TextRecord do.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

// A NUL-terminated string in a 21-byte field; exactly 21 bytes leave no NUL.
void PutIdField(std::vector<uint8_t>& out, const std::string& id) {
  if (id.size() > size_t(CB_HEADID))
    throw std::invalid_argument("an id longer than its field: " + id);
  out.insert(out.end(), id.begin(), id.end());
  // Zero padding keeps every field the same size: a 5-byte id gets 16 zeros, a full one none.
  out.insert(out.end(), CB_HEADID - id.size(), 0);
}

void PutTextPart(std::vector<uint8_t>& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\n');
  }
  // A form feed on a line of its own closes the text part; the table part starts right after its
  // line feed.
  out.push_back(0x0C);
  out.push_back('\n');
}

// Writes 12 bytes per entry. textOffset runs parallel to entries and counts from the text base,
// not from the start of the file.
void PutEntries(std::vector<uint8_t>& out, const std::vector<WEntry>& entries,
                const std::vector<uint32_t>& textOffset) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const WEntry& e = entries[i];
    Put8(out, e.kind);
    Put8(out, e.level);
    Put32(out, e.flags);
    Put32(out, textOffset[i]);
    Put16(out, e.reserved);
  }
}

void PutLinks(std::vector<uint8_t>& out, const std::vector<WLink>& links) {
  for (const WLink& link : links) {
    Put16(out, link.paragraph);
    Put16(out, link.offset);
    Put16(out, link.length);
    PutIdField(out, link.target);
  }
}

void PutKeywords(std::vector<uint8_t>& out, const std::vector<WKeyword>& keywords,
                 const std::vector<uint32_t>& textOffset) {
  for (size_t i = 0; i < keywords.size(); ++i) {
    Put16(out, keywords[i].indent);
    Put32(out, textOffset[i]);
    Put16(out, keywords[i].heading);
    // Six zero bytes fill the record up to 14 bytes.
    out.insert(out.end(), 6, 0);
  }
}

// All 256 code words come first, 4 bytes each, then the 256 lengths; the fixed 1024 bytes of words
// are what WriteDigest adds to find codeLengthAt.
void PutCode(std::vector<uint8_t>& out, const PrefixCode& code) {
  for (uint32_t word : code.code) Put32(out, word);
  for (uint8_t len : code.length) Put8(out, len);
}

// One text record. The loader relies on at least one compressed byte, so an
// empty text gets a single zero byte.
std::vector<uint8_t> TextRecord(const PrefixCode& code, const std::string& text) {
  if (text.size() > 0xFFFF) throw std::invalid_argument("a text longer than 65,535 bytes");
  std::vector<uint8_t> packed = EncodeText(code, text);
  if (packed.empty()) packed.push_back(0);
  // Checked apart from the text's own size because packing can lengthen a text: 20,000 bytes with
  // 32-bit code words make 80,000.
  if (packed.size() > 0xFFFF)
    throw std::invalid_argument("a text whose compressed bytes exceed 65,535");
  std::vector<uint8_t> record;
  // The compressed size precedes the text's size. An empty text gives 01 00 00 00 00: one packed
  // byte, no text bytes, then the zero byte itself.
  Put16(record, uint32_t(packed.size()));
  Put16(record, uint32_t(text.size()));
  record.insert(record.end(), packed.begin(), packed.end());
  return record;
}

}  // namespace

// Has to cover the same texts that WriteDigest encodes, or a byte could end up without a code
// word. The loops use unsigned char so that bytes above 0x7F don't become negative indexes.
std::array<uint64_t, 256> CountBytes(const DigestSpec& spec) {
  std::array<uint64_t, 256> freq{};
  for (const WEntry& e : spec.entries)
    for (unsigned char c : e.text) ++freq[c];
  for (const WKeyword& k : spec.keywords)
    for (unsigned char c : k.text) ++freq[c];
  return freq;
}

WrittenDigest WriteDigest(const DigestSpec& spec) {
  if (spec.entries.size() > 0xFFFF) throw std::invalid_argument("more than 65,535 entries");
  WrittenDigest wd;
  wd.code = spec.code ? *spec.code : BuildHuffmanCode(CountBytes(spec));

  // The records first, so that the tables can hold their offsets.
  std::vector<uint8_t> area;
  // The offset is taken before the record is appended, so it marks the record's start: the first
  // is 0, and after a 10-byte record the next is 10. Keyword records follow in the same area.
  for (const WEntry& e : spec.entries) {
    wd.entryTextOffset.push_back(uint32_t(area.size()));
    std::vector<uint8_t> record = TextRecord(wd.code, e.text);
    area.insert(area.end(), record.begin(), record.end());
  }
  for (const WKeyword& k : spec.keywords) {
    wd.keywordTextOffset.push_back(uint32_t(area.size()));
    std::vector<uint8_t> record = TextRecord(wd.code, k.text);
    area.insert(area.end(), record.begin(), record.end());
  }

  // out is wd.bytes itself, so its size at each step is the file offset of the next piece. The
  // order of the calls below is the file's layout and must stay as the loader reads it.
  std::vector<uint8_t>& out = wd.bytes;
  PutTextPart(out, spec.textPart);
  wd.tableBase = uint32_t(out.size());
  Put16(out, spec.major);
  Put16(out, spec.minor);
  Put16(out, uint32_t(spec.entries.size()));
  wd.entryTableAt = uint32_t(out.size());
  PutEntries(out, spec.entries, wd.entryTextOffset);
  wd.idTableAt = uint32_t(out.size());
  for (const WEntry& e : spec.entries) PutIdField(out, e.id);
  wd.linkCountAt = uint32_t(out.size());
  Put32(out, uint32_t(spec.links.size()));
  wd.linkTableAt = uint32_t(out.size());
  PutLinks(out, spec.links);
  wd.indexCountAt = uint32_t(out.size());
  Put32(out, uint32_t(spec.keywords.size()));
  wd.indexTableAt = uint32_t(out.size());
  PutKeywords(out, spec.keywords, wd.keywordTextOffset);
  wd.codeAt = uint32_t(out.size());
  PutCode(out, wd.code);
  wd.codeLengthAt = wd.codeAt + 1024;
  // Taken before the records are appended, so textBase plus a stored offset is a record's place in
  // the file.
  wd.textBase = uint32_t(out.size());
  out.insert(out.end(), area.begin(), area.end());
  return wd;
}

}  // namespace tdg
