// A small form on KWSCREEN: a boxed dialog with three typed fields (free
// text, digits, yes/no), filled in by the user with KWPAPR and printed when
// the terminal has been given back. Tab, Shift+Tab and the arrow keys move
// between the fields; Enter on the last field or keypad Enter accepts, Esc
// cancels.
#include <cstdio>

#include "kwscreen.h"

namespace {

HKWP hKWP = nullptr;

// Text buffers: one line each, with room for a NUL.
char achName[21], achAge[4], achSubscribe[4];
char achBox[] = "//// Sign up ///";  // a single box titled " Sign up " (written to)

FEXT extBox = {1u << FEXT_BOX, {nullptr, nullptr, nullptr, nullptr, achBox}};

// Field blocks: column, row, width, lines, fill, level, flags, changed,
// attribute, alternate attribute, line length, lines, text, type, variant,
// extension, cursor and scroll bytes, name.
FCB fcbBox = {19, 8, 42, 5, ' ', 0, FS_BOX | FS_CONST, 0, 1, 0, 1, 1, nullptr, 0, 0, &extBox,
              0, 0, 0, 0, {'B', 'O', 'X', ' ', ' ', ' ', ' ', ' '}};
FCB fcbLabels = {21, 9, 10, 3, ' ', 0, FS_CONST | FS_SHOW, 0, 1, 0, 11, 3, nullptr, 0, 0,
                 nullptr, 0, 0, 0, 0, {'L', 'A', 'B', 'E', 'L', 'S', ' ', ' '}};
FCB fcbName = {32, 9, 20, 1, '.', 0, FS_INPUT | FS_SHOW, 0, 2, 0, 21, 1, achName, 0, 0,
               nullptr, 0, 0, 0, 0, {'N', 'A', 'M', 'E', ' ', ' ', ' ', ' '}};
FCB fcbAge = {32, 10, 3, 1, '.', 0, FS_INPUT | FS_SHOW, 0, 2, 0, 4, 1, achAge, 4, 0, nullptr,
              0, 0, 0, 0, {'A', 'G', 'E', ' ', ' ', ' ', ' ', ' '}};
FCB fcbSubscribe = {32, 11, 3, 1, '.', 0, FS_INPUT | FS_SHOW, 0, 2, 0, 4, 1, achSubscribe, 5, 0,
                    nullptr, 0, 0, 0, 0, {'S', 'U', 'B', 'S', 'C', 'R', 'I', 'B'}};

char achLabels[] = "Name:     \0Age:      \0Subscribe:";

PANELDEF<5> panel = {0, 5, 0, 0, 0, nullptr, "", "", nullptr,
                     {&fcbBox, &fcbLabels, &fcbName, &fcbAge, &fcbSubscribe, nullptr}};

// A field's text up to its fill characters, into ach (32 bytes).
void Get(FCB* pfcb, char* ach) {
  KWPAFGS(hKWP, pfcb, ach, 32);
  int n = 0;
  while (ach[n] != '\0' && ach[n] != char(pfcb->chFill)) ++n;
  ach[n] = '\0';
}

}  // namespace

int main() {
  fcbLabels.pchText = achLabels;
  if (KWPSTART(&hKWP, nullptr, STARTF_RETURN) != 0) {
    std::fprintf(stderr, "form: the terminal cannot be used\n");
    return 1;
  }
  PCB* ppcb = panel.Pcb();
  KWPAPP(hKWP, ppcb, DEFAULT, LDOIN | LNOLEV);
  hKWP->usFmapBase = 1;  // record which field is where, for the mouse
  KWPAPD(hKWP, ppcb, DEFAULT, LDOBOTH | LNOLEV);
  const uint16_t key = KWPAPR(hKWP, ppcb, DEFAULT, LDOIN | LWRAPBACK | LNEAREST);
  char name[32], age[32], subscribe[32];
  Get(&fcbName, name);
  Get(&fcbAge, age);
  Get(&fcbSubscribe, subscribe);
  KWPFINISH(&hKWP);  // the terminal is given back before anything is printed
  if (key == KWP_CANCEL) {
    std::printf("cancelled\n");
    return 0;
  }
  std::printf("name=%s\nage=%s\nsubscribe=%s\n", name, age, subscribe);
  return 0;
}
