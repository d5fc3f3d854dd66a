// The search dialog: the string and the case option read in a dialog, the
// search over the digest while a box says so, and "Nothing found" when it
// finds nothing.
#pragma once

#include "digest.h"

// The Search command (Alt+S, Locate Search...). Enter completes the dialog,
// Esc, F12, the right button or [Cancel] leave it with the search as it
// was; an empty string leaves the earlier search (and its highlights) in
// force. A search that finds something sets the heading the next contents
// rebuild goes to; one that finds nothing says so until a dismissing key.
// With phdinf null (no digest) only the state is read.
void SearchDialog(HDINF* phdinf);
