// The reader's key preprocessor and the small services of its commands: the
// warning beep with its Sound switch, the active list, the contents
// commands and the mouse position in a list.
#pragma once

#include <cstdint>

#include "digest.h"
#include "kwscreen.h"

inline constexpr int ACTIVESLW_CONTENTS = 1;
inline constexpr int ACTIVESLW_TEXT = 2;

// The contents commands of the Tree menu and their keys.
inline constexpr int CC_EXPANDALL = 1;
inline constexpr int CC_EXPANDSECTION = 2;
inline constexpr int CC_COLLAPSEALL = 3;
inline constexpr int CC_COLLAPSESECTION = 4;

void Beep();
void SetActiveList(int iList);
int ActiveList();
void ContentsCommand(int iCommand, HDINF* p);

// The character under the mouse in the list pslw, as drawn there (a list
// scrolled sideways shows its lines from iLeftCol on); 0 past the line's
// end. The line it lies on goes to *piLine; 0 and -1 when the mouse is not
// over a line of the list.
uint8_t MouseChar(HKWP h, const SLW* pslw, int16_t* piLine);
// The same as the index of that character in its line; -1 past the line's
// end or when the mouse is not over a line.
int MouseCharIndex(HKWP h, const SLW* pslw, int16_t* piLine);
// 1 when the mouse is on the cursor row of the list.
int MouseOnCurrentLine(HKWP h, const SLW* pslw);
// The mouse cell relative to the list field's top left: true when it lies
// inside the field less its scroll bars.
bool MouseInList(HKWP h, const SLW* pslw, int* piRow, int* piCol);

uint16_t TvrKeyPreprocessor(HKWP h, uint16_t* pusFunc);
