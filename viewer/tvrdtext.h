// The text screen: the text under one heading in place of the contents
// list, its link buttons, the retrace path and the moves to other headings.
#pragma once

#include <cstdint>
#include <cstdio>

#include "digest.h"
#include "kwscreen.h"

// What the text list asked for when it ended (reader.iTextAction).
inline constexpr int16_t ACT_NONE = 0;       // leave the text screen
inline constexpr int16_t ACT_NEXT = 1;       // next heading of the same level
inline constexpr int16_t ACT_PREV = 2;       // previous heading of the same level
inline constexpr int16_t ACT_FOLLOW = 3;     // follow the link to iLinkTarget
inline constexpr int16_t ACT_RETRACE = 4;    // back along the retrace path
inline constexpr int16_t ACT_CONTENTS = 5;   // back to the Table of Contents
inline constexpr int16_t ACT_LINKMOVED = 6;  // the current link changed
inline constexpr int16_t ACT_FINDNEXT = 7;   // next search hit

// The text list's record while the text screen runs.
extern SLW slwBody;

// Shows the text of entry iHeading and runs until the user returns to the
// contents; returns the entry shown last.
int32_t TextScreen(FILE* f, HDINF* p, int32_t iHeading);
// The statistics of the text shown (its links), for the key preprocessor.
const TEXTSTATS* ShownTextStats();

// Lets go of a text that a run ended inside the text screen left behind (a
// second start in the same process; the tests run the reader again and
// again).
void ReleaseShownText();
// True while the text screen shows its navigation buttons in place of the
// status line (with a mouse).
bool TextNavigationShown();
