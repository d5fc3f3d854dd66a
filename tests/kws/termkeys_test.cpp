// The terminal input decoder: terminal bytes in, PC key information records
// and mouse event records out, however the bytes are split and timed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "termkeys.h"

namespace {

using namespace std::string_literals;
using termkeys::Decoder;

constexpr uint32_t kT0 = 1000;
constexpr uint32_t kDelay = termkeys::kDefaultEscDelayMs;

#define ESC "\033"

// A key as the pair the keyboard reports: scan code high, character low.
uint16_t Pair(const KBDKEYINFO& k) { return uint16_t(k.chScan << 8 | k.chChar); }

// The key code the input layer builds from a key information record.
uint16_t KeyCode(const KBDKEYINFO& k) {
  if (k.chChar == 0x00 || k.chChar == 0xE0 || (k.chChar == 0x0D && k.chScan == 0xE0)) return Pair(k);
  return k.chChar;
}

struct Mouse {
  uint16_t fs, row, col;
  bool operator==(const Mouse&) const = default;
};

struct Result {
  std::vector<uint16_t> keys;  // pairs
  std::vector<Mouse> mouse;
  std::vector<KBDKEYINFO> records;
};

std::string Hex(const std::vector<uint16_t>& values) {
  std::string s;
  char buf[8];
  for (uint16_t v : values) {
    std::snprintf(buf, sizeof buf, "%04X ", v);
    s += buf;
  }
  return s;
}

std::string Describe(const std::vector<Mouse>& events) {
  std::string s;
  char buf[40];
  for (const Mouse& m : events) {
    std::snprintf(buf, sizeof buf, "{%04X %u,%u} ", m.fs, m.row, m.col);
    s += buf;
  }
  return s;
}

Result Drain(Decoder& d) {
  Result r;
  KBDKEYINFO k{};
  while (d.TakeKey(&k)) {
    r.keys.push_back(Pair(k));
    r.records.push_back(k);
  }
  MOUEVENTINFO m{};
  while (d.TakeMouse(&m)) r.mouse.push_back({m.fs, m.row, m.col});
  return r;
}

// All bytes in one read, then the pause.
Result DecodeWhole(const std::string& bytes) {
  Decoder d;
  d.Feed(bytes, kT0);
  d.Expire(kT0 + kDelay);
  return Drain(d);
}

// One byte per read, stepMs apart (less than the pause), polled as a driver
// polls, then the pause.
Result DecodeBytewise(const std::string& bytes, uint32_t stepMs) {
  Decoder d;
  uint32_t t = kT0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    t = kT0 + uint32_t(i) * stepMs;
    d.Feed(bytes.substr(i, 1), t);
    d.Expire(t);
  }
  d.Expire(t + kDelay);
  return Drain(d);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<uint16_t> keys;  // scan << 8 | character
  std::vector<Mouse> mouse = {};
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // F1 to F12, the xterm, VT220 and Linux console forms.
      {"F1-F4 SS3", ESC "OP" ESC "OQ" ESC "OR" ESC "OS", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
      {"F1-F4 VT220", ESC "[11~" ESC "[12~" ESC "[13~" ESC "[14~", {0x3B00, 0x3C00, 0x3D00, 0x3E00}},
      {"F1-F5 Linux", ESC "[[A" ESC "[[B" ESC "[[C" ESC "[[D" ESC "[[E",
       {0x3B00, 0x3C00, 0x3D00, 0x3E00, 0x3F00}},
      {"F5-F12", ESC "[15~" ESC "[17~" ESC "[18~" ESC "[19~" ESC "[20~" ESC "[21~" ESC "[23~" ESC "[24~",
       {0x3F00, 0x4000, 0x4100, 0x4200, 0x4300, 0x4400, 0x8500, 0x8600}},
      // The cursor block: grey keys report 0xE0.
      {"arrows CSI", ESC "[A" ESC "[B" ESC "[C" ESC "[D", {0x48E0, 0x50E0, 0x4DE0, 0x4BE0}},
      {"arrows SS3", ESC "OA" ESC "OB" ESC "OC" ESC "OD", {0x48E0, 0x50E0, 0x4DE0, 0x4BE0}},
      {"Home End", ESC "[H" ESC "[F" ESC "OH" ESC "OF", {0x47E0, 0x4FE0, 0x47E0, 0x4FE0}},
      {"editing block", ESC "[1~" ESC "[7~" ESC "[4~" ESC "[8~" ESC "[5~" ESC "[6~" ESC "[2~" ESC "[3~",
       {0x47E0, 0x47E0, 0x4FE0, 0x4FE0, 0x49E0, 0x51E0, 0x52E0, 0x53E0}},
      {"shifted arrow", ESC "[1;2A" ESC "[a", {0x48E0, 0x48E0}},
      {"Ctrl forms xterm", ESC "[1;5D" ESC "[1;5C" ESC "[1;5H" ESC "[1;5F" ESC "[5;5~" ESC "[6;5~" ESC "[2;5~" ESC "[3;5~",
       {0x7300, 0x7400, 0x7700, 0x7500, 0x8400, 0x7600, 0x9200, 0x9300}},
      {"Ctrl forms rxvt", ESC "Od" ESC "Oc" ESC "[7^" ESC "[8^" ESC "[5^" ESC "[6^" ESC "[2^" ESC "[3^",
       {0x7300, 0x7400, 0x7700, 0x7500, 0x8400, 0x7600, 0x9200, 0x9300}},
      {"rxvt Shift and Ctrl+Shift", ESC "[2$a" ESC "[7$" ESC "[3@", {0x52E0, 0x1E61, 0x47E0, 0x9300}},
      {"pad centre", ESC "[E" ESC "[G" ESC "OE" ESC "[1;5E", {0x4C00, 0x4C00, 0x4C00, 0x8F00}},
      {"Alt arrows", ESC "[1;3D" ESC "[1;3C" ESC ESC "[D" ESC ESC "[C", {0x9B00, 0x9D00, 0x9B00, 0x9D00}},
      {"Shift+Tab", ESC "[Z", {0x0F00}},
      // Keys by character and modifiers (tmux's extended keys, xterm's
      // modifyOtherKeys): Shift+Tab, Ctrl+Tab, Ctrl+Enter, Alt+Enter, Alt+x,
      // Ctrl+a, Ctrl+Backspace, Shift+a, a plain a.
      {"keys by character CSI u",
       ESC "[9;2u" ESC "[9;5u" ESC "[13;5u" ESC "[13;3u" ESC "[120;3u" ESC "[97;5u" ESC "[127;5u"
           ESC "[97;2u" ESC "[97u",
       {0x0F00, 0x9400, 0x1C0A, 0x1C00, 0x2D00, 0x1E01, 0x0E7F, 0x1E41, 0x1E61}},
      {"keys by character xterm", ESC "[27;2;9~" ESC "[27;3;120~" ESC "[27;5;97~" ESC "[27;3;27~",
       {0x0F00, 0x2D00, 0x1E01, 0x0100}},
      {"keys by character without a PC key", ESC "[233;3u" ESC "[59;5u" "z", {0x2C7A}},
      {"Shift F xterm", ESC "[1;2R" ESC "[17;2~" ESC "[18;2~" ESC "[19;2~" ESC "O2R",
       {0x5600, 0x5900, 0x5A00, 0x5B00, 0x5600}},
      {"Shift F VT220 rxvt", ESC "[25~" ESC "[29~" ESC "[31~" ESC "[32~", {0x5600, 0x5900, 0x5A00, 0x5B00}},
      {"other F forms", ESC "[1;5P" ESC "[1;3P" ESC "[24;2~" ESC "[15;5~", {0x5E00, 0x6800, 0x8800, 0x6200}},
      // Esc and a key: Alt with that key.
      {"Alt letters", ESC "a" ESC "A" ESC "z" ESC "x", {0x1E00, 0x1E00, 0x2C00, 0x2D00}},
      {"Alt digits", ESC "1" ESC "9" ESC "0" ESC "!", {0x7800, 0x8000, 0x8100, 0x7800}},
      {"Alt punctuation", ESC "-" ESC "=" ESC "," ESC "\r", {0x8200, 0x8300, 0x3300, 0x1C00}},
      {"Alt editing keys", ESC "\x7f" ESC "\b" ESC "\t" ESC " ", {0x0E00, 0x0E00, 0xA500, 0x3920}},
      {"Esc with a control key", ESC "\x01", {0x011B, 0x1E01}},
      {"Esc Alt letter", ESC ESC "q", {0x011B, 0x1000}},
      {"Esc and bracket", ESC "[", {0x1A00}},
      {"Esc and O", ESC "O", {0x1800}},
      {"lone Esc", ESC, {0x011B}},
      {"Esc Esc", ESC ESC, {0x011B, 0x011B}},
      // The pad in application mode.
      {"keypad Enter", ESC "OM", {0xE00D}},
      {"keypad digits", ESC "Op" ESC "Oy" ESC "Oj" ESC "Om", {0x5230, 0x4939, 0x372A, 0x4A2D}},
      {"keypad signs", ESC "Ok" ESC "On" ESC "Oo" ESC "Ol" ESC "OX", {0x4E2B, 0x532E, 0xE02F, 0x332C, 0x0D3D}},
      // Control bytes.
      {"Enter Tab Backspace", "\r\t\x7f\b", {0x1C0D, 0x0F09, 0x0E08, 0x0E08}},
      {"Ctrl letters", "\x01\x13\x0c\x12\x15\x04\x1a", {0x1E01, 0x1F13, 0x260C, 0x1312, 0x1615, 0x2004, 0x2C1A}},
      {"Ctrl+J Ctrl+@", "\n"s + "\0"s, {0x240A, 0x0300}},
      {"Ctrl punctuation", "\x1c\x1d\x1e\x1f", {0x2B1C, 0x1B1D, 0x071E, 0x0C1F}},
      // Typed characters.
      {"ASCII", "aA 7~", {0x1E61, 0x1E41, 0x3920, 0x0837, 0x297E}},
      {"UTF-8 to code page 437", "\xc3\xa9\xc3\xbc\xe2\x96\x91\xc2\xa0", {0x0082, 0x0081, 0x00B0, 0x00FF}},
      // A character without a byte is refused (the program beeps), not typed.
      {"no code page 437 byte", "\xe2\x82\xac" "b\xf0\x9f\x98\x80" "c", {0xFF00, 0x3062, 0xFF00, 0x2E63}},
      {"control glyphs are not keys", "\xe2\x99\xaa\xe2\x97\x98\xe2\x8c\x82", {0xFF00, 0xFF00, 0x007F}},
      {"invalid UTF-8", "\xc3" "a\xff" "b\x80" "c", {0x1E61, 0x3062, 0x2E63}},
      {"overlong UTF-8", "\xc0\xaf" "a\xe0\x80\xaf" "b\xf0\x80\x80\xaf" "c", {0x1E61, 0x3062, 0x2E63}},
      {"surrogate UTF-8", "\xed\xa0\x80" "a", {0x1E61}},
      {"UTF-8 cut by Esc", "\xe2\x96" ESC "[A", {0x48E0}},
      {"UTF-8 unfinished", "\xe2\x96", {}},
      // Garbage.
      {"unknown CSI", ESC "[99~x" ESC "[?1;2cy" ESC "[Iz", {0x2D78, 0x1579, 0x2C7A}},
      {"too many parameters", ESC "[1;2;3;4;5Hq", {0x1071}},
      {"sub-parameters", ESC "[1:5Aq", {0x1071}},
      {"intermediate byte", ESC "[ qr", {0x1372}},
      {"unknown SS3", ESC "O~z", {0x2C7A}},
      {"very long CSI", ESC "[" + std::string(5000, '7') + "~a", {0x1E61}},
      {"very long CSI cut by the pause", ESC "[" + std::string(5000, '7'), {}},
      {"CSI cut by Enter", ESC "[12\r", {0x1C0D}},
      {"CSI cut by Esc", ESC "[1;" ESC "[B", {0x50E0}},
      {"partial CSI at the pause", ESC "[1;5", {}},
      // Bracketed paste.
      {"paste", ESC "[200~ab\r\nc\nd\r\x01\te" ESC "[201~\x01",
       {0x1E61, 0x3062, 0x1C0D, 0x2E63, 0x1C0D, 0x2064, 0x1C0D, 0x1265, 0x1E01}},
      {"paste keeps no keys", ESC "[200~" ESC "[A" ESC "x" ESC "[<0;1;1M\xc3\xa9" ESC "[201~" ESC "[A",
       {0x2D78, 0x0082, 0x48E0}},
      // Mouse reports.
      {"SGR left click", ESC "[<0;10;5M" ESC "[<0;10;5m", {}, {{0x0004, 4, 9}, {0x0000, 4, 9}}},
      {"SGR right and middle", ESC "[<2;1;1M" ESC "[<2;1;1m" ESC "[<1;3;4M" ESC "[<1;3;4m", {},
       {{0x0010, 0, 0}, {0, 0, 0}, {0x0040, 3, 2}, {0, 3, 2}}},
      {"SGR drag", ESC "[<0;1;1M" ESC "[<32;2;1M" ESC "[<34;3;1M" ESC "[<0;3;1m", {},
       {{0x0004, 0, 0}, {0x0002, 0, 1}, {0x000A, 0, 2}, {0x0010, 0, 2}}},
      {"SGR two buttons", ESC "[<0;1;1M" ESC "[<2;1;1M" ESC "[<0;1;1m" ESC "[<2;1;1m", {},
       {{0x0004, 0, 0}, {0x0014, 0, 0}, {0x0010, 0, 0}, {0, 0, 0}}},
      {"SGR motion alone", ESC "[<35;80;25M", {}, {{0x0001, 24, 79}}},
      {"SGR modifiers ignored", ESC "[<16;1;1M" ESC "[<4;2;3m", {}, {{0x0004, 0, 0}, {0, 2, 1}}},
      {"SGR wheel up and down, sideways and extra buttons swallowed",
       ESC "[<64;3;2M" ESC "[<65;1;1M" ESC "[<66;1;1M" ESC "[<67;1;1M" ESC "[<128;1;1M" "a",
       {0x1E61}, {{MOU_WHEEL_UP, 1, 2}, {MOU_WHEEL_DOWN, 0, 0}}},
      {"SGR wheel keeps a held button", ESC "[<0;1;1M" ESC "[<65;1;1M" ESC "[<0;1;1m", {},
       {{0x0004, 0, 0}, {MOU_WHEEL_DOWN, 0, 0}, {0, 0, 0}}},
      {"SGR large cell", ESC "[<0;300;200M", {}, {{0x0004, 199, 299}}},
      {"SGR malformed", ESC "[<0;1M" ESC "[<0;0;0M" ESC "[<0;1;1;1M" ESC "[<0;1;1x" "a", {0x1E61}},
      {"X10 press and release", ESC "[M !!" ESC "[M#!!", {}, {{0x0004, 0, 0}, {0, 0, 0}}},
      {"X10 wheel and bad cell", ESC "[M`!!" ESC "[M  !" "a", {0x1E61}, {{MOU_WHEEL_UP, 0, 0}}},
      {"X10 raw bytes", ESC "[M\"" "\xff\xfe" "b", {0x3062}, {{0x0010, 0xFE - 33, 0xFF - 33}}},
      {"keys around mouse", "a" ESC "[<0;1;1Mb", {0x1E61, 0x3062}, {{0x0004, 0, 0}}},
  };
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TermKeysTable : public ::testing::TestWithParam<Case> {};

TEST_P(TermKeysTable, WholeRead) {
  const Case& c = GetParam();
  Result r = DecodeWhole(c.bytes);
  EXPECT_EQ(Hex(r.keys), Hex(c.keys));
  EXPECT_EQ(Describe(r.mouse), Describe(c.mouse));
}

TEST_P(TermKeysTable, OneByteAtATime) {
  const Case& c = GetParam();
  for (uint32_t step : {0u, kDelay / 4, kDelay - 1}) {
    SCOPED_TRACE("step " + std::to_string(step));
    Result r = DecodeBytewise(c.bytes, step);
    EXPECT_EQ(Hex(r.keys), Hex(c.keys));
    EXPECT_EQ(Describe(r.mouse), Describe(c.mouse));
  }
}

// Every key a record of the table reports is complete and carries no
// Scroll Lock (terminals never report it, and it would turn the arrows
// into viewport scrolling).
TEST_P(TermKeysTable, RecordsAreComplete) {
  for (const KBDKEYINFO& k : DecodeWhole(GetParam().bytes).records) {
    EXPECT_EQ(k.fbStatus & ~(KBD_STATUS_PASTED | KBD_STATUS_PASTE_START), 0x40);
    EXPECT_EQ(k.fsState & 0x0010, 0);
    EXPECT_TRUE(k.time == kT0 || k.time == kT0 + kDelay) << k.time;
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, TermKeysTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The key codes the input layer makes of them, for the keys of the default
// key table that a terminal can send.
TEST(TermKeys, DefaultKeyTableKeysArriveAsTheirKeyCodes) {
  struct {
    std::string bytes;
    uint16_t code;
  } keys[] = {
      {"\r", 0x000D},          {ESC, 0x001B},           {"\x7f", 0x0008},        {ESC "[D", 0x4BE0},
      {ESC "[C", 0x4DE0},      {ESC "[A", 0x48E0},      {ESC "[B", 0x50E0},      {ESC "[F", 0x4FE0},
      {ESC "[2~", 0x52E0},     {ESC "[3~", 0x53E0},     {ESC "[6~", 0x51E0},     {ESC "[5~", 0x49E0},
      {"\t", 0x0009},          {ESC "[H", 0x47E0},      {ESC "OP", 0x3B00},      {ESC "[21~", 0x4400},
      {ESC "[23~", 0x8500},    {ESC "[24~", 0x8600},    {ESC "[2;5~", 0x9200},   {ESC "[6;5~", 0x7600},
      {ESC "[3;5~", 0x9300},   {ESC "[5;5~", 0x8400},   {ESC "[1;3D", 0x9B00},   {ESC "[1;3C", 0x9D00},
      {ESC "[18;2~", 0x5A00},  {ESC "[19;2~", 0x5B00},  {ESC "[1;5H", 0x7700},   {ESC "[1;5F", 0x7500},
      {ESC "[1;5D", 0x7300},   {ESC "[1;5C", 0x7400},   {ESC "[1;2R", 0x5600},   {ESC "[17;2~", 0x5900},
      {ESC "OM", 0xE00D},      {ESC "[Z", 0x0F00},      {"\x13", 0x0013},        {"\x0c", 0x000C},
      {"\x12", 0x0012},        {"\x15", 0x0015},        {"\x04", 0x0004},        {"a", 0x0061},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.bytes.substr(1));
    Result r = DecodeWhole(k.bytes);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(KeyCode(r.records[0]), k.code);
  }
}

// Alt+A to Alt+Z are the letter keys' scan codes (the keyboard's rows from
// Q, A and Z), Alt+1 to Alt+0 0x7800 to 0x8100, for either case.
TEST(TermKeys, EscWithEveryLetterAndDigitIsAlt) {
  std::vector<std::pair<char, uint8_t>> expected;
  for (auto [row, first] : {std::pair{"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}})
    for (int i = 0; row[i]; ++i) expected.push_back({row[i], uint8_t(first + i)});
  ASSERT_EQ(expected.size(), 26u);
  for (auto [letter, scan] : expected) {
    for (char c : {letter, char(letter - 'a' + 'A')}) {
      Result r = DecodeWhole(ESC + std::string(1, c));
      ASSERT_EQ(r.records.size(), 1u) << c;
      EXPECT_EQ(KeyCode(r.records[0]), scan << 8) << c;
      EXPECT_EQ(r.records[0].fsState & 0x0008, 0x0008) << c;
    }
  }
  const char* digits = "1234567890";
  for (int i = 0; i < 10; ++i) {
    Result r = DecodeWhole(ESC + std::string(1, digits[i]));
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(KeyCode(r.records[0]), 0x7800 + (i << 8)) << digits[i];
  }
}

TEST(TermKeys, ShiftStateOfModifiedKeys) {
  struct {
    std::string bytes;
    uint16_t state;
  } keys[] = {
      {"a", 0x0000},          {ESC "[1;2R", 0x0002},     {ESC "[1;5D", 0x0104},
      {ESC "[1;3C", 0x0208},  {ESC "[1;6A", 0x0106},     {"\x01", 0x0104},
      {ESC "x", 0x0208},      {ESC ESC "[D", 0x0208},    {ESC "[Z", 0x0002},
  };
  for (const auto& k : keys) {
    Result r = DecodeWhole(k.bytes);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.records[0].fsState, k.state) << k.bytes.substr(1);
  }
}

TEST(TermKeys, LoneEscWaitsForThePause) {
  Decoder d;
  d.Feed(ESC, kT0);
  EXPECT_EQ(d.DueInMs(kT0), int(kDelay));
  d.Expire(kT0 + kDelay - 1);
  EXPECT_EQ(d.KeysWaiting(), 0u);
  EXPECT_EQ(d.DueInMs(kT0 + kDelay - 1), 1);
  d.Expire(kT0 + kDelay);
  KBDKEYINFO k{};
  ASSERT_TRUE(d.TakeKey(&k));
  EXPECT_EQ(Pair(k), 0x011B);
  EXPECT_EQ(k.time, kT0 + kDelay);
  EXPECT_EQ(d.DueInMs(kT0 + kDelay), -1);
  EXPECT_FALSE(d.TakeKey(&k));
}

TEST(TermKeys, EscThenLetterInAnotherReadBeforeThePauseIsAlt) {
  Decoder d;
  d.Feed(ESC, kT0);
  d.Expire(kT0 + kDelay - 1);
  d.Feed("f", kT0 + kDelay - 1);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x2100}));
}

// Nobody asked in between: the bytes' own times still tell the pause.
TEST(TermKeys, EscThenLetterAfterThePauseAreTwoKeys) {
  Decoder d;
  d.Feed(ESC, kT0);
  d.Feed("f", kT0 + kDelay);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x011B, 0x2166}));
  d.Feed(ESC ESC, kT0 + 100);
  d.Feed("f", kT0 + 100 + kDelay);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x011B, 0x011B, 0x2166}));
}

