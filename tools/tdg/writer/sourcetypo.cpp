// Typographic characters that code page 437 lacks, as the plain characters
// a typewriter would have used.
#include <algorithm>
#include <iterator>
#include <utility>

#include "sourcetext.h"

namespace tdg::source {

namespace {

// Sorted by code point.
constexpr PlainText kPlain[] = {
    {0x00A0, " "},  {0x00A9, "(c)"}, {0x00AD, ""},    {0x00AE, "(R)"}, {0x00B4, "'"},
    {0x00D7, "x"},  {0x00DE, "Th"},  {0x00FE, "th"},  {0x0132, "IJ"},  {0x0133, "ij"},
    {0x0152, "OE"}, {0x0153, "oe"},  {0x02BC, "'"},   {0x02C6, "^"},   {0x02DC, "~"},
    {0x2002, " "},  {0x2003, " "},   {0x2004, " "},   {0x2005, " "},   {0x2006, " "},
    {0x2007, " "},  {0x2008, " "},   {0x2009, " "},   {0x200A, " "},   {0x200B, ""},
    {0x200C, ""},   {0x200D, ""},    {0x200E, ""},    {0x200F, ""},    {0x2010, "-"},
    {0x2011, "-"},  {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},
    {0x2018, "'"},  {0x2019, "'"},   {0x201A, ","},   {0x201B, "'"},   {0x201C, "\""},
    {0x201D, "\""}, {0x201E, "\""},  {0x201F, "\""},  {0x2023, ">"},   {0x2026, "..."},
    {0x202A, ""},   {0x202B, ""},    {0x202C, ""},    {0x202D, ""},    {0x202E, ""},
    {0x202F, " "},  {0x2032, "'"},   {0x2033, "\""},  {0x2039, "<"},   {0x203A, ">"},
    {0x2044, "/"},  {0x205F, " "},   {0x2060, ""},    {0x2066, ""},    {0x2067, ""},
    {0x2068, ""},   {0x2069, ""},    {0x20AC, "EUR"}, {0x2122, "TM"},  {0x21D0, "<="},
    {0x21D2, "=>"}, {0x21D4, "<=>"}, {0x2212, "-"},   {0x2215, "/"},   {0x2217, "*"},
    {0x2260, "!="}, {0x2713, "v"},   {0x2714, "v"},   {0x2717, "x"},   {0x2718, "x"},
    {0x3000, " "},  {0xFE0E, ""},    {0xFE0F, ""},    {0xFEFF, ""},    {0x1F3FB, ""},
    {0x1F3FC, ""},  {0x1F3FD, ""},   {0x1F3FE, ""},   {0x1F3FF, ""},
};

// A letter and a combining accent after it, as the one character of code
// page 437 they make (a text written decomposed, as some systems write
// names: "e" U+0301 for "é"). Sorted by accent, then letter.
struct Composition {
  char letter;
  char32_t accent;
  // Unsigned so that a byte such as 0x82 comes back from ComposedCp437 as a positive int, never
  // mistaken for its -1.
  unsigned char cp437;
};

// A new row has to go in at its sorted place, since ComposedCp437 halves its way through the table
// and a misplaced row could hide others. Letters compare by their char value, capitals first:
// under 0x0301, 'E' (0x45) stands before 'a' (0x61).
constexpr Composition kComposed[] = {
    {'a', 0x0300, 0x85}, {'e', 0x0300, 0x8A}, {'i', 0x0300, 0x8D}, {'o', 0x0300, 0x95},
    {'u', 0x0300, 0x97}, {'E', 0x0301, 0x90}, {'a', 0x0301, 0xA0}, {'e', 0x0301, 0x82},
    {'i', 0x0301, 0xA1}, {'o', 0x0301, 0xA2}, {'u', 0x0301, 0xA3}, {'a', 0x0302, 0x83},
    {'e', 0x0302, 0x88}, {'i', 0x0302, 0x8C}, {'o', 0x0302, 0x93}, {'u', 0x0302, 0x96},
    {'N', 0x0303, 0xA5}, {'n', 0x0303, 0xA4}, {'A', 0x0308, 0x8E}, {'O', 0x0308, 0x99},
    {'U', 0x0308, 0x9A}, {'a', 0x0308, 0x84}, {'e', 0x0308, 0x89}, {'i', 0x0308, 0x8B},
    {'o', 0x0308, 0x94}, {'u', 0x0308, 0x81}, {'y', 0x0308, 0x98}, {'A', 0x030A, 0x8F},
    {'a', 0x030A, 0x86}, {'C', 0x0327, 0x80}, {'c', 0x0327, 0x87},
};

}  // namespace

// Gives the byte for the pair, or -1 when the table has no such pair: 'e' with 0x0301 gives 0x82.
int ComposedCp437(char letter, char32_t accent) {
  auto it = std::lower_bound(
      std::begin(kComposed), std::end(kComposed), std::make_pair(accent, letter),
      [](const Composition& c, auto key) { return std::make_pair(c.accent, c.letter) < key; });
  // The search stops at the first row not below the key, which may be another pair: 'b' with
  // 0x0301 stops at the row of 'e'. The end is tested first because there is no row there to read.
  if (it == std::end(kComposed) || it->accent != accent || it->letter != letter) return -1;
  return it->cp437;
}

// The table goes first and BaseLetter is asked only about what the table lacks. An empty string
// from the table is a full answer (0x200B becomes nothing), so the test is for null and not for
// emptiness.
const char* PlainForm(char32_t cp) {
  const char* psz = PlainTextOf(kPlain, cp);
  return psz != nullptr ? psz : BaseLetter(cp);
}

}  // namespace tdg::source
