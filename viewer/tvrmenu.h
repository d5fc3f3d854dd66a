// The menu bar in use. Each screen of the reader has its own bar: the
// contents list with a digest, the text screen, and the contents list
// without a digest (which offers nothing that needs one).
#pragma once

#include <cstdint>

inline constexpr uint16_t SAB_CONTENTS = 1;
inline constexpr uint16_t SAB_TEXT = 2;
inline constexpr uint16_t SAB_CONTENTSNOFILE = 3;

// Makes bar (SAB_*) the bar in use; any other value is a programming error.
void SetMenuBar(uint16_t bar);
uint16_t MenuBar();
