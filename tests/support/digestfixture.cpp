/*
 * Builds digest descriptions for tests, patches the bytes of written digests and stores test data
 * in temporary files. The Add functions append to a caller's DigestSpec and return the new item's
 * index, which later calls use to tie links to paragraphs and keywords to headings, so the target
 * entry has to be added first. SampleSpec chains them into one small digest. EntryTextAt finds an
 * entry's text in the output, and the Poke functions overwrite bytes at such positions. TempFile
 * and TempDir remove what they created when they are destroyed.
 */
#include "digestfixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "digest.h"

namespace fixture {
namespace {

// The returned index is 16 bits wide, so a spec has to stay within 65536 entries. Indexes remain
// valid as long as entries are only appended.
uint16_t AddEntry(tdg::DigestSpec& spec, uint8_t kind, uint8_t level, uint32_t flags,
                  std::string_view text, std::string_view id) {
  tdg::WEntry e;
  e.kind = kind;
  e.level = level;
  e.flags = flags;
  e.text = std::string(text);
  e.id = std::string(id);
  spec.entries.push_back(std::move(e));
  return uint16_t(spec.entries.size() - 1);
}

std::string TempRoot() {
  const char* dir = getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

}  // namespace

uint16_t AddTitle(tdg::DigestSpec& spec, std::string_view text) {
  return AddEntry(spec, HK_TITLE, 0, 0, text, "");
}

uint16_t AddHeading(tdg::DigestSpec& spec, uint8_t level, std::string_view text, uint32_t flags,
                    std::string_view id) {
  return AddEntry(spec, HK_HEADING, level, flags, text, id);
}

uint16_t AddParagraph(tdg::DigestSpec& spec, std::string_view text) {
  // Walks back over preceding paragraphs to the entry that owns them and marks it as having text
  // if it is a heading. In SampleSpec the second paragraph under Details skips the first and
  // reaches the same heading. A title or an empty spec sets nothing.
  for (size_t i = spec.entries.size(); i-- > 0;) {
    if (spec.entries[i].kind == HK_PARAGRAPH) continue;
    if (spec.entries[i].kind == HK_HEADING) spec.entries[i].flags |= HF_HASTEXT;
    break;
  }
  return AddEntry(spec, HK_PARAGRAPH, 0, 0, text, "");
}

uint16_t AddLink(tdg::DigestSpec& spec, uint16_t paragraph, uint16_t offset, uint16_t length,
                 std::string_view target) {
  spec.links.push_back({paragraph, offset, length, std::string(target)});
  return uint16_t(spec.links.size() - 1);
}

uint16_t AddLinkOver(tdg::DigestSpec& spec, uint16_t paragraph, std::string_view linkText,
                     std::string_view target) {
  // The first occurrence is taken. "Details" in "Welcome. See Details here." gives offset 13 and
  // length 7.
  size_t at = spec.entries.at(paragraph).text.find(linkText);
  if (at == std::string::npos) throw std::invalid_argument("link text not in the paragraph");
  return AddLink(spec, paragraph, uint16_t(at), uint16_t(linkText.size()), target);
}

uint16_t AddKeyword(tdg::DigestSpec& spec, uint16_t indent, std::string_view text,
                    uint16_t heading) {
  spec.keywords.push_back({indent, std::string(text), heading});
  return uint16_t(spec.keywords.size() - 1);
}

tdg::DigestSpec SampleSpec() {
  tdg::DigestSpec spec;
  spec.textPart = {"Sample digest for the tests"};
  AddTitle(spec, "Sample Digest");
  AddHeading(spec, 0, "Introduction", 0, "intro");
  uint16_t p = AddParagraph(spec, "Welcome. See Details here.");
  AddLinkOver(spec, p, "Details", "details");
  // The children flag is passed by hand because AddHeading doesn't derive it from the levels that
  // follow.
  AddHeading(spec, 0, "Chapter", HF_HASCHILDREN, "chapter");
  uint16_t details = AddHeading(spec, 1, "Details", 0, "details");
  AddParagraph(spec, "The details.");
  p = AddParagraph(spec, "Back to Introduction.");
  AddLinkOver(spec, p, "Introduction", "intro");
  AddHeading(spec, 1, "Hidden part", HF_HIDDEN, "hidden");
  AddParagraph(spec, "Not shown.");
  uint16_t end = AddHeading(spec, 0, "End", 0, "end");
  AddParagraph(spec, "The end.");
  AddKeyword(spec, 0, "details", details);
  AddKeyword(spec, 1, "more", details);
  AddKeyword(spec, 0, "end", end);
  return spec;
}

// Stores the low byte first, so 0x1234 becomes 34 12. A position outside the vector throws instead
// of growing it.
void Poke16(std::vector<uint8_t>& bytes, uint32_t at, uint16_t value) {
  bytes.at(at) = uint8_t(value);
  bytes.at(at + 1) = uint8_t(value >> 8);
}

void Poke32(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes.at(at + k) = uint8_t(value >> (8 * k));
}

uint32_t EntryTextAt(const tdg::WrittenDigest& wd, size_t entry) {
  return wd.textBase + wd.entryTextOffset.at(entry);
}

TempFile::TempFile(const std::vector<uint8_t>& bytes, std::string_view suffix) {
  std::string name = TempRoot() + "/tavro-XXXXXX" + std::string(suffix);
  // The call replaces the six X characters in name itself and needs the suffix length to find
  // them.
  int fd = mkstemps(name.data(), int(suffix.size()));
  if (fd < 0) throw std::runtime_error("cannot make a temporary file");
  close(fd);
  path_ = name;
  if (!tdg::WriteFile(path_, bytes)) throw std::runtime_error("cannot write " + path_);
}

TempFile::~TempFile() { unlink(path_.c_str()); }

TempDir::TempDir() {
  std::string name = TempRoot() + "/tavro-dir-XXXXXX";
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = name;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(std::string_view name, const std::vector<uint8_t>& bytes) const {
  std::string path = path_ + "/" + std::string(name);
  if (!tdg::WriteFile(path, bytes)) throw std::runtime_error("cannot write " + path);
  return path;
}

// Passes on exactly the characters of text, with no NUL added.
std::string TempDir::Write(std::string_view name, std::string_view text) const {
  return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace fixture
