// Entry points whose dialogs are still to come. Each leaves the screen as
// it was and changes nothing; the menus and keys that reach them work
// already, so that a dialog, once built, replaces its entry here and is
// reached from every place at once.
#include "tvrpending.h"

int16_t FileOpenDialog(char* pszFileName) {
  pszFileName[0] = '\0';
  return 0;
}

uint16_t DirectoryDialog(char*, uint16_t) { return 1; }

void PrintLines(const char* const*, uint32_t) {}

void SearchDialog(HDINF*) {}

void ColorDialog() {}
