/* A menu bar with two pull-downs on KWSCREEN, in plain C: the user opens
 * the bar with F10 or an item's letter (Alt and the letter too), chooses a
 * line with the arrow keys and Enter, its hot key or the mouse, and the
 * choice is printed once the terminal has been given back. Esc at the bar
 * (or F3) ends without a choice. */
#include <stddef.h>
#include <stdio.h>

#include "kwscreen.h"

static HKWP hKWP;

/* Text buffers: cLines lines of cbLine bytes, end to end, each line its
 * text padded with blanks and a NUL in its last byte. */
static char achBar[41] = " _Fruit_  _Vegetable_                  ";
static char achFruit[3][10] = {" Apple   ", " Banana  ", " Cherry  "};
static char achVegetable[3][10] = {" Carrot  ", " Leek    ", " Potato  "};
static char achHint[] = "F10 or a letter of the bar opens the menu; Esc ends.";

/* The bar names one pull-down per item by field name. KWPHMINIT turns the
 * string into a table in place, so it must be writable. */
static char achBarMenus[] = "/FRUITM/VEGM/";
static FEXT extBar = {1u << FEXT_SUBMENUS, {[FEXT_SUBMENUS] = achBarMenus}};

#define NAME8(a, b, c, d, e, f, g, h) {a, b, c, d, e, f, g, h}

static FCB fcbBar = {.x = 0, .y = 0, .sl = 40, .nl = 1, .chFill = ' ',
                     .fs = FS_SHOW | FS_MENUKEYS, .bAttr = 1, .cbLine = 41, .cLines = 1,
                     .pchText = achBar, .pext = &extBar,
                     .achName = NAME8('B', 'A', 'R', ' ', ' ', ' ', ' ', ' ')};
static FCB fcbFruit = {.x = 1, .y = 1, .sl = 9, .nl = 3, .chFill = ' ',
                       .fs = FS_SHOW | FS_MENUKEYS, .bAttr = 1, .cbLine = 10, .cLines = 3,
                       .pchText = achFruit[0],
                       .achName = NAME8('F', 'R', 'U', 'I', 'T', 'M', ' ', ' ')};
static FCB fcbVegetable = {.x = 10, .y = 1, .sl = 9, .nl = 3, .chFill = ' ',
                           .fs = FS_SHOW | FS_MENUKEYS, .bAttr = 1, .cbLine = 10, .cLines = 3,
                           .pchText = achVegetable[0],
                           .achName = NAME8('V', 'E', 'G', 'M', ' ', ' ', ' ', ' ')};
/* Not part of the menu panel: a line of help under the bar. */
static FCB fcbHint = {.x = 0, .y = 5, .sl = sizeof achHint - 1, .nl = 1, .chFill = ' ',
                      .fs = FS_CONST | FS_SHOW, .bAttr = 1, .cbLine = sizeof achHint,
                      .cLines = 1, .pchText = achHint,
                      .achName = NAME8('H', 'I', 'N', 'T', ' ', ' ', ' ', ' ')};

/* The menu panel. PCB ends in an open array of field pointers, so a C
 * program defines its panel as a struct with the same members and a fixed
 * array (the fields, then a null pointer) and hands it over as a PCB. */
struct MenuPanel {
  uint16_t usKind, cFields, usRes4, cbTextArea, usRes8;
  uint8_t* pbTextArea;
  char achPanelName[32];
  char achPath[80];
  FCB* pfcbStore;
  FCB* apfcb[4];
};
_Static_assert(offsetof(struct MenuPanel, apfcb) == offsetof(PCB, apfcb),
               "the panel has the layout of a PCB");
static struct MenuPanel panel = {.cFields = 3,
                                 .apfcb = {&fcbBar, &fcbFruit, &fcbVegetable, NULL}};

/* The pull-down of each bar item, and the item's word. */
static FCB* const apfcbPullDown[] = {&fcbFruit, &fcbVegetable};
static const char* const apszItem[] = {"Fruit", "Vegetable"};

/* A bar item's code for a key: the key itself, or for Alt and a letter the
 * letter typed, which is what the bar's mnemonics answer to. */
static uint16_t MnemonicOf(uint16_t usFunc) {
  if (usFunc >= TSKEY_ALT_A && usFunc <= TSKEY_ALT_Z) {
    return (uint16_t)(('A' + (usFunc - TSKEY_ALT_A)) << 8);
  }
  return usFunc;
}

/* Reads keys until a choice is made (1) or the user leaves (0). */
static int RunMenu(KWPHM* phm) {
  for (;;) {
    const uint16_t usFunc = KWPAGETF(hKWP);
    if (usFunc == TSKEY_ESC || usFunc == TSKEY_F3) return 0;
    int16_t r;
    if (usFunc == TSKEY_F10) {
      r = KWPHMTEST(hKWP, phm, -1); /* the bar, at its first item */
    } else if (KWPHMCHECK(hKWP, phm, MnemonicOf(usFunc)) != 0) {
      r = KWPHMTEST(hKWP, phm, -1); /* the item found, its pull-down open */
    } else {
      KWPAFUNC(hKWP, FUNC_BEEP);
      continue;
    }
    if (r == 1) return 1;
    if (r < 0) return -1;
  }
}

/* The line's text without the blanks around it. */
static void Trim(char* psz) {
  char* pchFirst = psz;
  while (*pchFirst == ' ') ++pchFirst;
  char* pchEnd = pchFirst;
  for (char* pch = pchFirst; *pch != '\0'; ++pch) {
    if (*pch != ' ') pchEnd = pch + 1;
  }
  *pchEnd = '\0';
  if (pchFirst != psz) KWPABM(pchFirst, psz, (size_t)(pchEnd - pchFirst) + 1);
}

int main(void) {
  KWPSETNAME("menu-c");
  if (KWPSTART(&hKWP, NULL, STARTF_RETURN) != 0) {
    fprintf(stderr, "menu-c: the terminal cannot be used\n");
    return 1;
  }
  /* The record is the application's: cleared, then filled. */
  KWPHM hm = {0};
  hm.ppcb = (PCB*)&panel;
  hm.fbMenu = HM_WRAP;
  hm.iAttrSel = 2;
  hm.iAttrKey = 5;
  hm.iKeepLevel = 1; /* the bar stays on the screen between runs */
  if (KWPHMINIT(hKWP, &hm) != 0) {
    KWPFINISH(&hKWP);
    fprintf(stderr, "menu-c: the menu panel is not sound\n");
    return 1;
  }
  KWPHMTB(hKWP, &hm, 0);
  KWPAFD(hKWP, &fcbHint, DEFAULT);

  const int chosen = RunMenu(&hm);
  /* The bar item and the 1-based line chosen in its pull-down. */
  const unsigned item = hm.abChoice[0], line = hm.abChoice[1];
  char achLine[16] = "";
  if (chosen == 1 && item >= 1 && item <= 2 && line >= 1) {
    KWPAFGSL(hKWP, apfcbPullDown[item - 1], achLine, sizeof achLine, (uint16_t)(line - 1));
    Trim(achLine);
  }
  KWPFINISH(&hKWP); /* the terminal is given back before anything is printed */
  if (chosen < 0) {
    fprintf(stderr, "menu-c: the menu cannot run\n");
    return 1;
  }
  if (chosen == 0 || achLine[0] == '\0') {
    printf("no choice\n");
    return 0;
  }
  printf("%s: %s\n", apszItem[item - 1], achLine);
  return 0;
}
