// (section of kwscreen.h) The configuration file tessera.cnf (or the file
// named by TSCONFIG) and the terminal description made from it.
//
// A configuration entry is one allocated block: byte 0 section, byte 1 code,
// byte 2 value length n, then n value bytes. The primary handle's table holds
// the entries of the sections that belong to its terminal.
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;

// Sections of a configuration entry.
KWS_CONST(int16_t, CFG_FUNC, 1);     // terminal functions
KWS_CONST(int16_t, CFG_ATTR, 2);     // attribute map
KWS_CONST(int16_t, CFG_KEYS, 3);     // key definitions
KWS_CONST(int16_t, CFG_KEYN, 4);     // key names
KWS_CONST(int16_t, CFG_USER, 5);     // application values
KWS_CONST(int16_t, CFG_SUMMARY, 6);  // added by the reader: highest code per section 1..5

// Offsets in a configuration entry.
KWS_CONST(int, CFGE_SECTION, 0);
KWS_CONST(int, CFGE_CODE, 1);
KWS_CONST(int, CFGE_LENGTH, 2);
KWS_CONST(int, CFGE_VALUE, 3);
// A value holds at most 255 bytes (its length is one byte).
KWS_CONST(int, CFG_MAX_VALUE, 255);

// FUNC] codes the terminal set-up reads.
KWS_CONST(uint8_t, CFGF_PHYS, 11);     // xMaxPhys, yMaxPhys
KWS_CONST(uint8_t, CFGF_VIRT, 12);     // xMaxVirt, yMaxVirt
KWS_CONST(uint8_t, CFGF_VIEW, 13);     // viewport size, position and origin
KWS_CONST(uint8_t, CFGF_BOX1, 19);     // single box set
KWS_CONST(uint8_t, CFGF_BOX2, 20);     // double box set
KWS_CONST(uint8_t, CFGF_SHADE, 21);    // shaded box set
KWS_CONST(uint8_t, CFGF_SBAR, 22);     // scroll bar set
KWS_CONST(uint8_t, CFGF_BORDER, 23);   // bBorder
KWS_CONST(uint8_t, CFGF_BEEP, 24);     // bBeepDiv, bBeepTime
KWS_CONST(uint8_t, CFGF_CURSOR, 25);   // abCursor
KWS_CONST(uint8_t, CFGF_MONO, 27);     // monochrome when nonzero
KWS_CONST(uint8_t, CFGF_BRIGHT, 34);   // fBright
KWS_CONST(uint8_t, CFGF_SHADOW, 35);   // bShadow
// USER] code that switches the terminal name the following headers match.
KWS_CONST(uint8_t, CFGU_TERMNAME, 255);

// The attribute map is always allocated with this many entries, so that any
// 8-bit attribute index (with or without bit 7) lies inside it; cAttr says
// how many of them are defined. The screen layer bounds indexes by this size.
KWS_CONST(uint16_t, KWP_ATTRMAP_SIZE, 256);
// Entries of the built-in maps.
KWS_CONST(uint16_t, KWP_ATTR_COLOUR, 211);
KWS_CONST(uint16_t, KWP_ATTR_MONO, 7);

// Sizes of the character set buffers: byte 0 a flag (nonzero: draw with
// 0x80 added to the attribute index); box sets: byte 1 ignored, then
// top-left, top-right, bottom-left, bottom-right, horizontal, vertical;
// scroll bar: up, down, left, right arrow, thumb, track.
KWS_CONST(int, KWP_CB_BOXSET, 10);
KWS_CONST(int, KWP_CB_SBARSET, 8);

// Terminal description: made by the primary handle's terminal set-up and
// shared by its children.
typedef struct KWPTD KWPTD;
struct KWPTD {
  uint8_t* pbAttrMap;   // KWP_ATTRMAP_SIZE bytes; cAttr of them defined; 0 normal
  uint16_t fMono;       // monochrome: no shadows, second ATTR] definitions
  uint16_t bBorder;     // border colour
  uint8_t bBeepDiv;     // frequency 43000 / bBeepDiv Hz; 0 silences the beep
  uint8_t bBeepTime;    // duration in 10 ms
  uint8_t abCursor[6];  // (first, last scan line): 0-1 normal, 4-5 insert shape
  uint16_t fBright;     // background intensity instead of blinking
  uint8_t bShadow;      // attribute written under box shadows
};

// Reads the configuration into the handle's table: pszFile, or TSCONFIG, or
// "tessera.cnf". A file that cannot be opened is an empty configuration.
// 0, or -8 when out of memory.
KWSAPI int16_t KWPCONFIG(KWPS* hKWP, const char* pszFile);
// Copies at most cbMax value bytes of the entry (section, code) into pb; a
// negative section takes the second match. Number of bytes copied, 0 when
// there is no such entry.
KWSAPI uint16_t KWPGETCNF(KWPS* hKWP, int16_t iSection, uint16_t usCode, uint16_t cbMax,
                          uint8_t* pb);
// Pointer to the entry's length byte (the value follows); a length byte of 0
// when there is no such entry.
KWSAPI const uint8_t* KWPGETCNFP(KWPS* hKWP, int16_t iSection, uint16_t usCode);
// Sets achTermName to "IBMPC     ".
KWSAPI uint16_t KWPNAME(KWPS* hKWP);
// Terminal set-up; 0, or 1 when out of memory.
KWSAPI uint16_t KWPAINIT(KWPS* hKWP);
// Releases the terminal and screen buffers.
KWSAPI uint16_t KWPATERM(KWPS* hKWP);
// 1 when the value is nonzero, else 0.
KWSAPI uint16_t KWPATDSP(KWPS* hKWP, uint16_t usValue);
