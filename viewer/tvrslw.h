// The reader's own instance of the list window engine: the library's engine
// (kwslist.h) compiled once more into the reader, where it draws the lines'
// special item groups, warns through the reader's beep (which honours the
// Sound option) and reports a list field it could not display on standard
// error. It takes and answers what KWPSLWINIT, KWPSLW, KWPSLWREFIT and KWPSLWFREE
// do.
#pragma once

#include <cstdint>

#include "kwscreen.h"

extern "C" int16_t KWPslwinit(KWPS* hKWP, SLW* pslw);
extern "C" int16_t KWPslw(KWPS* hKWP, SLW* pslw);
extern "C" int16_t KWPslwfree(KWPS* hKWP, SLW* pslw);
extern "C" int16_t KWPslwrefit(KWPS* hKWP, SLW* pslw);

// The reader hands over its two differences once at start-up: the registry
// lookup of a record's line special item groups (an array with one group
// pointer per line, or null) and its warning routine. Without them the
// instance draws no groups and warns with the library's beep.
using PFNSLWGROUPS = uint8_t** (*)(SLW* pslw);
using PFNSLWBEEP = void (*)(KWPS* hKWP);
extern "C" void KWPslwhooks(PFNSLWGROUPS pfnGroups, PFNSLWBEEP pfnBeep);
