// Preparing a menu record: the sub-menu lists of the panel's fields become
// tables in place, the bar text is parsed into items with their mnemonics,
// and the levels start afresh.
#include <cstring>

#include "kwsmenuimpl.h"

namespace kwsmenu {

namespace {

// Opens and closes a converted table; as the first byte it tells a table from a list still in text
// form.
constexpr uint8_t kTableMark = 0xFF;
constexpr uint16_t kLevelMenu = 127;

uint8_t* SubmenuList(const FCB* pfcb) {
  const FEXT* pext = pfcb->pext;
  if (pext == nullptr || (pext->fsPresent & (1u << FEXT_SUBMENUS)) == 0) return nullptr;
  return static_cast<uint8_t*>(pext->apv[FEXT_SUBMENUS]);
}

// One item of a sub-menu list as its pair of table bytes.
uint16_t TargetOf(KWPS* h, const KWPHM* phm, const char* pszName, uint16_t* pfsErrors) {
  // A name starting with a blank means an item without a target: code 0, and no error.
  if (pszName[0] == ' ') return 0;
  const int16_t i = KWPFNAME(phm->ppcb->apfcb, phm->ppcb->cFields, pszName);
  if (i < 0) {
    *pfsErrors |= HMERR_NOFIELD;
    return 0;
  }
  // The name's first character decides the input flag. A flagged name found at index 4 gives
  // 0x0105: flag 1, field number 5.
  const uint16_t fInput = KWPLTST(h, uint8_t(pszName[0])) != 0 ? 1 : 0;
  return uint16_t(fInput << 8 | (i + 1));
}

// Converts one field's list into its table; a list that is already a table
// is left as it is.
void ConvertList(KWPS* h, const KWPHM* phm, uint8_t* pb, uint16_t* pfsErrors) {
  if (pb == nullptr || pb[0] == kTableMark) return;
  AXAST xast{};
  xast.pszSource = reinterpret_cast<const char*>(pb);
  if (KWPAXAST(&xast) < 0) return;
  const size_t cch = std::strlen(xast.pszSource);
  const unsigned n = xast.cItems;
  // The table overwrites the list's own text, so it must fit there: mark, count, two bytes per
  // item and the closing mark. Three items need 9 characters.
  if (cch < 2 * n + 3) {
    *pfsErrors |= HMERR_LIST;
  } else {
    unsigned k = 0;
    for (; k < n; ++k) {
      const char* pszItem = xast.apszItem[k];
      // An empty item ends the table early; k then counts just the items stored before it, so the
      // table stays well formed.
      if (pszItem[0] == '\0') {
        *pfsErrors |= HMERR_LIST;
        break;
      }
      const uint16_t code = TargetOf(h, phm, pszItem, pfsErrors);
      pb[2 + 2 * k] = uint8_t(code >> 8);
      pb[3 + 2 * k] = uint8_t(code & 0xFF);
    }
    pb[0] = kTableMark;
    pb[1] = uint8_t(k);
    pb[2 + 2 * k] = kTableMark;
  }
  KWPFREE(xast.pchDest);
}

uint16_t ConvertTables(KWPS* h, KWPHM* phm) {
  uint16_t fsErrors = 0;
  PCB* ppcb = phm->ppcb;
  for (unsigned f = 0; f < ppcb->cFields && ppcb->apfcb[f] != nullptr; ++f) {
    FCB* pfcb = ppcb->apfcb[f];
    // RunPullDown takes its start line from this byte and Pick the bar's last item, so both begin
    // without a recalled position.
    pfcb->bAttrAlt = 0;
    if (pfcb->fs & FS_SHORT) {
      fsErrors |= HMERR_SHORT;
      break;
    }
    if ((pfcb->bLevel & 0x80) == 0) pfcb->bLevel = kLevelMenu;
    ConvertList(h, phm, SubmenuList(pfcb), &fsErrors);
  }
  return fsErrors;
}

bool EndsItem(const FCB* pfcbBar, char ch) { return ch == ' ' || ch == char(pfcbBar->chFill); }

// Splits the bar text at blanks and fill characters. " File  Edit" gives starts 1 and 7, both 4
// long.
void ParseBar(KWPS* h, KWPHM* phm) {
  std::memset(phm->axStart, 0, sizeof phm->axStart);
  std::memset(phm->acxItem, 0, sizeof phm->acxItem);
  std::memset(phm->akeyMnemonic, 0, sizeof phm->akeyMnemonic);
  std::memset(phm->axMnemonic, 0, sizeof phm->axMnemonic);
  phm->cItems = 0;
  FCB* pfcbBar = Bar(phm);
  if (pfcbBar == nullptr || pfcbBar->pchText == nullptr || pfcbBar->cbLine == 0) return;
  char* pch = pfcbBar->pchText;
  // Without FS_NONUL the line's last byte is kept for the terminator and not scanned.
  const int cch = (pfcbBar->fs & FS_NONUL) ? pfcbBar->cbLine : pfcbBar->cbLine - 1;
  const bool fMnemonics = (pfcbBar->fs & FS_MENUKEYS) != 0;
  int x = 0;
  while (phm->cItems < KWPHM_ITEMS) {
    while (x < cch && pch[x] != '\0' && EndsItem(pfcbBar, pch[x])) ++x;
    if (x >= cch || pch[x] == '\0') break;
    const unsigned k = phm->cItems++;
    phm->axStart[k] = int16_t(x);
    for (; x < cch && pch[x] != '\0' && !EndsItem(pfcbBar, pch[x]); ++x) {
      ++phm->acxItem[k];
      // The first character to pass the test becomes the mnemonic, kept in the high byte: 'F' is
      // stored as 0x4600.
      if (fMnemonics && phm->akeyMnemonic[k] == 0 && KWPUTST(h, uint8_t(pch[x])) != 0) {
        phm->akeyMnemonic[k] = uint16_t(uint8_t(pch[x]) << 8);
        phm->axMnemonic[k] = int16_t(x);
      }
      // An underscore joins words into one item and is blanked in the panel's text itself. A
      // second parse would split that item, which HMS_PARSED prevents.
      if (pch[x] == '_') pch[x] = ' ';
    }
  }
}

}  // namespace

FCB* Field(const KWPHM* phm, unsigned f) {
  if (phm->ppcb == nullptr || f == 0 || f > phm->ppcb->cFields) return nullptr;
  return phm->ppcb->apfcb[f - 1];
}

uint16_t ItemCode(const FCB* pfcb, unsigned k) {
  if (pfcb == nullptr || k == 0) return 0;
  const uint8_t* pb = SubmenuList(pfcb);
  if (pb == nullptr || pb[0] != kTableMark || k > pb[1]) return 0;
  // Pairs start at byte 2, so item 1 is read from bytes 2 and 3, as ConvertList wrote them.
  return uint16_t(pb[2 * k] << 8 | pb[2 * k + 1]);
}

}  // namespace kwsmenu