TEST(TermKeys, ThePauseEndsGarbageAndTheNextKeyCounts) {
  Decoder d;
  d.Feed(ESC "[1;5", kT0);
  d.Expire(kT0 + kDelay);
  EXPECT_EQ(d.DueInMs(kT0 + kDelay), -1);
  d.Feed("D", kT0 + kDelay + 1);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x2044}));
}

TEST(TermKeys, FlushEndsAPartialSequenceAtOnce) {
  Decoder d;
  d.Feed(ESC, kT0);
  d.Flush(kT0);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x011B}));
  d.Feed("\xe2\x96", kT0);
  d.Flush(kT0);
  d.Feed("a", kT0);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x1E61}));
}

TEST(TermKeys, ClockWrapsAround) {
  Decoder d;
  d.Feed(ESC, 0xFFFFFFF0u);
  d.Expire(0x00000002u);  // 18 ms later
  d.Feed("a", 0x00000005u);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x1E00}));
}

TEST(TermKeys, EscDelayIsAParameter) {
  Decoder d(100);
  d.Feed(ESC, kT0);
  d.Expire(kT0 + 99);
  EXPECT_EQ(d.KeysWaiting(), 0u);
  d.Feed("a", kT0 + 99);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x1E00}));

  Decoder none(0);  // no pause at all would split sequences between reads
  none.Feed(ESC, kT0);
  EXPECT_EQ(none.DueInMs(kT0), 1);
  none.Feed("[A", kT0);
  EXPECT_EQ(Hex(Drain(none).keys), Hex({0x48E0}));
}

