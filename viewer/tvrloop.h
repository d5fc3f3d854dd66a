// The contents loop: the list of contents lines in the main panel, and what
// the reader does with the way that list ended.
#pragma once

#include <cstdint>

#include "kwscreen.h"

// Options of slwsetup.
inline constexpr uint16_t SLWSETUPOPT_CLEAR = 0x01;
// The contents list's mode flags: display the field first, keep the
// position, show the cursor bar, cursor mode.
inline constexpr uint32_t CONTENTS_MODE_FLAGS = 0x119;

inline constexpr char STATUS_CONTENTS[] =
    "Alt-X to Exit       +/- to Expand/Collapse Headings      Enter to Open Text";

extern SLW slwContents;

// Fills and prepares slwContents over the contents lines. Returns 0.
uint16_t slwsetup(uint16_t uscbWidest, uint16_t fsOptions, uint32_t lModeFlags);
// Keeps the cursor on a line that exists and its row inside the field,
// with no row left blank below the last line while lines lie above the
// window.
void ClampCursorRow(SLW* pslw);
// Runs the contents list for the rest of the run; ends only through
// Shutdown.
[[noreturn]] void ContentsLoop();
