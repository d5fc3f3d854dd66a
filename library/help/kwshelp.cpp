// Field help: a field's help line shown on the message row, or its help
// box framed beside the field over a saved piece of the screen, and both
// taken away again.
#include <algorithm>
#include <cstring>

#include "kwsinternal.h"

namespace {

const char* HelpString(const FI* pfi, int iSlot) {
  const FEXT* pext = pfi->pext;
  if (pext == nullptr || (pext->fsPresent & (1u << iSlot)) == 0) return nullptr;
  return static_cast<const char*>(pext->apv[iSlot]);
}

uint16_t ShowHelpLine(KWPS* h, const char* psz) {
  KWPHLPOF(h, HELP_LINE);
  const size_t width = size_t(h->xMaxVirt) + 1;
  // The cap of 255 keeps the length within the 8-bit sl and cbLine; 200 characters on an 80-column
  // screen are cut to 80.
  const size_t len = std::min({std::strlen(psz), width, size_t(255)});
  FCB* pfcb = h->pfcbHelpLine;
  // The template borrows the field's string instead of copying it, and cbLine counts no NUL, hence
  // FS_NONUL.
  pfcb->pchText = const_cast<char*>(psz);
  pfcb->sl = pfcb->cbLine = uint8_t(len);
  pfcb->y = uint8_t(h->yMsg);
  pfcb->fs = FS_NONUL;
  KWPASBAD(h, 0, int16_t(h->yMsg));
  KWPAHTYP(h, 0);
  KWPAFUNC(h, FUNC_CLEAREOL);
  if (len > 0) KWPAFD(h, pfcb, DEFAULT);
  h->fsHelp |= HELP_LINE;
  return 1;
}

// Places the box's text cells beside the field's frame without covering it.
void PlaceBox(const KWPS* h, const FI* pfi, FI* pbox) {
  const unsigned W = unsigned(h->xMaxVirt) + 1, H = unsigned(h->yMaxVirt) + 1;
  const unsigned b = (pfi->fs & FS_BOX) ? 1 : 0;
  const unsigned L = pfi->x - b, T = pfi->y - b, FW = pfi->cx + 2 * b, FH = pfi->cy + 2 * b;
  const unsigned BW = pbox->cx + 2u, BH = pbox->cy + 2u;
  const unsigned xCentre = (W - BW) / 2 + 1, yCentre = (H - BH) / 2 + 1;
  unsigned x = 0, y = 0;
  bool fVertical = true;
  // Sides are tried in order: below, above, left, right, then the centre. With H 25, T 10, FH 1
  // and BH 7, y is 12: the frame takes rows 11 and 17, the text 12 to 16.
  if (H >= T + FH + BH) {
    y = T + FH + 1;
  } else if (T >= BH) {
    y = T - BH + 1;
  } else if (L >= BW) {
    x = L - BW + 1;
    fVertical = false;
  } else if (W < FW + BW + L) {
    pbox->x = uint16_t(xCentre);
    pbox->y = uint16_t(yCentre);
    return;
  } else {
    x = L + FW + 1;
    fVertical = false;
  }
  if (fVertical) {
    // Left edges line up if the box fits, else right edges, else it is centred. With W 80, L 70,
    // FW 8 and BW 30, x is 49 and the frame spans columns 48 to 77.
    x = W >= BW + L ? L + 1 : FW + L >= BW ? L + FW - BW + 1 : xCentre;
  } else {
    y = H >= T + BH ? T + 1 : T + FH < BH ? yCentre : FH + T - BH + 1;
  }
  pbox->x = uint16_t(x);
  pbox->y = uint16_t(y);
}

uint16_t ShowHelpBox(KWPS* h, FI* pfi, const char* psz) {
  KWPHLPOF(h, HELP_BOX);
  AXAST xast{};
  xast.pszSource = psz;
  const int16_t cItems = KWPAXAST(&xast);
  // The items point into the splitter's buffer, so it is freed only on return, whichever return is
  // taken.
  struct Free {
    AXAST& x;
    ~Free() { KWPFREE(x.pchDest); }
  } release{xast};
  // Two position items and at least one line are needed; an earlier box is already down by now.
  if (cItems < 3) return 0;
  FI box{};
  KWPANIMP(h, &box, h->pfcbHelpBox);
  int16_t x = 0, y = 0;
  KWPATOI(xast.apszItem[0], &x);
  KWPATOI(xast.apszItem[1], &y);
  size_t width = 0;
  for (int i = 2; i < cItems; ++i) width = std::max(width, std::strlen(xast.apszItem[i]));
  width = std::clamp<size_t>(width, 1, size_t(h->xMaxVirt) + 1);
  box.cx = box.cbLine = uint16_t(width);
  box.cy = box.cLines = uint16_t(cItems - 2);
  box.x = uint16_t(x);
  box.y = uint16_t(y);
  if (x == 0 && y == 0) PlaceBox(h, pfi, &box);
  char* text = static_cast<char*>(KWPACA(size_t(box.cx) * box.cy, 1));
  if (text == nullptr) return 0;
  std::memset(text, ' ', size_t(box.cx) * box.cy);
  for (int i = 2; i < cItems; ++i) {
    const size_t cch = std::min(std::strlen(xast.apszItem[i]), width);
    std::memcpy(text + size_t(i - 2) * box.cx, xast.apszItem[i], cch);
  }
  char achBox[] = "//// Help ///";
  FEXT ext{};
  ext.fsPresent = 1u << FEXT_BOX;
  ext.apv[FEXT_BOX] = achBox;
  box.pchText = text;
  box.pext = &ext;
  box.fs = uint16_t(box.fs | FS_NONUL | FS_SHOW);
  box.usOption = FOVER;
  KWPAFID(h, &box);
  KWPAPAINT(h, PAINT_FIELD);
  // Only the level goes back to the template, for KWPHLPOF to hand to KWPAFUF; text and ext do not
  // outlive this call.
  h->pfcbHelpBox->bLevel = uint8_t(box.usLevel);
  KWPFREE(text);
  h->fsHelp |= HELP_BOX;
  return 1;
}

}  // namespace

// A help line wins over a box when both are asked for and present. The hook runs only when neither
// was chosen, and its result is ignored.
KWSAPI uint16_t KWPHLPON(KWPS* h, FI* pfi, uint16_t fsHelp) {
  if (h->pfcbHelpLine == nullptr || pfi == nullptr) return 0;
  if (const char* psz = HelpString(pfi, FEXT_HELP); (fsHelp & HELP_LINE) && psz != nullptr) {
    return ShowHelpLine(h, psz);
  }
  if (const char* psz = HelpString(pfi, FEXT_HELP2); (fsHelp & HELP_BOX) && psz != nullptr) {
    return ShowHelpBox(h, pfi, psz);
  }
  if (PFNKWPTYPE pfn = KwsHook(h, HOOK_HELP); pfn != nullptr) {
    pfn(h, pfi);
    return 1;
  }
  return 0;
}

KWSAPI uint16_t KWPHLPOF(KWPS* h, uint16_t fsHelp) {
  const uint16_t gone = uint16_t(fsHelp & h->fsHelp & (HELP_LINE | HELP_BOX));
  // A null message redraws the text last composed, replacing the help line.
  if (gone & HELP_LINE) KWPAMSGE(h, nullptr);
  if (gone & HELP_BOX) KWPAFUF(h, h->pfcbHelpBox, DEFAULT);
  h->fsHelp = uint16_t(h->fsHelp & ~fsHelp);
  return gone != 0 ? 1 : 0;
}
