// A search pattern made ready for matching many texts: its bytes folded
// once, the case map for the texts, and the longest run without a wildcard,
// on which candidate starts are found with the library's substring search.
#pragma once

#include <cstddef>
#include <cstdint>

#include "digest.h"

struct SearchPattern {
  uint8_t abPattern[CB_SEARCH];  // the pattern, folded; not NUL-terminated
  size_t cb;                     // its length in bytes, 0 for no pattern
  size_t offRun;                 // where the longest '?'-free run begins
  size_t cbRun;                  // its length; 0 when the pattern is all '?'
  bool fWild;                    // the pattern holds a '?'
  uint8_t abFold[256];           // what each text byte compares as
};

// Makes pattern ready. fCaseSensitive false folds the letters a to z (and
// nothing else) to upper case, in the pattern and in every text matched.
// fColons also reads the text byte 0x01 as ':', as a text record reads.
void SearchPatternMake(SearchPattern* psp, const char* pszPattern, bool fCaseSensitive,
                       bool fColons);

// Whether the text map of psp changes any byte at all.
bool SearchPatternFolds(const SearchPattern& sp);

// Applies the text map of psp to cb bytes in place.
void SearchPatternFold(const SearchPattern& sp, uint8_t* pb, size_t cb);

// The offset of the first start in the cb (already folded) bytes at pb at
// which the whole pattern lies inside the text and matches ('?' takes any
// one byte), or -1. An empty pattern matches nothing.
ptrdiff_t SearchPatternFind(const SearchPattern& sp, const uint8_t* pb, size_t cb);
