// Function codes: the default key table, KEYS] and KEYN] records of the
// configuration, KWPAGETF with the pending-function hook, the preprocessor
// stack and the library's own preprocessor, and the mouse hit tests.
#include <algorithm>
#include <cstring>
#include <vector>

#include "input_fixture.h"
#include "kwsinputimpl.h"
#include "termkeys.h"

namespace {

using inputtest::InputTest;

// Looks the key up in the table of the input record directly, so a test can check the mapping
// without pushing a key or passing the preprocessors.
uint16_t FunctionOf(const KWPS* h, uint16_t key) { return KwsKeyFunction(h->pinp, key); }

// Copies the whole table and not just the cKeyUsed part, so a comparison also notices a change in
// the free slots.
std::vector<KWPKEY> Table(const KWPS* h) {
  return std::vector<KWPKEY>(h->pinp->pakey, h->pinp->pakey + KWP_KEY_ENTRIES);
}

// A byte comparison works because an entry is four one-byte fields without padding;
// DefaultTableLayout checks the entry size of 4.
bool SameTable(const std::vector<KWPKEY>& a, const std::vector<KWPKEY>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(KWPKEY)) == 0;
}

// Builds the expected table from scratch: all slots zeroed, which marks them free, then the
// defaults copied over the front.
std::vector<KWPKEY> DefaultTable() {
  std::vector<KWPKEY> t(KWP_KEY_ENTRIES, KWPKEY{0, 0, 0, 0});
  std::copy(std::begin(kKwsDefaultKeys), std::end(kKwsDefaultKeys), t.begin());
  return t;
}

// ---- The default table ------------------------------------------------------

TEST_F(InputTest, DefaultTableLayout) {
  const KWPINPUT* pinp = h->pinp;
  EXPECT_EQ(pinp->cKeyUsed, 107);
  // 512 bytes at 4 bytes an entry give 128 slots, so 21 stay free after the 107 defaults. The
  // KEYS] cases below count on these numbers.
  EXPECT_EQ(pinp->cbKeyTable, 512);
  EXPECT_EQ(pinp->cbKeyEntry, 4);
  EXPECT_EQ(pinp->papbKeyName, nullptr);
  EXPECT_TRUE(SameTable(Table(h), DefaultTable()));
  // Ascending function codes, every slot after the defaults free.
  for (int i = 1; i < KWP_KEY_DEFAULTS; ++i) {
    // Equal neighbours are allowed, since a function can have several keys, each with its own
    // entry.
    EXPECT_LE(kKwsDefaultKeys[i - 1].bFunc, kKwsDefaultKeys[i].bFunc) << i;
  }
  for (int i = KWP_KEY_DEFAULTS; i < KWP_KEY_ENTRIES; ++i) EXPECT_EQ(pinp->pakey[i].cbKey, 0) << i;
  // The 0x00 form before the 0xE0 form, Ctrl+Ins before Ctrl+PgDn.
  EXPECT_EQ(KwsKeyCodeOf(pinp->pakey[3]), 0x4B00);
  // The order inside a function matters to KEYS] records: the first record for function 4 (Left)
  // replaces slot 3, the second slot 4.
  EXPECT_EQ(KwsKeyCodeOf(pinp->pakey[4]), 0x4BE0);
  // Finds the first entry of the function. Ascending order keeps its other entries right behind
  // it, so ins[2] is the third one.
  const KWPKEY* ins = std::find_if(pinp->pakey, pinp->pakey + 107,
                                   [](const KWPKEY& k) { return k.bFunc == TSKEY_INSLINE; });
  EXPECT_EQ(KwsKeyCodeOf(ins[0]), 0x9200);
  EXPECT_EQ(KwsKeyCodeOf(ins[2]), 0x7600);
}

struct MapCase {
  // The character is the low byte and the scan code the high byte: 0x4BE0 is character 0xE0 with
  // scan code 0x4B.
  uint16_t key;
  uint16_t func;
};

