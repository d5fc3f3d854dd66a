// Entry points whose dialogs are still to come. Each leaves the screen as
// it was and changes nothing; the menus and keys that reach them work
// already, so that a dialog, once built, replaces its entry here and is
// reached from every place at once.
#include "tvrpending.h"

void SearchDialog(HDINF*) {}
