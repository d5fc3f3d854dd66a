/*
 * Turns a change of attribute byte into one escape sequence: Append compares both halves with prev
 * and passes those that differ to AppendColour, which writes palette numbers or 24-bit values.
 */
#include "termsgr.h"

namespace termsgr {
namespace {

// Red and blue trade bits between the two orders: 1 becomes 4 and 6 becomes 3.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint32_t kCgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// One colour selection: 30-37 / 90-97 for a foreground, 40-47 / 100-107 for
// a background, or 38;2;r;g;b / 48;2;r;g;b.
void AppendColour(std::string& out, int cga, bool background, bool trueColor) {
  if (trueColor) {
    uint32_t rgb = kCgaRgb[cga & 15];
    out += background ? "48;2;" : "38;2;";
    out += std::to_string((rgb >> 16) & 0xFF);
    out += ';';
    out += std::to_string((rgb >> 8) & 0xFF);
    out += ';';
    out += std::to_string(rgb & 0xFF);
    return;
  }
  // Attribute 0x1E gives foreground 90 + 3 = 93 and background 40 + 4 = 44.
  int base = (cga & 8) ? (background ? 100 : 90) : (background ? 40 : 30);
  out += std::to_string(base + kAnsi[cga & 7]);
}

}  // namespace

int AnsiOf(int cga) { return kAnsi[cga & 7]; }

uint32_t RgbOf(int cga) { return kCgaRgb[cga & 15]; }

void Append(std::string& out, int prev, uint8_t attr, bool trueColor) {
  int fg = attr & 0x0F;
  int bg = attr >> 4;
  // Without the sign test, -1 & 0x0F is 15 and bright white would count as already set.
  bool sendFg = prev < 0 || (prev & 0x0F) != fg;
  bool sendBg = prev < 0 || ((prev >> 4) & 0x0F) != bg;
  if (!sendFg && !sendBg) return;
  out += "\x1b[";
  if (sendFg) AppendColour(out, fg, false, trueColor);
  if (sendFg && sendBg) out += ';';
  if (sendBg) AppendColour(out, bg, true, trueColor);
  out += 'm';
}

}  // namespace termsgr
