// Text blocks: flowing paragraphs, kept lines, lists and quotes, as the
// paragraphs of the heading above them.
#include <algorithm>

#include "digest.h"
#include "sourcecompiler.h"

namespace tdg::source {

void Compiler::AddText(RichText rich, int line) {
  bool wordCut = false;
  std::vector<RichText> pieces = SplitText(std::move(rich), kMaxParagraphBytes, &wordCut);
  if (wordCut)
    diag_.Warning(line, "a word longer than the reader's " + std::to_string(kMaxParagraphBytes) +
                            "-byte paragraph is cut into pieces");
  for (RichText& piece : pieces) {
    KeepLinksWhole(piece);
    KeepBreaks(piece);
    // The reader shows no line for what follows a paragraph's last line
    // feed, so a text that ends in an empty line (a code block's last blank
    // lines) would lose it: a blank after it makes that line.
    if (!piece.text.empty() && piece.text.back() == '\n') piece.text += ' ';
    size_t lines = ReaderLines(piece.text);
    if (textLines_ > 0 && textLines_ + lines > size_t(MAXBODYLINES)) ContinueHeading(line);
    textLines_ += lines;
    CheckLength(piece.text, kMaxParagraphBytes, "the paragraph", line);
    uint16_t index = uint16_t(spec_.entries.size());
    for (InlineLink& link : piece.links) links_.push_back({index, std::move(link)});
    AddEntry(HK_PARAGRAPH, 0, 0, std::move(piece.text), line);
  }
}

// The reader shows at most 5,000 lines of one text and drops the rest; a
// longer text (a change log under one heading) goes on under a heading
// after it at the same level, named after it, which next heading reaches.
void Compiler::ContinueHeading(int line) {
  const WEntry heading = spec_.entries[size_t(currentHeading_)];
  const std::string suffix = " (continued)";
  std::string text = heading.text;
  if (text.size() < suffix.size() ||
      text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
    diag_.Warning(line, "the text under the heading " + Quoted(heading.text) +
                            " is longer than the reader's " + std::to_string(MAXBODYLINES) +
                            " lines; it goes on under a heading \"" + heading.text + suffix + "\"");
    text = text.substr(0, kMaxHeadingBytes - suffix.size()) + suffix;
  }
  uint16_t index =
      AddEntry(HK_HEADING, heading.level, heading.flags & HF_HIDDEN, std::move(text), line);
  withoutId_.push_back(index);
}

// A paragraph's lines flow together, joined by one blank; a line ending
// in an unescaped backslash or two blanks keeps a line feed instead.
RichText Compiler::Flow(const std::vector<MdLine>& lines) {
  std::string raw;
  std::vector<int> lineOf;
  for (size_t k = 0; k < lines.size(); ++k) {
    std::string_view full = lines[k].text;
    std::string_view s = Trim(full);
    size_t backslashes = s.size() - (s.find_last_not_of('\\') + 1);
    bool forced = backslashes % 2 == 1;
    if (forced)
      s = Trim(s.substr(0, s.size() - 1));
    else if (full.size() >= s.size() + 2 && StartsWith(full.substr(full.size() - 2), "  ") &&
             !s.empty())
      forced = true;
    raw += s;
    bool last = k + 1 == lines.size();
    if (!last) raw += forced ? '\n' : ' ';
    lineOf.resize(raw.size(), lines[k].number);
  }
  RichText rich = ParseInline(raw, lineOf, LinkUse::Record, "a paragraph", definitions_, diag_);
  // A break at the end of a paragraph (a last <br>) makes no line.
  while (!rich.text.empty() && rich.text.back() == '\n') rich.Erase(rich.text.size() - 1, 1);
  return rich;
}

// A code block or table keeps its lines as they are: line breaks and
// leading blanks (the reader drops a single leading blank of a line), no
// escapes and no links. Trailing blanks are dropped.
RichText Compiler::Kept(const std::vector<MdLine>& lines, bool expandTabs) {
  RichText rich;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) rich.text += '\n';
    std::string s = expandTabs ? ExpandTabs(lines[k].text) : lines[k].text;
    while (!s.empty() && IsBlank(s.back())) s.pop_back();
    rich.text += ToCp437(s, lines[k].number, diag_);
  }
  return rich;
}

namespace {

// Splits text at its line feeds; a link that runs over one stays with the
// line it starts in.
std::vector<RenderedLine> Lines(const RichText& rich) {
  std::vector<RenderedLine> out;
  size_t start = 0;
  for (;;) {
    size_t end = rich.text.find('\n', start);
    size_t stop = end == std::string::npos ? rich.text.size() : end;
    RenderedLine& line = out.emplace_back();
    line.rich.text = rich.text.substr(start, stop - start);
    for (const InlineLink& l : rich.links) {
      if (l.offset < start || l.offset >= stop) continue;
      InlineLink m = l;
      m.offset -= start;
      m.length = std::min(m.length, stop - l.offset);
      line.rich.links.push_back(std::move(m));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

void Prefix(std::vector<RenderedLine>& lines, const std::string& first, const std::string& rest) {
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& p = k == 0 ? first : rest;
    if (lines[k].rich.text.empty() && k > 0) {
      std::string bare = p;
      while (!bare.empty() && bare.back() == ' ') bare.pop_back();
      lines[k].rich.Insert(0, bare);
    } else {
      lines[k].rich.Insert(0, p);
    }
    lines[k].hang = rest + lines[k].hang;
  }
}

}  // namespace

std::vector<RenderedLine> Compiler::RenderOne(const MdBlock& b) {
  switch (b.kind) {
    case MdBlock::Kind::Paragraph:
      return Lines(Flow(b.lines));
    case MdBlock::Kind::Heading: {
      HeadingAttributes a;
      return Lines(HeadingText(b, &a));
    }
    case MdBlock::Kind::Code:
      return Lines(Kept(b.lines, true));
    case MdBlock::Kind::Table:
      return Lines(Table(b.lines));
    case MdBlock::Kind::Break:
      return {{RichText{std::string(40, '-'), {}}, ""}};
    case MdBlock::Kind::Quote: {
      std::vector<RenderedLine> lines = Render(b.items.at(0));
      if (lines.empty()) lines.emplace_back();
      Prefix(lines, "> ", "> ");
      return lines;
    }
    case MdBlock::Kind::List: {
      std::vector<RenderedLine> lines;
      for (size_t k = 0; k < b.items.size(); ++k) {
        std::vector<RenderedLine> item = Render(b.items[k]);
        if (item.empty()) item.emplace_back();
        Prefix(item, b.markers[k] + " ", std::string(b.markers[k].size() + 1, ' '));
        for (RenderedLine& l : item) lines.push_back(std::move(l));
      }
      return lines;
    }
    default:
      return {};
  }
}

std::vector<RenderedLine> Compiler::Render(const std::vector<MdBlock>& blocks) {
  std::vector<RenderedLine> lines;
  for (size_t k = 0; k < blocks.size(); ++k) {
    if (k > 0 && blocks[k].blankBefore) lines.emplace_back();
    for (RenderedLine& l : RenderOne(blocks[k])) lines.push_back(std::move(l));
  }
  return lines;
}

RichText Compiler::Join(std::vector<RenderedLine> lines) {
  RichText rich;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) rich.text += '\n';
    size_t start = rich.text.size();
    rich.Append(lines[k].rich);
    if (!lines[k].hang.empty()) WrapHanging(rich, start, lines[k].hang);
  }
  return rich;
}

}  // namespace tdg::source
