// Entry points of the reader's dialogs whose dialogs are still to come
// (tvrpending.cpp). The menus and keys call them already; each one that is
// built moves to its own header and leaves this list.
#pragma once

#include "digest.h"

// The search dialog and, unless cancelled, the search over the digest.
void SearchDialog(HDINF* phdinf);
