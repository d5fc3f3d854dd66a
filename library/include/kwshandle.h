// (section of kwscreen.h) The library handle: the handle record every
// service works on, its start flags and start codes, and the services that
// open and close a handle.
//
// A handle is either the primary handle (the first of the process; it owns
// the screen, the keyboard, the mouse and the configuration) or a child
// handle opened over an existing one: a window with its own virtual screen
// shown over its parent. A handle has at most one child.
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;      // the handle record (below)
typedef struct FCB FCB;       // field control block (kwsblocks.h)
typedef struct FI FI;        // working copy of a field (kwsblocks.h)
typedef struct KWPINPUT KWPINPUT;  // input record (input layer)
typedef struct KWPTD KWPTD;     // terminal description (kwsconfig.h)
typedef struct KWPCTRY KWPCTRY;   // country record (kwsutil.h)
typedef struct KWPSAVE KWPSAVE;   // one save slot of 16 bytes (screen layer)
typedef struct KWPHM KWPHM;     // menu bar record, owned by the application
typedef struct FKA FKA;       // function-key area record, owned by the application

typedef KWPS* HKWP;

// A field-type routine, a locate routine or a display hook: takes the handle
// and the working copy of the field, answers 16 bits.
typedef uint16_t (*PFNKWPTYPE)(KWPS* hKWP, FI* pfi);

// The nine numeric slots. n is the number of implied decimals.
typedef uint16_t (*PFNNFIGL)(KWPS* hKWP, FI* pfi, int32_t* pl, uint16_t n, uint16_t fRound);
typedef uint16_t (*PFNNFIPL)(KWPS* hKWP, FI* pfi, int32_t l, uint16_t n);
typedef uint16_t (*PFNNFGL)(KWPS* hKWP, FCB* pfcb, uint16_t usOption, int32_t* pl, uint16_t n,
                             uint16_t fRound);
typedef uint16_t (*PFNNFPL)(KWPS* hKWP, FCB* pfcb, uint16_t usOption, int32_t l, uint16_t n);
typedef uint16_t (*PFNNFIGD)(KWPS* hKWP, FI* pfi, double* pd);
typedef uint16_t (*PFNNFIPD)(KWPS* hKWP, FI* pfi, double d);
typedef uint16_t (*PFNNFGD)(KWPS* hKWP, FCB* pfcb, uint16_t usOption, double* pd);
typedef uint16_t (*PFNNFPD)(KWPS* hKWP, FCB* pfcb, uint16_t usOption, double d);
// The check routine field input calls for numeric fields, in one of two modes.
typedef uint16_t (*PFNNFCHECK)(KWPS* hKWP, FI* pfi, uint16_t usMode);
KWS_CONST(uint16_t, NFCHECK_CHECK, 0);    // check the value, write it back in normal form
KWS_CONST(uint16_t, NFCHECK_RESTORE, 1);  // put the saved or normal form back

// Start flags of KWPSTART; other bits are ignored.
KWS_CONST(uint16_t, STARTF_FMAP, 0x0010);     // make a field map
KWS_CONST(uint16_t, STARTF_KEEPCFG, 0x0020);  // keep the configuration table after start-up
KWS_CONST(uint16_t, STARTF_NOPAINT, 0x0040);  // a newly made record gets paint mask 0
KWS_CONST(uint16_t, STARTF_RETURN, 0x0100);   // on failure return the code, never end the process

// Start codes of KWPSTART and KWPMKKWP.
KWS_CONST(int16_t, START_OK, 0);
KWS_CONST(int16_t, START_ERR_SCREEN, -1);     // no memory for the screen buffers
KWS_CONST(int16_t, START_ERR_INPUT, -2);      // keyboard, mouse or terminal could not be started
KWS_CONST(int16_t, START_ERR_HELP, -3);       // no memory for the help and message buffers
KWS_CONST(int16_t, START_ERR_TERM, -4);       // no memory for the terminal description or map
KWS_CONST(int16_t, START_ERR_NUMERIC, -5);    // numeric set-up failed
KWS_CONST(int16_t, START_ERR_TYPES, -7);      // no memory for the field-type tables
KWS_CONST(int16_t, START_ERR_CONFIG, -8);     // no memory while reading the configuration
KWS_CONST(int16_t, START_ERR_HASCHILD, -9);   // the parent already has a child
KWS_CONST(int16_t, START_ERR_NOMEM, -10);     // no memory for the handle record
KWS_CONST(int16_t, START_ERR_PARENT, -11);    // the first handle was opened with a parent
KWS_CONST(int16_t, START_ERR_NOPARENT, -12);  // a later handle was opened without a parent

