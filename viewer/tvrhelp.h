// The quick help: a scroll-only list of the reader's reference card (F1 and
// Help, General...).
#pragma once

#include <cstdint>

inline constexpr int HELP_LINES = 218;
// Where every description of the card begins; a name is padded with dots
// up to a blank just before it, and further lines of a description are
// indented to it.
inline constexpr int HELP_DESCRIPTION_COLUMN = 24;

// The card, one line per string.
extern const char* const apszHelpLines[HELP_LINES];

// Shows the card in the help panel until the user leaves it (Esc, F12, the
// right button or [Cancel]). Returns 0.
uint16_t HelpDialog();
