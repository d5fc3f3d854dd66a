// (section of kwscreen.h) The input layer: key codes from the keyboard and
// mouse device threads, the function codes the key table maps them to, the
// input record with the mouse state, and the stack of key preprocessors.
//
// Key code (KWPACINP): an ordinary character is its code with a high byte of
// 0; an extended key is its scan code in the high byte and 0x00 or 0xE0 in
// the low byte (F1 0x3B00, grey Left 0x4BE0, keypad Enter 0xE00D); a mouse
// event is a mouse code in the high byte and 0 in the low byte (KEY_MOUSE_*).
//
// Function code (KWPAGETF): 1 to 255 the code of a key-table entry
// (TSKEY_*); 256 or more a typed character ch as ch << 8; 0 an extended key
// or mouse event that no entry maps.
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;
typedef struct FI FI;
typedef struct FCB FCB;

// ---- Function codes -------------------------------------------------------
KWS_CONST(uint16_t, TSKEY_ENTER, 1);
KWS_CONST(uint16_t, TSKEY_ESC, 2);
KWS_CONST(uint16_t, TSKEY_BACKSPACE, 3);
KWS_CONST(uint16_t, TSKEY_LEFT, 4);
KWS_CONST(uint16_t, TSKEY_RIGHT, 5);
KWS_CONST(uint16_t, TSKEY_UP, 6);
KWS_CONST(uint16_t, TSKEY_DOWN, 7);
KWS_CONST(uint16_t, TSKEY_END, 8);
KWS_CONST(uint16_t, TSKEY_INS, 9);
KWS_CONST(uint16_t, TSKEY_DEL, 10);
KWS_CONST(uint16_t, TSKEY_PGDN, 11);
KWS_CONST(uint16_t, TSKEY_PGUP, 12);
KWS_CONST(uint16_t, TSKEY_TAB, 13);
KWS_CONST(uint16_t, TSKEY_HOME, 15);
KWS_CONST(uint16_t, TSKEY_F1, 16);
KWS_CONST(uint16_t, TSKEY_F2, 17);
KWS_CONST(uint16_t, TSKEY_F3, 18);
KWS_CONST(uint16_t, TSKEY_F4, 19);
KWS_CONST(uint16_t, TSKEY_F5, 20);
KWS_CONST(uint16_t, TSKEY_F6, 21);
KWS_CONST(uint16_t, TSKEY_F7, 22);
KWS_CONST(uint16_t, TSKEY_F8, 23);
KWS_CONST(uint16_t, TSKEY_F9, 24);
KWS_CONST(uint16_t, TSKEY_F10, 25);
KWS_CONST(uint16_t, TSKEY_F11, 26);
KWS_CONST(uint16_t, TSKEY_F12, 27);
KWS_CONST(uint16_t, TSKEY_PROMPT, 187);
KWS_CONST(uint16_t, TSKEY_INSLINE, 188);
KWS_CONST(uint16_t, TSKEY_DELLINE, 189);
KWS_CONST(uint16_t, TSKEY_WORDLEFT, 190);
KWS_CONST(uint16_t, TSKEY_WORDRIGHT, 191);
KWS_CONST(uint16_t, TSKEY_SHIFT_F7, 192);
KWS_CONST(uint16_t, TSKEY_SHIFT_F8, 193);
KWS_CONST(uint16_t, TSKEY_CTRL_HOME, 194);
KWS_CONST(uint16_t, TSKEY_CTRL_END, 195);
KWS_CONST(uint16_t, TSKEY_CTRL_LEFT, 196);
KWS_CONST(uint16_t, TSKEY_CTRL_RIGHT, 197);
KWS_CONST(uint16_t, TSKEY_SHIFT_F3, 198);
KWS_CONST(uint16_t, TSKEY_SHIFT_F6, 199);
KWS_CONST(uint16_t, TSKEY_PADENTER, 200);
// Alt+A .. Alt+Z: 201 .. 226, in the order of the alphabet.
KWS_CONST(uint16_t, TSKEY_ALT_A, 201);
KWS_CONST(uint16_t, TSKEY_ALT_B, 202);
KWS_CONST(uint16_t, TSKEY_ALT_C, 203);
KWS_CONST(uint16_t, TSKEY_ALT_D, 204);
KWS_CONST(uint16_t, TSKEY_ALT_E, 205);
KWS_CONST(uint16_t, TSKEY_ALT_F, 206);
KWS_CONST(uint16_t, TSKEY_ALT_G, 207);
KWS_CONST(uint16_t, TSKEY_ALT_H, 208);
KWS_CONST(uint16_t, TSKEY_ALT_I, 209);
KWS_CONST(uint16_t, TSKEY_ALT_J, 210);
KWS_CONST(uint16_t, TSKEY_ALT_K, 211);
KWS_CONST(uint16_t, TSKEY_ALT_L, 212);
KWS_CONST(uint16_t, TSKEY_ALT_M, 213);
KWS_CONST(uint16_t, TSKEY_ALT_N, 214);
KWS_CONST(uint16_t, TSKEY_ALT_O, 215);
KWS_CONST(uint16_t, TSKEY_ALT_P, 216);
KWS_CONST(uint16_t, TSKEY_ALT_Q, 217);
KWS_CONST(uint16_t, TSKEY_ALT_R, 218);
KWS_CONST(uint16_t, TSKEY_ALT_S, 219);
KWS_CONST(uint16_t, TSKEY_ALT_T, 220);
KWS_CONST(uint16_t, TSKEY_ALT_U, 221);
KWS_CONST(uint16_t, TSKEY_ALT_V, 222);
KWS_CONST(uint16_t, TSKEY_ALT_W, 223);
KWS_CONST(uint16_t, TSKEY_ALT_X, 224);
KWS_CONST(uint16_t, TSKEY_ALT_Y, 225);
KWS_CONST(uint16_t, TSKEY_ALT_Z, 226);
// Alt+1 .. Alt+9: 227 .. 235; Alt+0 236, as the digit keys lie on the keyboard.
KWS_CONST(uint16_t, TSKEY_ALT_1, 227);
KWS_CONST(uint16_t, TSKEY_ALT_2, 228);
KWS_CONST(uint16_t, TSKEY_ALT_3, 229);
KWS_CONST(uint16_t, TSKEY_ALT_4, 230);
KWS_CONST(uint16_t, TSKEY_ALT_5, 231);
KWS_CONST(uint16_t, TSKEY_ALT_6, 232);
KWS_CONST(uint16_t, TSKEY_ALT_7, 233);
KWS_CONST(uint16_t, TSKEY_ALT_8, 234);
KWS_CONST(uint16_t, TSKEY_ALT_9, 235);
KWS_CONST(uint16_t, TSKEY_ALT_0, 236);
KWS_CONST(uint16_t, TSKEY_BACKTAB, 237);
KWS_CONST(uint16_t, TSKEY_CTRL_S, 239);
KWS_CONST(uint16_t, TSKEY_CTRL_L, 240);
KWS_CONST(uint16_t, TSKEY_CTRL_R, 241);
KWS_CONST(uint16_t, TSKEY_CTRL_U, 242);
KWS_CONST(uint16_t, TSKEY_CTRL_D, 243);
// No default key: a KEYS] record may assign one. The library's own
// preprocessor turns Scroll Lock on and off with it, since a terminal never
// reports the Scroll Lock state (arrow keys then move the viewport).
KWS_CONST(uint16_t, TSKEY_SCROLLLOCK, 247);
// A notch of the mouse wheel, up or down, at the pointer (the input record's
// mouse fields); reported while MOUSE_REPORT_WHEEL is on. No key of the key
// table: the wheel's key codes are these codes << 8.
KWS_CONST(uint16_t, TSKEY_WHEEL_UP, 245);
KWS_CONST(uint16_t, TSKEY_WHEEL_DOWN, 246);
KWS_CONST(uint16_t, TSKEY_REPAINT, 248);
KWS_CONST(uint16_t, TSKEY_MOUSE_HOLD, 249);
KWS_CONST(uint16_t, TSKEY_MOUSE_DRAG, 250);
KWS_CONST(uint16_t, TSKEY_MOUSE_LEFT, 251);
KWS_CONST(uint16_t, TSKEY_MOUSE_RIGHT, 252);
KWS_CONST(uint16_t, TSKEY_MOUSE_CANCEL, 253);  // only a preprocessor produces it
KWS_CONST(uint16_t, TSKEY_MOUSE_UP, 254);