// fbStart bits.
KWS_CONST(uint8_t, FBSTART_PRIMARY, 0x01);
KWS_CONST(uint8_t, FBSTART_OSINIT, 0x02);    // KWPAOSINIT called
KWS_CONST(uint8_t, FBSTART_KEEPCFG, 0x04);   // keep the configuration table
KWS_CONST(uint8_t, FBSTART_CLOSING, 0x08);   // do not repaint the parent; close the child too
KWS_CONST(uint8_t, FBSTART_OWNINPUT, 0x10);  // this handle owns the input record

// fbTerm bits.
KWS_CONST(uint8_t, FBTERM_READY, 0x02);      // the terminal is set up
KWS_CONST(uint8_t, FBTERM_ATTR7BIT, 0x80);   // attribute indexes tested without bit 7

// fbOptions bits.
KWS_CONST(uint8_t, FBOPT_TYPELOW4, 0x01);    // field type numbers use their low 4 bits
KWS_CONST(uint8_t, FBOPT_MADE, 0x02);        // set when the record is made
KWS_CONST(uint8_t, FBOPT_SILENT, 0x04);      // the beep does nothing
KWS_CONST(uint8_t, FBOPT_FKEYSEND, 0x08);    // F1..F12 end field input and panel reads
KWS_CONST(uint8_t, FBOPT_SHADOWS, 0x10);     // box shadows allowed
KWS_CONST(uint8_t, FBOPT_CFGBYPTR, 0x20);    // configuration entries referenced by pointer
KWS_CONST(uint8_t, FBOPT_NUMFIXED, 0x40);    // the saved numeric tables may not be changed

// usTermClass after terminal set-up: the built-in PC console terminal.
KWS_CONST(uint16_t, TERMCLASS_PC, 12);

// Capacity of the primary handle's configuration table, in entries.
KWS_CONST(uint16_t, KWP_CFG_ENTRIES, 512);

// Sizes of the tables made at start-up.
KWS_CONST(int, KWP_TYPE_SLOTS, 20);
KWS_CONST(int, KWP_HOOK_SLOTS, 5);
KWS_CONST(int, KWP_CB_ALPHA, 80);
KWS_CONST(int, KWP_CB_NUMERIC, 28);
KWS_CONST(int, KWP_CB_OTHER, 17);
KWS_CONST(int, KWP_CB_MSGTEXT, 254);
KWS_CONST(int, KWP_CB_MSGPREFIX, 80);

