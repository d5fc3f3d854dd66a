// Pastes and field reads: while a field is read the terminal's pastes
// arrive as typed keys and go through the field's checks; at any other time
// a paste is dropped whole by the driver (one beep), so that pasted text
// never runs as commands. A paste that reaches the end of the field, or a
// line end, stops there: the rest of it is dropped.
#include "kwsreadimpl.h"
#include "platform.h"

namespace kwsread {

namespace {

// Field reads running: one can run inside a preprocessor during another.
int gReads = 0;

void SetPasteMode(int mode) {
  if (Platform().PasteMode != nullptr) Platform().PasteMode(mode);
}

}  // namespace

void PasteReadBegin() {
  if (gReads++ == 0) SetPasteMode(PASTE_TYPE);
}

void PasteReadEnd() {
  if (--gReads == 0) SetPasteMode(PASTE_DROP);
}

void PasteStop(Read& r) {
  SetPasteMode(PASTE_STOP);
  r.fPasteStopped = true;
}

bool KeyWasPasted(const KWPS* h) { return h->pinp != nullptr && h->pinp->fPasted != 0; }

}  // namespace kwsread
