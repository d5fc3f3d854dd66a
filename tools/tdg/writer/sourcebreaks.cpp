// Line breaks as the reader will make them: its wrapping foreseen, lines
// the build wraps itself, and texts cut to the reader's paragraph size.
#include <algorithm>

#include "sourcecompiler.h"

namespace tdg::source {

namespace {

bool IsWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The reader's choice of how much of text[t...] goes into one line of room
// characters, and where the white space it breaks at lies (npos: none, the
// line is cut).
size_t ReaderTake(const std::string& text, size_t t, size_t room, size_t* white) {
  size_t n = std::min(room, text.size() - t);
  *white = std::string::npos;
  for (size_t q = n; q >= 1; --q) {
    if (t + q < text.size() && IsWhite(text[t + q])) {
      *white = t + q;
      return q == n ? q : q + 1;
    }
  }
  return n;
}

// The link that a line ending just before end would cut (one that starts
// after from and runs past end, and fits a line of its own), or nullptr.
const InlineLink* CutLink(const RichText& rich, size_t from, size_t end) {
  for (const InlineLink& l : rich.links)
    if (l.offset > from && l.offset < end && l.offset + l.length > end && l.length < kLineWidth)
      return &l;
  return nullptr;
}

// The blank nearest before a link, after from, or npos.
size_t BlankBefore(const std::string& text, size_t from, size_t link) {
  for (size_t p = link; p > from + 1; --p)
    if (text[p - 1] == ' ') return p - 1;
  return std::string::npos;
}

}  // namespace

// The reader colours a link as a button in the line where it starts only,
// so one that its wrapping would cut shows half a button. Where a line would
// wrap inside a link, the blank before the link becomes a line feed: the
// line ends there, the reader shows the line feed as the blank it was, and
// the link starts the next line, whole.
void KeepLinksWhole(RichText& rich) {
  std::string& s = rich.text;
  size_t t = 0;
  while (t < s.size()) {
    if (s.size() - t > 1 && IsWhite(s[t]) && !IsWhite(s[t + 1])) ++t;  // the reader drops it
    size_t lf = s.find('\n', t);
    size_t end = lf != std::string::npos && lf - t < kLineWidth ? lf : std::string::npos;
    if (end == std::string::npos) {
      size_t white = std::string::npos;
      end = s.size() - t > kLineWidth ? t + ReaderTake(s, t, kLineWidth, &white) : s.size();
    }
    if (const InlineLink* l = CutLink(rich, t, end)) {
      size_t blank = BlankBefore(s, t, l->offset);
      if (blank != std::string::npos) {
        s[blank] = '\n';
        end = blank;
      }
    }
    t = end < s.size() && s[end] == '\n' ? end + 1 : end;
  }
}

size_t ReaderLines(std::string text) {
  size_t lines = 0;
  for (size_t t = 0; t < text.size(); ++lines) {
    size_t n = text.size() - t;
    size_t white = std::string::npos;
    size_t take = n > kLineWidth ? ReaderTake(text, t, kLineWidth, &white) : n;
    size_t lf = text.find('\n', t);
    if (lf != std::string::npos) {
      text[lf] = ' ';
      if (lf - t < take) take = lf - t + 1;
    }
    if (IsWhite(text[t]) && (t + 1 >= text.size() || !IsWhite(text[t + 1]))) {
      ++t;
      --take;
    }
    t += take;
  }
  return std::max<size_t>(lines, 1) + 1;  // and the empty line after every paragraph
}

// The reader fills a line of 75 characters, and on each line turns the first
// line feed still ahead into a blank: one within the line ends it, one
// further on is lost. So where a line wraps before the next line feed, the
// wrap itself is written as a line feed (the reader shows it as the blank it
// was), and a line cut inside a word gets a line feed at the cut (the reader
// drops it as the blank that starts the next line). What the reader shows
// stays the same; only the breaks the author wrote are kept.
void KeepBreaks(RichText& rich) {
  std::string sim = rich.text;  // the text as the reader has changed it so far
  size_t t = 0;
  size_t lf = sim.find('\n');
  while (t < sim.size()) {
    if (lf == std::string::npos) return;  // nothing left to lose
    size_t n = sim.size() - t;
    size_t white = std::string::npos;
    size_t take = n > kLineWidth ? ReaderTake(sim, t, kLineWidth, &white) : n;
    if (lf != std::string::npos && lf > t + take) {
      if (white != std::string::npos) {
        rich.text[white] = '\n';
        sim[white] = '\n';
        lf = white;
      } else {
        rich.Insert(t + take, "\n");
        sim.insert(t + take, "\n");
        lf = t + take;
      }
      continue;
    }
    sim[lf] = ' ';
    if (lf - t < take) take = lf - t + 1;
    lf = sim.find('\n', lf + 1);
    t += take;
  }
}

void WrapHanging(RichText& rich, size_t start, const std::string& hang) {
  constexpr size_t kWidth = kLineWidth - 1;  // a line feed after it is always kept
  std::string& s = rich.text;
  while (s.size() - start > kWidth) {
    size_t limit = start + kWidth;
    size_t brk = std::string::npos;
    for (size_t p = limit; p > start + hang.size(); --p) {
      if (s[p] == ' ') {
        brk = p;
        break;
      }
    }
    // Not inside a link that would fit whole on the next line.
    if (brk != std::string::npos)
      if (const InlineLink* l = CutLink(rich, start + hang.size(), brk))
        if (size_t b = BlankBefore(s, start + hang.size(), l->offset); b != std::string::npos)
          brk = b;
    if (brk == std::string::npos) {
      rich.Insert(limit, "\n" + hang);
      start = limit + 1;
      continue;
    }
    size_t blanks = 0;
    while (brk + 1 + blanks < s.size() && s[brk + 1 + blanks] == ' ') ++blanks;
    if (blanks) rich.Erase(brk + 1, blanks);
    s[brk] = '\n';
    rich.Insert(brk + 1, hang);
    start = brk + 1;
  }
}

std::vector<RichText> SplitText(RichText rich, size_t limit, bool* wordCut) {
  std::vector<RichText> pieces;
  // Room for the line feeds that keeping the breaks may add.
  const size_t room = limit - limit / 50;
  while (rich.text.size() > limit) {
    // Links lie in offset order and do not overlap.
    auto inLink = [&](size_t at) {
      auto it = std::upper_bound(rich.links.begin(), rich.links.end(), at,
                                 [](size_t a, const InlineLink& l) { return a < l.offset; });
      return it != rich.links.begin() && at < std::prev(it)->offset + std::prev(it)->length;
    };
    size_t cut = std::string::npos;
    for (char c : {'\n', ' '}) {
      for (size_t p = std::min(room, rich.text.size() - 1); p > 0 && cut == std::string::npos; --p)
        if (rich.text[p] == c && !inLink(p)) cut = p;
      if (cut != std::string::npos) break;
    }
    size_t skip = 1;  // the line feed or blank cut at
    if (cut == std::string::npos) {
      // A word longer than the reader holds (an address, a line of data):
      // cut it where it fills the room, before a link that lies there. The
      // reader would cut it at the screen's width anyway.
      cut = room;
      for (const InlineLink& l : rich.links)
        if (l.offset < cut && cut < l.offset + l.length) cut = l.offset;
      if (cut == 0) break;
      skip = 0;
      *wordCut = true;
    }
    RichText head;
    head.text = rich.text.substr(0, cut);
    RichText tail;
    tail.text = rich.text.substr(cut + skip);
    for (InlineLink& l : rich.links) {
      if (l.offset < cut) {
        head.links.push_back(std::move(l));
      } else {
        l.offset -= cut + skip;
        tail.links.push_back(std::move(l));
      }
    }
    pieces.push_back(std::move(head));
    rich = std::move(tail);
  }
  pieces.push_back(std::move(rich));
  return pieces;
}

}  // namespace tdg::source