// ---- Key codes of mouse events (mouse code << 8) -------------------------
KWS_CONST(uint16_t, KEY_MOUSE_HOLD, 0xF900);
KWS_CONST(uint16_t, KEY_MOUSE_DRAG, 0xFA00);
KWS_CONST(uint16_t, KEY_MOUSE_LEFT, 0xFB00);
KWS_CONST(uint16_t, KEY_MOUSE_RIGHT, 0xFC00);
KWS_CONST(uint16_t, KEY_MOUSE_CANCEL, 0xFD00);
KWS_CONST(uint16_t, KEY_MOUSE_UP, 0xFE00);
KWS_CONST(uint16_t, KEY_WHEEL_UP, 0xF500);
KWS_CONST(uint16_t, KEY_WHEEL_DOWN, 0xF600);

// Mouse reporting mask (KWPINPUT::fsMouse): 0 means there is no mouse.
KWS_CONST(uint16_t, MOUSE_REPORT_LEFT, 0x01);   // left press: 251
KWS_CONST(uint16_t, MOUSE_REPORT_RIGHT, 0x02);  // right press: 252
KWS_CONST(uint16_t, MOUSE_REPORT_UP, 0x04);     // all buttons released: 254
KWS_CONST(uint16_t, MOUSE_REPORT_DRAG, 0x10);   // moved to another cell while held: 250
KWS_CONST(uint16_t, MOUSE_REPORT_HOLD, 0x20);   // held: 249
KWS_CONST(uint16_t, MOUSE_REPORT_WHEEL, 0x40);  // a wheel notch: 245, 246 (list windows)
// What the list window and the menu bar ask for while they run.
KWS_CONST(uint16_t, MOUSE_REPORT_ALL, 0x37);

