// (section of kwscreen.h) The screen layer: the virtual screen of 16-bit
// cells held in the handle record, its dirty ranges, painting to the display
// under the paint mask, the cursor, the field map, save slots, the frozen
// copy of the viewport, viewport scrolling and scroll bars.
//
// Every position is a virtual-screen position. Writes change only cells and
// widen the dirty ranges; the display is written only when a paint event's
// bit is in the handle's fsPaint (or the event forces it).
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;  // the handle record (kwshandle.h)

// Paint events: what kind of change asks for painting. A change is painted
// at once when its bit is set in fsPaint; otherwise it waits for a later paint.
KWS_CONST(uint16_t, PAINT_CURSOR, 0x0001);     // cursor placed (KWPASETC)
KWS_CONST(uint16_t, PAINT_TEXT, 0x0002);       // KWPASOUT, clear to end of line, scroll bar, menu bar
KWS_CONST(uint16_t, PAINT_CLEAR, 0x0004);      // screen cleared
KWS_CONST(uint16_t, PAINT_RESTORE, 0x0008);    // a saved area put back
KWS_CONST(uint16_t, PAINT_FIELD, 0x0010);      // a field displayed, list window updates
KWS_CONST(uint16_t, PAINT_LIST, 0x0020);       // a list of fields or a panel displayed
KWS_CONST(uint16_t, PAINT_SCROLL, 0x0040);     // viewport scrolled (with PAINT_ALLDIRTY)
KWS_CONST(uint16_t, PAINT_CHILDGONE, 0x0080);  // a child window closed, painted on the parent
KWS_CONST(uint16_t, PAINT_OVERPARENT, 0x0100); // in a child's fsPaint: shown over its parent
KWS_CONST(uint16_t, PAINT_ALLDIRTY, 0x1000);   // mark every cell dirty first
KWS_CONST(uint16_t, PAINT_NOW, 0x2000);        // paint whatever the mask says
KWS_CONST(uint16_t, PAINT_MASK_ALL, 0x0FFF);   // fsPaint of a newly made record

// A clean row's dirty range and the bounds of a screen without dirty rows.
KWS_CONST(int16_t, DIRTY_NONE_FIRST, 9999);
KWS_CONST(int16_t, DIRTY_NONE_LAST, -1);

// The widest virtual-screen row.
KWS_CONST(int, KWS_MAX_ROW_CELLS, 256);

// Results of the save slot services (the family codes of kwsbase.h).
KWS_CONST(uint16_t, SAVE_NOSLOT, KWPERR_NOSLOT);     // slots exist already / none free / nothing saved
KWS_CONST(uint16_t, SAVE_NOMEMORY, KWPERR_SLOTMEM);  // bad count, out of memory, slot empty

// Directions of KWPAWVSC.
KWS_CONST(uint16_t, WVSC_LEFT, 4);
KWS_CONST(uint16_t, WVSC_RIGHT, 5);
KWS_CONST(uint16_t, WVSC_UP, 6);
KWS_CONST(uint16_t, WVSC_DOWN, 7);

// Services of KWPAFUNC.
KWS_CONST(uint16_t, FUNC_TAKEOVER, 1);
KWS_CONST(uint16_t, FUNC_GIVEBACK, 2);
KWS_CONST(uint16_t, FUNC_CLEAR, 3);
KWS_CONST(uint16_t, FUNC_CLEAREOL, 4);
KWS_CONST(uint16_t, FUNC_BACKSPACE, 5);
KWS_CONST(uint16_t, FUNC_BEEP, 6);

// One save slot: a screen area kept under a pop-up field. A level byte of 0
// marks a free slot. A saved field carries 0x80 plus the slot number as its
// level.
typedef struct KWPSAVE KWPSAVE;
struct KWPSAVE {
  uint8_t bLevel;     // the saved field's level; 0: free
  uint8_t x;          // column of the saved area
  uint8_t y;          // row of the saved area
  uint8_t cx;         // width in cells
  uint8_t cy;         // height in rows
  uint8_t abZero[3];  // the library's: [0] bit 0x01 taken before the screen's last new size
  uint16_t* pfmap;    // saved field-map values, or null without a field map
  uint16_t* pcell;    // saved cells
};