// A reader that reads no more than Room() loses nothing, however many keys
// arrive before any is taken; one that ignores it cannot grow the queue.
TEST(TermKeys, RoomKeepsEveryKeyAndTheQueueIsBounded) {
  Decoder d;
  std::string typed;
  for (int i = 0; i < 1000; ++i) typed += char('a' + i % 26);
  size_t fed = 0;
  std::string seen;
  while (fed < typed.size()) {
    size_t n = std::min(d.Room(), typed.size() - fed);
    d.Feed(std::string_view(typed).substr(fed, n), kT0);
    fed += n;
    EXPECT_LE(d.KeysWaiting(), termkeys::kMaxKeys);
    KBDKEYINFO k{};
    for (int i = 0; i < 7 && d.TakeKey(&k); ++i) seen += char(k.chChar);
  }
  KBDKEYINFO k{};
  while (d.TakeKey(&k)) seen += char(k.chChar);
  EXPECT_EQ(seen, typed);

  Decoder greedy;
  greedy.Feed(typed, kT0);
  EXPECT_EQ(greedy.KeysWaiting(), termkeys::kMaxKeys);
  EXPECT_EQ(greedy.Room(), 0u);
}

TEST(TermKeys, MouseQueueKeepsTheNewestReports) {
  Decoder d;
  for (int col = 1; col <= 100; ++col) d.Feed(ESC "[<35;" + std::to_string(col) + ";1M", kT0);
  EXPECT_EQ(d.MouseWaiting(), termkeys::kMaxMouse);
  Result r = Drain(d);
  ASSERT_FALSE(r.mouse.empty());
  EXPECT_EQ(r.mouse.back().col, 99);
  EXPECT_EQ(r.mouse.front().col, 100 - termkeys::kMaxMouse);
}

