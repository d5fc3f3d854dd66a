// Save slots: screen areas kept under pop-up fields so that taking the field
// away puts back what it covered, field-map values included.
#include <algorithm>

#include "kwsinternal.h"
#include "kwsscreen_impl.h"

using namespace kwsscreen;

namespace {

inline constexpr uint16_t kMaxSlots = 127;
// The slot holds a picture of the screen from before it took a new size.
inline constexpr uint8_t kSlotStale = 0x01;

bool HoldsCopies(const KWPSAVE& slot) { return slot.pcell != nullptr || slot.pfmap != nullptr; }

// Releases a slot's copies; true when it held any (and so counted as used).
bool ReleaseCopies(KWPS* h, KWPSAVE& slot) {
  const bool held = HoldsCopies(slot);
  KWPFREE(slot.pcell);
  KWPFREE(slot.pfmap);
  slot.pcell = nullptr;
  slot.pfmap = nullptr;
  if (held && h->cSaveUsed > 0) --h->cSaveUsed;
  return held;
}

int FirstFreeSlot(const KWPS* h) {
  if (h->psave == nullptr) return -1;
  for (int s = 0; s < h->cSave; ++s) {
    if (h->psave[s].bLevel == 0) return s;
  }
  return -1;
}

// The saved area is the requested one cut to the virtual screen, so that
// putting it back never writes outside; its position and size must fit the
// slot's byte fields.
struct Area {
  int x, y, w, hgt;
};

bool ClipArea(const KWPS* h, Area* a) {
  const int x1 = std::min(a->x + a->w - 1, int(h->xMaxVirt));
  const int y1 = std::min(a->y + a->hgt - 1, int(h->yMaxVirt));
  a->x = std::max(a->x, 0);
  a->y = std::max(a->y, 0);
  a->w = std::max(x1 - a->x + 1, 0);
  a->hgt = std::max(y1 - a->y + 1, 0);
  return a->x <= 0xFF && a->y <= 0xFF && a->w <= 0xFF && a->hgt <= 0xFF;
}

void CopyOut(const uint16_t* pScreen, int rowCells, const Area& a, uint16_t* pCopy) {
  for (int i = 0; i < a.hgt; ++i) {
    std::copy_n(pScreen + (a.y + i) * rowCells + a.x, a.w, pCopy + i * a.w);
  }
}

// A slot taken before the screen took a smaller size goes back only as far
// as the screen reaches now.
void CopyIn(const KWPS* h, const uint16_t* pCopy, const Area& a, uint16_t* pScreen) {
  const int w = std::min(a.w, h->xMaxVirt - a.x + 1);
  for (int i = 0; i < a.hgt && a.y + i <= h->yMaxVirt && w > 0; ++i) {
    std::copy_n(pCopy + i * a.w, w, pScreen + (a.y + i) * RowCells(h) + a.x);
  }
}

Area SlotArea(const KWPSAVE& slot) { return {slot.x, slot.y, slot.cx, slot.cy}; }

}  // namespace

KWSAPI uint16_t KWPASVIN(KWPS* h, uint16_t count) {
  if (h->psave != nullptr) return SAVE_NOSLOT;
  if (count < 1 || count > kMaxSlots) return SAVE_NOMEMORY;
  auto* psave = static_cast<KWPSAVE*>(KWPACA(count, sizeof(KWPSAVE)));
  if (psave == nullptr) return SAVE_NOMEMORY;
  h->psave = psave;
  h->cSave = count;
  h->cSaveUsed = 0;
  return 0;
}

