// The main panel laid out for the window: at 80 x 25 its fields stand where
// the panel's definition puts them; a larger window widens and lengthens the
// frame and the two list fields, and a shorter one shortens them. A resize
// while the reader runs lays everything out again.
#pragma once

#include "kwscreen.h"

// Lays the main panel out for a physical screen of cols x rows (at least
// 80 x 24; a smaller one is taken as 80 x 24). Before the panel is shown.
void LayoutMainPanel(int cols, int rows);
// Lays the main panel out for the handle's physical screen and displays
// its fields (the list fields' own window is drawn by its list).
void ShowMainPanel(HKWP hKWP);
// The reader's resize routine (KWPSETRESIZE): the main panel laid out for
// the new size and displayed, the menu bar, the contents list and the text
// shown laid out again keeping their current lines, the function-key area
// drawn again, and the open dialogs centred over it all.
void ReaderFollowSize(HKWP hKWP);
