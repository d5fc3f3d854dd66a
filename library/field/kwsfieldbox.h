// The box around a field: its description (the delimited string of
// extension slot 4), the character set and attributes it chooses, whether it
// fits, and where its title goes. Used by field display only.
#pragma once

#include <cstdint>

#include "kwscreen.h"

namespace kwsfield {

// Indexes into BoxStyle::ach.
enum { BOX_TL, BOX_TR, BOX_BL, BOX_BR, BOX_H, BOX_V };

// Items of a box description. The description is split into a 40-byte
// local buffer, or an allocated copy when it is longer.
class BoxItems {
 public:
  BoxItems() = default;
  BoxItems(const BoxItems&) = delete;
  BoxItems& operator=(const BoxItems&) = delete;
  ~BoxItems();
  // Splits slot 4 of the extension, or six empty items without one. False
  // when out of memory.
  bool Split(const FEXT* pext);
  // Item i, "" when missing.
  char* Item(int i);
  // An "X" in item 2 asks for a shadow; the item is cut off there.
  bool TakeShadowMark();

 private:
  char achLocal_[40] = {};
  char achEmpty_[1] = {};
  AXAST xast_ = {};
  bool fAllocated_ = false;
};

// Whether a box (and its shadow) is drawn around the field.
struct Frame {
  bool fBox = false;
  bool fShadow = false;
};
Frame ChooseFrame(const KWPS* h, const FI* pfi, bool fShadowMark);

// The screen area a field covers: the field, its box and its shadow.
struct Area {
  int x, y, cx, cy;
};
Area OuterArea(const FI* pfi, const Frame& frame);

struct BoxStyle {
  uint8_t ach[6] = {};       // top-left, top-right, bottom-left, bottom-right, horizontal, vertical
  bool fShade = false;       // the shaded style: right and bottom edges only
  bool fNoText = false;      // item 0 began with "-"
  bool fAttrChange = false;  // the box is drawn in its own attribute
  uint16_t iAttrField = 0;   // A
  uint16_t iAttrBox = 0;     // B
  uint16_t iAttrTitle = 0;   // T
  const char* pszTitle = "";  // item 3 (with its "+"), or a blank when erasing
};
BoxStyle MakeBoxStyle(const KWPS* h, const FI* pfi, BoxItems& items, uint16_t iAttrField);

// Where a title goes on a top line of cx horizontal characters: iStart
// horizontal characters, cch characters of the title, cchRest horizontal
// characters.
struct TitlePlace {
  int iStart = 0;
  const char* pchTitle = "";
  int cch = 0;
  int cchRest = 0;
};
TitlePlace PlaceTitle(const char* pszTitle, int cx);

}  // namespace kwsfield