// Buttons held (KWPINPUT::fbButtons).
KWS_CONST(uint8_t, MOUSE_BUTTON1, 0x04);
KWS_CONST(uint8_t, MOUSE_BUTTON2, 0x10);
KWS_CONST(uint8_t, MOUSE_BUTTON3, 0x40);
// Hold state (KWPINPUT::fbHold).
KWS_CONST(uint8_t, MOUSE_HOLD_DELIVERED, 0x01);  // a hold report went out since the press
KWS_CONST(uint8_t, MOUSE_HOLD_MOVED, 0x02);      // the pointer moved while held

// Shift state bit of KWPINPUT::fsShift.
KWS_CONST(uint16_t, KBD_SCROLLLOCK, 0x0010);

// ---- The key table ---------------------------------------------------------
// One entry of 4 bytes: function code, key length (0 a free slot, 1 or 2 key
// bytes), key code low byte first.
typedef struct KWPKEY KWPKEY;
struct KWPKEY {
  uint8_t bFunc;
  uint8_t cbKey;
  uint8_t bKeyLow;
  uint8_t bKeyHigh;
};
KWS_STATIC_ASSERT(sizeof(KWPKEY) == 4);

KWS_CONST(uint16_t, KWP_KEY_ENTRIES, 128);
KWS_CONST(uint16_t, KWP_KEY_DEFAULTS, 107);
KWS_CONST(uint16_t, KWP_KEY_TABLE_BYTES, KWP_KEY_ENTRIES * sizeof(KWPKEY));

static inline uint16_t KwsKeyCodeOf(KWPKEY k) { return (uint16_t)(k.bKeyHigh << 8 | k.bKeyLow); }

// A key preprocessor: takes the handle and the function code, which it may
// change; nonzero when it has used the key up (the reader reads another),
// 0 to pass the code on down the stack.
typedef uint16_t (*PFNKWPKPP)(KWPS* hKWP, uint16_t* pusFunc);
// The pending-function hook: a function code the application wants
// delivered before any key is read, or 0.
typedef uint16_t (*PFNKWPPEND)(KWPS* hKWP);

KWS_CONST(uint16_t, KWP_KPP_DEPTH, 8);
KWS_CONST(uint16_t, KWP_INPUT_TAG, 12);

