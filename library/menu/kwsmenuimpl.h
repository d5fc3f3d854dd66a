// What the menu service's files share: the fields of the menu panel, item
// codes, the bar hit test, menu mode and the pull-down runner.
#pragma once

#include "kwsinternal.h"

namespace kwsmenu {

// The 1-based field f of the menu panel, or null.
FCB* Field(const KWPHM* phm, unsigned f);
inline FCB* Bar(const KWPHM* phm) { return Field(phm, 1); }
// The item code of item k (1-based) of the field's sub-menu table: input
// flag high, field number low; 0 without a table or past its end.
uint16_t ItemCode(const FCB* pfcb, unsigned k);
inline bool HasTarget(uint16_t code) { return (code & 0xFF) != 0; }
inline bool IsInputTarget(uint16_t code) { return (code >> 8) != 0; }

// The bar item under a left press (1-based), or 0: none while Shift, Ctrl
// or Alt is held, none for a menu without a bar.
uint16_t BarHit(KWPS* h, const KWPHM* phm);
// A typed character in upper case; other codes unchanged.
uint16_t UpperKey(KWPS* h, uint16_t code);
// The bar item whose mnemonic the code is, or 0.
uint16_t MnemonicItem(KWPS* h, const KWPHM* phm, uint16_t code);

// Menu mode. Enter remembers the handle's state in the record first; Resume
// (after a callback) only takes the handle again; Leave gives it back.
void Enter(KWPS* h, KWPHM* phm);
void Resume(KWPS* h, KWPHM* phm);
void Leave(KWPS* h, KWPHM* phm);
// Calls the choice callback with the handle given back meanwhile; 0
// without a callback.
uint16_t CallChoice(KWPS* h, KWPHM* phm, int16_t iItemCode);
// True while the menu's choice callback runs.
bool InCallback(const KWPHM* phm);

// Takes the fields shown at levels from..3 off the screen.
void RemoveFrom(KWPS* h, KWPHM* phm, unsigned from);
// Help off (the help line and the help box), when the library has help.
void HelpOff(KWPS* h);
void HelpOnBar(KWPS* h, KWPHM* phm);

// What one run of the bar or of a menu without one shares across its
// pull-down levels.
struct MenuRun {
  KWPS* h;
  KWPHM* phm;
  bool fCloseAll = false;  // a press outside every menu: close them all
  // Reopening the remembered choice path, level by level, until a level
  // runs for the user. The record's remember bit stays as the application
  // set it, so that the next run reopens the path again.
  bool fReplay = false;
};
// Runs the pull-down in field f at level L: 1 a choice was made, 0 left,
// 2 a bar item was clicked (iClicked), 254 / 255 Left / Right under the
// bar, -1 the list window could not be set up.
int16_t RunPullDown(MenuRun& run, unsigned f, unsigned L);

}  // namespace kwsmenu
