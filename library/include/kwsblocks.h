// (section of kwscreen.h) Panel control blocks, field control blocks, field
// extension records and the working copy of a field.
//
// Applications define their panels as static data in these layouts; the
// library reads them in place and writes back only the state fields that
// export names (level, alternate attribute, changed status, cursor bytes).
// Records that hold pointers keep the listed fields in the listed order with
// native pointers.
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;  // the handle record (kwshandle.h)
typedef struct FCB FCB;
typedef struct FEXT FEXT;

// Field flags (FCB::fs).
KWS_CONST(uint16_t, FS_FULL, 0x0001);     // completeness: every position filled
KWS_CONST(uint16_t, FS_DECIMAL, 0x0002);  // numeric kinds: 0x0002 decimal,
KWS_CONST(uint16_t, FS_INTEGER, 0x0004);  // 0x0004 integer, both money
KWS_CONST(uint16_t, FS_NUMERIC, 0x0006);
KWS_CONST(uint16_t, FS_RIGHT, 0x0008);      // stored strings right-aligned
KWS_CONST(uint16_t, FS_CLEAREOL, 0x0010);   // overwrite at the first column clears the line
KWS_CONST(uint16_t, FS_STAY, 0x0020);       // input stays at the field's end
KWS_CONST(uint16_t, FS_SHOW, 0x0040);       // the text is shown
KWS_CONST(uint16_t, FS_UPPER, 0x0080);      // typed characters made upper case
KWS_CONST(uint16_t, FS_SHORT, 0x0100);      // short block: no cursor bytes, no name
KWS_CONST(uint16_t, FS_LOADED, 0x0200);     // extension allocated by the panel loader
KWS_CONST(uint16_t, FS_BOX, 0x0400);        // drawn inside a box
KWS_CONST(uint16_t, FS_NONUL, 0x0800);      // buffer lines have no terminating NUL
KWS_CONST(uint16_t, FS_MANDATORY, 0x2000);  // completeness checked on leaving
KWS_CONST(uint16_t, FS_INPUT, 0x4000);      // an input field
KWS_CONST(uint16_t, FS_CONST, 0x8000);      // constant text (labels, buttons)

// Slots of the field extension record; bit i of fsPresent says slot i holds
// a pointer. The box slot is read whenever its pointer is not null.
KWS_CONST(int, FEXT_HELP, 0);
KWS_CONST(int, FEXT_ACCEPT, 1);
KWS_CONST(int, FEXT_TYPEDATA, 2);
KWS_CONST(int, FEXT_CLASSES, 3);
KWS_CONST(int, FEXT_BOX, 4);
KWS_CONST(int, FEXT_RANGE, 5);
KWS_CONST(int, FEXT_HELP2, 6);
KWS_CONST(int, FEXT_MASK, 7);
KWS_CONST(int, FEXT_INITIAL, 8);
KWS_CONST(int, FEXT_SUBMENUS, 9);
KWS_CONST(int, FEXT_SLOTS, 16);

// Field extension record: a presence mask and sixteen pointer slots.
typedef struct FEXT FEXT;
struct FEXT {
  uint16_t fsPresent;
  void* apv[FEXT_SLOTS];
};
typedef FEXT* P_FEXT;

// Field control block (36 bytes in the panel file form). A short block
// (FS_SHORT) ends after pext: the cursor bytes and the name are absent, so
// the library never touches them for such a block. FCBSHORT is that form for
// applications that define short blocks; pass it as (FCB*)&fcbshort.
typedef struct FCB FCB;
struct FCB {
  uint8_t x;           // column, relative to the handle's xOrigin
  uint8_t y;           // row, relative to yOrigin
  uint8_t sl;          // width on the screen
  uint8_t nl;          // lines on the screen
  uint8_t chFill;      // fill character
  uint8_t bLevel;      // level 0..127, or 0x80 + save slot while saved (written back)
  uint16_t fs;         // field flags
  uint16_t usChanged;  // written back by field input
  uint8_t bAttr;       // attribute index of the text
  uint8_t bAttrAlt;    // used instead of bAttr when nonzero (written back)
  uint8_t cbLine;      // bytes per buffer line
  uint8_t cLines;      // lines in the buffer
  char* pchText;       // cLines lines of cbLine bytes
  uint8_t bType;       // field type number
  uint8_t bSubType;    // type variant
  FEXT* pext;          // extension record or null
  uint8_t xCur;        // cursor column within the visible part (written back)
  uint8_t yCur;        // cursor line within the visible part (written back)
  uint8_t xOrg;        // first buffer column shown (written back)
  uint8_t yOrg;        // first buffer line shown (written back)
  char achName[8];     // upper case, blank padded
};
typedef FCB* P_FCB;

