// Digest fixtures for the tests: a DigestSpec built entry by entry, written
// by the project's own writer, and held in a temporary file for as long as
// the test runs. Damage a digest by editing WrittenDigest::bytes at the
// offsets it records (tableBase, entryTableAt, ..., textBase + a text offset).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "digestwriter.h"

namespace fixture {

// Each Add returns the index of what it added (entry, link or keyword).
uint16_t AddTitle(tdg::DigestSpec& spec, std::string_view text);
uint16_t AddHeading(tdg::DigestSpec& spec, uint8_t level, std::string_view text,
                    uint32_t flags = 0, std::string_view id = "");
// A paragraph of the heading before it; also sets HF_HASTEXT on that heading
// when the paragraph directly follows it or another of its paragraphs.
uint16_t AddParagraph(tdg::DigestSpec& spec, std::string_view text);
uint16_t AddLink(tdg::DigestSpec& spec, uint16_t paragraph, uint16_t offset, uint16_t length,
                 std::string_view target);
// A link over the first occurrence of linkText in the paragraph's text (which
// must hold it).
uint16_t AddLinkOver(tdg::DigestSpec& spec, uint16_t paragraph, std::string_view linkText,
                     std::string_view target);
uint16_t AddKeyword(tdg::DigestSpec& spec, uint16_t indent, std::string_view text,
                    uint16_t heading);

// A small digest to read and move in:
//   0 title "Sample Digest"
//   1 heading 0 "Introduction" {#intro}, 2 paragraph "Welcome. See Details here."
//     (a link over "Details" to #details)
//   3 heading 0 "Chapter" {#chapter}, has children, no text
//   4 heading 1 "Details" {#details}, 5 paragraph "The details.",
//     6 paragraph "Back to Introduction." (a link over "Introduction" to #intro)
//   7 heading 1 "Hidden part" {#hidden}, hidden, 8 paragraph "Not shown."
//   9 heading 0 "End" {#end}, 10 paragraph "The end."
// keywords: "details" -> 4, "  more" (indent 1) -> 4, "end" -> 9.
tdg::DigestSpec SampleSpec();

// Little-endian edits of a written digest.
void Poke16(std::vector<uint8_t>& bytes, uint32_t at, uint16_t value);
void Poke32(std::vector<uint8_t>& bytes, uint32_t at, uint32_t value);
// The file offset of an entry's text record.
uint32_t EntryTextAt(const tdg::WrittenDigest& wd, size_t entry);

// A temporary file written from bytes (or empty), removed when it goes.
class TempFile {
 public:
  explicit TempFile(const std::vector<uint8_t>& bytes, std::string_view suffix = ".tdg");
  explicit TempFile(const tdg::WrittenDigest& wd) : TempFile(wd.bytes) {}
  explicit TempFile(const tdg::DigestSpec& spec) : TempFile(tdg::WriteDigest(spec)) {}
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A temporary directory, removed with everything in it when it goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Writes a file in the directory; returns its path.
  std::string Write(std::string_view name, const std::vector<uint8_t>& bytes) const;
  std::string Write(std::string_view name, std::string_view text) const;

 private:
  std::string path_;
};

}  // namespace fixture
