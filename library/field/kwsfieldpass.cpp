// List passes and the scopes of the field families: one block (F), a list
// of blocks (L), a panel (P), a field by name (N) or by number (X), each
// running the working-copy operation (FI) of its family.
#include "kwsinternal.h"

namespace {

// List modes of the families: the default field kinds and export rules.
constexpr uint16_t MODE_D = 0x10;
constexpr uint16_t MODE_UF = 0x16;
constexpr uint16_t MODE_LF = 0x16;
constexpr uint16_t MODE_FB = 0x02;
constexpr uint16_t MODE_P = 0x82;
constexpr uint16_t MODE_CM = 0x22;

// The caller's field kinds replace the mode's; its other bits are added.
uint16_t MergeFlags(uint16_t fsMode, uint16_t fsList) {
  if (fsList & LDOBOTH) fsMode = uint16_t(fsMode & ~LDOBOTH);
  return uint16_t(fsMode | fsList);
}

// The level a list pass checks: a saved field's level is the one its save
// slot recorded; a slot that cannot be read gives -1, always outside.
int EffectiveLevel(const KWPS* h, uint8_t bLevel) {
  if ((bLevel & 0x80) == 0) return bLevel;
  const unsigned s = bLevel & 0x7F;
  if (h->psave == nullptr || s >= h->cSave) return -1;
  const uint8_t bSaved = h->psave[s].bLevel;
  return (bSaved & 0x80) ? -1 : bSaved;
}

// Byte i of the skip set stands for field i; a field past the end of a
// skip set that KWPASETS made for fewer fields is not skipped. A set the
// application installed itself has no recorded size (0) and is read as is.
bool Skipped(const KWPS* h, uint16_t i) {
  if (h->pbSkip == nullptr) return false;
  if (h->cbSkip != 0 && i >= h->cbSkip) return false;
  return h->pbSkip[i] != 0;
}

bool KindWanted(const FCB* pfcb, uint16_t fs) {
  return (pfcb->fs & FS_INPUT) ? (fs & LDOIN) != 0 : (fs & LDONOIN) != 0;
}

bool LevelWanted(const KWPS* h, const FCB* pfcb, uint16_t fs) {
  if (fs & LNOLEV) return true;
  const int level = EffectiveLevel(h, pfcb->bLevel);
  return level >= int(h->usLevelMin) && level <= int(h->usLevelMax);
}

bool ExportWanted(const FCB* pfcb, uint16_t fs) {
  return (fs & LEXPORT) || ((fs & LEXPNUM) && (pfcb->fs & FS_NUMERIC));
}

// Runs pfn on one block: import, option, operation, export when asked.
uint16_t RunOnBlock(KWPS* h, FCB* pfcb, PFNKWPFI pfn, uint16_t usOption, bool fExport) {
  FI fi;
  fi.usChanged = pfcb->usChanged;
  KWPANIMP(h, &fi, pfcb);
  fi.usOption = usOption;
  const uint16_t rc = pfn(h, &fi);
  if (fExport) KWPANEXP(pfcb, &fi);
  return rc;
}

FCB* ByName(PCB* ppcb, const char* pszName) {
  const int16_t i = KWPFNAME(ppcb->apfcb, 0, pszName);
  return i < 0 ? nullptr : ppcb->apfcb[i];
}

FCB* ByNumber(PCB* ppcb, uint16_t n) {
  if (n < 1 || n > ppcb->cFields) return nullptr;
  return ppcb->apfcb[n - 1];
}

}  // namespace

uint16_t KwsListCount(FCB* const* papfcb, uint16_t cMax) {
  uint16_t n = 0;
  while ((cMax == 0 || n < cMax) && papfcb[n] != nullptr) ++n;
  return n;
}

bool KwsListWants(const KWPS* h, const FCB* pfcb, uint16_t i, uint16_t fsList) {
  return !Skipped(h, i) && KindWanted(pfcb, fsList) && LevelWanted(h, pfcb, fsList);
}

uint16_t KwsListPass(KWPS* h, FCB** papfcb, PFNKWPFI pfn, uint16_t usOption, uint16_t fsMode,
                     uint16_t fsList, uint16_t count) {
  const uint16_t fs = MergeFlags(fsMode, fsList);
  uint16_t rc = 0;
  uint16_t i = 1;
  for (; (count == 0 || i <= count) && papfcb[i - 1] != nullptr; ++i) {
    FCB* pfcb = papfcb[i - 1];
    if (Skipped(h, i) || !KindWanted(pfcb, fs) || !LevelWanted(h, pfcb, fs)) continue;
    FI fi;
    fi.usChanged = pfcb->usChanged;
    KWPANIMP(h, &fi, pfcb);
    fi.usOption = usOption;
    if (count != 1) {
      fi.iField = i;
      h->iFieldCur = i;
    }
    fi.papfcbList = papfcb;
    rc = pfn(h, &fi);
    if (ExportWanted(pfcb, fs)) KWPANEXP(pfcb, &fi);
    if (rc != 0 && (fs & LSTOPNZ)) break;
  }
  h->iFieldStop = i;
  h->usFmapBase = 0;
  h->iFieldCur = 0;
  return rc;
}

