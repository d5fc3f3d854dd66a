// The terminal driver's input routines (see platform.h).
#pragma once

#include "platform.h"

int TermKeyRead(KBDKEYINFO* pKey, int waitMs);
int TermMouseRead(MOUEVENTINFO* pEvent, int waitMs);
// The readers' notices to each other: made when the terminal is taken,
// closed when it is given back.
void TermInputOpen();
void TermInputClose();
// Forgets half-read sequences and held buttons (a new start, a resume).
void TermInputReset();
