// Fixed-point numeric support: KWPSETFIXED installs the integer routines in
// the handle's numeric slots, with the check that field input runs on
// numeric fields and the table of saved values it keeps.
#include <string>

#include "kwsvalueimpl.h"

using namespace kwsvalue;

namespace {

constexpr uint16_t kSavedIntegers = 16;

// The field's entry in the saved integer table: the format's item 0 plus
// the line, when the table has it; -1 otherwise.
int SavedEntry(const KWPS* h, const FI* pfi, const NumFormat& fmt) {
  if (fmt.iSaved < 0 || h->plSaved == nullptr || h->cSavedLong == 0) return -1;
  const long i = long(fmt.iSaved) + pfi->yCur + pfi->yOrg;
  return i < h->cSavedLong ? int(i) : -1;
}

// A limit of the format scaled like the field's value; false when there is
// none (a limit that is not a plain number is no limit).
bool ReadLimit(std::string text, uint16_t d, int32_t* pl) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return !text.empty() && ScalePlainNumber(text.c_str(), d, true, pl) == TSERR_NF_OK;
}

bool LineIsEmpty(const FI* pfi) {
  if (!HasCurrentLine(pfi)) return true;
  const char* pch = CurrentLine(pfi);
  for (uint16_t u = 0; u < LineCapacity(pfi) && pch[u] != '\0'; ++u) {
    if (pch[u] != ' ' && pch[u] != char(pfi->chFill)) return false;
  }
  return true;
}

uint16_t Restore(KWPS* h, FI* pfi, const NumFormat& fmt, uint16_t d) {
  if (int i = SavedEntry(h, pfi, fmt); i >= 0) return KWPNFIPLL(h, pfi, h->plSaved[i], d);
  // An empty field stays empty: there is no value to put back.
  if (LineIsEmpty(pfi)) return TSERR_NF_OK;
  int32_t l = 0;
  if (uint16_t rc = KWPNFIGLL(h, pfi, &l, d, 1); rc != TSERR_NF_OK) return rc;
  return KWPNFIPLL(h, pfi, l, d);
}

uint16_t Check(KWPS* h, FI* pfi, const NumFormat& fmt, uint16_t d) {
  int32_t l = 0;
  if (uint16_t rc = KWPNFIGLL(h, pfi, &l, d, 1); rc != TSERR_NF_OK) return rc;
  int32_t lLimit = 0;
  if (ReadLimit(fmt.lower, d, &lLimit) && l < lLimit) return TSERR_NF_LIMITS;
  if (ReadLimit(fmt.upper, d, &lLimit) && l > lLimit) return TSERR_NF_LIMITS;
  if (int i = SavedEntry(h, pfi, fmt); i >= 0) h->plSaved[i] = l;
  return KWPNFIPLL(h, pfi, l, d);
}

}  // namespace

namespace kwsvalue {

uint16_t IntegerCheck(KWPS* h, FI* pfi, uint16_t usMode) {
  const NumFormat fmt = ReadFormat(pfi);
  // A field that keeps its text as typed has no value to check or put back;
  // answering "unsupported" would hold the user in the field for good.
  if (fmt.fKeepText) return TSERR_NF_OK;
  const uint16_t d = FieldDecimals(h, pfi, fmt);
  return usMode == NFCHECK_RESTORE ? Restore(h, pfi, fmt, d) : Check(h, pfi, fmt, d);
}

}  // namespace kwsvalue

KWSAPI uint16_t KWPSETFIXED(KWPS* hKWP) {
  hKWP->pfnNfigl = KWPNFIGLL;
  hKWP->pfnNfipl = KWPNFIPLL;
  hKWP->pfnNfgl = KWPNFGLL;
  hKWP->pfnNfpl = KWPNFPLL;
  hKWP->pfnNfcheck = IntegerCheck;
  if (hKWP->fbOptions & FBOPT_NUMFIXED) return 0;
  auto* plSaved = static_cast<int32_t*>(KWPACA(kSavedIntegers, sizeof(int32_t)));
  if (plSaved == nullptr) return 1;
  KWPFREE(hKWP->plSaved);
  hKWP->plSaved = plSaved;
  hKWP->cSavedLong = kSavedIntegers;
  return 0;
}
