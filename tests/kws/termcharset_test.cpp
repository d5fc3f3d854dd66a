// The terminal's character set: which one the locale names, what each code
// page 437 glyph becomes in a terminal of one byte a cell (checked through
// libvterm, as such a terminal reads it), and how such a terminal's typed
// bytes are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "termcharset.h"
#include "termkeys.h"
#include "termpaint.h"
#include "vtscreen.h"

namespace {

using termcharset::Charset;

struct LocaleCase {
  const char* codeset;  // null: the locale is not installed
  const char* name;
  Charset want;
};

TEST(TermCharset, TheLocaleNamesTheCharacterSet) {
  const LocaleCase cases[] = {
      {"UTF-8", "C.UTF-8", Charset::Utf8},
      {"UTF-8", "en_US.UTF-8", Charset::Utf8},
      {"ISO-8859-1", "en_US.ISO-8859-1", Charset::Latin1},
      // No locale, or the C one, names no terminal: today's read UTF-8.
      {"ANSI_X3.4-1968", "C", Charset::Utf8},
      {"ANSI_X3.4-1968", "POSIX", Charset::Utf8},
      {"ANSI_X3.4-1968", nullptr, Charset::Utf8},
      {"ANSI_X3.4-1968", "", Charset::Utf8},
      // A locale named but without UTF-8 is a terminal of one byte a cell.
      {"ANSI_X3.4-1968", "en_US.US-ASCII", Charset::Ascii},
      // Another set of one byte a character: only ASCII is common to both.
      {"ISO-8859-15", "de_DE@euro", Charset::Ascii},
      {"KOI8-R", "ru_RU.KOI8-R", Charset::Ascii},
      // Named but not installed: the C library falls back to ASCII, yet
      // the name says what the terminal reads.
      {nullptr, "en_US.UTF-8", Charset::Utf8},
      {nullptr, "de_DE.utf8", Charset::Utf8},
      {nullptr, "en_US.ISO-8859-1", Charset::Ascii},
      {nullptr, nullptr, Charset::Utf8},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(std::string(c.codeset ? c.codeset : "(none)") + " " +
                 (c.name ? c.name : "(unset)"));
    EXPECT_EQ(termcharset::FromCodeset(c.codeset, c.name), c.want);
  }
}

// One byte a cell: every glyph is a single byte the set shows as one
// character (never a control, never a byte of another set).
TEST(TermCharset, EveryNarrowGlyphIsOneShownByte) {
  for (Charset cs : {Charset::Latin1, Charset::Ascii}) {
    const termcharset::GlyphTable& table = termcharset::Glyphs(cs);
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE("set " + std::to_string(int(cs)) + " character " + std::to_string(b));
      const termcharset::Glyph& g = table[b];
      ASSERT_EQ(g.len, 1);
      const uint8_t byte = uint8_t(g.bytes[0]);
      if (g.set == termcharset::Set::Lines) {
        EXPECT_TRUE(byte >= 0x5F && byte <= 0x7E);
      } else if (cs == Charset::Latin1) {
        EXPECT_TRUE((byte >= 0x20 && byte <= 0x7E) || byte >= 0xA0);
      } else {
        EXPECT_TRUE(byte >= 0x20 && byte <= 0x7E);
      }
    }
  }
}

TEST(TermCharset, Latin1ShowsItsOwnCharactersAsTheirBytes) {
  const termcharset::GlyphTable& table = termcharset::Glyphs(Charset::Latin1);
  const struct {
    uint8_t cp437;
    uint8_t latin1;
  } cases[] = {{0x82, 0xE9}, {0x81, 0xFC}, {0x9C, 0xA3}, {0xE1, 0xDF}, {0xF8, 0xB0}, {0xAB, 0xBD}};
  for (const auto& c : cases) {
    EXPECT_EQ(uint8_t(table[c.cp437].bytes[0]), c.latin1) << int(c.cp437);
    EXPECT_EQ(table[c.cp437].set, termcharset::Set::Any) << int(c.cp437);
  }
}

// A picture of one row painted for a terminal of one byte a cell, read by
// libvterm.
std::string Painted(TermPainter& painter, const std::vector<uint16_t>& row) {
  painter.Write(0, 0, row.data(), int(row.size()));
  std::string out;
  painter.Paint(out);
  return out;
}

std::u32string Shown(const ptyterm::VtScreen& vt, int row, int col) {
  return vt.Cell(row, col).chars;
}

TEST(TermCharset, AnAsciiTerminalShowsLinesAsLinesAndLettersAsLetters) {
  TermPainter painter(3, 80);
  painter.SetCharset(Charset::Ascii);
  ptyterm::VtScreen vt(3, 80);
  // A double frame's corner and line, a letter that is a line in the
  // line-drawing set, shades, an arrow, an accented letter, the pound.
  const std::vector<uint16_t> row = {0x07C9, 0x07CD, 0x0771, 0x07CD, 0x0741, 0x07B3, 0x07B0,
                                     0x07B2, 0x0718, 0x0782, 0x079C, 0x075F, 0x07C5};
  vt.Feed(Painted(painter, row));
  const std::u32string want[] = {U"┌", U"─", U"q", U"─", U"A", U"│", U"▒",
                                 U"#", U"^", U"e", U"£", U"_", U"┼"};
  for (size_t i = 0; i < row.size(); ++i)
    EXPECT_EQ(Shown(vt, 0, int(i)), want[i]) << "column " << i;
  // The light shade of a scroll bar's track and the thumb's dark one stay
  // apart.
  EXPECT_NE(Shown(vt, 0, 6), Shown(vt, 0, 7));
}

