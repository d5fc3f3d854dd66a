// The message line: one line of text on row yMsg, after the handle's
// prefix, and a short answer typed over the end of it.
#include <cstring>

#include "kwsinternal.h"

namespace {

// Builds the text: the prefix and ": ", then the message, cut to its part
// from the first "[" when the whole is wider than the screen. A message
// that does not fit the buffer leaves the prefix alone.
void ComposeMessage(KWPS* h, const char* pszMessage) {
  char* text = h->pszMsgText;
  text[0] = '\0';
  size_t len = 0;
  if (h->pszMsgPrefix != nullptr && h->pszMsgPrefix[0] != '\0') {
    const size_t cch = strnlen(h->pszMsgPrefix, KWP_CB_MSGPREFIX - 1);
    std::memcpy(text, h->pszMsgPrefix, cch);
    std::memcpy(text + cch, ": ", 3);
    len = cch + 2;
  }
  const char* part = pszMessage;
  const size_t width = size_t(h->xMaxVirt) + 1;
  if (len + std::strlen(part) > width) {
    if (const char* bracket = std::strchr(part, '['); bracket != nullptr) part = bracket;
  }
  const size_t cch = std::strlen(part);
  if (len + cch < KWP_CB_MSGTEXT) {
    std::memcpy(text + len, part, cch + 1);
    len += cch;
  }
  h->xMsg = uint16_t(len);
}

}  // namespace

KWSAPI uint16_t KWPAMSGE(KWPS* h, const char* pszMessage) {
  if (h->pfcbMessage == nullptr || h->pszMsgText == nullptr) return 0;
  KWPASBAD(h, 0, int16_t(h->yMsg));
  KWPAHTYP(h, 0);
  KWPAFUNC(h, FUNC_CLEAREOL);
  FCB* pfcb = h->pfcbMessage;
  pfcb->y = uint8_t(h->yMsg);
  if (pszMessage != nullptr) ComposeMessage(h, pszMessage);
  pfcb->sl = uint8_t(h->xMsg);
  if (h->xMsg > 0) KWPAFD(h, pfcb, DEFAULT);
  KWPASBAD(h, int16_t(h->xMsg), int16_t(h->yMsg));
  return 0;
}

KWSAPI uint16_t KWPAANSW(KWPS* h, char* pszAnswer, uint16_t fs) {
  const size_t n = std::strlen(pszAnswer);
  if (n > h->xMsg || n == 0 || h->pfcbMessage == nullptr) return 0;
  FCB answer = *h->pfcbMessage;
  const size_t x = h->xMsg - n;
  answer.x = uint8_t(x);
  answer.y = uint8_t(h->yMsg);
  answer.sl = uint8_t(n);
  answer.cbLine = uint8_t(n);
  answer.pchText = h->pszMsgText + x;
  answer.xCur = answer.yCur = answer.xOrg = answer.yOrg = 0;
  // The answer is typed where it shows.
  answer.fs = uint16_t(fs | FS_NONUL | FS_SHOW);
  const uint16_t iAttrFocus = h->iAttrFocus;
  h->iAttrFocus = 0;
  const uint16_t key = KWPAFR(h, &answer, DEFAULT);
  h->iAttrFocus = iAttrFocus;
  std::memcpy(pszAnswer, h->pszMsgText + x, n);
  pszAnswer[n] = '\0';
  return key;
}
