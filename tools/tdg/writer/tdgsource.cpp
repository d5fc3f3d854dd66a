// The source compiler: splitting the source into lines, the description
// line and front matter, and handing each block to its handler.
#include "tdgsource.h"

#include <algorithm>

#include "digest.h"
#include "sourcecompiler.h"

namespace tdg {

bool CompileResult::ok() const { return errorCount() == 0; }

int CompileResult::errorCount() const {
  return int(std::count_if(diagnostics.begin(), diagnostics.end(),
                           [](const Diagnostic& d) { return !d.warning; }));
}

CompileResult CompileSource(std::string_view text, std::string_view fileName) {
  return source::Compiler(text, fileName).Run();
}

}  // namespace tdg

namespace tdg::source {

namespace {

std::string Unquoted(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// A front matter value: the text after its key, or the lines indented under
// it (a YAML block, "key: >" or "key: |", or a value going on), joined by
// blanks, since the title and the description are one line each.
std::string FrontValue(const std::vector<SourceLine>& lines, size_t j, size_t end,
                       size_t keyLength) {
  std::string value = Unquoted(lines[j].text.substr(keyLength));
  static constexpr std::string_view kBlocks[] = {">", "|", ">-", "|-", ">+", "|+"};
  for (std::string_view b : kBlocks)
    if (value == b) value.clear();
  for (size_t n = j + 1; n < end && (Trim(lines[n].text).empty() || IsBlank(lines[n].text[0]));
       ++n) {
    std::string_view more = Trim(lines[n].text);
    if (!more.empty()) value += (value.empty() ? "" : " ") + std::string(more);
  }
  return value;
}

}  // namespace

// The file's name without folders and the extensions of Markdown and of
// compression: what a heading made for a file is called.
std::string FileTitle(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  for (const char* ext : {".gz", ".md", ".markdown", ".txt"}) {
    size_t n = std::char_traits<char>::length(ext);
    if (name.size() > n && name.compare(name.size() - n, n, ext) == 0) name.resize(name.size() - n);
  }
  return name.empty() ? "Text" : name;
}

Compiler::Compiler(std::string_view text, std::string_view fileName)
    : diag_(fileName), fileName_(fileName) {
  Split(text);
}

CompileResult Compiler::Run() {
  size_t body = FrontMatter();
  if (body == 0 && !lines_.empty() && IsDescriptionLine(0)) {
    Description(lines_[0]);
    body = 1;
  }
  std::vector<MdLine> md;
  for (size_t k = body; k < lines_.size(); ++k)
    md.push_back({lines_[k].number, std::string(lines_[k].text)});
  BlockParser parser(definitions_, diag_);
  std::vector<MdBlock> blocks = parser.Parse(md, true);
  if (frontTitle_) {
    AddEntry(HK_TITLE, 0, 0, *frontTitle_, 1);
    sawTitle_ = true;
  }
  Blocks(blocks);
  if (!description_) {
    if (frontDescription_) {
      description_ = frontDescription_;
      descriptionLine_ = frontDescriptionLine_;
    }
    // The title, else the first heading the author wrote, else the one made.
    for (int pass = 0; pass < 2 && !description_; ++pass)
      for (size_t i = 0; i < spec_.entries.size() && !description_; ++i) {
        const WEntry& e = spec_.entries[i];
        bool made = madeUp_ && int(i) == madeUpIndex_;
        if (e.kind == HK_TITLE || (e.kind == HK_HEADING && (pass == 1 || !made)))
          description_ = std::string(Trim(e.text));
      }
    if (!description_) description_ = ToCp437(FileTitle(fileName_), 1, diag_);
  }
  std::string text = *description_;
  // Byte 0x0C (U+2640) would end the text part early: the reader looks for
  // it at the start of every piece of 99 bytes.
  if (text.find('\x0C') != std::string::npos) {
    std::replace(text.begin(), text.end(), '\x0C', '?');
    diag_.Warning(1, "U+2640 cannot stand in the description line; written as \"?\"");
  }
  // A longer one would be written, and never loaded again.
  CheckLength(text, kMaxDescriptionBytes, "the description line", descriptionLine_);
  spec_.textPart = {std::move(text)};
  Resolve();
  CompileResult result;
  result.spec = std::move(spec_);
  result.diagnostics = diag_.Take();
  return result;
}

void Compiler::Split(std::string_view text) {
  // Some editors start a UTF-8 file with a byte order mark; it is no text.
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  int number = 1;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.push_back({number++, line});
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// A block of "---" lines at the very start holds settings for web site
// builders; its title and description are the digest's.
size_t Compiler::FrontMatter() {
  if (lines_.empty() || Trim(lines_[0].text) != "---") return 0;
  for (size_t k = 1; k < lines_.size() && k < 200; ++k) {
    std::string_view t = Trim(lines_[k].text);
    if (t != "---" && t != "...") continue;
    for (size_t j = 1; j < k; ++j) {
      std::string_view s = lines_[j].text;
      if (StartsWith(s, "title:") && !frontTitle_)
        frontTitle_ = LineText(FrontValue(lines_, j, k, 6), lines_[j].number, "the title");
      else if (StartsWith(s, "description:") && !frontDescription_) {
        frontDescription_ = ToCp437(FrontValue(lines_, j, k, 12), lines_[j].number, diag_);
        frontDescriptionLine_ = lines_[j].number;
      }
    }
    if (frontTitle_ && frontTitle_->empty()) frontTitle_.reset();
    return k + 1;
  }
  return 0;
}

// The first line is the description line when it is a line of plain text
// standing alone: a heading or a digest line follows it, or blank lines
// and then one. Anything else (a heading, a Markdown block, a paragraph
// going on, more text after a blank line) starts the text.
bool Compiler::IsDescriptionLine(size_t k) const {
  std::string_view s = lines_[k].text;
  if (Trim(s).empty() || StartsWith(s, "title:") || StartsWith(s, "description:") ||
      Trim(s) == "keywords:")
    return false;
  if (std::string_view("#<>|[!`~*+-_= \t").find(s[0]) != std::string_view::npos) return false;
  size_t digits = s.find_first_not_of("0123456789");
  if (digits > 0 && digits != std::string_view::npos && (s[digits] == '.' || s[digits] == ')'))
    return false;
  // A line followed by the text's first block is that text, not a
  // description: only a heading or a title, description or keyword line may
  // follow it (blank lines between them aside).
  size_t n = k + 1;
  while (n < lines_.size() && Trim(lines_[n].text).empty()) ++n;
  if (n >= lines_.size()) return false;
  std::string_view next = lines_[n].text;
  return StartsWith(next, "#") || StartsWith(next, "title:") || StartsWith(next, "description:") ||
         Trim(next) == "keywords:";
}

void Compiler::Description(const SourceLine& line) {
  description_ = ToCp437(line.text, line.number, diag_);
  descriptionLine_ = line.number;
}

void Compiler::ExplicitDescription(const MdLine& line) {
  if (description_) {
    diag_.Error(line.number, "a second description line");
    return;
  }
  description_ = ToCp437(Trim(std::string_view(line.text).substr(12)), line.number, diag_);
  descriptionLine_ = line.number;
}

void Compiler::Blocks(const std::vector<MdBlock>& blocks) {
  // The title is the digest's first entry, wherever its line stands.
  for (const MdBlock& b : blocks)
    if (b.kind == MdBlock::Kind::Title) Title(b.lines[0]);
  for (const MdBlock& b : blocks) {
    switch (b.kind) {
      case MdBlock::Kind::Heading:
        Heading(b);
        break;
      case MdBlock::Kind::Title:
        break;
      case MdBlock::Kind::Description:
        ExplicitDescription(b.lines[0]);
        break;
      case MdBlock::Kind::Anchor:
        anchors_.push_back(b.lines[0].text);
        break;
      case MdBlock::Kind::Keywords:
        lastIndent_ = -1;
        for (const MdLine& line : b.lines) Keyword(line);
        break;
      case MdBlock::Kind::Paragraph:
        MadeUpHeading(b.line);
        AddText(Flow(b.lines), b.line);
        for (const MdLine& l : b.lines)
          for (std::string& name : AnchorNames(l.text)) anchors_.push_back(std::move(name));
        break;
      case MdBlock::Kind::Code:
        MadeUpHeading(b.line);
        AddText(Kept(b.lines, true), b.line);
        break;
      case MdBlock::Kind::Table:
        MadeUpHeading(b.line);
        AddText(Table(b.lines), b.line);
        break;
      case MdBlock::Kind::Break:
        MadeUpHeading(b.line);
        AddText(RichText{std::string(kLineWidth, '-'), {}}, b.line);
        break;
      case MdBlock::Kind::Quote:
      case MdBlock::Kind::List:
        MadeUpHeading(b.line);
        AddText(Join(RenderOne(b)), b.line);
        break;
    }
  }
  bool text = std::any_of(spec_.entries.begin(), spec_.entries.end(),
                          [](const WEntry& e) { return e.kind != HK_TITLE; });
  // An empty digest opens as an empty contents list; the user named the
  // wrong file, most likely.
  if (!text) diag_.Warning(1, "the source holds no text; the digest is empty");
  if (!text || sawHeading_) return;
  for (const WEntry& e : spec_.entries)
    if (e.kind == HK_HEADING)
      diag_.Warning(
          1, "the source has no heading; its text stands under the heading " + Quoted(e.text));
}

uint16_t Compiler::AddEntry(uint8_t kind, uint8_t level, uint32_t flags, std::string text,
                            int line) {
  WEntry e;
  e.kind = kind;
  e.level = level;
  e.flags = flags;
  e.text = std::move(text);
  spec_.entries.push_back(std::move(e));
  entryLine_.push_back(line);
  if (kind == HK_HEADING) {
    currentHeading_ = int(spec_.entries.size() - 1);
    textLines_ = 0;
  }
  return uint16_t(spec_.entries.size() - 1);
}

// Inline text of one line that may hold no link.
std::string Compiler::LineText(std::string_view raw, int line, std::string_view what) {
  std::vector<int> lineOf(raw.size(), line);
  return ParseInline(raw, lineOf, LinkUse::Forbidden, what, definitions_, diag_).text;
}

void Compiler::CheckLength(const std::string& text, size_t limit, std::string_view what, int line) {
  if (text.size() > limit)
    diag_.Error(line, std::string(what) + " has " + std::to_string(text.size()) +
                          " bytes; the reader holds at most " + std::to_string(limit));
}

}  // namespace tdg::source
