// Terminal set-up: the terminal description, the attribute map, the
// character sets and the screen geometry, from the configuration or the
// built-in defaults; and their release.
#include <cstdlib>
#include <cstring>

#include "kwpconfigimpl.h"

namespace {

constexpr uint8_t kCursorDefault[6] = {0, 13, 14, 0, 0, 3};

// The highest code the configuration used in a section (its summary entry).
uint8_t HighestCode(KWPS* h, int16_t iSection) {
  uint8_t ab[5] = {};
  if (KWPGETCNF(h, CFG_SUMMARY, 0, sizeof ab, ab) < uint16_t(iSection)) return 0;
  return ab[iSection - 1];
}

// The display cannot be asked for its adapter here: it counts as colour.
// PNLMONO (any value) and NO_COLOR (any value but empty) ask for monochrome.
bool MonoWanted(KWPS* h) {
  uint8_t b = 0;
  if (KWPGETCNF(h, CFG_FUNC, CFGF_MONO, 1, &b) == 1 && b) return true;
  if (std::getenv("PNLMONO")) return true;
  const char* noColor = std::getenv("NO_COLOR");
  return noColor && *noColor;
}

// Map entry i is ATTR] code i: its second definition on a monochrome
// display. A configuration that defines a code once serves both displays,
// so the monochrome map then takes that one definition rather than leaving
// the entry black on black.
void MapFromConfig(KWPS* h, KWPTD* td) {
  for (uint16_t i = 0; i < h->cAttr; ++i) {
    uint8_t b = 0;
    if (td->fMono && KWPGETCNF(h, int16_t(-CFG_ATTR), i, 1, &b) == 1) {
      td->pbAttrMap[i] = b;
    } else if (KWPGETCNF(h, CFG_ATTR, i, 1, &b) == 1) {
      td->pbAttrMap[i] = b;
    }
  }
}

void FillMap(KWPS* h, KWPTD* td) {
  if (h->cAttr) {
    MapFromConfig(h, td);
  } else if (td->fMono) {
    std::memcpy(td->pbAttrMap, kKwsMonoMap, sizeof kKwsMonoMap);
    h->cAttr = KWP_ATTR_MONO;
  } else {
    std::memcpy(td->pbAttrMap, kKwsColourMap, sizeof kKwsColourMap);
    h->cAttr = KWP_ATTR_COLOUR;
  }
}

void ApplyByte(KWPS* h, uint8_t bCode, uint8_t* pb) { KWPGETCNF(h, CFG_FUNC, bCode, 1, pb); }

void ApplyWord(KWPS* h, uint8_t bCode, uint16_t* pus) {
  uint8_t b;
  if (KWPGETCNF(h, CFG_FUNC, bCode, 1, &b) == 1) *pus = b;
}

// The description of the primary handle's terminal: map, colours, sets.
uint16_t MakeDescription(KWPS* h) {
  KWPTD* td = static_cast<KWPTD*>(KWPACA(1, sizeof(KWPTD)));
  if (!td) return 1;
  h->ptd = td;
  uint8_t highest = HighestCode(h, CFG_ATTR);
  h->cAttr = highest ? uint16_t(highest + 1) : 0;
  // Always the whole 8-bit range, so no attribute index can read past it.
  td->pbAttrMap = static_cast<uint8_t*>(KWPACA(KWP_ATTRMAP_SIZE, 1));
  if (!td->pbAttrMap) return 1;
  td->fMono = MonoWanted(h) ? 1 : 0;
  FillMap(h, td);
  td->bBorder = uint16_t(td->pbAttrMap[0] >> 4);
  ApplyWord(h, CFGF_BORDER, &td->bBorder);
  KwsCharSetsDefault();
  KWPGETCNF(h, CFG_FUNC, CFGF_BOX1, 8, gKwsBoxSingle);
  KWPGETCNF(h, CFG_FUNC, CFGF_BOX2, 8, gKwsBoxDouble);
  KWPGETCNF(h, CFG_FUNC, CFGF_SHADE, 8, gKwsBoxShade);
  KWPGETCNF(h, CFG_FUNC, CFGF_SBAR, 7, gKwsScrollBar);
  td->fBright = 1;
  ApplyWord(h, CFGF_BRIGHT, &td->fBright);
  td->bShadow = 8;
  ApplyByte(h, CFGF_SHADOW, &td->bShadow);
  return 0;
}

// The beep and the cursor shapes: the defaults, then what the handle's
// configuration says. A child has no configuration table, so opening one
// puts the shared description back to the defaults.
void BeepAndCursor(KWPS* h, KWPTD* td) {
  td->bBeepDiv = 43;
  td->bBeepTime = 8;
  uint8_t abBeep[2];
  if (KWPGETCNF(h, CFG_FUNC, CFGF_BEEP, 2, abBeep) == 2) {
    td->bBeepDiv = abBeep[0];
    td->bBeepTime = abBeep[1];
  }
  std::memcpy(td->abCursor, kCursorDefault, sizeof kCursorDefault);
  uint8_t abCursor[6];
  if (KWPGETCNF(h, CFG_FUNC, CFGF_CURSOR, 6, abCursor) == 6)
    std::memcpy(td->abCursor, abCursor, sizeof abCursor);
}

void SetIfZero(int16_t* p, uint8_t b) {
  if (*p == 0) *p = b;
}

// Screen, virtual screen and viewport geometry of the primary handle.
void ConfiguredGeometry(KWPS* h) {
  uint8_t ab[6];
  if (KWPGETCNF(h, CFG_FUNC, CFGF_PHYS, 2, ab) == 2) {
    SetIfZero(&h->xMaxPhys, ab[0]);
    SetIfZero(&h->yMaxPhys, ab[1]);
  }
  if (KWPGETCNF(h, CFG_FUNC, CFGF_VIRT, 2, ab) == 2) {
    SetIfZero(&h->xMaxVirt, ab[0]);
    SetIfZero(&h->yMaxVirt, ab[1]);
  }
  if (KWPGETCNF(h, CFG_FUNC, CFGF_VIEW, 6, ab) == 6) {
    int16_t* ap[6] = {&h->xMaxView, &h->yMaxView, &h->xViewPos,
                      &h->yViewPos, &h->xViewOrg, &h->yViewOrg};
    for (int i = 0; i < 6; ++i) SetIfZero(ap[i], ab[i]);
  }
  if (h->xMaxPhys == 0 || h->yMaxPhys == 0) {
    // Unconfigured, the physical screen is the display the driver draws.
    int rows = 0;
    int cols = 0;
    KwsDisplaySize(&rows, &cols);
    if (rows > 0 && cols > 0 && cols <= KWS_MAX_ROW_CELLS) {
      h->xMaxPhys = int16_t(cols - 1);
      h->yMaxPhys = int16_t(rows - 1);
      return;
    }
    h->xMaxPhys = 79;
    h->yMaxPhys = 24;
  }
  // A configured screen taller than 25 rows is chosen by the adapter's row
  // class; it cannot be asked here, so it counts as 0: 25 rows.
  if (h->yMaxPhys > 24) h->yMaxPhys = 24;
}

void DefaultGeometry(KWPS* h) {
  if (h->xMaxVirt == 0 || h->yMaxVirt == 0) {
    h->xMaxVirt = h->xMaxPhys;
    h->yMaxVirt = h->yMaxPhys;
  }
  // The cell count is 16 bits: a configured virtual screen keeps as many
  // rows as fit in it.
  int maxRows = 65535 / (h->xMaxVirt + 1);
  if (h->yMaxVirt + 1 > maxRows) h->yMaxVirt = int16_t(maxRows - 1);
  if (h->xMaxView == 0 || h->yMaxView == 0) {
    h->xMaxView = std::min(h->xMaxPhys, h->xMaxVirt);
    h->yMaxView = std::min(h->yMaxPhys, h->yMaxVirt);
  }
  h->dxView = int16_t(h->xViewOrg - h->xViewPos);
  h->dyView = int16_t(h->yViewOrg - h->yViewPos);
}

void ResetScreenState(KWPS* h) {
  h->pcell = nullptr;
  h->pfmap = nullptr;
  h->fbCursor &= uint8_t(~0x01);
  h->fbCursorMode &= uint8_t(~0x01);
  h->psave = nullptr;
  h->cSave = 0;
  h->cSaveUsed = 0;
  h->fInsToggle = 1;
  h->iAttrCur = 0;
  h->xCur = 0;
  h->yCur = 0;
}

}  // namespace

