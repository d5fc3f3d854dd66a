// The terminal driver's input routines (see platform.h).
#pragma once

#include "platform.h"
#include "termcharset.h"

int TermKeyRead(KBDKEYINFO* pKey, int waitMs);
void TermPasteStop();
int TermMouseRead(MOUEVENTINFO* pEvent, int waitMs);
int TermInputRead(KBDKEYINFO* pKey, MOUEVENTINFO* pMouse, int waitMs);
// Forgets half-read sequences and held buttons (a new start, a resume).
void TermInputReset();
// The character set the terminal types in (a new start).
void TermInputCharset(termcharset::Charset charset);
