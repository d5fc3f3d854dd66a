// Colours of the reader's panels, taken from the colour slots (digest.h:
// ColorGet, ColorSet).
#pragma once

#include "kwscreen.h"

// Colour slots by what they colour.
inline constexpr int COLOR_BORDERS = 0;
inline constexpr int COLOR_DIALOG_BOXES = 11;
inline constexpr int COLOR_PROMPTS = 12;
inline constexpr int COLOR_INPUT_FIELDS = 13;
inline constexpr int COLOR_PUSHBUTTONS = 16;

// Gives each field of the panel its colour by what it is: a push button
// (text beginning with "["), a box, an input field, a prompt or text; other
// fields keep theirs. The box field, when given, then takes the colour of
// dialog boxes.
void ColorApplyPanel(PCB* ppcb, FCB* pfcbBox);

// The Set Colors dialog: the palette of attribute numbers and the seventeen
// slots to edit. Ok stores the slots and writes tavro.ini (a failed write is
// told on the error panel, the colours of this run stay as chosen); Cancel
// changes nothing.
void ColorDialog();

// Draws the palette: the numbers 0 to 211, each in its own attribute, in 18
// columns of 12 rows from the column and row given (the first number's cell).
void DrawPalette(int16_t x, int16_t y);