// A terminal whose set was changed behind the painter's back (a shell after
// a stop, a resize that forgot the screen) is told the set again.
TEST(TermCharset, ThePainterSelectsTheSetAgainAfterForgettingTheScreen) {
  TermPainter painter(3, 80);
  painter.SetCharset(Charset::Ascii);
  ptyterm::VtScreen vt(3, 80);
  vt.Feed(Painted(painter, {0x07C4, 0x07C4}));
  vt.Feed("\x1b(B");  // what giving the terminal back sends
  painter.Invalidate();
  vt.Feed(Painted(painter, {0x07C4, 0x07C4}));
  EXPECT_EQ(Shown(vt, 0, 0), U"─");
  EXPECT_EQ(Shown(vt, 0, 1), U"─");
}

TEST(TermCharset, TheNoticeIsReadInAscii) {
  TermPainter painter(25, 80);
  painter.SetCharset(Charset::Ascii);
  // Lines last: the terminal is left reading the line-drawing set.
  const std::string picture = Painted(painter, std::vector<uint16_t>(80, 0x07C4));
  painter.SetTerminalSize(10, 40);
  std::string notice;
  painter.Paint(notice);
  ptyterm::VtScreen vt(10, 40);
  vt.Feed(picture + notice);
  std::string row;
  for (int col = 0; col < 40; ++col) {
    std::u32string c = Shown(vt, 0, col);
    row += c.empty() ? ' ' : c[0] < 0x80 ? char(c[0]) : '?';
  }
  EXPECT_NE(row.find("needs a terminal"), std::string::npos) << row;
}

std::vector<uint16_t> KeysOf(Charset cs, const std::string& bytes) {
  termkeys::Decoder d;
  d.SetCharset(cs);
  d.Feed(bytes, 1000);
  d.Expire(1000 + termkeys::kDefaultEscDelayMs);
  std::vector<uint16_t> keys;
  KBDKEYINFO k{};
  while (d.TakeKey(&k)) keys.push_back(uint16_t(k.chScan << 8 | k.chChar));
  return keys;
}

TEST(TermCharset, ALatin1TerminalTypesItsCharactersAsBytes) {
  // é, ü, £, then a C1 control (no character), then plain ASCII.
  EXPECT_EQ(KeysOf(Charset::Latin1, "\xE9\xFC\xA3\x85z"),
            (std::vector<uint16_t>{0x0082, 0x0081, 0x009C, 0x2C7A}));
  // Survives a reset (a resume).
  termkeys::Decoder d;
  d.SetCharset(Charset::Latin1);
  d.Reset();
  d.Feed("\xE9", 1000);
  KBDKEYINFO k{};
  ASSERT_TRUE(d.TakeKey(&k));
  EXPECT_EQ(k.chChar, 0x82);
}

TEST(TermCharset, AnAsciiTerminalsEighthBitIsMeta) {
  // Meta+x, Meta+a, Meta+1: as Esc and the key.
  EXPECT_EQ(KeysOf(Charset::Ascii, "\xF8\xE1\xB1"),
            (std::vector<uint16_t>{0x2D00, 0x1E00, 0x7800}));
  EXPECT_EQ(KeysOf(Charset::Ascii, "\xF8"), KeysOf(Charset::Ascii, "\x1bx"));
  // A UTF-8 terminal's é is still é.
  EXPECT_EQ(KeysOf(Charset::Utf8, "\xC3\xA9"), (std::vector<uint16_t>{0x0082}));
}

}  // namespace

namespace {

// A seeded journey of pictures that mix lines with letters and move blocks
// of rows up and down, as lists do, painted for an ASCII terminal: after
// every step the terminal shows the picture, whichever way the painter
// chose to bring it there (moved rows or cells, set switches or none).
TEST(TermCharset, AnAsciiTerminalShowsEveryPictureOfAMixedJourney) {
  constexpr int kRows = 25, kCols = 80;
  // Lines, corners and the medium shade show as themselves through the
  // line-drawing set; the letters from "_" on are drawn otherwise there.
  const uint16_t chars[] = {0xC4, 0xB3, 0xDA, 0xC5, 0xB1, 'q', 'x', 'a', '_', '~', 'A', ' ', ' '};
  const uint16_t attrs[] = {0x0700, 0x1F00, 0x7100};
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::vector<uint16_t> picture(size_t(kRows) * kCols, 0x0720);
  TermPainter painter(kRows, kCols);
  painter.SetCharset(Charset::Ascii);
  ptyterm::VtScreen vt(kRows, kCols);
  for (int step = 0; step < 300; ++step) {
    const uint32_t op = next(10);
    if (op < 4) {
      // A block of rows moves by a few, as a list scrolls.
      const int top = int(next(kRows - 4)), bottom = top + 3 + int(next(uint32_t(kRows - top - 3)));
      const int shift = int(next(5)) - 2;
      std::vector<uint16_t> moved = picture;
      for (int r = top; r <= bottom; ++r) {
        const int from = r + shift;
        if (from < top || from > bottom) continue;
        std::copy_n(picture.begin() + long(from) * kCols, kCols, moved.begin() + long(r) * kCols);
      }
      picture = moved;
    }
    for (uint32_t n = next(40); n > 0; --n) {
      const size_t at = next(uint32_t(picture.size()));
      picture[at] = uint16_t(attrs[next(3)] | chars[next(sizeof chars / sizeof chars[0])]);
    }
    if (op == 9) {
      painter.Invalidate();
      vt.Feed("\x1b(B");  // as a terminal given back and taken again
    }
    painter.Write(0, 0, picture.data(), int(picture.size()));
    std::string out;
    painter.Paint(out);
    vt.Feed(out);
    ASSERT_EQ(ptyterm::Mismatch(vt, picture, kRows, kCols), "") << "step " << step;
  }
}

}  // namespace
