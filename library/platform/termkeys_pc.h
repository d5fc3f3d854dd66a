// The PC keyboard's codes for the keys a terminal reports: character byte
// and scan code of each key, with the shift, Ctrl and Alt forms of the
// enhanced keyboard (US layout). Used by the terminal input decoder.
#pragma once

#include <cstdint>
#include <optional>

namespace termkeys {

// What the keyboard reports for one key stroke.
struct PcKey {
  uint8_t ch;
  uint8_t scan;
  uint16_t shift;  // shift state bits
};

// Modifier bits as terminals number them (the modifier parameter less one).
inline constexpr unsigned kModShift = 1, kModAlt = 2, kModCtrl = 4, kModMeta = 8;

// Shift state bits of the keyboard status.
inline constexpr uint16_t kStateShift = 0x0002;  // left Shift
inline constexpr uint16_t kStateCtrl = 0x0104;   // Ctrl, left Ctrl
inline constexpr uint16_t kStateAlt = 0x0208;    // Alt, left Alt

// Keys of the cursor block and the numeric pad's centre key.
enum class Pad : uint8_t { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Center };

uint16_t ShiftState(unsigned mods);
// A cursor-block key: the grey key's 0xE0 form, or the Ctrl or Alt form.
PcKey PadKey(Pad key, unsigned mods);
// F1 to F12 (n 1 to 12) in its plain, Shift, Ctrl or Alt form.
PcKey FunctionKey(int n, unsigned mods);
// The scan code of the key that types a printable ASCII character; 0 for
// anything else.
uint8_t ScanOfChar(uint8_t c);
// A printable ASCII character as typed.
PcKey TypedKey(uint8_t c);
// A control byte (0x00 to 0x1F but Esc, and DEL) as the key that sends it.
PcKey ControlKey(uint8_t c);
// Alt together with the key that sends the byte c (the terminal sends Esc
// and then c); none when the keyboard has no Alt form for it.
std::optional<PcKey> AltKey(uint8_t c);
// The keys of the numeric pad in application mode (the final byte after
// ESC O: j to y, X, M for Enter); none for any other byte.
std::optional<PcKey> KeypadKey(uint8_t final);

}  // namespace termkeys
