// The terminal input decoder's control sequences: what a complete CSI or
// SS3 sequence means as a PC key, the paste markers, and mouse reports.
#include <algorithm>
#include <optional>
#include <string_view>

#include "termkeys.h"
#include "termkeys_pc.h"

namespace termkeys {

namespace {

// The numeric parameters of a sequence ("1;5" gives 1 and 5; an empty one
// is -1). Values are capped, so no digit string can overflow.
struct Params {
  static constexpr int kMax = 4;
  int value[kMax] = {-1, -1, -1, -1};
  int count = 0;
  bool ok = true;
};

Params ParseParams(std::string_view text) {
  Params p;
  if (text.empty()) return p;
  p.count = 1;
  for (char c : text) {
    if (c == ';') {
      if (p.count == Params::kMax) {
        p.ok = false;
        return p;
      }
      ++p.count;
    } else if (c >= '0' && c <= '9') {
      int& v = p.value[p.count - 1];
      v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), 99999);
    } else {
      p.ok = false;  // a sub-parameter or a marker where none belongs
      return p;
    }
  }
  return p;
}

// The modifier parameter (2 = Shift, 3 = Alt, 5 = Ctrl, ...) as bits.
unsigned ModsOf(int param) { return param >= 2 ? unsigned(param - 1) & 0x0F : 0; }

std::optional<Pad> PadOfFinal(uint8_t final) {
  switch (final) {
    case 'A': return Pad::Up;
    case 'B': return Pad::Down;
    case 'C': return Pad::Right;
    case 'D': return Pad::Left;
    case 'H': return Pad::Home;
    case 'F': return Pad::End;
    case 'E':
    case 'G': return Pad::Center;
    default: return std::nullopt;
  }
}

// rxvt's lower-case arrows: a, b, c, d for Up, Down, Right, Left.
std::optional<Pad> RxvtArrow(uint8_t final) {
  if (final < 'a' || final > 'd') return std::nullopt;
  return PadOfFinal(uint8_t(final - 'a' + 'A'));
}

// ESC [ n ~ (and rxvt's ^ $ @ endings): the keys of the editing block and
// the function keys. 25 to 34 are F13 to F20, which VT220 keyboards, rxvt and
// the Linux console send for Shift+F3 to Shift+F10.
std::optional<PcKey> NumberedKey(int n, unsigned mods) {
  switch (n) {
    case 1:
    case 7: return PadKey(Pad::Home, mods);
    case 2: return PadKey(Pad::Ins, mods);
    case 3: return PadKey(Pad::Del, mods);
    case 4:
    case 8: return PadKey(Pad::End, mods);
    case 5: return PadKey(Pad::PgUp, mods);
    case 6: return PadKey(Pad::PgDn, mods);
    default: break;
  }
  static constexpr int kFn[][2] = {{11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 5}, {17, 6},
                                   {18, 7}, {19, 8}, {20, 9}, {21, 10}, {23, 11}, {24, 12}};
  for (const auto& [code, fn] : kFn)
    if (code == n) return FunctionKey(fn, mods);
  static constexpr int kShiftedFn[][2] = {{25, 3}, {26, 4}, {28, 5}, {29, 6},
                                          {31, 7}, {32, 8}, {33, 9}, {34, 10}};
  for (const auto& [code, fn] : kShiftedFn)
    if (code == n) return FunctionKey(fn, mods | kModShift);
  return std::nullopt;
}