// Writes: at the cursor, with the current attribute, clipped to the row.
KWSAPI uint16_t KWPACOUT(KWPS* h, uint16_t ch);
KWSAPI uint16_t KWPASOUT(KWPS* h, const char* psz);
KWSAPI uint16_t KWPANOUT(KWPS* h, const char* pch, int16_t count);
KWSAPI uint16_t KWPAMOUT(KWPS* h, uint16_t ch, int16_t count);
// Current attribute index; an index outside the map sets 0.
KWSAPI uint16_t KWPAHTYP(KWPS* h, uint16_t iAttr);

// Positions and the cursor.
KWSAPI uint16_t KWPASBAD(KWPS* h, int16_t x, int16_t y);   // returns the row
KWSAPI uint16_t KWPACURS(KWPS* h, int16_t x, int16_t y);
KWSAPI uint16_t KWPACURC(KWPS* h, int16_t x, int16_t y);   // both ignored
KWSAPI uint16_t KWPASETC(KWPS* h);
KWSAPI uint16_t KWPACVIS(KWPS* h);

// Painting.
KWSAPI uint16_t KWPAPAINT(KWPS* h, uint16_t fsEvent);
KWSAPI uint16_t KWPMARKD(KWPS* h, KWPS* hChild);
KWSAPI uint16_t KWPCPHYS(KWPS* h);                         // returns yMaxPhys + 1

// The window's size changes while the program runs (a terminal's window is
// resized to at least 80 x 24; below that the display shows a notice of
// the size needed and keys wait). The library takes the new size on the
// program's thread, inside its wait for a key (KWPAGETF, KWPACINP, and every
// read built on them): the primary handle's xMaxPhys and yMaxPhys take it,
// and so do its virtual screen and viewport when they had the screen's
// size, keeping the cells both sizes share; the pictures held in save
// slots are marked old, so that a pop-up field displayed again takes what
// lies under it then. Then the routine registered here is called with the
// primary handle, to lay the panels out again and display them (KWPSLWREFIT
// for the list windows shown); a pull-down menu running is then shown
// again under its bar item, and the whole screen is painted. Without a
// routine the picture stays as it was at the top left. One routine per
// process (null: none), forgotten when the primary handle is finished.
// Returns 0.
typedef void (*PFNKWPRESIZE)(KWPS* hKWP);
KWSAPI uint16_t KWPSETRESIZE(KWPS* h, PFNKWPRESIZE pfnResize);

// Screen services 1 to 6 (FUNC_*); other numbers do nothing.
KWSAPI uint16_t KWPAFUNC(KWPS* h, uint16_t service);
KWSAPI uint16_t KWPACHCL(KWPS* h, uint16_t bAttr, uint16_t bBorder);

// Reading the virtual screen and the field map.
KWSAPI uint16_t KWPAGFLN(KWPS* h, int16_t x, int16_t y);
// Copies row y's characters into pch (xMaxVirt + 2 bytes), NUL-terminated;
// a row outside the virtual screen gives hyphens.
KWSAPI uint16_t KWPAVSLN(KWPS* h, char* pch, int16_t y);

// The viewport.
KWSAPI uint16_t KWPACHKW(KWPS* h);                         // 1 when it does not fit
KWSAPI uint16_t KWPAWVSC(KWPS* h, uint16_t direction);     // WVSC_*: 1 to 4, or 0

// The frozen copy of the viewport.
KWSAPI uint16_t KWPFREEZE(KWPS* h);
KWSAPI uint16_t KWPUNFREEZE(KWPS* h);

// Save slots: 0, SAVE_NOSLOT when they exist, SAVE_NOMEMORY for a count
// outside 1 to 127 or out of memory.
KWSAPI uint16_t KWPASVIN(KWPS* h, uint16_t count);

// Scroll bar: orientation 0 vertical, 1 horizontal, 2 or more horizontal
// followed by one blank.
KWSAPI uint16_t KWPASBAR(KWPS* h, uint16_t orientation, int16_t x, int16_t y,
                         int16_t before, int16_t thumb, int16_t after);