// Keys without an entry go two ways. A plain character moves to the high byte, 0x0061 to 0x6100,
// which keeps it apart from the one-byte function codes of the table. A key with a zero character,
// such as 0x6800, gives 0. The letter functions follow the alphabet, so 0x1300, the R key, is
// TSKEY_ALT_A + 17.
TEST_F(InputTest, KeyCodesMapToFunctionCodes) {
  const MapCase cases[] = {
      {0x000D, TSKEY_ENTER},      {0xE00D, TSKEY_PADENTER},  {0x4B00, TSKEY_LEFT},
      {0x4BE0, TSKEY_LEFT},       {0x0061, 0x6100},          {0x0013, TSKEY_CTRL_S},
      {0x6800, 0},                // Alt+F1: no entry
      {0x001B, TSKEY_ESC},        {0x8600, TSKEY_F12},       {0x4400, TSKEY_F10},
      {0x1E00, TSKEY_ALT_A},      {0x2C00, TSKEY_ALT_Z},     {0x1300, TSKEY_ALT_A + 17},
      {0x7800, TSKEY_ALT_1},      {0x8100, TSKEY_ALT_0},     {0x0F00, TSKEY_BACKTAB},
      {0x7600, TSKEY_INSLINE},    {0x84E0, TSKEY_DELLINE},   {0x0004, TSKEY_CTRL_D},
      {0xFB00, TSKEY_MOUSE_LEFT}, {0xFD00, TSKEY_MOUSE_CANCEL}, {0x0082, 0x8200},
      {0x001A, 0x1A00},
      // Alt with a letter: the letter key's scan code, named for the letter.
      {0x2100, TSKEY_ALT_F},      {0x2D00, TSKEY_ALT_X},     {0x1F00, TSKEY_ALT_S},
      {0x3200, TSKEY_ALT_M},      {0x1000, TSKEY_ALT_Q},     {0x1500, TSKEY_ALT_Y},
      // Alt with a digit: the top row from 1 to 0.
      {0x7900, TSKEY_ALT_2},      {0x8000, TSKEY_ALT_9},
  };
  for (const MapCase& c : cases) EXPECT_EQ(FunctionOf(h, c.key), c.func) << std::hex << c.key;
}

// All keys are queued before the first read, so this also checks that they come back in order. The
// key without an entry ends its read with 0; KWPAGETF does not wait for a better one.
TEST_F(InputTest, GetFunctionReadsAndMapsKeys) {
  const MapCase cases[] = {
      {0x000D, TSKEY_ENTER}, {0xE00D, TSKEY_PADENTER}, {0x4BE0, TSKEY_LEFT},
      {'a', 0x6100},         {0x0013, TSKEY_CTRL_S},   {0x6800, 0},
  };
  for (const MapCase& c : cases) memdrv::PushKeyCode(c.key);
  for (const MapCase& c : cases) EXPECT_EQ(KWPAGETF(h), c.func) << std::hex << c.key;
}

TEST_F(InputTest, GetFunctionMapsMouseEvents) {
  // The arguments after the button bits are row and column, so xMouse must become 3, the last one.
  memdrv::PushMouse(Mouse(0x04, 2, 3));
  EXPECT_EQ(KWPAGETF(h), TSKEY_MOUSE_LEFT);
  EXPECT_EQ(h->pinp->xMouse, 3);
}

// ---- From the terminal's bytes to the function code ------------------------

// The bytes xterm, VT220, rxvt and the Linux console send for the keys of the
// default table, decoded as the terminal driver decodes them and read back
// through KWPAGETF: every default key a terminal can send reaches the
// program as its function code.
struct TerminalKeyCase {
  // Used for the failure trace alone; the decoder is not told which terminal the bytes come from.
  const char* terminal;
  std::string bytes;
  uint16_t func;
};

// Has to stay a string literal: the cases rely on the compiler joining it with the literal next to
// it, as in ESC "[D".
#define ESC "\033"

