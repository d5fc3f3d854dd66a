// libFuzzer target over the terminal input decoder: any bytes, in any of
// the character sets a terminal types in, split into reads in any way and
// timed in any way, never crash it, never grow it past
// its bounds, decode the same whatever the split, and leave it able to
// decode a plain "a" once the pause has ended whatever was pending.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "termkeys.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "termkeys fuzz: %s\n", what);
  std::abort();
}

struct Events {
  std::vector<KBDKEYINFO> keys;
  std::vector<MOUEVENTINFO> mouse;
};

void CheckBounds(const termkeys::Decoder& d) {
  Check(d.KeysWaiting() <= termkeys::kMaxKeys, "key queue past its bound");
  Check(d.MouseWaiting() <= termkeys::kMaxMouse, "mouse queue past its bound");
}

void Drain(termkeys::Decoder& d, Events& out) {
  KBDKEYINFO k{};
  while (d.TakeKey(&k)) {
    // Complete; a key that came in a paste says so (the first one of each
    // paste that it begins it), and nothing else.
    Check((k.fbStatus & ~(KBD_STATUS_PASTED | KBD_STATUS_PASTE_START)) == 0x40, "key not complete");
    Check(!(k.fbStatus & KBD_STATUS_PASTE_START) || (k.fbStatus & KBD_STATUS_PASTED),
          "a paste's start on a key not pasted");
    Check((k.fsState & 0x0010) == 0, "Scroll Lock reported");
    out.keys.push_back(k);
  }
  MOUEVENTINFO m{};
  while (d.TakeMouse(&m)) {
    Check(m.time != 0, "mouse event with time 0");
    Check((m.fs & ~(0x007Fu | MOU_WHEEL_UP | MOU_WHEEL_DOWN)) == 0,
          "mouse event bits beyond the buttons and the wheel");
    out.mouse.push_back(m);
  }
}

bool SameKey(const KBDKEYINFO& a, const KBDKEYINFO& b) {
  return a.chChar == b.chChar && a.chScan == b.chScan && a.fsState == b.fsState && a.time == b.time;
}

bool SameMouse(const MOUEVENTINFO& a, const MOUEVENTINFO& b) {
  return a.fs == b.fs && a.time == b.time && a.row == b.row && a.col == b.col;
}

bool Same(const Events& a, const Events& b) {
  if (a.keys.size() != b.keys.size() || a.mouse.size() != b.mouse.size()) return false;
  for (size_t i = 0; i < a.keys.size(); ++i)
    if (!SameKey(a.keys[i], b.keys[i])) return false;
  for (size_t i = 0; i < a.mouse.size(); ++i)
    if (!SameMouse(a.mouse[i], b.mouse[i])) return false;
  return true;
}

// After whatever came before and the pause: "a" is the key a, alone.
void CheckTracksAgain(termkeys::Decoder& d, uint32_t now) {
  Events rest;
  Drain(d, rest);
  Check(d.DueInMs(now) == -1, "a partial sequence outlived the pause");
  d.Feed("a", now);
  Events after;
  Drain(d, after);
  Check(after.keys.size() == 1 && after.mouse.empty(), "\"a\" did not give one key");
  Check(after.keys[0].chChar == 'a' && after.keys[0].chScan == 0x1E,
        "\"a\" decoded as something else");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider fdp(data, size);
  uint32_t delay = fdp.ConsumeIntegralInRange<uint32_t>(1, 100);
  uint32_t start = fdp.ConsumeIntegral<uint32_t>();  // any clock value, wrapping included
  const auto charset = termcharset::Charset(fdp.ConsumeIntegralInRange<int>(0, 2));
  std::string stream = fdp.ConsumeRandomLengthString(4096);
  std::vector<uint8_t> plan = fdp.ConsumeRemainingBytes<uint8_t>();
  auto planAt = [&](size_t i) -> uint8_t { return plan.empty() ? 1 : plan[i % plan.size()]; };

  // All at once, at one time.
  termkeys::Decoder whole(delay);
  whole.SetCharset(charset);
  whole.Feed(stream, start);
  CheckBounds(whole);
  Events wholeEvents;
  Drain(whole, wholeEvents);

  // The same bytes split into reads as the plan says, at the same time: the
  // same events. Each read adds at most one key per byte and two more.
  termkeys::Decoder split(delay);
  split.SetCharset(charset);
  Events splitEvents;
  for (size_t pos = 0, i = 0; pos < stream.size(); ++i) {
    size_t n = std::min<size_t>(stream.size() - pos, 1 + planAt(i) % 16);
    size_t before = split.KeysWaiting();
    split.Feed(std::string_view(stream).substr(pos, n), start);
    Check(split.KeysWaiting() <= before + n + 2, "more keys than bytes");
    CheckBounds(split);
    pos += n;
  }
  Drain(split, splitEvents);
  Check(Same(wholeEvents, splitEvents), "a split changed what the bytes mean");

  whole.Flush(start);
  CheckTracksAgain(whole, start);

  // Reads at times the plan gives, polled and drained as a driver would,
  // reading no more than the decoder has room for.
  termkeys::Decoder timed(delay);
  timed.SetCharset(charset);
  uint32_t now = start;
  Events timedEvents;
  for (size_t pos = 0, i = 0; pos < stream.size(); ++i) {
    uint8_t step = planAt(i);
    now += step % (2 * delay + 1);
    timed.Expire(now);
    int due = timed.DueInMs(now);
    Check(due >= -1 && due <= int(delay), "pause out of range");
    if (timed.Room() == 0) Drain(timed, timedEvents);
    size_t n = std::min<size_t>({stream.size() - pos, size_t(1 + step % 8), timed.Room()});
    Check(n > 0, "no room after the keys were taken");
    timed.Feed(std::string_view(stream).substr(pos, n), now);
    CheckBounds(timed);
    pos += n;
    if (step & 0x80) Drain(timed, timedEvents);
  }
  timed.Expire(now + delay);
  CheckTracksAgain(timed, now + delay);
  return 0;
}
