// Attribute bytes as terminal colour selections (SGR). An attribute byte is
// background in the high four bits and foreground in the low four, each a
// CGA colour: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, plus 8 for the bright form. Bit 7 is background intensity,
// never blink: the panels' colour schemes rely on bright backgrounds.
#pragma once

#include <cstdint>
#include <string>

namespace termsgr {

// The ANSI colour number (0..7) of a CGA colour (0..7).
int AnsiOf(int cga);

// The CGA palette as 24-bit colour.
uint32_t RgbOf(int cga);

// Appends the SGR sequence that changes the terminal's colours from the
// attribute prev to attr; prev < 0 means the current colours are unknown, so
// both are sent. Nothing is appended when they are equal.
void Append(std::string& out, int prev, uint8_t attr, bool trueColor);

}  // namespace termsgr