std::vector<TerminalKeyCase> TerminalKeyCases() {
  std::vector<TerminalKeyCase> cases = {
      {"all", "\r", TSKEY_ENTER},
      {"all", ESC, TSKEY_ESC},
      {"xterm", "\x7f", TSKEY_BACKSPACE},
      {"VT220", "\b", TSKEY_BACKSPACE},
      {"xterm", ESC "[D", TSKEY_LEFT},
      {"xterm app", ESC "OD", TSKEY_LEFT},
      {"xterm", ESC "[C", TSKEY_RIGHT},
      {"xterm app", ESC "OC", TSKEY_RIGHT},
      {"xterm", ESC "[A", TSKEY_UP},
      {"xterm app", ESC "OA", TSKEY_UP},
      {"xterm", ESC "[B", TSKEY_DOWN},
      {"xterm app", ESC "OB", TSKEY_DOWN},
      {"xterm", ESC "[F", TSKEY_END},
      {"xterm app", ESC "OF", TSKEY_END},
      {"Linux", ESC "[4~", TSKEY_END},
      {"rxvt", ESC "[8~", TSKEY_END},
      {"all", ESC "[2~", TSKEY_INS},
      {"all", ESC "[3~", TSKEY_DEL},
      {"all", ESC "[6~", TSKEY_PGDN},
      {"all", ESC "[5~", TSKEY_PGUP},
      {"all", "\t", TSKEY_TAB},
      {"xterm", ESC "[H", TSKEY_HOME},
      {"xterm app", ESC "OH", TSKEY_HOME},
      {"Linux", ESC "[1~", TSKEY_HOME},
      {"rxvt", ESC "[7~", TSKEY_HOME},
      {"xterm", ESC "OP", TSKEY_F1},
      {"xterm", ESC "OQ", TSKEY_F2},
      {"xterm", ESC "OR", TSKEY_F3},
      {"xterm", ESC "OS", TSKEY_F4},
      {"rxvt", ESC "[11~", TSKEY_F1},
      {"rxvt", ESC "[12~", TSKEY_F2},
      {"rxvt", ESC "[13~", TSKEY_F3},
      {"rxvt", ESC "[14~", TSKEY_F4},
      {"Linux", ESC "[[A", TSKEY_F1},
      {"Linux", ESC "[[B", TSKEY_F2},
      {"Linux", ESC "[[C", TSKEY_F3},
      {"Linux", ESC "[[D", TSKEY_F4},
      {"Linux", ESC "[[E", TSKEY_F5},
      {"xterm", ESC "[15~", TSKEY_F5},
      {"all", ESC "[17~", TSKEY_F6},
      {"all", ESC "[18~", TSKEY_F7},
      {"all", ESC "[19~", TSKEY_F8},
      {"all", ESC "[20~", TSKEY_F9},
      {"all", ESC "[21~", TSKEY_F10},
      {"all", ESC "[23~", TSKEY_F11},
      {"all", ESC "[24~", TSKEY_F12},
      {"xterm", ESC "[2;5~", TSKEY_INSLINE},
      {"rxvt", ESC "[2^", TSKEY_INSLINE},
      {"xterm", ESC "[6;5~", TSKEY_INSLINE},
      {"rxvt", ESC "[6^", TSKEY_INSLINE},
      {"xterm", ESC "[3;5~", TSKEY_DELLINE},
      {"rxvt", ESC "[3^", TSKEY_DELLINE},
      {"xterm", ESC "[5;5~", TSKEY_DELLINE},
      {"rxvt", ESC "[5^", TSKEY_DELLINE},
      {"xterm", ESC "[1;3D", TSKEY_WORDLEFT},
      {"rxvt", ESC ESC "[D", TSKEY_WORDLEFT},
      {"xterm", ESC "[1;3C", TSKEY_WORDRIGHT},
      {"rxvt", ESC ESC "[C", TSKEY_WORDRIGHT},
      {"xterm", ESC "[18;2~", TSKEY_SHIFT_F7},
      {"VT220", ESC "[31~", TSKEY_SHIFT_F7},
      {"xterm", ESC "[19;2~", TSKEY_SHIFT_F8},
      {"VT220", ESC "[32~", TSKEY_SHIFT_F8},
      {"xterm", ESC "[1;5H", TSKEY_CTRL_HOME},
      {"rxvt", ESC "[7^", TSKEY_CTRL_HOME},
      {"xterm", ESC "[1;5F", TSKEY_CTRL_END},
      {"rxvt", ESC "[8^", TSKEY_CTRL_END},
      {"xterm", ESC "[1;5D", TSKEY_CTRL_LEFT},
      {"rxvt", ESC "Od", TSKEY_CTRL_LEFT},
      {"xterm", ESC "[1;5C", TSKEY_CTRL_RIGHT},
      {"rxvt", ESC "Oc", TSKEY_CTRL_RIGHT},
      {"xterm", ESC "[1;2R", TSKEY_SHIFT_F3},
      {"old xterm", ESC "O2R", TSKEY_SHIFT_F3},
      {"VT220", ESC "[25~", TSKEY_SHIFT_F3},
      {"xterm", ESC "[17;2~", TSKEY_SHIFT_F6},
      {"VT220", ESC "[29~", TSKEY_SHIFT_F6},
      {"keypad application mode", ESC "OM", TSKEY_PADENTER},
      {"all", ESC "[Z", TSKEY_BACKTAB},
      {"all", "\x13", TSKEY_CTRL_S},
      {"all", "\x12", TSKEY_CTRL_R},
      {"all", "\x15", TSKEY_CTRL_U},
      {"all", "\x04", TSKEY_CTRL_D},
      {"all", "a", 0x6100},
      {"xterm", ESC "[1;3P", 0},  // Alt+F1: no entry
  };
  const char* letters = "abcdefghijklmnopqrstuvwxyz";
  for (int i = 0; i < 26; ++i) {
    // The casts are needed because a brace initializer does not accept a narrowing from int. Lower
    // case and capital after Esc must give the same function, as Alt with a letter has no separate
    // shifted code here.
    cases.push_back({"Esc letter", ESC + std::string(1, letters[i]), uint16_t(TSKEY_ALT_A + i)});
    cases.push_back({"Esc capital", ESC + std::string(1, char(letters[i] - 'a' + 'A')),
                     uint16_t(TSKEY_ALT_A + i)});
  }
  // The zero stands last, as on the top row of the keyboard, so it gets TSKEY_ALT_1 + 9.
  const char* digits = "1234567890";
  for (int i = 0; i < 10; ++i)
    cases.push_back({"Esc digit", ESC + std::string(1, digits[i]), uint16_t(TSKEY_ALT_1 + i)});
  return cases;
}

#undef ESC