// The handle record. Allocated zero-filled by KWPMKKWP; every field in the
// order and width the library has always used, since applications write some
// of them directly (fsPaint, usLevelMin, usLevelMax, usFmapBase, iAttrFocus
// and bit 0x01 of fbCursorMode).
typedef struct KWPS KWPS;
struct KWPS {
  KWPS* pkwpsParent;          // null for the primary handle
  KWPS* pkwpsChild;           // the child handle, or null
  uint8_t fbStart;            // FBSTART_*
  uint8_t fbTerm;             // FBTERM_*
  uint8_t fbOptions;          // FBOPT_*
  uint16_t usTermClass;       // 0 until the terminal is set up, then TERMCLASS_PC
  char achTermName[10];       // blank padded; configuration sections are matched against it
  int16_t xMaxPhys, yMaxPhys; // highest column and row of the physical screen
  int16_t xMaxView, yMaxView; // viewport width and height minus 1
  int16_t xMaxVirt, yMaxVirt; // highest column and row of the virtual screen
  int16_t xViewOrg, yViewOrg; // virtual position shown at the viewport's top-left
  int16_t xViewPos, yViewPos; // physical position of the viewport's top-left
  int16_t dxView, dyView;     // xViewOrg - xViewPos, yViewOrg - yViewPos
  int16_t yDirtyFirst, yDirtyLast;    // 9999 and -1 when nothing is dirty
  int16_t* pxDirtyFirst;      // per virtual row: first dirty column (9999 when clean)
  int16_t* pxDirtyLast;       // per virtual row: last dirty column (-1 when clean)
  uint16_t fsPaint;           // paint mask
  KWPINPUT* pinp;             // input record; a child shares its parent's
  KWPTD* ptd;                 // terminal description; a child shares its parent's
  uint16_t cCfgMax;           // configuration table capacity: 512 primary, 0 child
  uint8_t** papbCfg;          // configuration table: pointers to entries, null-terminated
  uint16_t cAttr;             // entries in the attribute map
  uint16_t iAttrCur;          // current attribute index
  int16_t xCur, yCur;         // cursor in the virtual screen
  uint8_t fbCursor;           // cursor as last set: 0x01 hidden, 0x10 insert shape
  uint8_t fbCursorMode;       // 0x01 keep the cursor hidden
  uint16_t* pcell;            // virtual screen, cCells cells, row after row
  uint16_t* pfmap;            // field map, one field number per cell, or null
  uint16_t cCells;            // (xMaxVirt + 1) * (yMaxVirt + 1)
  KWPSAVE* psave;             // save slots
  uint16_t cSave;             // number of save slots
  uint16_t cSaveUsed;         // save slots in use
  uint8_t* pbxSingle;         // character sets: single box, double box,
  uint8_t* pbxDouble;         //   shaded box (10 bytes each)
  uint8_t* pbxShade;
  uint8_t* psbar;             //   and scroll bar (8 bytes)
  uint16_t usBaseLevel;       // fields above this level save the screen under them
  uint16_t xOrigin, yOrigin;  // added to every field position (KWPRELXY)
  uint16_t usLevelMin, usLevelMax;    // level window of list operations
  uint16_t iFieldCur;         // 1-based field of the current list pass, 0 outside one
  uint16_t usFmapBase;        // field-map recording base (0 off)
  uint16_t iFieldNext;        // field at which the next panel read starts
  uint16_t iFieldStop;        // index reached by the last list pass
  uint16_t fInsToggle, fInsert;       // Insert toggles insert mode; insert mode on
  uint16_t iAttrFocus;        // attribute of the field being edited
  uint16_t usKeyPending;      // a preprocessor or hook changed the screen or cursor
  uint8_t* pbSkip;            // skip set: one byte per field index (KWPASETS)
  uint16_t yMsg;              // row of the message line
  uint16_t xMsg;              // length of the message shown
  char* pszMsgText;           // 254-byte message text
  char* pszMsgPrefix;         // 80-byte message prefix
  FCB* pfcbMessage;           // "MESSAGE "
  FCB* pfcbHelpLine;          // "HELPMSGE"
  FCB* pfcbHelpBox;           // "HELPBOX "
  uint16_t fsHelp;            // help state
  PFNKWPTYPE* papfnType1;     // character checks, 20 slots
  PFNKWPTYPE* papfnType2;     // key routines, 20 slots
  PFNKWPTYPE* papfnType3;     // exit routines, 20 slots
  PFNKWPTYPE* papfnLocate;    // one locate routine
  PFNKWPTYPE* papfnDisplayHook;       // 5 display hooks, all null by default
  int16_t iType1Max, iType2Max, iType3Max;  // highest valid slots (19)
  int16_t iLocateMax;         // 0
  int16_t iHookMax;           // 4; negative disables the hooks
  char* pszAlpha;             // letter class, 80-byte buffer
  char* pszNumeric;           // " 0123456789-." then the money characters, 28 bytes
  char* pszOther;             // national letter pairs (lower case first), 17 bytes
  uint16_t cSavedLong, cSavedDouble;  // sizes of the saved numeric value tables
  int32_t* plSaved;           // saved 32-bit values
  double* pdSaved;            // saved doubles
  KWPCTRY* pctry;             // country information
  KWPCTRY* pctryDefault;      // its copy without currency
  PFNNFIGL pfnNfigl;          // numeric slots
  PFNNFIPL pfnNfipl;
  PFNNFGL pfnNfgl;
  PFNNFPL pfnNfpl;
  PFNNFIGD pfnNfigd;
  PFNNFIPD pfnNfipd;
  PFNNFGD pfnNfgd;
  PFNNFPD pfnNfpd;
  PFNNFCHECK pfnNfcheck;
  uint16_t* pcellFrozen;      // viewport copy made by KWPFREEZE
  KWPHM* phmCur;              // menu bar in use
  FKA* pfkaCur;               // function-key area last shown
  uint16_t keyPushed;         // function code pushed back for the list window, 0 when none
  uint16_t fsListKeys;        // list window key options, LISTKEYS_* (kwslist.h); 0 by default
  uint16_t cbSkip;            // bytes KWPASETS gave pbSkip (passes read none past them); 0 unknown
};