TEST(TermKeys, MouseTimeIsNeverZero) {
  Decoder d;
  d.Feed(ESC "[<0;1;1M", 0);
  MOUEVENTINFO m{};
  ASSERT_TRUE(d.TakeMouse(&m));
  EXPECT_NE(m.time, 0u);
  d.Feed(ESC "[<0;1;1m", 1234);
  ASSERT_TRUE(d.TakeMouse(&m));
  EXPECT_EQ(m.time, 1234u);
}

uint8_t PasteMarks(const KBDKEYINFO& k) {
  return k.fbStatus & (KBD_STATUS_PASTED | KBD_STATUS_PASTE_START);
}

// Every paste arrives as keys, whoever will read them: each marked pasted,
// the first one as the start; the keys after it are keys again.
TEST(TermKeys, PastedKeysCarryTheirMarks) {
  Decoder d;
  d.Feed(ESC "[200~ab" ESC "[201~c" ESC "[200~d" ESC "[201~", kT0);
  std::vector<KBDKEYINFO> keys = Drain(d).records;
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(PasteMarks(keys[0]), KBD_STATUS_PASTED | KBD_STATUS_PASTE_START);
  EXPECT_EQ(PasteMarks(keys[1]), KBD_STATUS_PASTED);
  EXPECT_EQ(PasteMarks(keys[2]), 0);
  EXPECT_EQ(PasteMarks(keys[3]), KBD_STATUS_PASTED | KBD_STATUS_PASTE_START);
  // A paste whose first bytes give no key marks its first key.
  d.Feed(ESC "[200~\t\x01" "e" ESC "[201~", kT0);
  keys = Drain(d).records;
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(PasteMarks(keys[0]), KBD_STATUS_PASTED | KBD_STATUS_PASTE_START);
}