TEST_F(InputTest, TerminalKeysReachGetFunctionAsTheirFunctionCodes) {
  for (const TerminalKeyCase& c : TerminalKeyCases()) {
    // Leaves the first byte, the Esc, out of the trace of a longer sequence; a single byte is kept
    // whole.
    SCOPED_TRACE(std::string(c.terminal) + " " + c.bytes.substr(c.bytes.size() > 1 ? 1 : 0));
    // A new decoder for each case, so that bytes left over from one sequence cannot become part of
    // the next.
    termkeys::Decoder d;
    d.Feed(c.bytes, 1000);
    // A lone Esc could also be the start of a sequence such as Esc [ D. The flush after the feed
    // settles that no more bytes are coming.
    d.Flush(1000);
    KBDKEYINFO k{};
    int cKeys = 0;
    while (d.TakeKey(&k)) {
      memdrv::PushKey(k);
      ++cKeys;
    }
    // Must stop the test before the read below: with no key KWPAGETF would wait for one that never
    // comes, and a second key would be read by the next case.
    ASSERT_EQ(cKeys, 1);
    EXPECT_EQ(KWPAGETF(h), c.func);
  }
}

// SGR mouse reports: press, drag, release of button 1 (the left), button 3
// (the right), and a hold a quarter of a second after a press.
TEST_F(InputTest, TerminalMouseReportsReachGetFunction) {
  // The input record starts with MOUSE_REPORT_LEFT, which does not ask for the right button, drags
  // and releases expected here.
  h->pinp->fsMouse = MOUSE_REPORT_ALL;
  // The driver's clock is set by hand, so the hold at the end depends on AdvanceClock and not on
  // how fast the test runs.
  memdrv::SetClock(1000);
  auto feed = [](const std::string& bytes) {
    termkeys::Decoder d;
    d.Feed(bytes, 1000);
    MOUEVENTINFO ev{};
    while (d.TakeMouse(&ev)) memdrv::PushMouse(ev);
  };
  // The reports count columns and rows from 1 and the input record from 0, so 10;5 is expected as
  // 9, 4. The final letter tells a press (M) from a release (m), and 32 added to the button number
  // marks motion.
  const struct {
    const char* bytes;
    uint16_t func;
    int16_t x, y;
  } cases[] = {
      {"\033[<0;10;5M", TSKEY_MOUSE_LEFT, 9, 4},
      {"\033[<32;12;5M", TSKEY_MOUSE_DRAG, 11, 4},
      {"\033[<0;12;5m", TSKEY_MOUSE_UP, 11, 4},
      {"\033[<2;3;7M", TSKEY_MOUSE_RIGHT, 2, 6},
      {"\033[<2;3;7m", TSKEY_MOUSE_UP, 2, 6},
  };
  // One decoder takes the whole series, so the drag and the release meet the state their press
  // left behind.
  termkeys::Decoder d;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes + 1);
    d.Feed(c.bytes, 1000);
    MOUEVENTINFO ev{};
    // Without an event the KWPAGETF below would have nothing to return and would wait.
    ASSERT_TRUE(d.TakeMouse(&ev));
    memdrv::PushMouse(ev);
    EXPECT_EQ(KWPAGETF(h), c.func);
    EXPECT_EQ(h->pinp->xMouse, c.x);
    EXPECT_EQ(h->pinp->yMouse, c.y);
  }
  // This press is not followed by a release: the button has to be still down when the clock moves
  // on.
  feed("\033[<0;1;1M");
  EXPECT_EQ(KWPAGETF(h), TSKEY_MOUSE_LEFT);
  memdrv::AdvanceClock(25);
  // No new event is pushed for this read; the hold comes from the button being down and the time
  // that has passed.
  EXPECT_EQ(KWPAGETF(h), TSKEY_MOUSE_HOLD);
}

// ---- KEYS] and KEYN] records ------------------------------------------------

struct ConfigCase {
  const char* what;
  const char* keys;  // the lines of the KEYS] section
  // This is the end of the used part of the table and not a count of keys: removing Esc from the
  // middle leaves it at 107, while removing the last entry, 254, takes it down to 106.
  uint16_t cKeyUsed;
  std::vector<MapCase> maps;
  bool fUnchanged;   // the table equals the default one
};

class KeysConfigTest : public InputTest, public ::testing::WithParamInterface<ConfigCase> {
 protected:
  // The records have to be in the configuration the fixture starts with, so each case supplies
  // them through this override and the test body finds the changed table.
  std::string Config() override { return std::string("[IBMPC-KEYS]\n") + GetParam().keys; }
};

TEST_P(KeysConfigTest, RecordsChangeTheTable) {
  const ConfigCase& c = GetParam();
  EXPECT_EQ(h->pinp->cKeyUsed, c.cKeyUsed);
  for (const MapCase& m : c.maps) EXPECT_EQ(FunctionOf(h, m.key), m.func) << std::hex << m.key;
  EXPECT_EQ(SameTable(Table(h), DefaultTable()), c.fUnchanged);
  // No record may leave a key length above two, not even the one that lists three bytes; free
  // slots have length 0 and pass too.
  for (int i = 0; i < KWP_KEY_ENTRIES; ++i) EXPECT_LE(h->pinp->pakey[i].cbKey, 2) << i;
}

// Makes 22 records for function 100, one more than the 21 free slots. Codes 0x30 to 0x44 fill the
// table up to 128 entries, and 0x45 finds no room, so it still maps as a plain character to
// 0x4500.
std::string FillFreeSlots() {
  std::string s;
  for (int i = 0; i < 22; ++i) s += "100 " + std::to_string(0x30 + i) + "\n";
  return s;
}