// A key reported by its character and modifiers: ESC [ code ; mods u (the
// form tmux sends with extended keys on, and other terminals when asked)
// and xterm's ESC [ 27 ; mods ; code ~. Only the modifiers the character
// alone cannot say make a terminal send it: Shift+Tab, Ctrl+Enter, Alt or
// Ctrl with any key. Codes beyond ASCII have no PC key with modifiers.
std::optional<PcKey> CharacterKey(int code, unsigned mods) {
  if (code < 0 || code > 0x7F) return std::nullopt;
  const uint8_t c = uint8_t(code);
  const bool alt = (mods & (kModAlt | kModMeta)) != 0;
  const bool ctrl = (mods & kModCtrl) != 0;
  const bool shift = (mods & kModShift) != 0;
  const uint16_t state = ShiftState(mods);
  if (alt) {
    if (c == 0x1B) return PcKey{0x00, 0x01, state};  // Alt+Esc
    std::optional<PcKey> key = AltKey(c);
    if (key) key->shift = state;
    return key;
  }
  switch (c) {
    case 0x09:
      if (ctrl) return PcKey{0x00, 0x94, state};        // Ctrl+Tab
      if (shift) return PcKey{0x00, 0x0F, state};       // Shift+Tab
      return ControlKey(c);
    case 0x0D: return ctrl ? PcKey{0x0A, 0x1C, state} : ControlKey(c);  // Ctrl+Enter: line feed
    case 0x1B: return PcKey{0x1B, 0x01, state};
    case 0x08:
    case 0x7F: return ctrl ? PcKey{0x7F, 0x0E, state} : ControlKey(c);  // Ctrl+Backspace
    default: break;
  }
  if (c < 0x20) return ControlKey(c);
  if (ctrl) {
    // Ctrl with a letter or one of the keys that have a control character.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return ControlKey(uint8_t(c & 0x1F));
    if (c == '@' || c == '2' || c == ' ') return ControlKey(0x00);
    if (c == '\\' || c == ']' || c == '^' || c == '_' || c == '6' || c == '-')
      return ControlKey(c == '\\' ? 0x1C : c == ']' ? 0x1D : c == '^' || c == '6' ? 0x1E : 0x1F);
    return std::nullopt;
  }
  const uint8_t typed = shift && c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c;
  return TypedKey(typed);
}

// The function keys and cursor keys that end in a letter; the first
// parameter, when there is one, must be 1 (ESC [ 1 ; 5 D).
std::optional<PcKey> LetterKey(uint8_t final, unsigned mods) {
  if (final >= 'P' && final <= 'S') return FunctionKey(final - 'P' + 1, mods);
  if (std::optional<Pad> pad = PadOfFinal(final)) return PadKey(*pad, mods);
  return std::nullopt;
}

}  // namespace

void Decoder::CsiFinal(uint8_t final) {
  std::string_view text(seq_.data(), seqLen_);
  if (!text.empty() && text[0] == '<') {
    if (!paste_ && (final == 'M' || final == 'm')) SgrMouse(text.substr(1), final == 'm');
    return;
  }
  if (text.empty() && final == 'M') {
    // The X10 report: three raw bytes follow, whatever their values.
    state_ = State::X10;
    rawLen_ = 0;
    return;
  }
  Params p = ParseParams(text);
  if (!p.ok) return;
  if (final == '~' && p.value[0] == 200) {
    StartPaste();
    return;
  }
  if (final == '~' && p.value[0] == 201) {
    paste_ = false;
    pasteDrop_ = false;
    return;
  }
  if (paste_) return;  // a pasted sequence is no key

  unsigned extra = alt_ ? kModAlt : 0;
  std::optional<PcKey> key;
  switch (final) {
    case '~':
      if (p.value[0] == 27 && p.count == 3)
        key = CharacterKey(p.value[2], ModsOf(p.value[1]) | extra);
      else
        key = NumberedKey(p.value[0], ModsOf(p.value[1]) | extra);
      break;
    case 'u': key = CharacterKey(p.value[0], ModsOf(p.value[1]) | extra); break;
    case '^': key = NumberedKey(p.value[0], kModCtrl | extra); break;
    case '$': key = NumberedKey(p.value[0], kModShift | extra); break;
    case '@': key = NumberedKey(p.value[0], kModCtrl | kModShift | extra); break;
    case 'Z': key = PcKey{0x00, 0x0F, ShiftState(kModShift | extra)}; break;
    default:
      if (std::optional<Pad> pad = RxvtArrow(final)) {
        key = PadKey(*pad, kModShift | extra);
      } else if (p.value[0] == -1 || p.value[0] == 1) {
        key = LetterKey(final, ModsOf(p.value[1]) | extra);
      }
      break;
  }
  if (key) PushKey(key->ch, key->scan, key->shift);
}

