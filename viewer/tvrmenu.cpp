// The menu bar in use. The bar itself (its pull-downs and their commands)
// is drawn from this choice; for now the reader only remembers which bar
// belongs to the screen shown, which also decides the contents commands the
// keys offer.
#include "tvrmenu.h"

#include "kwscreen.h"
#include "tvrstate.h"

void SetMenuBar(uint16_t bar) {
  KWS_ASSERT(bar >= SAB_CONTENTS && bar <= SAB_CONTENTSNOFILE);
  reader.usMenuBar = bar;
}

uint16_t MenuBar() { return reader.usMenuBar; }