// ConfigCase keeps a bare pointer to its text, so the string needs static storage; c_str() of a
// temporary would dangle by the time the test runs.
const std::string kFillFree = FillFreeSlots();

// A record is a function code followed by key bytes, the first of them the low byte of the key
// code: "100 1 2 3" gives 0x0201. Successive records for one function replace its entries in turn,
// then take free slots: of the three for function 4, two overwrite 0x4B00 and 0x4BE0 and the third
// makes the end 108. A function code alone removes its keys.
INSTANTIATE_TEST_SUITE_P(
    Records, KeysConfigTest,
    ::testing::Values(
        ConfigCase{"Enter as it is", "1 13 0\n", 107, {{0x000D, 1}}, true},
        ConfigCase{"Esc removed", "2\n", 107, {{0x001B, 0x1B00}}, false},
        ConfigCase{"first Left key replaced",
                   "4 0 73h\n",
                   107,
                   {{0x4B00, 0}, {0x4BE0, 4}, {0x7300, 4}, {0x73E0, TSKEY_CTRL_LEFT}},
                   false},
        ConfigCase{"third key of a function takes a free slot",
                   "4 0 68h\n4 0 69h\n4 0 6Ah\n",
                   108,
                   {{0x4B00, 0}, {0x4BE0, 0}, {0x6800, 4}, {0x6900, 4}, {0x6A00, 4}},
                   false},
        ConfigCase{"new function with a one-byte key", "100 '^A'\n", 108, {{0x0001, 100}}, false},
        ConfigCase{"only two key bytes are kept", "100 1 2 3\n", 108, {{0x0201, 100}}, false},
        ConfigCase{"a removed function's next key takes its first slot",
                   "2\n2 'q'\n",
                   107,
                   {{0x001B, 0x1B00}, {'q', 2}},
                   false},
        ConfigCase{"last entry removed", "254\n", 106, {{0xFE00, 0}}, false},
        ConfigCase{"a full table ignores further records",
                   kFillFree.c_str(),
                   128,
                   {{0x0030, 100}, {0x0044, 100}, {0x0045, 0x4500}},
                   false},
        ConfigCase{"Scroll Lock toggle assigned", "247 0 46h\n", 108, {{0x4600, 247}}, false}),
    [](const auto& info) {
      // GoogleTest accepts letters, digits and underscores in these names, so other characters
      // become underscores. The results must stay distinct from case to case.
      std::string s = info.param.what;
      for (char& ch : s) {
        // The cast is needed because isalnum is undefined for a negative char.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return s;
    });

class KeyNamesTest : public InputTest {
 protected:
  std::string Config() override {
    // The records are out of order on purpose: names are found by function code, not by their
    // place in the section.
    return "[IBMPC-KEYN]\n3 \"Bksp\"\n1 \"Enter\"\n";
  }
};

TEST_F(KeyNamesTest, NamesPerFunctionCode) {
  const uint8_t* const* names = h->pinp->papbKeyName;
  ASSERT_NE(names, nullptr);
  // A name is a length byte followed by its text, so the length is taken from byte 0 and no
  // terminating zero is relied on. Codes without a name must still point to an empty name, since
  // entries 0 and 2 are read here as well.
  auto name = [&](int i) { return std::string(reinterpret_cast<const char*>(names[i] + 1), names[i][0]); };
  EXPECT_EQ(name(0), "");
  EXPECT_EQ(name(1), "Enter");
  EXPECT_EQ(name(2), "");
  EXPECT_EQ(name(3), "Bksp");
}

// ---- KWPAGETF, the hook and the preprocessors -------------------------------

// What the test preprocessors saw, in order.
std::vector<std::string> gCalls;

// A template because each number then makes a separate function with its own address, so several
// can be pushed and told apart in gCalls. Returning 0 passes the code on to the next preprocessor.
template <int N>
uint16_t Recorder(KWPS*, uint16_t*) {
  gCalls.push_back("p" + std::to_string(N));
  return 0;
}

// A result of 1 says that the code is used up: nothing below sees it and KWPAGETF goes on to the
// next key.
uint16_t EatEnter(KWPS*, uint16_t* pf) {
  gCalls.push_back("eat");
  return *pf == TSKEY_ENTER ? 1 : 0;
}

// Rewrites the code in place and returns 0, so the preprocessors below and the caller get F3.
uint16_t EscToF3(KWPS*, uint16_t* pf) {
  if (*pf == TSKEY_ESC) *pf = TSKEY_F3;
  return 0;
}

// Setting usKeyPending asks KWPAGETF to put the cursor back after the preprocessors have run.
uint16_t MovesCursor(KWPS* h, uint16_t*) {
  KWPACURS(h, 40, 20);
  h->usKeyPending = 1;
  return 0;
}

uint16_t gPending = 0;
// Gives out its code once and then 0, which means nothing is pending. Without the reset KWPAGETF
// would never get to the keys.
uint16_t PendingHook(KWPS*) {
  uint16_t f = gPending;
  gPending = 0;
  return f;
}

class PreprocessorTest : public InputTest {
 protected:
  void SetUp() override {
    // The fixture starts the library first; the two globals outlive a test, so they are reset for
    // each one.
    InputTest::SetUp();
    gCalls.clear();
    gPending = 0;
  }
};

TEST_F(PreprocessorTest, PushedPreprocessorSeesKeysFirst) {
  KWPINSKPP(h, Recorder<1>);
  // A lone preprocessor sits in pfnKpp with cKpp at 0. The first push moves it to apfnKpp[0] and
  // puts the new one above it, so the count goes from 0 straight to 2 and pfnKpp becomes a
  // different function.
  EXPECT_EQ(h->pinp->cKpp, 2);
  EXPECT_EQ(h->pinp->apfnKpp[0], &KWPAKBPP);
  EXPECT_NE(h->pinp->pfnKpp, &KWPAKBPP);
  KWPINSKPP(h, Recorder<2>);
  memdrv::PushKeyCode(0x000D);
  EXPECT_EQ(KWPAGETF(h), TSKEY_ENTER);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p2", "p1"}));
}

TEST_F(PreprocessorTest, UsedKeyIsReplacedByTheNext) {
  KWPINSKPP(h, EatEnter);
  memdrv::PushKeyCode(0x000D);
  memdrv::PushKeyCode('x');
  EXPECT_EQ(KWPAGETF(h), 0x7800);
  // Two calls for one result: Enter was used up, and 'x' was offered in its turn.
  EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(PreprocessorTest, ChangedCodeGoesOnDown) {
  KWPINSKPP(h, Recorder<1>);
  KWPINSKPP(h, EscToF3);
  memdrv::PushKeyCode(0x001B);
  EXPECT_EQ(KWPAGETF(h), TSKEY_F3);
  EXPECT_EQ(gCalls.size(), 1u);
}

TEST_F(PreprocessorTest, NinthPreprocessorIsNotInstalled) {
  KWPINSKPP(h, Recorder<1>);
  KWPINSKPP(h, Recorder<2>);
  KWPINSKPP(h, Recorder<3>);
  KWPINSKPP(h, Recorder<4>);
  KWPINSKPP(h, Recorder<5>);
  KWPINSKPP(h, Recorder<6>);
  KWPINSKPP(h, Recorder<7>);
  KWPINSKPP(h, Recorder<8>);  // with KWPAKBPP the ninth
  // The stack holds eight: KWPAKBPP and seven recorders. The eighth recorder is left out without
  // an error, so p7 is the first to see a key.
  EXPECT_EQ(h->pinp->cKpp, 8);
  memdrv::PushKeyCode('a');
  EXPECT_EQ(KWPAGETF(h), 0x6100);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"p7", "p6", "p5", "p4", "p3", "p2", "p1"}));
  // Its pop takes the one pushed before it.
  KWPREMKPP(h);
  // Clears the log so that front() shows who sees the second key first.
  gCalls.clear();
  memdrv::PushKeyCode('a');
  KWPAGETF(h);
  EXPECT_EQ(gCalls.front(), "p6");
}

