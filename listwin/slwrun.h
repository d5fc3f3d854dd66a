// The state of one run of a list window (one call of the run entry) and the
// operations of the key loop that work on it: movement, marks, items, the
// mouse and the callback.
#pragma once

#include "slwimpl.h"

namespace SLW_NS {

// What a one-line move reports: nothing moved, the window must be redrawn,
// or the two rows concerned were drawn and painted already.
enum class Moved { None, Redraw, Drawn };

struct Run {
  KWPS* h;
  SLW* p;
  bool redraw = true;          // redraw the whole window before the next key
  bool ended = false;
  int16_t result = 0;
  bool presetEnter = false;    // mode bit 27: the first code is Enter
  bool pushed = false;         // the code came from the handle's pushed code
  uint32_t tEvent = 0;         // time of the mouse event being handled
  bool leftPress = false;      // a first left press is remembered (double presses)
  uint32_t tLeftPress = 0;
  bool hold = false;           // a handled hold is remembered (lMouseRepeat)
  uint32_t tHold = 0;
  int dragBar = 0;             // -8 or -9 while a thumb is dragged, else 0
  int dragCell = 0;
  bool allMarked = false;      // F2 marked all lines in this call
  uint16_t fsPaint = 0;        // handle state on entry, put back on exit
  uint16_t fsMouse = 0;
  uint8_t fbCursorMode = 0;
  bool editing = false;        // an item edit ended by a pushed mouse event

  void End(int16_t r) {
    ended = true;
    result = r;
  }
};

// slwmove.cpp
Moved LineUp(Run& r, bool warn, bool partial = false);
Moved LineDown(Run& r, bool warn, bool partial = false);
void Scroll(Run& r, int lines);
void PageDown(Run& r);
void PageUp(Run& r);
void First(Run& r);
void Last(Run& r);
bool ScrollLeft(Run& r, bool warn);
bool ScrollRight(Run& r, bool warn);
bool MoveTo(Run& r, int d);
bool SkipSeparators(Run& r);
void Reposition(Run& r);

// slwmarks.cpp
void Mark(Run& r, int d);
void Unmark(Run& r, int d);
void ToggleMark(Run& r, int d);
void MarkAll(Run& r);
void UnmarkAll(Run& r);
void UndoMarks(Run& r);

// slwitems.cpp
void ItemIntoView(Run& r);
bool ItemAt(Run& r, int col);
void ItemEdit(Run& r);
void Choose(Run& r, bool leftPress);

// slwmouse.cpp
int Classify(Run& r, int x, int y);
void Mouse(Run& r, uint16_t code);
void MouseUp(Run& r);

// slwkeys.cpp
void Keys(Run& r, uint16_t code);

// slwrun.cpp
uint16_t Callback(Run& r);
void Unhandled(Run& r);
void Cancel(Run& r);

// slwhelp.cpp
void HelpOn(KWPS* h, SLW* p);
void HelpOff(KWPS* h);

}  // namespace SLW_NS
