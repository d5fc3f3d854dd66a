// The reader's state record and its one reset.
#include "tvrstate.h"

ReaderState reader;

void ResetReaderState() { reader = ReaderState{}; }
