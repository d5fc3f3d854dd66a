// The PC keyboard's character bytes and scan codes (enhanced keyboard, US
// layout), for the terminal input decoder.
#include "termkeys_pc.h"

#include <array>

namespace termkeys {

namespace {

// Scan codes of the printable ASCII characters, from the space (0x20) to the
// tilde (0x7E): the key that types each, shifted or not.
constexpr std::array<uint8_t, 95> kCharScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 to 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A to G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H to O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P to W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a to g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h to o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p to w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

// Scan codes of the cursor block: plain (sent with 0xE0), Ctrl, Alt.
struct PadCodes {
  uint8_t plain, ctrl, alt;
};
constexpr std::array<PadCodes, 11> kPad = {{
    {0x48, 0x8D, 0x98},  // Up
    {0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x77, 0x97},  // Home
    {0x4F, 0x75, 0x9F},  // End
    {0x49, 0x84, 0x99},  // PgUp
    {0x51, 0x76, 0xA1},  // PgDn
    {0x52, 0x92, 0xA2},  // Ins
    {0x53, 0x93, 0xA3},  // Del
    {0x4C, 0x8F, 0x00},  // the pad's centre key (no grey key, no Alt form)
}};

// Scan codes of F1 to F12: plain, Shift, Ctrl, Alt.
struct FnCodes {
  uint8_t plain, shift, ctrl, alt;
};
constexpr FnCodes FnScan(int n) {
  if (n <= 10) {
    uint8_t i = uint8_t(n - 1);
    return {uint8_t(0x3B + i), uint8_t(0x54 + i), uint8_t(0x5E + i), uint8_t(0x68 + i)};
  }
  uint8_t i = uint8_t(n - 11);
  return {uint8_t(0x85 + i), uint8_t(0x87 + i), uint8_t(0x89 + i), uint8_t(0x8B + i)};
}

bool IsLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

uint16_t ShiftState(unsigned mods) {
  uint16_t state = 0;
  if (mods & kModShift) state |= kStateShift;
  if (mods & kModCtrl) state |= kStateCtrl;
  if (mods & (kModAlt | kModMeta)) state |= kStateAlt;
  return state;
}

// Alt wins over Ctrl, and Ctrl over Shift, as on the PC keyboard; Shift
// alone leaves the code of a cursor key as it is.
PcKey PadKey(Pad key, unsigned mods) {
  const PadCodes& codes = kPad[size_t(key)];
  uint16_t state = ShiftState(mods);
  if ((mods & (kModAlt | kModMeta)) && codes.alt) return {0x00, codes.alt, state};
  if (mods & kModCtrl) return {0x00, codes.ctrl, state};
  return {uint8_t(key == Pad::Center ? 0x00 : 0xE0), codes.plain, state};
}

PcKey FunctionKey(int n, unsigned mods) {
  FnCodes codes = FnScan(n);
  uint16_t state = ShiftState(mods);
  if (mods & (kModAlt | kModMeta)) return {0x00, codes.alt, state};
  if (mods & kModCtrl) return {0x00, codes.ctrl, state};
  if (mods & kModShift) return {0x00, codes.shift, state};
  return {0x00, codes.plain, state};
}

uint8_t ScanOfChar(uint8_t c) {
  if (c < 0x20 || c > 0x7E) return 0;
  return kCharScan[c - 0x20];
}

PcKey TypedKey(uint8_t c) { return {c, ScanOfChar(c), 0}; }

PcKey ControlKey(uint8_t c) {
  switch (c) {
    case 0x00: return {0x00, 0x03, kStateCtrl};  // Ctrl+2 (Ctrl+@)
    case 0x08:
    case 0x7F: return {0x08, 0x0E, 0};  // Backspace, whichever the terminal sends
    case 0x09: return {0x09, 0x0F, 0};  // Tab
    case 0x0D: return {0x0D, 0x1C, 0};  // Enter
    case 0x1C: return {0x1C, 0x2B, kStateCtrl};  // Ctrl+Backslash
    case 0x1D: return {0x1D, 0x1B, kStateCtrl};  // Ctrl+]
    case 0x1E: return {0x1E, 0x07, kStateCtrl};  // Ctrl+6
    case 0x1F: return {0x1F, 0x0C, kStateCtrl};  // Ctrl+-
    default: break;
  }
  // Ctrl+A to Ctrl+Z (line feed is Ctrl+J).
  return {c, ScanOfChar(uint8_t('a' + c - 1)), kStateCtrl};
}

std::optional<PcKey> AltKey(uint8_t c) {
  switch (c) {
    case 0x0D: return PcKey{0x00, 0x1C, kStateAlt};  // Alt+Enter
    case 0x08:
    case 0x7F: return PcKey{0x00, 0x0E, kStateAlt};  // Alt+Backspace
    case 0x09: return PcKey{0x00, 0xA5, kStateAlt};  // Alt+Tab
    case ' ': return PcKey{0x20, 0x39, kStateAlt};   // the keyboard types the space
    case '-':
    case '_': return PcKey{0x00, 0x82, kStateAlt};
    case '=':
    case '+': return PcKey{0x00, 0x83, kStateAlt};
    default: break;
  }
  if (c < 0x20 || c > 0x7E) return std::nullopt;
  uint8_t scan = ScanOfChar(c);
  // The digit row: Alt+1 to Alt+9 and Alt+0 have codes of their own, with
  // or without Shift.
  if (!IsLetter(c) && scan >= 0x02 && scan <= 0x0B) scan = uint8_t(0x78 + scan - 0x02);
  return PcKey{0x00, scan, kStateAlt};
}

std::optional<PcKey> KeypadKey(uint8_t final) {
  switch (final) {
    case 'M': return PcKey{0x0D, 0xE0, 0};  // Enter on the pad
    case 'j': return PcKey{'*', 0x37, 0};
    case 'k': return PcKey{'+', 0x4E, 0};
    case 'l': return PcKey{',', 0x33, 0};  // the VT pad's comma: the PC has none
    case 'm': return PcKey{'-', 0x4A, 0};
    case 'n': return PcKey{'.', 0x53, 0};
    case 'o': return PcKey{'/', 0xE0, 0};
    case 'X': return PcKey{'=', 0x0D, 0};
    default: break;
  }
  // The digits 0 to 9 (p to y), by the pad's scan codes.
  static constexpr std::array<uint8_t, 10> kDigitScan = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                                         0x4C, 0x4D, 0x47, 0x48, 0x49};
  if (final >= 'p' && final <= 'y') return PcKey{uint8_t('0' + final - 'p'), kDigitScan[final - 'p'], 0};
  return std::nullopt;
}

}  // namespace termkeys
