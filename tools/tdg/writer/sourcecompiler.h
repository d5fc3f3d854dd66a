// The source compiler's working state, shared by the files that handle
// each kind of block. The block parser splits the source into blocks; one
// pass over them builds the entries in reading order; a second resolves ids,
// links, keywords and heading flags.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sourceblocks.h"
#include "sourceinline.h"
#include "sourcetext.h"
#include "tdgsource.h"

namespace tdg::source {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

inline std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

struct SourceLine {
  int number;
  std::string_view text;
};

struct PendingLink {
  uint16_t paragraph;
  InlineLink link;
};

struct PendingKeyword {
  uint16_t indent;
  std::string text;
  std::string target;
  int line;
};

struct HeadingAttributes {
  std::string text;  // the heading without its attribute block
  std::optional<std::string> id;
  bool hidden = false;
  bool collapsed = false;
};

// One line of a block shown inside a list or quote: its text, and what a
// line the build wraps it into starts with.
struct RenderedLine {
  RichText rich;
  std::string hang;
};

// The reader's wrapping, as the build must foresee it. Every kept line feed
// of text stays a line break on the screen: where the reader would wrap a
// line before it and turn it into a blank, the wrap is written as a line
// feed instead.
void KeepBreaks(RichText& rich);

// How many body lines the reader makes of a paragraph's text (its empty
// last line too), its line feeds kept as KeepBreaks leaves them.
size_t ReaderLines(std::string text);

// Where the reader would wrap a line inside a link, the line ends before
// the link instead, so that the link's button is whole.
void KeepLinksWhole(RichText& rich);

// Wraps the line that starts at start (the rest of the text) at 74
// characters, each further line starting with hang.
void WrapHanging(RichText& rich, size_t start, const std::string& hang);

// Pieces of at most limit bytes, cut at line feeds (or blanks) outside links;
// a word longer than a piece is cut inside (and *wordCut set), but a link
// is not.
std::vector<RichText> SplitText(RichText rich, size_t limit, bool* wordCut);

// The id a Markdown renderer gives a heading: lower case, blanks as '-',
// punctuation dropped.
std::string Slug(std::string_view text);

// The id a web page gives the heading written text (UTF-8): as Slug, but
// the letters of every script stay.
std::string WebSlug(std::string_view text);

// The file's name without folders and the extensions of Markdown and of
// compression: what a heading made for a file's text is called.
std::string FileTitle(std::string_view path);

class Compiler {
 public:
  Compiler(std::string_view text, std::string_view fileName);
  CompileResult Run();

 private:
  void Split(std::string_view text);
  size_t FrontMatter();
  bool IsDescriptionLine(size_t k) const;
  void Description(const SourceLine& line);
  void Blocks(const std::vector<MdBlock>& blocks);
  uint16_t AddEntry(uint8_t kind, uint8_t level, uint32_t flags, std::string text, int line);
  // Inline text of one line that may hold no link.
  std::string LineText(std::string_view raw, int line, std::string_view what);
  void Title(const MdLine& line);
  void ExplicitDescription(const MdLine& line);
  void CheckLength(const std::string& text, size_t limit, std::string_view what, int line);
  bool CheckId(std::string_view id, int line);
  // Splits "text {#id .hidden .collapsed}" into its parts. A trailing brace
  // group that does not begin with '#' or '.' is part of the text.
  HeadingAttributes Attributes(std::string_view rest, int line);
  void Heading(const MdBlock& block);
  void MadeUpHeading(int line);
  int Level(int hashes, int line);
  void DefineId(const std::string& id, uint16_t index, int line);
  void Keyword(const MdLine& line);
  // A block of text under a heading: one paragraph, or several when it is
  // longer than the reader holds.
  void AddText(RichText rich, int line);
  // A heading's text goes on under a heading of its own once the reader's
  // lines for one text are full.
  void ContinueHeading(int line);
  // A paragraph's lines flow together, joined by one blank; a line ending
  // in an unescaped backslash or two blanks keeps a line feed instead.
  RichText Flow(const std::vector<MdLine>& lines);
  // A code block or table keeps its lines as they are; no escapes, no links.
  RichText Kept(const std::vector<MdLine>& lines, bool expandTabs);
  // A table's rows as kept lines: cells as plain text, columns padded and
  // aligned.
  RichText Table(const std::vector<MdLine>& lines);
  RichText HeadingText(const MdBlock& block, HeadingAttributes* attributes);
  std::vector<RenderedLine> Render(const std::vector<MdBlock>& blocks);
  std::vector<RenderedLine> RenderOne(const MdBlock& block);
  RichText Join(std::vector<RenderedLine> lines);
  void AssignIds();
  std::optional<uint16_t> FindTarget(const std::string& target) const;
  void Resolve();
  // The reader opens a heading's text only when it has one; otherwise the
  // jump shows an empty text.
  // The heading a link to heading leads to: itself, or the first subheading
  // with text when it has none of its own.
  uint16_t TextUnder(uint16_t heading) const;
  void WarnWithoutText(uint16_t heading, int line, std::string_view what);
  void SetHeadingFlags();

  Diagnostics diag_;
  std::string fileName_;
  std::vector<SourceLine> lines_;
  LinkDefinitions definitions_;
  DigestSpec spec_;
  std::vector<int> entryLine_;
  std::map<std::string, std::pair<uint16_t, int>> ids_;  // id -> entry, line
  std::map<std::string, uint16_t> slugs_;     // a made id before its cut, an anchor's name
  std::vector<std::string> anchors_;          // named for the next heading
  bool explicitIds_ = false;                  // the source names ids with {#id}
  std::vector<uint16_t> withoutId_;           // headings given no #id
  std::map<uint16_t, std::string> webSlugs_;  // their ids on a web page
  std::vector<PendingLink> links_;
  std::vector<PendingKeyword> keywords_;
  std::optional<std::string> description_;
  int descriptionLine_ = 1;  // where the description line was written
  std::optional<std::string> frontTitle_;
  std::optional<std::string> frontDescription_;
  int frontDescriptionLine_ = 1;
  std::vector<std::pair<int, int>> openHeadings_;  // # written, level
  bool sawHeading_ = false;
  bool madeUp_ = false;
  int madeUpIndex_ = -1;
  bool sawTitle_ = false;
  int lastIndent_ = -1;
  int currentHeading_ = -1;  // the heading whose text is being added
  size_t textLines_ = 0;     // the reader's lines of that text so far
};

}  // namespace tdg::source
