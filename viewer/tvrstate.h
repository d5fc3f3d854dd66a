// The reader's state: the values its loops, its key preprocessor and its
// commands hand to each other, gathered in one record that the reader owns.
// ReaderStart resets the whole record in one place, so every start (the
// tests start the reader again and again in one process) begins from the
// same state. New state goes here as a field with its starting value.
#pragma once

#include <cstdint>

#include "tvrdtext.h"
#include "tvrkeyex.h"
#include "tvrlink.h"
#include "tvrmenu.h"
#include "tvrprint.h"

struct ReaderState {
  // The contents loop.
  int32_t lSelectedHeading = -1;  // the entry the key preprocessor chose for Enter, or -1
  uint16_t fRefreshContents = 0;  // a command changed the contents: the next pass rebuilds them
  int32_t lGotoHeading = -1;      // an entry the next rebuild puts the cursor on, or -1

  // The text screen.
  int16_t iTextAction = ACT_NONE;  // what the text list asked for when it ended (ACT_*)
  uint16_t iLinkTarget = 0;        // the entry ACT_FOLLOW shows
  // The retrace path: each step keeps the heading that was shown and its
  // current link at the time, so that retracing shows the text centred on
  // the link that was followed from it.
  int32_t alRetraceHeading[MAX_RETRACE] = {};
  int32_t alRetraceLink[MAX_RETRACE] = {};
  int iRetraceTop = -1;

  // The key preprocessor and the commands.
  uint16_t fSound = 1;                      // the warning beep sounds only while 1
  uint16_t fListDialog = 0;                 // 1 while a list dialog (keywords, files) runs
  uint16_t fInMenu = 0;                     // 1 while the menu bar runs
  int iActiveList = ACTIVESLW_CONTENTS;     // the list the keys act on (ACTIVESLW_*)
  uint16_t usMenuBar = SAB_CONTENTSNOFILE;  // the menu bar in use (SAB_*)
  int32_t lKeywordHeading = -1;             // the entry the keyword list chose to open, or -1
  uint16_t usMenuBarPending = 0;            // a bar asked for while the menu ran, installed after it
  KWPHM hm{};                               // the menu bar record of the bar in use

  // The print dialog: the settings of the last one confirmed.
  char szPrinterDevice[CB_PRINTER_DEVICE] = "LPT1";
  int32_t lLinesPerPage = 59;
  char szFormFeedOption[2] = "N";

  // The core's messages (tvrseam.cpp).
  bool fScreenUp = false;  // the main panel is up: a message goes to the error panel
  bool fQuiet = false;     // messages of the core are dropped
  bool fEnding = false;    // a memory shortage is ending the program
};

// The state of the run.
extern ReaderState reader;

// Puts every field back to its starting value.
void ResetReaderState();
