// Printing: the lines shown (the contents lines or the current text's lines)
// to a printer device or a file, in pages with a header.
#pragma once

#include <cstdint>

// The printer device's name, with its NUL.
inline constexpr int CB_PRINTER_DEVICE = 260;

// Runs the print dialog and, unless it is cancelled, prints lines 0 to
// cLines - 1. A device that cannot be opened, or a write that fails, ends
// the printing with the error panel naming the device and the reason.
void PrintLines(const char* const* ppszLines, uint32_t cLines);