// Stopping drops the pasted keys waiting and the rest of that paste, however
// long; what it holds meanwhile stays within the key limit.
TEST(TermKeys, StoppingAPasteDropsItsRest) {
  Decoder d;
  d.Feed(ESC "[200~" + std::string(5000, 'x'), kT0);
  EXPECT_EQ(d.KeysWaiting(), termkeys::kMaxKeys);
  KBDKEYINFO k{};
  ASSERT_TRUE(d.TakeKey(&k));
  d.StopPaste();
  EXPECT_EQ(d.KeysWaiting(), 0u);
  d.Feed(std::string(5000, 'x') + ESC "[201~c", kT0);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x2E63}));
  // A later paste arrives as before.
  d.Feed(ESC "[200~abc", kT0);
  ASSERT_TRUE(d.TakeKey(&k));
  d.StopPaste();
  d.Feed("def" ESC "[201~g" ESC "[200~h" ESC "[201~", kT0);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x2267, 0x2368}));
}

// Only the paste being read is stopped: a later one already waiting, or one
// begun and not yet given a key, is kept.
TEST(TermKeys, StoppingAPasteKeepsALaterOne) {
  Decoder d;
  d.Feed(ESC "[200~ab" ESC "[201~c" ESC "[200~de", kT0);
  KBDKEYINFO k{};
  ASSERT_TRUE(d.TakeKey(&k));
  d.StopPaste();
  d.Feed("f" ESC "[201~", kT0);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x2E63, 0x2064, 0x1265, 0x2166}));
  d.Feed(ESC "[200~ab" ESC "[201~" ESC "[200~", kT0);
  ASSERT_TRUE(d.TakeKey(&k));
  d.StopPaste();
  d.Feed("g" ESC "[201~", kT0);
  std::vector<KBDKEYINFO> keys = Drain(d).records;
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].chChar, 'g');
  EXPECT_EQ(PasteMarks(keys[0]), KBD_STATUS_PASTED | KBD_STATUS_PASTE_START);
}