TEST_F(PreprocessorTest, PopsBackToTheLibraryPreprocessorAndThenToNone) {
  KWPINSKPP(h, Recorder<1>);
  KWPREMKPP(h);
  EXPECT_EQ(h->pinp->cKpp, 0);
  EXPECT_EQ(h->pinp->pfnKpp, &KWPAKBPP);
  // Code 248 repaints and is used up while the library's preprocessor is in.
  uint16_t f = TSKEY_REPAINT;
  EXPECT_EQ(h->pinp->pfnKpp(h, &f), 1);
  // This pop takes out the library's own preprocessor, after which KWPAGETF has to manage with a
  // null pfnKpp.
  KWPREMKPP(h);
  EXPECT_EQ(h->pinp->pfnKpp, nullptr);
  gPending = TSKEY_REPAINT;
  h->pinp->pfnPending = PendingHook;
  // The code that was used up a moment ago now reaches the caller, as nobody is left to act on it.
  EXPECT_EQ(KWPAGETF(h), TSKEY_REPAINT);
  // A push into the empty slot goes straight into it.
  KWPINSKPP(h, Recorder<1>);
  EXPECT_EQ(h->pinp->cKpp, 0);
  EXPECT_EQ(h->pinp->pfnKpp, &Recorder<1>);
}

TEST_F(PreprocessorTest, PendingFunctionComesBeforeKeys) {
  h->pinp->pfnPending = PendingHook;
  KWPINSKPP(h, EscToF3);
  gPending = TSKEY_ESC;
  // The key is queued before the first read, so that read has both to choose from and must take
  // the pending function.
  memdrv::PushKeyCode('k');
  EXPECT_EQ(KWPAGETF(h), TSKEY_F3);  // offered to the preprocessors first
  EXPECT_EQ(KWPAGETF(h), 0x6B00);    // the hook has nothing: a key is read
}

