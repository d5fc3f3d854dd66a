// (section of kwscreen.h) Field reading and panel reading: the user edits
// one input field in place (KWPAFR), or every input field of a panel or a
// list in turn (KWPAPR, KWPALR), moving between them with Tab, Shift+Tab,
// the arrow keys, Home, End, a mouse press, or by position on the screen.
//
// A read returns the function code that ended it (its ending code):
//   0     a typed character filled the field, which was left on its own
//   1     Enter on the last line (KEYLAST_UNCHANGED, 0x0101, when nothing
//         was typed during the read); a left press outside a single field
//   2     Esc, or a right mouse press (always: cancel)
//   4, 5  Left at the field's first position, Right past its last
//   6, 7  Up on the first line, Down on the last
//   8, 15 End and Home when the cursor is already there
//   13    Tab;  237 Shift+Tab;  18 F3;  198 Shift+F3;  27 F12
//   194, 195  Ctrl+Home, Ctrl+End;  200 keypad Enter
//   251   a left press on another input field of the list being read
//   16..27    the function keys, when the handle's fbOptions has FBOPT_FKEYSEND
#pragma once

#include "kwsbase.h"
#include "kwsblocks.h"

typedef struct KWPS KWPS;
typedef struct PCB PCB;

KWS_CONST(uint16_t, KEYLAST_UNCHANGED, 0x0101);

// Read options (the usOption of a read; KWPAPR and KWPALR pass the caller's
// value with RO_FOCUS toggled, so that by default the field being read is
// shown in the handle's iAttrFocus).
KWS_CONST(uint16_t, RO_COMPLETE, 0x0001);  // completeness checked on leaving
KWS_CONST(uint16_t, RO_LASTENDS, 0x0002);  // the last position ends the field (see FS_STAY)
KWS_CONST(uint16_t, RO_NOPUSH, 0x0080);    // insertion never pushes text off the end
KWS_CONST(uint16_t, RO_HSCROLL, 0x0100);   // a buffer line may be wider than the field
KWS_CONST(uint16_t, RO_VSCROLL, 0x0200);   // the buffer may hold more lines than shown
KWS_CONST(uint16_t, RO_KEEPCUR, 0x0400);   // start at the working copy's cursor
KWS_CONST(uint16_t, RO_FOCUS, 0x1000);     // show the field in iAttrFocus while read
KWS_CONST(uint16_t, RO_HELPLINE, 0x2000);  // show the field's help line while read
KWS_CONST(uint16_t, RO_RESTORE, 0x4000);   // Esc and F12 put the old text back
KWS_CONST(uint16_t, RO_REPORT, 0x8000);    // usChanged: 1 changed, 0 not, 0x0101 unknown

// Movement flags of the panel reads, beside the list flags of kwsfield.h.
KWS_CONST(uint16_t, LWRAPBACK, 0x0100);  // back before the first field goes to the last
KWS_CONST(uint16_t, LWRAPFWD, 0x0200);   // on after the last field goes to the first
KWS_CONST(uint16_t, LNEAREST, 0x0400);   // movement keys go to the nearest field on screen

// Reads one field: imports the block, reads it, writes its state back
// (cursor, scroll offsets, usChanged, alternate attribute). The ending code;
// 0 at once when the buffer cannot fill the field.
KWSAPI uint16_t KWPAFR(KWPS* hKWP, FCB* pfcb, uint16_t usOption);
// Reads one field of a panel, found by name or by 1-based number, as
// KWPAFR; KWPERR_NOFIELD (255) when the panel has no such field.
KWSAPI uint16_t KWPANR(KWPS* hKWP, PCB* ppcb, const char* pszName, uint16_t usOption);
KWSAPI uint16_t KWPAXR(KWPS* hKWP, PCB* ppcb, uint16_t iField, uint16_t usOption);
// Reads a working copy (read options in its usOption); 0. The ending code is
// left in pfi->keyLast, the cursor and usChanged in the copy.
KWSAPI uint16_t KWPAFIR(KWPS* hKWP, FI* pfi);
// Redraws the visible lines of a field from line pfi->yCur to the last.
KWSAPI uint16_t KWPAFIDF(KWPS* hKWP, FI* pfi);
// Inserts a line of fill characters at the cursor's buffer line (the last
// line is lost), or deletes the cursor's line (a line of fill characters
// enters at the end). In a field with an input mask the new line holds the
// mask's constant characters, as every line of the initial put does. 0.
KWSAPI uint16_t KWPAFIIL(KWPS* hKWP, FI* pfi);
KWSAPI uint16_t KWPAFIDL(KWPS* hKWP, FI* pfi);

// Reads the input fields of a panel (at most cFields) or of a null-terminated
// list in turn, from the handle's iFieldNext (1 when 0). fsList: LNOLEV,
// LDOIN (the default), LDONOIN, and LWRAPBACK, LWRAPFWD, LNEAREST. Ends on
// Esc, keypad Enter, F12, F3, Shift+F3 (and the function keys with
// FBOPT_FKEYSEND), or when the read moves on past the last field without
// LWRAPFWD; returns the ending code of the last field read, or 2 when the
// list holds no field that can be read. Afterwards iFieldStop names the last
// field read; iFieldCur, iFieldNext and usFmapBase are 0.
KWSAPI uint16_t KWPAPR(KWPS* hKWP, PCB* ppcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPALR(KWPS* hKWP, FCB** papfcb, uint16_t usOption, uint16_t fsList);

// Puts the current line into its normal numeric form through the handle's
// numeric check slot (restore mode); its result, TSERR_NF_NOTINST without
// numeric support.
KWSAPI uint16_t KWPAFIPN(KWPS* hKWP, FI* pfi);

#define pafr(pfcb, opt) KWPAFR(hKWP, (pfcb), (opt))
#define pafir(pfi) KWPAFIR(hKWP, (pfi))
#define panr(ppcb, name, opt) KWPANR(hKWP, (ppcb), (name), (opt))
#define paxr(ppcb, n, opt) KWPAXR(hKWP, (ppcb), (n), (opt))
#define papr(ppcb, opt, fl) KWPAPR(hKWP, (ppcb), (opt), (fl))
#define palr(papfcb, opt, fl) KWPALR(hKWP, (papfcb), (opt), (fl))
#define KWPafr KWPAFR
#define KWPafir KWPAFIR
#define KWPanr KWPANR
#define KWPaxr KWPAXR
#define KWPapr KWPAPR
#define KWPalr KWPALR