// The application's name, for what the library shows of its own: a
// terminal smaller than the screen shows "NAME needs a terminal of at least
// 80 x 24 (this one is 70 x 20)" in place of the picture. The screen is the
// window's size when the program starts in a window of at least 80 x 24,
// else 80 x 25; the primary handle's xMaxPhys + 1 and yMaxPhys + 1 give it
// after KWPSTART, for laying panels out, and follow the window's later
// sizes (KWPSETRESIZE). Called before
// KWPSTART; at most 40 bytes are kept. Without a name (or with null or "")
// the notice begins "This program".
KWSAPI void KWPSETNAME(const char* pszName);
// Opens a handle. phKWP is the caller's handle variable: when it holds null
// a record is made (with the given parent, or none for the primary handle).
// 0, or a negative start code. A failing primary handle ends the process with
// the initialisation failure message unless STARTF_RETURN is given.
KWSAPI int16_t KWPSTART(HKWP* phKWP, HKWP hParent, uint16_t fsStart);
// Makes a zero-filled record and links it to its parent; 0 or -9 to -12.
KWSAPI int16_t KWPMKKWP(HKWP* phKWP, HKWP hParent);
// Closes the handle (and its child), gives the screen back for the primary
// handle and frees the record; the caller's variable becomes null. 0.
KWSAPI int16_t KWPFINISH(HKWP* phKWP);
// Open and close the system layer: the terminal is taken over and given
// back through the platform driver. KWPAOSINIT answers 0, or nonzero when
// the terminal cannot be taken over.
KWSAPI uint16_t KWPAOSINIT(void);
KWSAPI uint16_t KWPAOSTERM(void);
// Replaces the skip set by n zero bytes (0: no skip set); 0, or 1 when out
// of memory.
KWSAPI uint16_t KWPASETS(HKWP hKWP, uint16_t n);
// Clears the screen; returns cSaveUsed.
KWSAPI uint16_t KWPCLEAR(HKWP hKWP);
// xOrigin = pb[0], yOrigin = pb[1] (both 0 for null); returns yOrigin.
KWSAPI uint16_t KWPRELXY(HKWP hKWP, const uint8_t* pb);

// The numeric stubs the nine slots hold until numeric support is installed
// (KWPSETFIXED): each does nothing and returns TSERR_NF_NOTINST.
KWSAPI uint16_t KWPNFIGLS(KWPS* hKWP, FI* pfi, int32_t* pl, uint16_t n, uint16_t fRound);
KWSAPI uint16_t KWPNFIPLS(KWPS* hKWP, FI* pfi, int32_t l, uint16_t n);
KWSAPI uint16_t KWPNFGLS(KWPS* hKWP, FCB* pfcb, uint16_t usOption, int32_t* pl, uint16_t n,
                         uint16_t fRound);
KWSAPI uint16_t KWPNFPLS(KWPS* hKWP, FCB* pfcb, uint16_t usOption, int32_t l, uint16_t n);
KWSAPI uint16_t KWPNFIGDS(KWPS* hKWP, FI* pfi, double* pd);
KWSAPI uint16_t KWPNFIPDS(KWPS* hKWP, FI* pfi, double d);
KWSAPI uint16_t KWPNFGDS(KWPS* hKWP, FCB* pfcb, uint16_t usOption, double* pd);
KWSAPI uint16_t KWPNFPDS(KWPS* hKWP, FCB* pfcb, uint16_t usOption, double d);
