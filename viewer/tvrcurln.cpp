// The register of the text shown.
#include "tvrcurln.h"

namespace {

// The three are set together and only borrow the caller's arrays, so the register must be cleared
// before those are freed.
int16_t cCurrentLines = 0;
char** ppszCurrentLines = nullptr;
uint8_t** paplnspigTextCurrent = nullptr;

}  // namespace

void SetCurrentText(int16_t cLines, char** ppszLines, uint8_t** paplnspigText) {
  cCurrentLines = cLines;
  ppszCurrentLines = ppszLines;
  paplnspigTextCurrent = paplnspigText;
}

void ClearCurrentText() { SetCurrentText(0, nullptr, nullptr); }

char** CurrentTextLines(int16_t* pcLines) {
  *pcLines = cCurrentLines;
  return ppszCurrentLines;
}

uint8_t* CurrentLineGroup(int32_t iLine) {
  // With 3 lines, 0 to 2 pass; -1 and 3 give null, as does a text without groups.
  if (paplnspigTextCurrent == nullptr || iLine < 0 || iLine >= cCurrentLines) return nullptr;
  return paplnspigTextCurrent[iLine];
}
