// (section of kwscreen.h) The function-key area: a row of clickable key
// labels ("[Esc=Retrace]", "[Ok]") whose key preprocessor turns a left press
// on a label, or Enter, into that label's function code.
//
// The record belongs to the application and must stay where it is from the
// KWPFKA call that shows it until the call that takes it down, since the
// preprocessor reads it through the handle's pfkaCur.
#pragma once

#include "kwsbase.h"

typedef struct KWPS KWPS;  // the handle record (kwshandle.h)
typedef struct FCB FCB;   // field control block (kwsblocks.h)

KWS_CONST(int, FKA_KEYS, 16);

// Function-key area record: fields in the order and meaning the library has
// always used, with native pointers.
typedef struct FKA FKA;
struct FKA {
  FCB* pfcbArea;              // drawn first as the area's background, or null
  FCB* apfcbKey[FKA_KEYS];    // the label field of each key, null where none
  uint16_t fsActive;          // bit i: key i is shown and can be clicked; 0 takes the area down
  uint16_t fsEnter;           // bit i: Enter means key i (lowest set bit wins); 0: Enter stays
  uint16_t akeyCode[FKA_KEYS];  // the function code each key produces
  uint16_t fInstalled;        // set by the library while the area's preprocessor is installed
};

// Shows the area: with a nonzero fsActive its preprocessor is pushed (once;
// fInstalled tells), with fsActive 0 the preprocessor it pushed is popped.
// Draws the background field and the active key fields without saving the
// screen under them, paints, and makes the area the handle's pfkaCur.
// Returns the record.
KWSAPI FKA* KWPFKA(KWPS* hKWP, FKA* pfka);
// Takes the area down (KWPFKA with fsActive 0: the background is drawn
// again, the keys are not, the preprocessor is popped) and gives the record
// its mask back, so it can be shown again later. Returns the record.
KWSAPI FKA* KWPFKAOFF(KWPS* hKWP, FKA* pfka);
// The area's key preprocessor, pushed by KWPFKA: a left press on an active
// key's field becomes that key's code (the first such key wins), Enter
// becomes the code of fsEnter's lowest key. Always answers 0, so the
// possibly changed code goes on down the stack.
KWSAPI uint16_t KWPFKAKPP(KWPS* hKWP, uint16_t* pusFunc);