// A paste whose end marker never comes: once its keys are taken and the
// terminal has been quiet for a while, keys are keys again.
TEST(TermKeys, PasteWithoutEndMarkerEndsWhenIdle) {
  Decoder d;
  d.Feed(ESC "[200~x\x01", kT0);
  d.Expire(kT0 + termkeys::kPasteIdleMs);  // the pasted key is still waiting
  d.Feed("\x01", kT0 + termkeys::kPasteIdleMs);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x2D78}));
  d.Expire(kT0 + 2 * termkeys::kPasteIdleMs - 1);
  d.Feed("\x01", kT0 + 2 * termkeys::kPasteIdleMs - 1);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({}));
  d.Expire(kT0 + 3 * termkeys::kPasteIdleMs);
  d.Feed("\x01", kT0 + 3 * termkeys::kPasteIdleMs);
  EXPECT_EQ(Hex(Drain(d).keys), Hex({0x1E01}));
}

TEST(TermKeys, ResetForgetsPartialSequencesButtonsAndPaste) {
  Decoder d;
  d.Feed(ESC "[<2;1;1M" ESC "[200~" ESC "[1", kT0);
  d.Reset();
  EXPECT_EQ(d.KeysWaiting() + d.MouseWaiting(), 0u);
  EXPECT_EQ(d.DueInMs(kT0), -1);
  d.Feed("\x01" ESC "[<32;2;1M", kT0);
  Result r = Drain(d);
  EXPECT_EQ(Hex(r.keys), Hex({0x1E01}));
  EXPECT_EQ(Describe(r.mouse), Describe({{0x0002, 0, 1}}));
}

}  // namespace
