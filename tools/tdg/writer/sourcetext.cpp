// Source text to code page 437, and the inline syntax of paragraphs.
#include "sourcetext.h"

#include <algorithm>
#include <cstdio>

#include "cp437.h"

namespace tdg::source {

void Diagnostics::Add(int line, bool warning, std::string message) {
  Diagnostic d;
  d.line = line;
  d.warning = warning;
  d.text = file_ + ":" + std::to_string(line) + ": " + (warning ? "warning: " : "") + message;
  d.message = std::move(message);
  list_.push_back(std::move(d));
}

std::vector<Diagnostic> Diagnostics::Take() {
  std::stable_sort(list_.begin(), list_.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  return std::move(list_);
}

namespace {

std::string CodePointName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
  return buf;
}

}  // namespace

size_t AppendCp437(std::string& out, std::string_view s, size_t i, int line, Diagnostics& diag) {
  char32_t cp = 0;
  int n = cp437::DecodeUtf8(s, i, &cp);
  if (n <= 0) {
    diag.Warning(line, "invalid UTF-8; written as \"?\"");
    out += '?';
    return 1;
  }
  if (cp == '\t') {
    out += ' ';
    return 1;
  }
  int b = cp437::FromUnicode(cp);
  // The reader breaks lines at 0x0A and shows 0x01 as ':', so neither can
  // stand for its glyph.
  if (b < 0 || b == 0x0A || b == 0x01) {
    diag.Warning(line, CodePointName(cp) + " has no code page 437 character; written as \"?\"");
    out += '?';
  } else {
    out += char(b);
  }
  return size_t(n);
}

std::string ToCp437(std::string_view s, int line, Diagnostics& diag) {
  std::string out;
  for (size_t i = 0; i < s.size();) i += AppendCp437(out, s, i, line, diag);
  return out;
}

bool IsIdByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_' || c == '.' || c == ':';
}

namespace {

bool IsEscapable(char c) {
  return c > 0x20 && c < 0x7F && !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                   (c >= '0' && c <= '9'));
}

// Index of the ']' that closes a link text opened at raw[open], or npos.
size_t ClosingBracket(std::string_view raw, size_t open) {
  for (size_t i = open + 1; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && IsEscapable(raw[i + 1])) {
      ++i;
    } else if (raw[i] == ']') {
      return i;
    }
  }
  return std::string_view::npos;
}

class InlineParser {
 public:
  InlineParser(std::string_view raw, const std::vector<int>& lineOf,
               std::vector<InlineLink>* links, std::string_view what, Diagnostics& diag)
      : raw_(raw), lineOf_(lineOf), links_(links), what_(what), diag_(diag) {}

  std::string Run() {
    Text(0, raw_.size(), true);
    return std::move(out_);
  }

 private:
  int LineAt(size_t i) const {
    if (lineOf_.empty()) return 0;
    return lineOf_[std::min(i, lineOf_.size() - 1)];
  }

  // Converts raw[from, to); links are recognised only at the outer level.
  void Text(size_t from, size_t to, bool outer) {
    size_t i = from;
    while (i < to) {
      char c = raw_[i];
      if (c == '\\' && i + 1 < to && IsEscapable(raw_[i + 1])) {
        out_ += raw_[i + 1];
        i += 2;
      } else if (c == '\n') {  // a kept line break
        out_ += c;
        ++i;
      } else if (c == '[' && outer) {
        i = Bracket(i, to);
      } else {
        i += AppendCp437(out_, raw_.substr(0, to), i, LineAt(i), diag_);
      }
    }
  }

  // At a '[': a link [text](#id), or a plain '[' when no link follows.
  size_t Bracket(size_t open, size_t to) {
    size_t close = ClosingBracket(raw_.substr(0, to), open);
    if (close == std::string_view::npos || close + 1 >= to || raw_[close + 1] != '(') {
      out_ += '[';
      return open + 1;
    }
    size_t paren = raw_.find(')', close + 2);
    if (paren == std::string_view::npos || paren >= to) {
      diag_.Error(LineAt(open), "a link is not closed: expected [text](#id)");
      out_ += '[';
      return open + 1;
    }
    std::string_view target = raw_.substr(close + 2, paren - close - 2);
    size_t start = out_.size();
    Text(open + 1, close, false);
    Link(open, start, target);
    return paren + 1;
  }

  void Link(size_t open, size_t start, std::string_view target) {
    int line = LineAt(open);
    if (!links_) {
      diag_.Error(line, std::string(what_) + " cannot hold a link");
      return;
    }
    if (target.size() < 2 || target[0] != '#' ||
        !std::all_of(target.begin() + 1, target.end(), IsIdByte)) {
      diag_.Error(line, "a link target must be #id, not \"" + std::string(target) + "\"");
      return;
    }
    if (out_.size() == start) {
      diag_.Error(line, "a link needs a text: [text](#id)");
      return;
    }
    links_->push_back({start, out_.size() - start, std::string(target.substr(1)), line});
  }

  std::string_view raw_;
  const std::vector<int>& lineOf_;
  std::vector<InlineLink>* links_;
  std::string_view what_;
  Diagnostics& diag_;
  std::string out_;
};

}  // namespace

std::string ParseInline(std::string_view raw, const std::vector<int>& lineOf,
                        std::vector<InlineLink>* links, std::string_view what,
                        Diagnostics& diag) {
  return InlineParser(raw, lineOf, links, what, diag).Run();
}

}  // namespace tdg::source
