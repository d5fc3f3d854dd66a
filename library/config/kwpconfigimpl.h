// Helpers shared by the configuration reader's own files (kwpconfig*.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "kwsinternal.h"

// Parses an entry line (no newline): its code and value bytes (at most 255).
// False for a line without an entry (empty, blank or a comment).
bool KwsConfigParseEntry(const char* pszLine, uint8_t* pCode, std::vector<uint8_t>* pValue);

// Configuration entries live while the process runs, since key names and
// application values are handed out as pointers into them: every entry is
// kept here, so that it stays reachable after the table is let go.
uint8_t* KwsConfigEntryMake(uint8_t bSection, uint8_t bCode, const uint8_t* pbValue, size_t cb);
// Frees every entry made so far (when nobody holds a pointer into them).
void KwsConfigEntriesFree();

// The library's four character sets (single box, double box, shaded box,
// scroll bar), shared by all handles.
extern uint8_t gKwsBoxSingle[KWP_CB_BOXSET];
extern uint8_t gKwsBoxDouble[KWP_CB_BOXSET];
extern uint8_t gKwsBoxShade[KWP_CB_BOXSET];
extern uint8_t gKwsScrollBar[KWP_CB_SBARSET];
// Puts the built-in characters back into the four sets.
void KwsCharSetsDefault();
