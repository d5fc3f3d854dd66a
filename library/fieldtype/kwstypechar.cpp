// The plain character checks: free text and numbers, a set of characters,
// passwords, pictures, digits, and "<" ">" typed as "," ".".
#include <cstring>

#include "kwsvalueimpl.h"
#include "kwstypeimpl.h"

using namespace kwstype;

namespace {

bool FormatHasE(const FI* pfi) {
  const kwsvalue::NumFormat fmt = kwsvalue::ReadFormat(pfi);
  return fmt.fKeepText;
}

uint16_t NumericCheck(KWPS* h, FI* pfi, bool fAllowE) {
  const uint8_t ch = uint8_t(pfi->chIn);
  if (InNumericClass(h, pfi, ch)) return TYPE_STORE;
  // An exponent letter passes only in a decimal field whose format has fKeepText set, and only for
  // callers that allow it.
  if (fAllowE && (pfi->fs & FS_NUMERIC) == FS_DECIMAL && (ch == 'e' || ch == 'E') &&
      FormatHasE(pfi)) {
    return TYPE_STORE;
  }
  return TYPE_REFUSE;
}

// strchr also finds the terminating NUL, so without the first test a zero would belong to every
// set.
bool InSet(const char* set, uint8_t ch) { return ch != 0 && std::strchr(set, ch) != nullptr; }

}  // namespace

KWSAPI uint16_t KWPTCGEN(KWPS* h, FI* pfi) {
  if (IsText(pfi)) return TYPE_STORE;
  return NumericCheck(h, pfi, true);
}

KWSAPI uint16_t KWPTCSET(KWPS* h, FI* pfi) {
  if (!IsText(pfi)) return NumericCheck(h, pfi, false);
  const char* set = ExtensionString(pfi, FEXT_ACCEPT);
  // A field without its own set falls back on the handle's; with neither, every character is
  // refused.
  if (set == nullptr) set = h->pszAlpha;
  return (set != nullptr && InSet(set, uint8_t(pfi->chIn))) ? TYPE_STORE : TYPE_REFUSE;
}

KWSAPI uint16_t KWPTCPWD(KWPS*, FI* pfi) {
  // Only the shown character changes; chIn is stored as typed. The fill character shows as itself,
  // so an emptied cell does not look filled.
  if (pfi->chIn != pfi->chFill) pfi->chOut = '*';
  return TYPE_STORE;
}

KWSAPI uint16_t KWPTCPIC(KWPS*, FI* pfi) {
  const char* picture = ExtensionString(pfi, FEXT_CLASSES);
  if (picture == nullptr) return TYPE_STORE;
  const size_t len = std::strlen(picture);
  if (pfi->xCur >= len) return TYPE_REFUSE;
  // The picture is indexed by absolute column, so a scrolled field still meets the right class.
  // With picture "99A", column 2 takes only a capital and column 3 is refused.
  const size_t col = size_t(pfi->xCur) + pfi->xOrg;
  if (col >= len) return TYPE_REFUSE;
  const uint8_t ch = uint8_t(pfi->chIn);
  switch (picture[col]) {
    case '9':
      return (ch >= '0' && ch <= '9') ? TYPE_STORE : TYPE_REFUSE;
    case 'A':
      return (ch >= 'A' && ch <= 'Z') ? TYPE_STORE : TYPE_REFUSE;
    case 'a':
      return (ch >= 'a' && ch <= 'z') ? TYPE_STORE : TYPE_REFUSE;
    case 'X':
      return TYPE_STORE;
    // Any other picture character marks a column that takes no typing.
    default:
      return TYPE_REFUSE;
  }
}

KWSAPI uint16_t KWPTCDIG(KWPS*, FI* pfi) {
  return (pfi->chIn >= '0' && pfi->chIn <= '9') ? TYPE_STORE : TYPE_REFUSE;
}

KWSAPI uint16_t KWPTCPNT(KWPS*, FI* pfi) {
  // Both words change, so the text and the screen agree; every other character passes untouched.
  if (pfi->chIn == '<') pfi->chIn = pfi->chOut = ',';
  if (pfi->chIn == '>') pfi->chIn = pfi->chOut = '.';
  return TYPE_STORE;
}
