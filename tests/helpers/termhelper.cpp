// A small program on the terminal driver alone, for the end-to-end tests of
// the driver: it takes the terminal, paints a few coloured cells and then
// answers keys until it is told to end one way or another:
//   q  close and end normally, writing "termhelper done" afterwards
//   a  fail an assertion
//   s  fault (a write to a page that may not be written)
//   p  change one cell (row 0, column 0 becomes 'J')
//   z  suspend as Ctrl+Z does, and flush once going on
//   m  mouse reporting on, with drags, then "MOUSE" on row 10
//   g  show all 256 cell characters, 64 a row from row 5, column 8, then
//      "GLYPHS" on row 10
// Any other key is shown on row 3. Signals are left to the driver.
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>

#include "kwsassert.h"
#include "kwscreen.h"
#include "platform.h"
#include "tavroassert.h"

namespace {

void PaintText(int row, int col, const char* text, uint8_t attr) {
  uint16_t cells[80];
  int n = 0;
  for (; text[n] && n < 80; ++n) cells[n] = uint16_t(uint8_t(text[n]) | (attr << 8));
  Platform().WriteCells(row, col, cells, n);
}

void PaintPicture() {
  PaintText(0, 0, "HELLO", 0x1E);  // yellow on blue
  // Row 1: one cell per attribute the tests look at, with glyphs of the
  // control and box-drawing range.
  const uint16_t sample[] = {0x0701, 0x1FC9, 0x4ECD, 0xF0BB, 0x8FB0, 0x2A7F, 0x0700};
  Platform().WriteCells(1, 10, sample, int(sizeof sample / sizeof sample[0]));
  PaintText(2, 0, "READY", 0x07);
  Platform().WriteCells(24, 79, sample, 1);  // the bottom right corner
  Platform().SetCursorPos(5, 10);
  Platform().SetCursorType(6, 7, 8, false);
  Platform().Flush();
}

void PaintAllCharacters() {
  for (int row = 0; row < 4; ++row) {
    uint16_t cells[64];
    for (int i = 0; i < 64; ++i) cells[i] = uint16_t(0x1F00 | (row * 64 + i));
    Platform().WriteCells(5 + row, 8, cells, 64);
  }
  PaintText(10, 0, "GLYPHS", 0x07);
  Platform().Flush();
}

[[noreturn]] void Fault() {
  void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
  __builtin_trap();
}

}  // namespace

int main() {
  KWPSETNAME("termhelper");
  int rows = 0, cols = 0;
  if (Platform().Open(&rows, &cols) != 0) {
    fprintf(stderr, "termhelper: no terminal\n");
    return 2;
  }
  PaintPicture();
  for (;;) {
    KBDKEYINFO key{};
    if (Platform().KeyRead(&key, 100) != 0) continue;
    switch (key.chChar) {
      case 'q':
        Platform().Close();
        printf("termhelper done\n");
        return 0;
      case 'a':
        KWS_ASSERT(key.chChar != 'a');
        break;
      case 's':
        Fault();
      case 'p':
        PaintText(0, 0, "J", 0x1E);
        Platform().Flush();
        break;
      case 'm':
        Platform().MouseMode(true, true);
        PaintText(10, 0, "MOUSE", 0x07);
        Platform().Flush();
        break;
      case 'g':
        PaintAllCharacters();
        break;
      case 'z':
        // Back from the stop, the picture goes out again at the next
        // flush, as the library's paint after its resume sends it.
        Platform().Suspend();
        Platform().Flush();
        break;
      default: {
        char text[16];
        snprintf(text, sizeof text, "KEY %02X", key.chChar);
        PaintText(3, 0, text, 0x07);
        Platform().Flush();
      }
    }
  }
}
