/* A scrolling list on KWSCREEN, in plain C: the spelling alphabet in a
 * boxed list window with a vertical scroll bar. The user moves the cursor
 * bar with the arrow keys, PgUp, PgDn, Home and End or the mouse wheel,
 * chooses a line with Enter, with its first capital letter (its hot key)
 * or with a click, and ends without a choice with Esc. The choice is
 * printed once the terminal has been given back. */
#include <stdio.h>
#include <string.h>

#include "kwscreen.h"

static HKWP hKWP;

static char* apszWords[] = {
    "Alfa",    "Bravo",   "Charlie", "Delta",   "Echo",   "Foxtrot", "Golf",
    "Hotel",   "India",   "Juliett", "Kilo",    "Lima",   "Mike",    "November",
    "Oscar",   "Papa",    "Quebec",  "Romeo",   "Sierra", "Tango",   "Uniform",
    "Victor",  "Whiskey", "X-ray",   "Yankee",  "Zulu",   NULL};
static char achHint[] = "Arrows, PgUp, PgDn, the wheel; Enter, a letter or a click chooses; Esc ends.";

/* The list field: its place, size and colours. The lines come from
 * apszWords, so its own buffer is one line of one byte. Its level is 1, so
 * that displaying it saves the screen under it (taken away at the end). */
static char achListBuffer[1];
static char achBox[] = "////+[ Spelling alphabet ]/"; /* written by the display: keep it writable */
static FEXT extList = {1u << FEXT_BOX, {[FEXT_BOX] = achBox}};
static FCB fcbList = {.x = 20, .y = 3, .sl = 30, .nl = 10, .chFill = ' ', .bLevel = 1,
                      .fs = FS_SHOW | FS_BOX, .bAttr = 187, .cbLine = 1, .cLines = 1,
                      .pchText = achListBuffer, .pext = &extList,
                      .achName = {'L', 'I', 'S', 'T', ' ', ' ', ' ', ' '}};
static FCB fcbHint = {.x = 1, .y = 16, .sl = sizeof achHint - 1, .nl = 1, .chFill = ' ',
                      .fs = FS_CONST | FS_SHOW, .bAttr = 0, .cbLine = sizeof achHint,
                      .cLines = 1, .pchText = achHint,
                      .achName = {'H', 'I', 'N', 'T', ' ', ' ', ' ', ' '}};

int main(void) {
  KWPSETNAME("list-c");
  if (KWPSTART(&hKWP, NULL, STARTF_RETURN) != 0) {
    fprintf(stderr, "list-c: the terminal cannot be used\n");
    return 1;
  }
  KWPAFD(hKWP, &fcbHint, DEFAULT);

  /* The record is the application's: cleared, then filled. */
  SLW slw;
  memset(&slw, 0, sizeof slw);
  slw.pfcb = &fcbList;
  slw.ppszLines = apszWords;
  slw.cLines = (int16_t)(sizeof apszWords / sizeof apszWords[0] - 1);
  slw.lModeFlags = SLWM_DISPLAY | SLWM_REMOVE | SLWM_CURSOR | SLWM_CURSORBAR | SLWM_HOTKEYS |
                   SLWM_VERTBAR;
  slw.bCursorAttr = 5;   /* white on blue */
  slw.iEmptyAttr = 187;  /* the scroll bar in the field's colours */
  slw.iHotKeyAttr = 188; /* the hot keys in red on grey */
  int16_t chosen = -1;
  if (KWPSLWINIT(hKWP, &slw) == 0) chosen = KWPSLW(hKWP, &slw);
  /* How the list ended: iLastKey is Enter, a typed letter or a left press
   * after a choice, Esc or a right press after a cancel. */
  const int fCancelled = slw.iLastKey == TSKEY_ESC || slw.iLastKey == TSKEY_MOUSE_RIGHT;
  KWPSLWFREE(hKWP, &slw);
  KWPFINISH(&hKWP); /* the terminal is given back before anything is printed */
  if (chosen < 0) {
    fprintf(stderr, "list-c: the list cannot run\n");
    return 1;
  }
  if (chosen == 0 || fCancelled) {
    printf("no choice\n");
    return 0;
  }
  printf("chosen: %s\n", apszWords[chosen - 1]);
  return 0;
}