typedef struct FCBSHORT FCBSHORT;
struct FCBSHORT {
  uint8_t x, y, sl, nl, chFill, bLevel;
  uint16_t fs;
  uint16_t usChanged;
  uint8_t bAttr, bAttrAlt, cbLine, cLines;
  char* pchText;
  uint8_t bType, bSubType;
  FEXT* pext;
};

// Panel control block. apfcb lists the field blocks in field order followed
// by a null pointer; its length differs per panel, so a panel is defined as a
// PANELDEF<N> (same layout, N fields) and handed over through Pcb().
typedef struct PCB PCB;
struct PCB {
  uint16_t usKind;   // 0 in compiled panels
  uint16_t cFields;  // number of fields
  uint16_t usRes4;
  uint16_t cbTextArea;  // size of the text area
  uint16_t usRes8;
  uint8_t* pbTextArea;    // field text buffers and extension data
  char achPanelName[32];  // from a panel file; empty in compiled panels
  char achPath[80];       // source path without extension, NUL-terminated
  FCB* pfcbStore;         // storage of loaded field blocks, or null
  FCB* apfcb[];           // cFields pointers, then null
};
typedef PCB* P_PCB;

#ifdef __cplusplus
// A compiled panel of N fields in the layout of PCB, for C++ applications
// that define panels as static data.
template <size_t N>
struct PANELDEF {
  uint16_t usKind;
  uint16_t cFields;
  uint16_t usRes4;
  uint16_t cbTextArea;
  uint16_t usRes8;
  uint8_t* pbTextArea;
  char achPanelName[32];
  char achPath[80];
  FCB* pfcbStore;
  FCB* apfcb[N + 1];

  P_PCB Pcb() { return reinterpret_cast<P_PCB>(this); }
};
KWS_STATIC_ASSERT(offsetof(PANELDEF<1>, apfcb) == offsetof(PCB, apfcb));
#endif

// The working copy of a field (the field description record of the list
// window): every field operation works on one, made by KWPANIMP and written
// back by KWPANEXP. All fields 16-bit unless noted. The record is 68 bytes
// only with 32-bit pointers: allocate sizeof(FI).
typedef struct FI FI;
struct FI {
  uint16_t x, y;    // absolute virtual-screen position
  uint16_t cx, cy;  // size on the screen
  uint16_t chFill;
  uint16_t usLevel;  // level or save slot marker (exported)
  uint16_t fs;
  uint16_t usChanged;        // (exported; not imported)
  uint16_t iAttr, iAttrAlt;  // iAttrAlt exported
  uint16_t cbLine, cLines;
  uint16_t usType, usSubType;
  uint16_t xCur, yCur, xOrg, yOrg;  // exported unless short block
  char* pchText;
  FEXT* pext;
  // The six work words of field input.
  uint16_t xFirst;     // first editable column of a line
  uint16_t xEnd;       // one past the last editable column
  uint16_t chIn;       // the character just typed
  uint16_t chOut;      // the character shown for it
  uint16_t keyNext;    // function code to take instead of reading one
  uint16_t keyLast;    // the function code that ended the input
  uint16_t usOption;   // option value of the service that made the copy
  uint16_t iAttrLine;  // attribute of one highlighted line
  uint16_t yLine;      // the line iAttrLine applies to
  uint16_t iField;     // 1-based index in the list being processed
  FCB** papfcbList;    // the list being processed
};
typedef FI* P_FI;

// The splitter record of KWPAXAST: a delimited string (its first character
// is the delimiter, every item ends with it) cut into at most 32 items.
KWS_CONST(int, AXAST_MAXITEMS, 32);
typedef struct AXAST AXAST;
struct AXAST {
  const char* pszSource;
  char* pchDest;                   // destination buffer; allocated when cbDest is 0
  uint16_t cbDest;                 // 0: the splitter allocates length + 1 bytes
  uint16_t cItems;                 // output
  char* apszItem[AXAST_MAXITEMS];  // output
};

// Fills *pfi from *pfcb (position plus the handle's origin); 0.
KWSAPI uint16_t KWPANIMP(KWPS* hKWP, FI* pfi, const FCB* pfcb);
// Writes the state fields of *pfi back into *pfcb.
KWSAPI uint16_t KWPANEXP(FCB* pfcb, const FI* pfi);
// 0-based index of the field named pszName (8 characters, any case, ended by
// a NUL or blank) in the list, searching count entries (0: to the null
// entry); -1 when there is none. Short blocks are never found.
KWSAPI int16_t KWPFNAME(FCB* const* papfcb, uint16_t count, const char* pszName);
// Splits a delimited string; number of items, or -1 when out of memory.
// With cbDest 0 the copy is allocated with KWPACA and the caller frees
// pchDest with KWPFREE.
KWSAPI int16_t KWPAXAST(AXAST* pxast);
