// (section of kwscreen.h) Field display and the field operation families.
//
// Every operation exists for several scopes: KWPA + scope + operation, the
// scope FI a working copy, F a field control block, L a null-terminated list
// of blocks, P a panel (at most cFields fields), N a field by name and X a
// field by 1-based number. N and X give KWPERR_NOFIELD when there is no such
// field; list and panel services return the result of the last operation
// they ran. The lower-case forms (papd, pafd, ...) use the application's own
// handle variable hKWP; the mixed-case forms (KWPafd, ...) take it first.
#pragma once

#include "kwsbase.h"
#include "kwsblocks.h"

// Results: KWPERR_NOSLOT (253), KWPERR_SLOTMEM (254) and KWPERR_NOFIELD (255)
// of kwsbase.h.

// Option values (usOption of the working copy); DEFAULT, FOVER and FNOVER
// are in kwsbase.h.
KWS_CONST(uint16_t, FO_NOTEXT, 0x0001);  // box only (any of 0x0007 forces a box)
KWS_CONST(uint16_t, FO_BOXMASK, 0x0007);
KWS_CONST(uint16_t, FO_DOUBLE, 0x0004);   // the double box
KWS_CONST(uint16_t, FO_ERASE, 0x0008);    // erase the box: blanks in attribute 0
KWS_CONST(uint16_t, FO_FILL, 0x0040);     // fill characters instead of the text
KWS_CONST(uint16_t, FO_KEEPCUR, 0x0400);  // keep the cursor; display from its line on
KWS_CONST(uint16_t, FO_REPORT, 0x8000);   // field input reports whether it changed

// List flags of the L and P scopes.
KWS_CONST(uint16_t, LNOLEV, 0x0001);   // ignore field levels
KWS_CONST(uint16_t, LDOIN, 0x0002);    // input fields (FS_INPUT)
KWS_CONST(uint16_t, LDONOIN, 0x0004);  // other fields
KWS_CONST(uint16_t, LDOBOTH, 0x0006);
KWS_CONST(uint16_t, LEXPORT, 0x0010);  // export after every field
KWS_CONST(uint16_t, LSTOPNZ, 0x0020);  // stop at the first nonzero result
KWS_CONST(uint16_t, LEXPNUM, 0x0080);  // export numeric fields