TEST_F(PreprocessorTest, CursorIsRestoredWhenAPreprocessorChangedIt) {
  KWPINSKPP(h, MovesCursor);
  KWPACURS(h, 3, 4);
  memdrv::PushKeyCode('a');
  EXPECT_EQ(KWPAGETF(h), 0x6100);
  EXPECT_EQ(h->xCur, 3);
  EXPECT_EQ(h->yCur, 4);
  // The position is checked in the driver as well as in the handle, since both have to be put
  // back.
  EXPECT_EQ(memdrv::Cursor().col, 3);
  EXPECT_EQ(memdrv::Cursor().row, 4);
  // Without the pending word the preprocessor's cursor stays.
  KWPREMKPP(h);
  // The return type is spelled out because a plain return 0 would make the lambda return int, and
  // it could not convert to a preprocessor pointer.
  KWPINSKPP(h, [](KWPS* hh, uint16_t*) -> uint16_t {
    KWPACURS(hh, 40, 20);
    return 0;
  });
  // MovesCursor left this word at 1; cleared by hand, it cannot cause the restore whose absence is
  // checked here.
  h->usKeyPending = 0;
  memdrv::PushKeyCode('b');
  EXPECT_EQ(KWPAGETF(h), 0x6200);
  EXPECT_EQ(h->xCur, 40);
}

uint16_t ShowsCursor(KWPS* h, uint16_t*) {
  // Bit 0x01 of the cursor mode hides the cursor. The mask clears that bit alone, and the cast
  // brings the inverted int back to a byte.
  h->fbCursorMode &= uint8_t(~0x01);
  KWPACURS(h, 40, 20);
  h->usKeyPending = 1;
  return 0;
}

TEST_F(PreprocessorTest, HiddenCursorStaysHiddenAfterAPreprocessorShowedIt) {
  KWPINSKPP(h, ShowsCursor);
  KWPASBAD(h, 3, 4);
  // Hidden before the read, so KWPAGETF has to bring back the cursor mode along with the position
  // that ShowsCursor changes.
  h->fbCursorMode |= 0x01;
  memdrv::PushKeyCode('a');
  EXPECT_EQ(KWPAGETF(h), 0x6100);
  EXPECT_EQ(h->fbCursorMode & 0x01, 0x01);
  EXPECT_TRUE(memdrv::Cursor().hidden);
  EXPECT_EQ(h->xCur, 3);
  EXPECT_EQ(h->yCur, 4);
}

TEST_F(PreprocessorTest, RepaintCodeRepaintsTheWholeScreen) {
  // Drops what the start has already painted, so the one flush counted below is the repaint's,
  // with all 80 x 25 = 2000 cells.
  memdrv::ClearCounters();
  uint16_t f = TSKEY_REPAINT;
  EXPECT_EQ(KWPAKBPP(h, &f), 1);
  ASSERT_EQ(memdrv::FlushCount(), 1);
  EXPECT_EQ(memdrv::CellsPerFlush()[0], 80 * 25);
}

// Ctrl+L, typed while any reader waits for a key, repaints and is used up
// (so no reader sees its function code).
TEST_F(PreprocessorTest, CtrlLRepaintsTheWholeScreenAndIsUsedUp) {
  EXPECT_EQ(KwsKeyFunction(h->pinp, 0x000C), TSKEY_CTRL_L);
  memdrv::ClearCounters();
  memdrv::PushKeyCode(0x000C);
  // Ctrl+L gives the reader nothing to return, so a second key is needed to end the read.
  memdrv::PushKeyCode('a');
  EXPECT_EQ(KWPAGETF(h), 0x6100);
  const std::vector<int> flushes = memdrv::CellsPerFlush();
  // Searches all flushes, because the wait for a key may paint on its own and the repaint need not
  // be the first.
  EXPECT_NE(std::find(flushes.begin(), flushes.end(), 80 * 25), flushes.end());
}

TEST_F(PreprocessorTest, CtrlZSuspendsTheProgram) {
  // Ctrl+Z has no entry in the default table, so it arrives as the character 0x1A in the high
  // byte.
  uint16_t f = 0x1A00;
  EXPECT_EQ(KWPAKBPP(h, &f), 1);
  EXPECT_EQ(memdrv::SuspendCount(), 1);
  // Pushed after the suspension, because a resume drops the keys that were waiting; reading it
  // shows that input runs again.
  memdrv::PushKeyCode('a');
  EXPECT_EQ(KWPAGETF(h), 0x6100);
}

TEST_F(PreprocessorTest, OtherCodesPassTheLibraryPreprocessor) {
  // The arrows are among these because Scroll Lock is off here; with it on, they would move the
  // viewport and be used up.
  for (uint16_t f0 : {uint16_t(TSKEY_ENTER), uint16_t(TSKEY_LEFT), uint16_t(TSKEY_DOWN),
                      uint16_t(0x6100), uint16_t(0)}) {
    uint16_t f = f0;
    EXPECT_EQ(KWPAKBPP(h, &f), 0) << f0;
    EXPECT_EQ(f, f0);
  }
}

