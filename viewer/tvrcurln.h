// The register of the text shown: its body lines and their groups, read by
// printing and by the mouse's link lookup.
#pragma once

#include <cstdint>

void SetCurrentText(int16_t cLines, char** ppszLines, uint8_t** paplnspigText);
// Empties the register (the text is about to be freed).
void ClearCurrentText();
// The lines of the text shown and their count (null and 0 when none).
char** CurrentTextLines(int16_t* pcLines);
// The group of a line of the text shown, or null (also for a line that does
// not exist).
uint8_t* CurrentLineGroup(int32_t iLine);