uint16_t KWPAINIT(KWPS* hKWP) {
  if (hKWP->usTermClass) return 0;
  hKWP->usTermClass = TERMCLASS_PC;
  hKWP->fbTerm |= FBTERM_READY;
  hKWP->fbOptions |= FBOPT_SHADOWS;
  KWPS* parent = hKWP->pkwpsParent;
  if (parent) {
    // A child draws with its parent's terminal description.
    hKWP->ptd = parent->ptd;
    hKWP->cAttr = parent->cAttr;
    hKWP->xMaxPhys = parent->xMaxPhys;
    hKWP->yMaxPhys = parent->yMaxPhys;
  } else if (MakeDescription(hKWP) != 0) {
    return 1;
  }
  hKWP->pbxSingle = gKwsBoxSingle;
  hKWP->pbxDouble = gKwsBoxDouble;
  hKWP->pbxShade = gKwsBoxShade;
  hKWP->psbar = gKwsScrollBar;
  if (!parent) ConfiguredGeometry(hKWP);
  DefaultGeometry(hKWP);
  if (hKWP->ptd != nullptr) BeepAndCursor(hKWP, hKWP->ptd);
  ResetScreenState(hKWP);
  return 0;
}

uint16_t KWPATERM(KWPS* hKWP) {
  KWPFREE(hKWP->papbCfg);
  hKWP->papbCfg = nullptr;
  if (hKWP->fbStart & FBSTART_PRIMARY) {
    // Nobody was handed a pointer into the entries: they can go too.
    if (!(hKWP->fbOptions & FBOPT_CFGBYPTR)) KwsConfigEntriesFree();
    if (hKWP->ptd) KWPFREE(hKWP->ptd->pbAttrMap);
    KWPFREE(hKWP->ptd);
  }
  hKWP->ptd = nullptr;
  KwsScreenBuffersRelease(hKWP);
  return 0;
}