// ESC O: application-mode cursor keys, F1 to F4, the numeric pad, rxvt's
// Ctrl+arrows; an old xterm puts the modifier right after the O.
void Decoder::Ss3Final(uint8_t final) {
  if (paste_) return;
  Params p = ParseParams(std::string_view(seq_.data(), seqLen_));
  if (!p.ok) return;
  unsigned mods = (p.count > 0 ? ModsOf(p.value[p.count - 1]) : 0) | (alt_ ? kModAlt : 0);
  std::optional<PcKey> key;
  if (std::optional<Pad> pad = RxvtArrow(final))
    key = PadKey(*pad, kModCtrl | mods);
  else
    key = LetterKey(final, mods);
  if (!key) {
    key = KeypadKey(final);
    if (key) key->shift = ShiftState(mods);
  }
  if (key) PushKey(key->ch, key->scan, key->shift);
}

// ESC [ < b ; x ; y M (press, motion) or m (release), 1-based cell.
void Decoder::SgrMouse(std::string_view text, bool release) {
  Params p = ParseParams(text);
  if (!p.ok || p.count != 3 || p.value[0] < 0 || p.value[1] < 1 || p.value[2] < 1) return;
  int b = p.value[0];
  if ((b & 0xC0) == 0x40) {
    WheelReport(b & 3, unsigned(p.value[2] - 1), unsigned(p.value[1] - 1));
    return;
  }
  // The extra buttons (128 and up): the PC mouse has none.
  if (b & 0xC0) return;
  MouseReport(unsigned(b & 3), (b & 32) != 0, release, unsigned(p.value[2] - 1),
              unsigned(p.value[1] - 1));
}

// ESC [ M b x y with each byte 32 more than its value, cells 1-based; a
// button of 3 is a release (of whichever button).
void Decoder::X10Mouse() {
  uint8_t b = raw_[0], x = raw_[1], y = raw_[2];
  rawLen_ = 0;
  if (paste_ || b < 32 || x < 33 || y < 33) return;  // 0: a cell beyond what X10 can say
  b = uint8_t(b - 32);
  if ((b & 0xC0) == 0x40) {
    WheelReport(b & 3, unsigned(y - 33), unsigned(x - 33));
    return;
  }
  if (b & 0xC0) return;
  unsigned button = b & 3;
  bool motion = (b & 32) != 0;
  MouseReport(button, motion, button == 3 && !motion, unsigned(y - 33), unsigned(x - 33));
}

// The PC mouse reports the state of every button with each event: down
// bits 0x04 (left), 0x10 (right), 0x40 (middle), or with motion the bits
// just below them, and 0x0001 for motion with no button down; a release
// reports the buttons still down (0 when none). The terminal reports one
// button at a time, so the decoder keeps which are down.
void Decoder::MouseReport(unsigned button, bool motion, bool release, unsigned row, unsigned col) {
  static constexpr uint8_t kDownBit[4] = {0x04, 0x40, 0x10, 0x00};  // left, middle, right, none
  uint8_t bit = kDownBit[button];
  if (release)
    held_ = bit ? uint8_t(held_ & ~bit) : 0;
  else if (bit)
    held_ |= bit;
  else
    held_ = 0;  // motion with no button: whatever was down is up

  MOUEVENTINFO event{};
  if (motion && !release)
    event.fs = held_ ? uint16_t(held_ >> 1) : 0x0001;
  else
    event.fs = held_;
  event.time = now_ ? now_ : 1;  // a time of 0 means "no event"
  event.row = uint16_t(std::min(row, 0xFFFFu));
  event.col = uint16_t(std::min(col, 0xFFFFu));
  if (mouse_.size() >= kMaxMouse) mouse_.pop_front();  // the oldest report is the least use
  mouse_.push_back({event, nextOrder_++});
}

// Wheel buttons 64 and 65 (up, down); 66 and 67, sideways, have no use
// here. A notch leaves the buttons as they were.
void Decoder::WheelReport(int notch, unsigned row, unsigned col) {
  if (notch > 1) return;
  MOUEVENTINFO event{};
  event.fs = notch == 0 ? MOU_WHEEL_UP : MOU_WHEEL_DOWN;
  event.time = now_ ? now_ : 1;
  event.row = uint16_t(std::min(row, 0xFFFFu));
  event.col = uint16_t(std::min(col, 0xFFFFu));
  if (mouse_.size() >= kMaxMouse) mouse_.pop_front();
  mouse_.push_back({event, nextOrder_++});
}

}  // namespace termkeys
