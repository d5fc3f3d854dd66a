// The error panel: a message of up to seven lines in a box, dismissed with
// Enter, Esc, F3, the right button or its [Cancel] button.
#include "tvrerror.h"

#include <cstring>

#include "tvr.h"
#include "tvrdlg.h"
#include "tvrkeyex.h"
#include "tvrperr.h"

namespace {

// The level window of the error panel: its box, message, button and
// function-key line all lie within it, whatever window was set before.
constexpr uint16_t ERR_LEVEL_MIN = 0;
constexpr uint16_t ERR_LEVEL_MAX = 20;

FCB* ErrField(uint16_t iField) { return pTVRPERR.apfcb[iField - 1]; }

FKA fkaError;

FKA* ErrorKeys() {
  fkaError = FKA{};
  fkaError.pfcbArea = ErrField(TVRPERR_ERTOKZAP);
  fkaError.apfcbKey[0] = ErrField(TVRPERR_ERCANCEL);
  fkaError.akeyCode[0] = TSKEY_ESC;
  fkaError.fsActive = 0x0001;
  return &fkaError;
}

bool IsBlank(char c) { return c == ' '; }

}  // namespace

std::vector<std::string> BreakErrorMessage(const char* pszMessage) {
  std::vector<std::string> lines;
  const size_t cch = std::strlen(pszMessage);
  const size_t w = ERRMSG_WIDTH;
  size_t s = 0;
  while (s < cch && lines.size() < size_t(ERRMSG_LINES)) {
    size_t cchLine = w;
    size_t next = s + w;
    if (cch - s <= w) {
      cchLine = cch - s;
      next = cch;
    } else if (!IsBlank(pszMessage[s + w - 1])) {
      size_t b = s + w - 1;
      while (b > s && !IsBlank(pszMessage[b])) --b;
      if (IsBlank(pszMessage[b])) {
        cchLine = b - s + 1;  // the blank stays at the line's end
        next = b + 1;
      }
    }
    lines.emplace_back(pszMessage + s, cchLine);
    s = next;
  }
  return lines;
}

uint16_t ErrorPanel(const char* pszMessage) {
  hKWP->usLevelMin = ERR_LEVEL_MIN;
  hKWP->usLevelMax = ERR_LEVEL_MAX;
  FCB* pfcbMsg = ErrField(TVRPERR_ERRMSG);
  KWS_ASSERT(!pafps(pfcbMsg, ""), "! pafps (&fERRMSG, \"\")");
  const std::vector<std::string> lines = BreakErrorMessage(pszMessage);
  for (uint16_t i = 0; i < ERRMSG_LINES; ++i) {
    const char* psz = i < lines.size() ? lines[i].c_str() : "";
    KWS_ASSERT(!pafpsl(pfcbMsg, psz, i), "! pafpsl (&fERRMSG, szLineBuf, iLine)");
  }
  FKA* pfka = ErrorKeys();
  DlgOpen(hKWP, pTVRPERR.Pcb(), ErrField(TVRPERR_ERRBODY), pfka);
  KWS_ASSERT(!papd(pTVRPERR.Pcb(), FNOVER, LDOIN), "! papd((P_PCB)&pTVRPERR,FNOVER,LDOIN)");
  Beep();
  DlgWaitMessage(hKWP);
  DlgClose(hKWP, pfka, ErrField(TVRPERR_ERRBODY));
  return 0;
}
