// The registry through which the reader's list window finds the line
// special item groups of the list it draws: one pair (list window record,
// group array) for the contents list and one for the text screen.
#pragma once

#include <cstdint>

#include "kwscreen.h"

inline constexpr int RPLSIG_CONTENTS = 1;
inline constexpr int RPLSIG_TEXT = 2;

// Remembers paplnspig as the groups of pslw, for kind RPLSIG_*.
void RegisterLineGroups(SLW* pslw, int iKind, uint8_t** paplnspig);
// The groups registered for pslw (the contents pair is tried first), or null.
uint8_t** LineGroupsOf(SLW* pslw);
// Frees every group among the first cLines entries and sets them to null.
void FreeLineGroups(uint8_t** paplnspig, int cLines);
// The first line after iStart (-1: from line 0) whose group holds an item
// with any of the kind bits flMask, or -1.
int16_t FindItemLine(uint8_t* const* paplnspig, int16_t cLines, int16_t iStart, uint32_t flMask);