// Scroll Lock on a virtual screen of 120 x 50 under the 80 x 25 display,
// toggled by the key a KEYS] record gives to TSKEY_SCROLLLOCK.
class ScrollLockTest : public PreprocessorTest {
 protected:
  // The screen is given by its last column and row, so 119 and 49 mean 120 x 50. That leaves the
  // 80 x 25 viewport room to move both ways.
  std::string Config() override { return "[IBMPC-FUNC]\n12 119 49\n[IBMPC-KEYS]\n247 0 46h\n"; }
};

TEST_F(ScrollLockTest, ArrowsMoveTheViewportWhileScrollLockIsOn) {
  memdrv::PushKeyCode(0x4DE0);  // Right, Scroll Lock off: to the caller
  EXPECT_EQ(KWPAGETF(h), TSKEY_RIGHT);
  memdrv::PushKeyCode(0x4600);  // the toggle
  memdrv::PushKeyCode(0x4DE0);
  memdrv::PushKeyCode(0x50E0);
  memdrv::PushKeyCode(0x4BE0);  // Left, back to column 0
  memdrv::PushKeyCode(0x4BE0);  // Left at column 0: used up, nothing moves
  memdrv::PushKeyCode('x');
  // This one call takes the toggle and four arrows before it returns 'x'. The view goes to column
  // 1, then row 1, then back to column 0, and the last Left changes nothing.
  EXPECT_EQ(KWPAGETF(h), 0x7800);
  EXPECT_EQ(h->xViewOrg, 0);
  EXPECT_EQ(h->yViewOrg, 1);
  EXPECT_NE(h->pinp->fsShift & KBD_SCROLLLOCK, 0);
  // Off again: the arrows go to the caller, and the next read brings the
  // cursor (at 0, 0) back into view.
  memdrv::PushKeyCode(0x4600);
  memdrv::PushKeyCode(0x4800);
  EXPECT_EQ(KWPAGETF(h), TSKEY_UP);
  EXPECT_EQ(h->pinp->fsShift & KBD_SCROLLLOCK, 0);
  EXPECT_EQ(h->yViewOrg, 0);
}

TEST_F(ScrollLockTest, ShiftStateOfTheKeyTurnsItOnToo) {
  KBDKEYINFO k{};
  k.chChar = 0xE0;
  k.chScan = 0x4D;
  // Marks the character as complete; a record without this status would be skipped like the
  // partial one in the input tests.
  k.fbStatus = 0x40;
  // No toggle key is pressed: the state carried by the key record has to be enough to make Right
  // move the view by one column.
  k.fsState = KBD_SCROLLLOCK;
  memdrv::PushKey(k);
  memdrv::PushKeyCode('e');
  EXPECT_EQ(KWPAGETF(h), 0x6500);
  EXPECT_EQ(h->xViewOrg, 1);
}

// ---- Mouse hit tests ---------------------------------------------------------

struct HitCase {
  int16_t xMouse, yMouse;
  uint16_t expected;
};

TEST_F(InputTest, MouseInsideTheFieldRectangle) {
  FI fi{};
  fi.x = 10;
  fi.y = 5;
  fi.cx = 4;
  fi.cy = 2;
  // The far edges are outside: x = 10 with cx = 4 covers columns 10 to 13, and y = 5 with cy = 2
  // covers rows 5 and 6.
  const HitCase cases[] = {
      {10, 5, 1}, {13, 6, 1}, {14, 5, 0}, {9, 5, 0}, {10, 7, 0}, {10, 4, 0}, {-1, -1, 0},
  };
  for (const HitCase& c : cases) {
    h->pinp->xMouse = c.xMouse;
    h->pinp->yMouse = c.yMouse;
    EXPECT_EQ(KWPAFITM(h, &fi), c.expected) << c.xMouse << "," << c.yMouse;
  }
  // Back to a cell inside the rectangle, so that the 0 below can come from fsMouse alone.
  h->pinp->xMouse = 11;
  h->pinp->yMouse = 5;
  h->pinp->fsMouse = 0;  // no mouse
  EXPECT_EQ(KWPAFITM(h, &fi), 0);
}

TEST_F(InputTest, FieldBlockHitTestAddsTheOrigin) {
  FCB fcb{};
  fcb.x = 10;
  fcb.y = 5;
  fcb.sl = 4;
  fcb.nl = 1;
  h->pinp->xMouse = 12;
  h->pinp->yMouse = 5;
  EXPECT_EQ(KWPAFTM(h, &fcb), 1);
  // The field now covers columns 15 to 18 of the screen, so the mouse at 12 misses it and 17 hits
  // it.
  h->xOrigin = 5;
  EXPECT_EQ(KWPAFTM(h, &fcb), 0);
  h->pinp->xMouse = 17;
  EXPECT_EQ(KWPAFTM(h, &fcb), 1);
  h->xOrigin = 0;
}

}  // namespace
