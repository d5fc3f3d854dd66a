// What the field-type routines share: the extension strings of a field, its
// delimited type data split into items, and its current line.
#pragma once

#include <cstdint>

#include "kwsinternal.h"

namespace kwstype {

// The string in extension slot iSlot when its presence bit is set, else null.
char* ExtensionString(const FI* pfi, int iSlot);

// The items of a delimited string, released with the object. Ok() is false
// when the string is missing or could not be split.
class Items {
 public:
  explicit Items(const char* psz);
  ~Items();
  Items(const Items&) = delete;
  Items& operator=(const Items&) = delete;
  bool Ok() const { return fOk_; }
  int Count() const { return fOk_ ? xast_.cItems : 0; }
  const char* operator[](int i) const { return xast_.apszItem[i]; }

 private:
  AXAST xast_{};
  bool fOk_ = false;
};

// Characters a line holds, whether line yCur + yOrg exists, and its start.
uint16_t LineCapacity(const FI* pfi);
bool HasLine(const FI* pfi);
char* Line(const FI* pfi);
bool EmptyChar(const FI* pfi, char ch);  // a blank or the fill character

// Numeric kinds of a field.
inline bool IsText(const FI* pfi) { return (pfi->fs & FS_NUMERIC) == 0; }
inline bool IsMoneyKind(const FI* pfi) { return (pfi->fs & FS_NUMERIC) == FS_NUMERIC; }

// The numeric class of the handle (with the money characters behind its
// NUL for money fields) holds ch.
bool InNumericClass(const KWPS* h, const FI* pfi, uint8_t ch);

// Every visible line of the field redrawn (a routine that changed the text).
void Redraw(KWPS* h, FI* pfi);

}  // namespace kwstype