namespace {

// Copies the area now on the screen into slot s, recording bLevel.
uint16_t SaveInto(KWPS* h, int s, uint8_t bLevel, int x, int y, int w, int hgt) {
  Area a{x, y, w, hgt};
  if (!ClipArea(h, &a)) return SAVE_NOMEMORY;
  KWPSAVE& slot = h->psave[s];
  ReleaseCopies(h, slot);

  const size_t cells = size_t(std::max(a.w * a.hgt, 1));
  auto* pcell = static_cast<uint16_t*>(KWPACA(cells, sizeof(uint16_t)));
  uint16_t* pfmap = nullptr;
  if (pcell != nullptr && h->pfmap != nullptr) {
    pfmap = static_cast<uint16_t*>(KWPACA(cells, sizeof(uint16_t)));
  }
  if (pcell == nullptr || (h->pfmap != nullptr && pfmap == nullptr)) {
    KWPFREE(pcell);
    return SAVE_NOMEMORY;
  }
  CopyOut(h->pcell, RowCells(h), a, pcell);
  if (pfmap != nullptr) CopyOut(h->pfmap, RowCells(h), a, pfmap);

  slot = KWPSAVE{bLevel, uint8_t(a.x), uint8_t(a.y), uint8_t(a.w), uint8_t(a.hgt), {0, 0, 0},
                 pfmap, pcell};
  ++h->cSaveUsed;
  return 0;
}

}  // namespace

// A slot saved with level 0 looks free and may be taken again; the copies
// it still holds are released then rather than lost.
uint16_t KwsSaveArea(KWPS* h, uint8_t bLevel, int x, int y, int w, int hgt, uint16_t* piSlot) {
  const int s = FirstFreeSlot(h);
  if (s < 0 || h->pcell == nullptr) return SAVE_NOSLOT;
  const uint16_t rc = SaveInto(h, s, bLevel, x, y, w, hgt);
  if (rc == 0) *piSlot = uint16_t(s);
  return rc;
}

bool KwsSlotStale(const KWPS* h, uint16_t s) {
  return h->psave != nullptr && s < h->cSave && h->psave[s].bLevel != 0 &&
         (h->psave[s].abZero[0] & kSlotStale) != 0;
}

uint16_t KwsRetakeArea(KWPS* h, uint16_t s, int x, int y, int w, int hgt) {
  if (!KwsSlotStale(h, s) || h->pcell == nullptr) return SAVE_NOMEMORY;
  return SaveInto(h, s, h->psave[s].bLevel, x, y, w, hgt);
}

void KwsSaveSlotsStale(KWPS* h) {
  if (h->psave == nullptr) return;
  for (int s = 0; s < h->cSave; ++s) {
    if (h->psave[s].bLevel != 0) h->psave[s].abZero[0] |= kSlotStale;
  }
}

uint16_t KwsRestoreArea(KWPS* h, uint16_t s) {
  if (h->psave == nullptr || s >= h->cSave || h->pcell == nullptr) return SAVE_NOMEMORY;
  const KWPSAVE& slot = h->psave[s];
  if (slot.bLevel == 0 || slot.pcell == nullptr) return SAVE_NOMEMORY;
  const Area a = SlotArea(slot);
  if (slot.pfmap != nullptr && h->pfmap != nullptr) CopyIn(h, slot.pfmap, a, h->pfmap);

  const uint16_t usFmapBase = h->usFmapBase;
  h->usFmapBase = 0;
  for (int i = 0; i < a.hgt; ++i) {
    h->xCur = int16_t(a.x);
    h->yCur = int16_t(a.y + i);
    ScreenWrite(h, slot.pcell + i * a.w, -2 * a.w, a.w);
  }
  KWPAPAINT(h, PAINT_RESTORE);
  h->usFmapBase = usFmapBase;
  return 0;
}

uint8_t KwsFreeSlot(KWPS* h, uint16_t s) {
  if (h->psave == nullptr || s >= h->cSave) return 0;
  KWPSAVE& slot = h->psave[s];
  const uint8_t bLevel = uint8_t(slot.bLevel & 0x7F);
  ReleaseCopies(h, slot);
  slot.bLevel = 0;
  return bLevel;
}

void KwsSaveSlotsRelease(KWPS* h) {
  if (h->psave != nullptr) {
    for (int s = 0; s < h->cSave; ++s) ReleaseCopies(h, h->psave[s]);
  }
  KWPFREE(h->psave);
  h->psave = nullptr;
  h->cSave = 0;
  h->cSaveUsed = 0;
}
