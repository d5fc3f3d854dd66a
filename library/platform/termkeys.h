// The terminal driver's input decoder. Terminal bytes (the keys of xterm,
// VT220, rxvt and the Linux console, SGR and X10 mouse reports, UTF-8 text,
// bracketed paste) become key information records exactly as the PC keyboard
// reports them (character byte and scan code) and mouse event records with
// the PC mouse's event bits, so that everything above the platform layer
// sees the keyboard and mouse it was made for.
//
// The decoder keeps no more than one partial sequence and bounded queues, so
// whatever a terminal sends, its memory stays small. A partial sequence is
// never lost and never blocks: bytes fed one at a time give what the same
// bytes fed at once give, and once the pause has passed without a following
// byte, a lone Esc becomes the Esc key and an unfinished sequence is dropped.
//
// The decoder does not lock: the driver calls it under its input mutex.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "platform.h"
#include "termcharset.h"

namespace termkeys {

// Pause after which a lone Esc counts as the Esc key (terminals send a whole
// sequence in one write, a person cannot follow Esc this fast).
inline constexpr uint32_t kDefaultEscDelayMs = 40;
// A paste whose end marker never came ends after this long without a byte
// (and with every pasted key taken), so a broken terminal cannot leave the
// keyboard in paste mode for good.
inline constexpr uint32_t kPasteIdleMs = 1000;
// Decoded events waiting to be taken. Room() keeps a reader that asks it
// below the key limit; the oldest mouse report gives way to a new one.
inline constexpr size_t kMaxKeys = 256;
inline constexpr size_t kMaxMouse = 64;
// Parameter bytes kept of one control sequence; a longer one is swallowed.
inline constexpr size_t kMaxParams = 32;

class Decoder {
 public:
  // escDelayMs: the pause that ends a partial sequence (1 ms to a minute).
  explicit Decoder(uint32_t escDelayMs = kDefaultEscDelayMs);

  // Takes bytes that arrived from the terminal at nowMs (any millisecond
  // clock; differences are taken modulo 2^32).
  void Feed(std::string_view bytes, uint32_t nowMs);
  // How many bytes Feed may take now without a key being dropped; a driver
  // reads no more than this from the terminal (the rest waits in the
  // terminal's own buffer until keys have been taken).
  size_t Room() const;

  // Milliseconds until the pause that ends the partial sequence has passed
  // (0: due now), or -1 when no partial sequence waits.
  int DueInMs(uint32_t nowMs) const;
  // Ends the partial sequence once the pause has passed since its last byte.
  void Expire(uint32_t nowMs);
  // Ends the partial sequence now, whatever the time.
  void Flush(uint32_t nowMs);

  // The oldest decoded key or mouse event; false when none waits.
  bool TakeKey(KBDKEYINFO* pKey);
  bool TakeMouse(MOUEVENTINFO* pEvent);
  // The oldest event waiting is a mouse event: a reader that takes both
  // kinds takes them in the order they came.
  bool MouseComesFirst() const {
    return !mouse_.empty() && (keys_.empty() || mouse_.front().order < keys_.front().order);
  }
  size_t KeysWaiting() const { return keys_.size(); }
  size_t MouseWaiting() const { return mouse_.size(); }

  // The character set the terminal types in: UTF-8 (the default); ISO
  // 8859-1, a byte a character; or ASCII, where a byte above it is a key
  // typed with Meta (the eighth bit set instead of an Esc first).
  void SetCharset(termcharset::Charset charset) { charset_ = charset; }

  // Forgets everything but the character set (the terminal was given back
  // and taken again).
  void Reset();
  // Every paste arrives as keys marked pasted, its first one marked as the
  // start; the reader that takes them decides what they become. This drops
  // the pasted keys waiting and the rest of the paste now arriving; later
  // pastes arrive as before.
  void StopPaste();

 private:
  enum class State : uint8_t { Ground, Esc, EscEsc, Csi, Ss3, LinuxFn, X10, Utf8 };

  void Byte(uint8_t b);
  void GroundByte(uint8_t b);
  void EscByte(uint8_t b);
  void EscEscByte(uint8_t b);
  void SequenceByte(uint8_t b);
  void LinuxFnByte(uint8_t b);
  void X10Byte(uint8_t b);
  void Utf8Byte(uint8_t b);
  void EightBitByte(uint8_t b);
  void StartSequence(State kind);
  void AbortSequence(uint8_t b);
  void Resolve();

  void ControlByte(uint8_t b);
  void CsiFinal(uint8_t final);
  void Ss3Final(uint8_t final);
  void SgrMouse(std::string_view params, bool release);
  void X10Mouse();
  void MouseReport(unsigned button, bool motion, bool release, unsigned row, unsigned col);
  void WheelReport(int notch, unsigned row, unsigned col);

  void PushKey(uint8_t ch, uint8_t scan, uint16_t shift);
  void PushEsc();
  void PushTyped(uint8_t ch);
  void StartPaste();

  uint32_t escDelay_;
  termcharset::Charset charset_ = termcharset::Charset::Utf8;
  uint32_t now_ = 0;       // arrival time of the byte being decoded
  uint32_t lastByte_ = 0;  // arrival time of the last byte fed
  State state_ = State::Ground;
  bool alt_ = false;       // the sequence came after an extra Esc (rxvt's Alt)
  bool paste_ = false;     // between the paste markers
  bool pasteCr_ = false;   // the last pasted byte was CR (CR LF is one line end)
  bool pasteDrop_ = false; // the paste now arriving is dropped
  bool pasteFirst_ = false; // no key of the paste now arriving was pushed yet
  bool seqBad_ = false;    // too long, or an intermediate byte: swallowed
  uint8_t seqLen_ = 0;
  uint8_t rawLen_ = 0;     // bytes of a UTF-8 character or an X10 report
  uint8_t held_ = 0;       // mouse buttons down: 0x04 left, 0x10 right, 0x40 middle
  std::array<char, kMaxParams> seq_{};
  std::array<uint8_t, 4> raw_{};
  // An event with its place in the order of arrival of both kinds.
  template <typename Event>
  struct Decoded {
    Event ev;
    uint64_t order;
  };
  uint64_t nextOrder_ = 0;
  std::deque<Decoded<KBDKEYINFO>> keys_;
  std::deque<Decoded<MOUEVENTINFO>> mouse_;
};

}  // namespace termkeys