// The five scopes of a family whose working-copy operation is FI, list mode
// MODE, and whose F form exports when FEXPORT(pfcb) holds.
#define KWS_FIELD_FAMILY(OP, FI_OP, MODE, FEXPORT, PAINTLIST)                                      \
  KWSAPI uint16_t KWPAF##OP(KWPS* h, FCB* pfcb, uint16_t usOption) {                               \
    return RunOnBlock(h, pfcb, FI_OP, usOption, FEXPORT);                                          \
  }                                                                                                \
  KWSAPI uint16_t KWPAL##OP(KWPS* h, FCB** papfcb, uint16_t usOption, uint16_t fsList) {           \
    const uint16_t rc = KwsListPass(h, papfcb, FI_OP, usOption, MODE, fsList, 0);                  \
    if (PAINTLIST) KWPAPAINT(h, PAINT_LIST);                                                       \
    return rc;                                                                                     \
  }                                                                                                \
  KWSAPI uint16_t KWPAP##OP(KWPS* h, PCB* ppcb, uint16_t usOption, uint16_t fsList) {              \
    const uint16_t rc = KwsListPass(h, ppcb->apfcb, FI_OP, usOption, MODE, fsList, ppcb->cFields); \
    if (PAINTLIST) KWPAPAINT(h, PAINT_LIST);                                                       \
    return rc;                                                                                     \
  }                                                                                                \
  KWSAPI uint16_t KWPAN##OP(KWPS* h, PCB* ppcb, const char* pszName, uint16_t usOption) {          \
    FCB* pfcb = ByName(ppcb, pszName);                                                             \
    return pfcb == nullptr ? KWPERR_NOFIELD : KWPAF##OP(h, pfcb, usOption);                        \
  }                                                                                                \
  KWSAPI uint16_t KWPAX##OP(KWPS* h, PCB* ppcb, uint16_t iField, uint16_t usOption) {              \
    FCB* pfcb = ByNumber(ppcb, iField);                                                            \
    return pfcb == nullptr ? KWPERR_NOFIELD : KWPAF##OP(h, pfcb, usOption);                        \
  }

KWS_FIELD_FAMILY(D, KWPAFID, MODE_D, true, true)
KWS_FIELD_FAMILY(UF, KWPAFIUF, MODE_UF, true, false)
KWS_FIELD_FAMILY(LF, KWPAFILF, MODE_LF, true, false)
KWS_FIELD_FAMILY(FB, KWPAFIFB, MODE_FB, false, false)
KWS_FIELD_FAMILY(P, KWPAFIP, MODE_P, (pfcb->fs & FS_NUMERIC) != 0, false)

#undef KWS_FIELD_FAMILY

// The read family's F, L and P scopes belong to field reading, which moves
// between fields itself; a field by name or number reads that one field.
KWSAPI uint16_t KWPANR(KWPS* h, PCB* ppcb, const char* pszName, uint16_t usOption) {
  FCB* pfcb = ByName(ppcb, pszName);
  return pfcb == nullptr ? KWPERR_NOFIELD : KWPAFR(h, pfcb, usOption);
}

KWSAPI uint16_t KWPAXR(KWPS* h, PCB* ppcb, uint16_t iField, uint16_t usOption) {
  FCB* pfcb = ByNumber(ppcb, iField);
  return pfcb == nullptr ? KWPERR_NOFIELD : KWPAFR(h, pfcb, usOption);
}

KWSAPI uint16_t KWPAFDC(KWPS* h, FCB* pfcb, uint16_t usOption) {
  return RunOnBlock(h, pfcb, KWPAFIDC, usOption, false);
}

KWSAPI uint16_t KWPALCM(KWPS* h, FCB** papfcb, uint16_t usOption, uint16_t fsList) {
  return KwsListPass(h, papfcb, KWPAFICM, usOption, MODE_CM, fsList, 0) != 0 ? h->iFieldStop : 0;
}

KWSAPI uint16_t KWPAPCM(KWPS* h, PCB* ppcb, uint16_t usOption, uint16_t fsList) {
  return KwsListPass(h, ppcb->apfcb, KWPAFICM, usOption, MODE_CM, fsList, ppcb->cFields) != 0
             ? h->iFieldStop
             : 0;
}
