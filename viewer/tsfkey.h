// The reader's stack of function-key areas. The library shows one area at a
// time; the stack remembers the areas below the one shown (the text screen's
// navigation buttons under a dialog's buttons) and shows the next one down
// again when the top one goes.
#pragma once

#include "kwscreen.h"

inline constexpr int MAX_FKAS = 50;

// Puts the area on top of the stack and shows it (KWPFKA), which installs
// its key preprocessor. The record must stay alive until it is popped.
void FkaPush(HKWP hKWP, FKA* pfka);
// Takes the top area down (its preprocessor goes, its background is drawn
// again, its mask is kept) and shows the area below it again, if any. pfka
// names the area the caller pushed: it must be the top one.
void FkaPop(HKWP hKWP, FKA* pfka);
// The number of areas on the stack.
int FkaCount();
