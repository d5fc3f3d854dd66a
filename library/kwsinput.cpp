// Key codes from the platform's key records. The program's thread reads the
// keyboard device itself here; the device threads of the full input layer
// take its place behind the same two services.
#include "kwsinput.h"

#include "platform.h"

namespace {

// One key read ahead by KWPACSTA, handed out by the next KWPACINP.
bool fPending = false;
KBDKEYINFO kbdPending;

// The keyboard's pair of character byte and scan code as one key code.
uint16_t KeyCodeOf(const KBDKEYINFO& k) {
  bool extended = k.chChar == 0x00 || k.chChar == 0xE0 || (k.chChar == 0x0D && k.chScan == 0xE0);
  return extended ? uint16_t(k.chScan << 8 | k.chChar) : k.chChar;
}

}  // namespace

KWSAPI uint16_t KWPACSTA(KWPS*) {
  if (!fPending) fPending = Platform().KeyRead(&kbdPending, 0) == 0;
  return fPending ? 1 : 0;
}

KWSAPI uint16_t KWPACINP(KWPS*) {
  while (!fPending) fPending = Platform().KeyRead(&kbdPending, 50) == 0;
  fPending = false;
  return KeyCodeOf(kbdPending);
}
