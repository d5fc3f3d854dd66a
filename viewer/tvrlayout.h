// The main panel laid out for the window: at 80 x 25 its fields stand where
// the panel's definition puts them; a larger window widens and lengthens the
// frame and the two list fields, and a shorter one shortens them.
#pragma once

// Lays the main panel out for a physical screen of cols x rows (at least
// 80 x 24; a smaller one is taken as 80 x 24). Before the panel is shown.
void LayoutMainPanel(int cols, int rows);