// ---- The input record ------------------------------------------------------
// One per primary handle (hKWP->pinp); a child handle points at its
// parent's. Applications read the mouse fields directly.
typedef struct KWPINPUT KWPINPUT;
struct KWPINPUT {
  uint16_t usTag;                 // always KWP_INPUT_TAG
  KWPKEY* pakey;                  // key table, KWP_KEY_ENTRIES entries
  // One pointer per function code from 0 to the highest KEYN] code, each to
  // a length byte followed by the name (length 0 when unnamed); null when
  // the configuration has no KEYN] section.
  const uint8_t** papbKeyName;
  uint16_t cKeyUsed;              // index of the last entry in use plus one
  uint16_t cbKeyTable;            // KWP_KEY_TABLE_BYTES
  uint16_t cbKeyEntry;            // 4
  uint32_t ulTimeMouse;           // clock (KWPATIME) of the last mouse report
  uint16_t fsMouse;               // reporting mask MOUSE_REPORT_*; 0: no mouse
  int16_t xMouse, yMouse;         // virtual-screen cell; -1 when none or outside the viewport
  int16_t xMouseScreen, yMouseScreen;  // physical cell; -1 when no button is held
  uint16_t usColUnits, usRowUnits;     // mouse units per cell (1)
  uint8_t fbButtons;              // MOUSE_BUTTON*
  uint8_t fbHold;                 // MOUSE_HOLD_*
  uint16_t usKey;                 // key code of the last event, 0 for a mouse event
  uint16_t usMouse;               // mouse code of the last event, 0 for a key
  uint16_t fsShift;               // shift state at the last event (KBD_SCROLLLOCK)
  uint16_t fEventReady;           // an event is taken and not yet returned by KWPACINP
  PFNKWPKPP pfnKpp;               // the preprocessor, or the chain of the stack
  PFNKWPPEND pfnPending;          // set only by the application
  PFNKWPKPP apfnKpp[KWP_KPP_DEPTH];  // the stack, oldest first
  uint16_t cKpp;                  // stack depth
  uint8_t fPasted;                // the last key came in a paste
};

// The key code of input the program is not to act on (a typed character
// code page 437 has no byte for): KWPAGETF answers it with the beep and
// reads on. KWPAGETF drops pasted keys too, a paste whole with one beep;
// only field reads take pasted text.
KWS_CONST(uint16_t, KEY_REFUSED, 0xFF00);

// ---- Input devices ---------------------------------------------------------
// Starts the input layer (input record, key table from the configuration,
// device threads); a child handle takes its parent's record. 0, or -1.
KWSAPI int16_t KWPAKINI(KWPS* hKWP);
// Ends the input layer of the primary handle (threads joined, record
// freed); nothing for a child. 0.
KWSAPI uint16_t KWPAKTRM(KWPS* hKWP);
// 1 when an event is waiting (it stays waiting for KWPACINP), else 0. Never
// waits.
KWSAPI uint16_t KWPACSTA(KWPS* hKWP);
// The key code of the next event, waiting as long as needed. Paints the
// screen and places the cursor first. For a mouse event the record's mouse
// fields tell where it happened.
KWSAPI uint16_t KWPACINP(KWPS* hKWP);
// Stop reading keyboard and mouse (typed-ahead input is dropped), and start
// again. Nothing for a child; a second suspend or a resume without a
// suspend changes nothing.
KWSAPI uint16_t KWPAKSUS(KWPS* hKWP);
KWSAPI uint16_t KWPAKRES(KWPS* hKWP);
// Ctrl+Z: suspends the input layer, lets the platform give the terminal back
// and stop the process, and once the process goes on resumes the layer and
// paints the whole screen again. The library's preprocessor calls it for the
// typed character 0x1A; an application may call it itself. 0.
KWSAPI uint16_t KWPAKSTOP(KWPS* hKWP);

// ---- Function codes and preprocessors -------------------------------------
// The function code of the next key, after the pending-function hook, the key
// table and the preprocessors have had their say.
KWSAPI uint16_t KWPAGETF(KWPS* hKWP);
// Pushes a preprocessor (at most 8 stacked; a ninth is ignored). 0.
KWSAPI uint16_t KWPINSKPP(KWPS* hKWP, PFNKWPKPP pfn);
// Pops the most recently pushed preprocessor; at depth 0 empties the slot. 0.
KWSAPI uint16_t KWPREMKPP(KWPS* hKWP);
// The library's own preprocessor: 248 and Ctrl+L (TSKEY_CTRL_L) paint the
// whole screen again, arrow keys move the viewport
// while Scroll Lock is on, TSKEY_SCROLLLOCK toggles it, Ctrl+Z (0x1A00)
// suspends the program (KWPAKSTOP).
KWSAPI uint16_t KWPAKBPP(KWPS* hKWP, uint16_t* pusFunc);
// 1 when there is a mouse and its virtual-screen cell lies in the field's
// rectangle, else 0.
KWSAPI uint16_t KWPAFITM(KWPS* hKWP, const FI* pfi);
KWSAPI uint16_t KWPAFTM(KWPS* hKWP, const FCB* pfcb);
