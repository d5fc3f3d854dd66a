// Scroll bars: arrows, track and thumb drawn from the scroll bar character
// set, across (horizontal) or down (vertical) from a starting cell.
#include "kwsinternal.h"
#include "kwsscreen_impl.h"

using namespace kwsscreen;

namespace {

// Bytes of the scroll bar set.
enum SbarChar { kFlag = 0, kUp, kDown, kLeft, kRight, kThumb, kTrack };

// The pieces of a bar in drawing order, each a character and a count.
struct Piece {
  uint8_t ch;
  int count;
};

void DrawAcross(KWPS* h, int16_t x, int16_t y, const Piece* pieces, int n) {
  SetPosition(h, x, y);
  for (int i = 0; i < n; ++i) ScreenWrite(h, &pieces[i].ch, 1, pieces[i].count);
}

void DrawDown(KWPS* h, int16_t x, int16_t y, const Piece* pieces, int n) {
  int row = y;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < pieces[i].count; ++k, ++row) {
      SetPosition(h, x, int16_t(row));
      // A bar longer than the screen stops at the last row rather than
      // overwriting it again.
      if (h->yCur != row) return;
      ScreenWrite(h, &pieces[i].ch, 1, 1);
    }
  }
}

}  // namespace

KWSAPI uint16_t KWPASBAR(KWPS* h, uint16_t orientation, int16_t x, int16_t y, int16_t before,
                         int16_t thumb, int16_t after) {
  const uint8_t* set = h->psbar;
  if (set == nullptr) return 0;  // the terminal is not set up yet
  const uint16_t iAttr = h->iAttrCur;
  if (set[kFlag] != 0) h->iAttrCur = uint16_t(iAttr | 0x80);
  if (orientation != 0) {
    const Piece pieces[] = {{set[kLeft], 1},      {set[kTrack], before},
                            {set[kThumb], thumb}, {set[kTrack], after},
                            {set[kRight], 1},     {' ', orientation >= 2 ? 1 : 0}};
    DrawAcross(h, x, y, pieces, 6);
  } else {
    const Piece pieces[] = {{set[kUp], 1},         {set[kTrack], before}, {set[kThumb], thumb},
                            {set[kTrack], after},  {set[kDown], 1}};
    DrawDown(h, x, y, pieces, 5);
  }
  h->iAttrCur = iAttr;
  KWPAPAINT(h, PAINT_TEXT);
  return 0;
}