using namespace kwsmenu;

// Runs before each menu run; the state bits keep the conversion and the parse from being repeated
// on text already changed.
KWSAPI uint16_t KWPHMINIT(KWPS* h, KWPHM* phm) {
  KWS_ASSERT(phm != nullptr && phm->ppcb != nullptr);
  FCB* pfcbBar = Bar(phm);
  if (pfcbBar != nullptr && pfcbBar->cLines == 1) {
    phm->fbMenu |= HM_BAR;
  } else {
    phm->fbMenu &= uint8_t(~HM_BAR);
  }
  if ((phm->fbState & HMS_TABLES) == 0) {
    phm->fbState = uint8_t((phm->fbState & ~HMS_ERRORS) | (ConvertTables(h, phm) & HMS_ERRORS));
    phm->fbState |= HMS_TABLES;
  }
  // A menu without a bar has no bar text: its field 1 is a pull-down.
  if ((phm->fbState & HMS_PARSED) == 0 && (phm->fbMenu & HM_BAR)) {
    ParseBar(h, phm);
    phm->fbState |= HMS_PARSED;
  }
  phm->iLevel = 0;
  phm->iClicked = 0;
  phm->fbState &= uint8_t(~HMS_EDITED);
  // With HM_REMEMBER the choice path survives, for the next run to replay.
  if ((phm->fbMenu & HM_REMEMBER) == 0) std::memset(phm->abChoice, 0, sizeof phm->abChoice);
  // The error bits stay in the record, so later calls report them again without converting.
  return phm->fbState & HMS_ERRORS;
}