// D: display.
KWSAPI uint16_t KWPAFID(KWPS* hKWP, FI* pfi);
KWSAPI uint16_t KWPAFD(KWPS* hKWP, FCB* pfcb, uint16_t usOption);
KWSAPI uint16_t KWPALD(KWPS* hKWP, FCB** papfcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPAPD(KWPS* hKWP, PCB* ppcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPAND(KWPS* hKWP, PCB* ppcb, const char* pszName, uint16_t usOption);
KWSAPI uint16_t KWPAXD(KWPS* hKWP, PCB* ppcb, uint16_t iField, uint16_t usOption);

// UF: take the field away, putting back the screen saved under it.
KWSAPI uint16_t KWPAFIUF(KWPS* hKWP, FI* pfi);
KWSAPI uint16_t KWPAFUF(KWPS* hKWP, FCB* pfcb, uint16_t usOption);
KWSAPI uint16_t KWPALUF(KWPS* hKWP, FCB** papfcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPAPUF(KWPS* hKWP, PCB* ppcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPANUF(KWPS* hKWP, PCB* ppcb, const char* pszName, uint16_t usOption);
KWSAPI uint16_t KWPAXUF(KWPS* hKWP, PCB* ppcb, uint16_t iField, uint16_t usOption);

// LF: let go of the saved area without putting it back.
KWSAPI uint16_t KWPAFILF(KWPS* hKWP, FI* pfi);
KWSAPI uint16_t KWPAFLF(KWPS* hKWP, FCB* pfcb, uint16_t usOption);
KWSAPI uint16_t KWPALLF(KWPS* hKWP, FCB** papfcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPAPLF(KWPS* hKWP, PCB* ppcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPANLF(KWPS* hKWP, PCB* ppcb, const char* pszName, uint16_t usOption);
KWSAPI uint16_t KWPAXLF(KWPS* hKWP, PCB* ppcb, uint16_t iField, uint16_t usOption);

// FB: fill characters to blanks in the whole buffer.
KWSAPI uint16_t KWPAFIFB(KWPS* hKWP, FI* pfi);
KWSAPI uint16_t KWPAFFB(KWPS* hKWP, FCB* pfcb, uint16_t usOption);
KWSAPI uint16_t KWPALFB(KWPS* hKWP, FCB** papfcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPAPFB(KWPS* hKWP, PCB* ppcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPANFB(KWPS* hKWP, PCB* ppcb, const char* pszName, uint16_t usOption);
KWSAPI uint16_t KWPAXFB(KWPS* hKWP, PCB* ppcb, uint16_t iField, uint16_t usOption);

// P: initial put.
KWSAPI uint16_t KWPAFIP(KWPS* hKWP, FI* pfi);
KWSAPI uint16_t KWPAFP(KWPS* hKWP, FCB* pfcb, uint16_t usOption);
KWSAPI uint16_t KWPALP(KWPS* hKWP, FCB** papfcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPAPP(KWPS* hKWP, PCB* ppcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPANP(KWPS* hKWP, PCB* ppcb, const char* pszName, uint16_t usOption);
KWSAPI uint16_t KWPAXP(KWPS* hKWP, PCB* ppcb, uint16_t iField, uint16_t usOption);

// CM: completeness check; 0 passes, 1 fails. The list forms return the
// 1-based index of the first field that fails (iFieldStop), else 0.
KWSAPI uint16_t KWPAFICM(KWPS* hKWP, FI* pfi);
KWSAPI uint16_t KWPALCM(KWPS* hKWP, FCB** papfcb, uint16_t usOption, uint16_t fsList);
KWSAPI uint16_t KWPAPCM(KWPS* hKWP, PCB* ppcb, uint16_t usOption, uint16_t fsList);

// DC: clear the whole buffer to fill characters.
KWSAPI uint16_t KWPAFIDC(KWPS* hKWP, FI* pfi);
KWSAPI uint16_t KWPAFDC(KWPS* hKWP, FCB* pfcb, uint16_t usOption);
// CF: fill the visible part with fill characters.
KWSAPI uint16_t KWPAFICF(KWPS* hKWP, FI* pfi);
// FM: fill the input positions of a masked field (without a mask as DC).
KWSAPI uint16_t KWPAFIFM(KWPS* hKWP, FI* pfi);
// FR: trailing blanks to fill characters.
KWSAPI uint16_t KWPAFIFR(KWPS* hKWP, FI* pfi);
// RN: end every buffer line with a NUL.
KWSAPI uint16_t KWPAFIRN(KWPS* hKWP, FI* pfi);
// DH: the whole field with the current line in iAttrFocus; HC: the current
// line alone in iAttrFocus; UC: the current line alone in the field's own
// attribute.
KWSAPI uint16_t KWPAFIDH(KWPS* hKWP, FI* pfi);
KWSAPI uint16_t KWPAFIHC(KWPS* hKWP, FI* pfi);
KWSAPI uint16_t KWPAFIUC(KWPS* hKWP, FI* pfi);

// Lower-case forms: the application's handle hKWP is implied.
#define pafid(pfi) KWPAFID(hKWP, (pfi))
#define pafd(pfcb, opt) KWPAFD(hKWP, (pfcb), (opt))
#define pald(papfcb, opt, fl) KWPALD(hKWP, (papfcb), (opt), (fl))
#define papd(ppcb, opt, fl) KWPAPD(hKWP, (ppcb), (opt), (fl))
#define pand(ppcb, name, opt) KWPAND(hKWP, (ppcb), (name), (opt))
#define paxd(ppcb, n, opt) KWPAXD(hKWP, (ppcb), (n), (opt))
#define pafiuf(pfi) KWPAFIUF(hKWP, (pfi))
#define pafuf(pfcb, opt) KWPAFUF(hKWP, (pfcb), (opt))
#define paluf(papfcb, opt, fl) KWPALUF(hKWP, (papfcb), (opt), (fl))
#define papuf(ppcb, opt, fl) KWPAPUF(hKWP, (ppcb), (opt), (fl))
#define panuf(ppcb, name, opt) KWPANUF(hKWP, (ppcb), (name), (opt))
#define paxuf(ppcb, n, opt) KWPAXUF(hKWP, (ppcb), (n), (opt))
#define pafilf(pfi) KWPAFILF(hKWP, (pfi))
#define paflf(pfcb, opt) KWPAFLF(hKWP, (pfcb), (opt))
#define pallf(papfcb, opt, fl) KWPALLF(hKWP, (papfcb), (opt), (fl))
#define paplf(ppcb, opt, fl) KWPAPLF(hKWP, (ppcb), (opt), (fl))
#define panlf(ppcb, name, opt) KWPANLF(hKWP, (ppcb), (name), (opt))
#define paxlf(ppcb, n, opt) KWPAXLF(hKWP, (ppcb), (n), (opt))
#define pafifb(pfi) KWPAFIFB(hKWP, (pfi))
#define paffb(pfcb, opt) KWPAFFB(hKWP, (pfcb), (opt))
#define palfb(papfcb, opt, fl) KWPALFB(hKWP, (papfcb), (opt), (fl))
#define papfb(ppcb, opt, fl) KWPAPFB(hKWP, (ppcb), (opt), (fl))
#define panfb(ppcb, name, opt) KWPANFB(hKWP, (ppcb), (name), (opt))
#define paxfb(ppcb, n, opt) KWPAXFB(hKWP, (ppcb), (n), (opt))
#define pafip(pfi) KWPAFIP(hKWP, (pfi))
#define pafp(pfcb, opt) KWPAFP(hKWP, (pfcb), (opt))
#define palp(papfcb, opt, fl) KWPALP(hKWP, (papfcb), (opt), (fl))
#define papp(ppcb, opt, fl) KWPAPP(hKWP, (ppcb), (opt), (fl))
#define panp(ppcb, name, opt) KWPANP(hKWP, (ppcb), (name), (opt))
#define paxp(ppcb, n, opt) KWPAXP(hKWP, (ppcb), (n), (opt))
#define paficm(pfi) KWPAFICM(hKWP, (pfi))
#define palcm(papfcb, opt, fl) KWPALCM(hKWP, (papfcb), (opt), (fl))
#define papcm(ppcb, opt, fl) KWPAPCM(hKWP, (ppcb), (opt), (fl))
#define pafidc(pfi) KWPAFIDC(hKWP, (pfi))
#define pafdc(pfcb, opt) KWPAFDC(hKWP, (pfcb), (opt))
#define paficf(pfi) KWPAFICF(hKWP, (pfi))
#define pafifm(pfi) KWPAFIFM(hKWP, (pfi))
#define pafifr(pfi) KWPAFIFR(hKWP, (pfi))
#define pafirn(pfi) KWPAFIRN(hKWP, (pfi))
#define pafidh(pfi) KWPAFIDH(hKWP, (pfi))
#define pafihc(pfi) KWPAFIHC(hKWP, (pfi))
#define pafiuc(pfi) KWPAFIUC(hKWP, (pfi))

// Mixed-case forms: the handle is passed explicitly.
#define KWPafid KWPAFID
#define KWPafd KWPAFD
#define KWPald KWPALD
#define KWPapd KWPAPD
#define KWPand KWPAND
#define KWPaxd KWPAXD
#define KWPafiuf KWPAFIUF
#define KWPafuf KWPAFUF
#define KWPaluf KWPALUF
#define KWPapuf KWPAPUF
#define KWPanuf KWPANUF
#define KWPaxuf KWPAXUF
#define KWPafilf KWPAFILF
#define KWPaflf KWPAFLF
#define KWPallf KWPALLF
#define KWPaplf KWPAPLF
#define KWPanlf KWPANLF
#define KWPaxlf KWPAXLF
#define KWPafifb KWPAFIFB
#define KWPaffb KWPAFFB
#define KWPalfb KWPALFB
#define KWPapfb KWPAPFB
#define KWPanfb KWPANFB
#define KWPaxfb KWPAXFB
#define KWPafip KWPAFIP
#define KWPafp KWPAFP
#define KWPalp KWPALP
#define KWPapp KWPAPP
#define KWPanp KWPANP
#define KWPaxp KWPAXP
#define KWPaficm KWPAFICM
#define KWPalcm KWPALCM
#define KWPapcm KWPAPCM
#define KWPafidc KWPAFIDC
#define KWPafdc KWPAFDC
#define KWPaficf KWPAFICF
#define KWPafifm KWPAFIFM
#define KWPafifr KWPAFIFR
#define KWPafirn KWPAFIRN
#define KWPafidh KWPAFIDH
#define KWPafihc KWPAFIHC
#define KWPafiuc KWPAFIUC
