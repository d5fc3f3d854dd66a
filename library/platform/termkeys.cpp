// The terminal input decoder's byte machine: one state per kind of partial
// sequence, each fed a byte at a time, so that how the bytes were split
// across reads never changes what they mean.
#include "termkeys.h"

#include <algorithm>

#include "cp437.h"
#include "termkeys_pc.h"

namespace termkeys {

namespace {

constexpr uint8_t kEsc = 0x1B;

bool IsParamByte(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

}  // namespace

// A pause of 0 would end every sequence between two reads; one of more than
// a minute would leave Esc dead.
Decoder::Decoder(uint32_t escDelayMs) : escDelay_(std::clamp(escDelayMs, 1u, 60000u)) {}

void Decoder::Feed(std::string_view bytes, uint32_t nowMs) {
  // A pause before these bytes ended what was pending, even if no one asked.
  if (state_ != State::Ground && nowMs - lastByte_ >= escDelay_) {
    now_ = nowMs;
    Resolve();
  }
  for (char c : bytes) {
    now_ = nowMs;
    Byte(static_cast<uint8_t>(c));
    lastByte_ = nowMs;
  }
}

// Feed gives at most one key per byte, plus the two a pending Esc Esc can
// still become.
size_t Decoder::Room() const {
  size_t used = keys_.size() + 2;
  return used >= kMaxKeys ? 0 : kMaxKeys - used;
}

int Decoder::DueInMs(uint32_t nowMs) const {
  if (state_ == State::Ground) return -1;
  uint32_t elapsed = nowMs - lastByte_;
  return elapsed >= escDelay_ ? 0 : int(escDelay_ - elapsed);
}

void Decoder::Expire(uint32_t nowMs) {
  if (state_ != State::Ground && nowMs - lastByte_ >= escDelay_) {
    now_ = nowMs;
    Resolve();
  }
  // Only once every pasted key has been taken: while keys wait, the driver
  // may be leaving bytes in the terminal, and silence means nothing.
  if (paste_ && state_ == State::Ground && keys_.empty() && nowMs - lastByte_ >= kPasteIdleMs)
    paste_ = pasteDrop_ = false;
}

void Decoder::Flush(uint32_t nowMs) {
  if (state_ == State::Ground) return;
  now_ = nowMs;
  Resolve();
}

bool Decoder::TakeKey(KBDKEYINFO* pKey) {
  if (keys_.empty()) return false;
  if (pKey) *pKey = keys_.front().ev;
  keys_.pop_front();
  return true;
}

bool Decoder::TakeMouse(MOUEVENTINFO* pEvent) {
  if (mouse_.empty()) return false;
  if (pEvent) *pEvent = mouse_.front().ev;
  mouse_.pop_front();
  return true;
}

void Decoder::Reset() {
  termcharset::Charset charset = charset_;
  *this = Decoder(escDelay_);
  charset_ = charset;
}

// The paste being stopped is the one whose keys the reader was taking: its
// keys waiting are those before the next paste's first one, and it is still
// arriving only when no later paste has begun.
void Decoder::StopPaste() {
  auto next = std::find_if(keys_.begin(), keys_.end(), [](const Decoded<KBDKEYINFO>& k) {
    return (k.ev.fbStatus & KBD_STATUS_PASTE_START) != 0;
  });
  const bool later = next != keys_.end() || pasteFirst_;
  keys_.erase(std::remove_if(keys_.begin(), next,
                             [](const Decoded<KBDKEYINFO>& k) {
                               return (k.ev.fbStatus & KBD_STATUS_PASTED) != 0;
                             }),
              next);
  if (paste_ && !later) pasteDrop_ = true;
}

void Decoder::StartPaste() {
  paste_ = true;
  pasteCr_ = false;
  pasteDrop_ = false;
  pasteFirst_ = true;
}

void Decoder::Byte(uint8_t b) {
  switch (state_) {
    case State::Ground: GroundByte(b); break;
    case State::Esc: EscByte(b); break;
    case State::EscEsc: EscEscByte(b); break;
    case State::Csi:
    case State::Ss3: SequenceByte(b); break;
    case State::LinuxFn: LinuxFnByte(b); break;
    case State::X10: X10Byte(b); break;
    case State::Utf8: Utf8Byte(b); break;
  }
}

void Decoder::GroundByte(uint8_t b) {
  if (b == kEsc) {
    state_ = State::Esc;
    return;
  }
  if (b < 0x20 || b == 0x7F) {
    ControlByte(b);
    return;
  }
  if (paste_) pasteCr_ = false;
  if (b < 0x80) {
    PcKey key = TypedKey(b);
    PushKey(key.ch, key.scan, key.shift);
    return;
  }
  if (charset_ != termcharset::Charset::Utf8) return EightBitByte(b);
  state_ = State::Utf8;
  rawLen_ = 0;
  Utf8Byte(b);
}

// In a paste only line ends count (CR, LF and CR LF each one Enter): a
// pasted control byte must not act as a command key.
void Decoder::ControlByte(uint8_t b) {
  if (paste_) {
    bool lineEnd = b == 0x0D || (b == 0x0A && !pasteCr_);
    pasteCr_ = b == 0x0D;
    if (lineEnd) PushKey(0x0D, 0x1C, 0);
    return;
  }
  PcKey key = ControlKey(b);
  PushKey(key.ch, key.scan, key.shift);
}

void Decoder::EscByte(uint8_t b) {
  if (b == '[') return StartSequence(State::Csi);
  if (b == 'O') return StartSequence(State::Ss3);
  if (b == kEsc) {
    state_ = State::EscEsc;
    return;
  }
  state_ = State::Ground;
  if (!paste_) {
    if (std::optional<PcKey> key = AltKey(b)) {
      PushKey(key->ch, key->scan, key->shift);
      return;
    }
    // No Alt form: both keys as they were typed.
    PushEsc();
  }
  Byte(b);
}

// rxvt sends Alt with a function key as an extra Esc before its sequence.
void Decoder::EscEscByte(uint8_t b) {
  if (b == '[' || b == 'O') {
    StartSequence(b == '[' ? State::Csi : State::Ss3);
    alt_ = true;
    return;
  }
  if (!paste_) PushEsc();
  state_ = State::Esc;
  Byte(b);
}

void Decoder::StartSequence(State kind) {
  state_ = kind;
  alt_ = false;
  seqBad_ = false;
  seqLen_ = 0;
}

// Parameters, intermediates, then the final byte (ECMA-48). A byte that
// cannot be part of a sequence ends the sequence unfinished and counts by
// itself, so a stray Esc or Enter is never swallowed.
void Decoder::SequenceByte(uint8_t b) {
  if (state_ == State::Csi && seqLen_ == 0 && !seqBad_ && b == '[') {
    state_ = State::LinuxFn;  // the Linux console's F1 to F5: ESC [ [ A to E
    return;
  }
  if (IsParamByte(b)) {
    if (seqLen_ < kMaxParams)
      seq_[seqLen_++] = char(b);
    else
      seqBad_ = true;
    return;
  }
  // rxvt ends a shifted key with "$" (ESC [ 2 $), which is an intermediate
  // byte by the rules: taken as the final one after plain parameters.
  bool rxvtShift = b == '$' && state_ == State::Csi && seqLen_ > 0 && seq_[0] >= '0' && seq_[0] <= '9';
  if (IsIntermediate(b) && !rxvtShift) {
    seqBad_ = true;
    return;
  }
  if (IsFinal(b) || rxvtShift) {
    State kind = state_;
    state_ = State::Ground;
    if (!seqBad_) {
      if (kind == State::Csi)
        CsiFinal(b);
      else
        Ss3Final(b);
    }
    alt_ = false;
    return;
  }
  AbortSequence(b);
}

void Decoder::AbortSequence(uint8_t b) {
  state_ = State::Ground;
  alt_ = false;
  Byte(b);
}

void Decoder::LinuxFnByte(uint8_t b) {
  if (!IsFinal(b)) return AbortSequence(b);
  state_ = State::Ground;
  if (!paste_ && b >= 'A' && b <= 'E') {
    PcKey key = FunctionKey(b - 'A' + 1, alt_ ? kModAlt : 0);
    PushKey(key.ch, key.scan, key.shift);
  }
  alt_ = false;
}

void Decoder::X10Byte(uint8_t b) {
  raw_[rawLen_++] = b;
  if (rawLen_ < 3) return;
  state_ = State::Ground;
  X10Mouse();
}

// A sequence that is not UTF-8 loses its first byte only: the rest is
// decoded again, so the character after a broken one survives.
void Decoder::Utf8Byte(uint8_t b) {
  raw_[rawLen_++] = b;
  char32_t cp = 0;
  std::string_view bytes(reinterpret_cast<const char*>(raw_.data()), rawLen_);
  int length = cp437::DecodeUtf8(bytes, 0, &cp);
  if (length == 0) return;
  state_ = State::Ground;
  if (length > 0) {
    // The glyphs of 0x01 to 0x1F would arrive as control keys (a typed
    // U+266A would be Enter): left out like characters without a byte.
    int ch = cp437::FromUnicode(cp);
    if (ch >= 0x20) {
      PushTyped(uint8_t(ch));
    } else {
      PushKey(0, KBD_SCAN_REFUSED, 0);  // typed, but not a character the program has
    }
    rawLen_ = 0;
    return;
  }
  std::array<uint8_t, 4> rest = raw_;
  uint8_t count = rawLen_;
  rawLen_ = 0;
  for (uint8_t i = 1; i < count; ++i) Byte(rest[i]);
}

// A byte above ASCII from a terminal that types one byte a character: an
// ISO 8859-1 character, or, where the set is ASCII, Meta with the key of the
// seven bits below (as Esc and that key). The C1 controls of 8859-1 are no
// characters and are dropped.
void Decoder::EightBitByte(uint8_t b) {
  if (paste_ && pasteDrop_) return;
  if (charset_ == termcharset::Charset::Latin1) {
    if (b < 0xA0) return;
    int ch = cp437::FromUnicode(char32_t(b));
    if (ch >= 0x20)
      PushTyped(uint8_t(ch));
    else
      PushKey(0, KBD_SCAN_REFUSED, 0);
    return;
  }
  if (paste_) return;  // a pasted byte with the eighth bit set is no command
  if (std::optional<PcKey> key = AltKey(uint8_t(b & 0x7F))) PushKey(key->ch, key->scan, key->shift);
}

// What the pause makes of a partial sequence: Esc alone is the Esc key;
// Esc and "[" or "O" alone are Alt with that key; the rest is dropped.
void Decoder::Resolve() {
  State was = state_;
  bool extraEsc = alt_;
  bool bare = seqLen_ == 0 && !seqBad_;
  state_ = State::Ground;
  alt_ = false;
  seqLen_ = 0;
  seqBad_ = false;
  rawLen_ = 0;
  if (paste_) return;
  switch (was) {
    case State::Esc: PushEsc(); break;
    case State::EscEsc:
      PushEsc();
      PushEsc();
      break;
    case State::Csi:
    case State::Ss3:
      if (!bare) break;
      if (extraEsc) PushEsc();
      if (std::optional<PcKey> key = AltKey(was == State::Csi ? '[' : 'O'))
        PushKey(key->ch, key->scan, key->shift);
      break;
    default: break;
  }
}

void Decoder::PushKey(uint8_t ch, uint8_t scan, uint16_t shift) {
  if (keys_.size() >= kMaxKeys) return;  // a reader that ignored Room()
  if (paste_ && pasteDrop_) return;
  KBDKEYINFO key{};
  key.chChar = ch;
  key.chScan = scan;
  key.fbStatus = 0x40;
  if (paste_) {
    key.fbStatus |= KBD_STATUS_PASTED;
    if (pasteFirst_) key.fbStatus |= KBD_STATUS_PASTE_START;
    pasteFirst_ = false;
  }
  key.fsState = shift;
  key.time = now_;
  keys_.push_back({key, nextOrder_++});
}

void Decoder::PushEsc() { PushKey(kEsc, 0x01, 0); }

// A character of code page 437 above ASCII has no key of its own.
void Decoder::PushTyped(uint8_t ch) { PushKey(ch, 0, 0); }

}  // namespace termkeys
