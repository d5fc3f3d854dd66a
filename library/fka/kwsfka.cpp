// The function-key area: showing it, taking it down, and its key
// preprocessor.
#include "kwsinternal.h"

namespace {

// Installs or removes the area's preprocessor as the mask asks; a second
// show of a live area keeps the one already pushed.
void FollowMask(KWPS* h, FKA* pfka) {
  if (pfka->fsActive == 0 && pfka->fInstalled != 0) {
    pfka->fInstalled = 0;
    h->pfkaCur = nullptr;
    // The area's own as long as areas and other preprocessor users nest.
    KWPREMKPP(h);
  } else if (pfka->fsActive != 0 && pfka->fInstalled == 0) {
    pfka->fInstalled = 1;
    KWPINSKPP(h, KWPFKAKPP);
  }
}

// The background and the active labels, over whatever is below: the area
// is a layer of the panel it belongs to, so nothing is saved under it.
void Draw(KWPS* h, FKA* pfka) {
  const uint16_t fsPaint = h->fsPaint;
  h->fsPaint = 0;
  if (pfka->pfcbArea != nullptr) KWPAFD(h, pfka->pfcbArea, FNOVER);
  for (int i = 0; i < FKA_KEYS; ++i) {
    if ((pfka->fsActive & (1u << i)) != 0 && pfka->apfcbKey[i] != nullptr) {
      KWPAFD(h, pfka->apfcbKey[i], FNOVER);
    }
  }
  h->fsPaint = fsPaint;
  KWPAPAINT(h, PAINT_FIELD);
}

bool KeyActive(const FKA* pfka, int i) {
  return (pfka->fsActive & (1u << i)) != 0 && pfka->apfcbKey[i] != nullptr;
}

// The key whose label the mouse is on, or -1.
int KeyUnderMouse(KWPS* h, const FKA* pfka) {
  for (int i = 0; i < FKA_KEYS; ++i) {
    if (KeyActive(pfka, i) && KWPAFTM(h, pfka->apfcbKey[i]) != 0) return i;
  }
  return -1;
}

// The key Enter stands for, or -1 when Enter keeps its meaning.
int EnterKey(const FKA* pfka) {
  for (int i = 0; i < FKA_KEYS; ++i) {
    if ((pfka->fsEnter & (1u << i)) != 0) return i;
  }
  return -1;
}

}  // namespace

FKA* KWPFKA(KWPS* h, FKA* pfka) {
  KWS_ASSERT(h != nullptr && pfka != nullptr);
  FollowMask(h, pfka);
  Draw(h, pfka);
  h->pfkaCur = pfka;
  return pfka;
}

FKA* KWPFKAOFF(KWPS* h, FKA* pfka) {
  KWS_ASSERT(h != nullptr && pfka != nullptr);
  const uint16_t fsActive = pfka->fsActive;
  pfka->fsActive = 0;
  KWPFKA(h, pfka);
  pfka->fsActive = fsActive;
  return pfka;
}

uint16_t KWPFKAKPP(KWPS* h, uint16_t* pusFunc) {
  const FKA* pfka = h->pfkaCur;
  // An area taken down keeps its record in pfkaCur; it answers no more keys.
  if (pfka == nullptr || pfka->fInstalled == 0) return 0;
  int i = -1;
  if (*pusFunc == TSKEY_MOUSE_LEFT) {
    i = KeyUnderMouse(h, pfka);
  } else if (*pusFunc == TSKEY_ENTER) {
    i = EnterKey(pfka);
  }
  if (i >= 0) *pusFunc = pfka->akeyCode[i];
  return 0;
}
