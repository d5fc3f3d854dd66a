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
