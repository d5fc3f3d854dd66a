// The start steps of a handle that make the state other families work on:
// the field-type tables with the character classes and country records, the
// help and message buffers, and the input layer's start. The routines that
// fill the type tables and the input layer's devices come with their
// families; the tables and buffers they rest on are made here.
#include <cstring>

#include "kwsinternal.h"

namespace {

template <typename T>
T* Allocate(size_t count) {
  return static_cast<T*>(KWPACA(count, sizeof(T)));
}

template <typename T>
void Release(T*& p) {
  KWPFREE(p);
  p = nullptr;
}

constexpr const char* kAlpha = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr const char* kNumeric = " 0123456789-.";

// The country records: the system's settings, and a copy without currency
// for numeric formats that ask for it.
void FillCountry(KWPS* h) {
  KWPLOCAL(h->pctry);
  std::memcpy(h->pctryDefault, h->pctry, sizeof(KWPCTRY));
  std::memset(h->pctryDefault->szCurrency, 0, sizeof h->pctryDefault->szCurrency);
  h->pctryDefault->usCurrencyFmt = 0;
}

// Behind the numeric class's NUL: the characters a money field accepts.
void FillMoneyClass(KWPS* h) {
  char* p = KWPASA(h->pszNumeric, kNumeric) + 1;
  p = KWPASA(p, h->pctry->szThousandsSep);
  p = KWPASA(p, h->pctry->szDecimalSep);
  p = KWPASA(p, h->pctry->szCurrency);
  KWPASA(p, "()");
}

void FillTemplate(FCB* pfcb, const char* pszName, uint8_t sl, uint8_t bLevel, uint16_t fs,
                  uint8_t cbLine, char* pchText) {
  pfcb->sl = sl;
  pfcb->nl = 1;
  pfcb->chFill = ' ';
  pfcb->bLevel = bLevel;
  pfcb->fs = fs;
  pfcb->bAttr = 1;
  pfcb->cbLine = cbLine;
  pfcb->cLines = 1;
  pfcb->pchText = pchText;
  std::memcpy(pfcb->achName, pszName, sizeof pfcb->achName);
}

}  // namespace

uint16_t KwsFieldTypesInit(KWPS* h) {
  h->papfnType1 = Allocate<PFNKWPTYPE>(KWP_TYPE_SLOTS);
  h->papfnType2 = Allocate<PFNKWPTYPE>(KWP_TYPE_SLOTS);
  h->papfnType3 = Allocate<PFNKWPTYPE>(KWP_TYPE_SLOTS);
  h->papfnLocate = Allocate<PFNKWPTYPE>(1);
  h->papfnDisplayHook = Allocate<PFNKWPTYPE>(KWP_HOOK_SLOTS);
  h->pszAlpha = Allocate<char>(KWP_CB_ALPHA);
  h->pszNumeric = Allocate<char>(KWP_CB_NUMERIC);
  h->pszOther = Allocate<char>(KWP_CB_OTHER);
  h->pctry = Allocate<KWPCTRY>(1);
  h->pctryDefault = Allocate<KWPCTRY>(1);
  if (!h->papfnType1 || !h->papfnType2 || !h->papfnType3 || !h->papfnLocate ||
      !h->papfnDisplayHook || !h->pszAlpha || !h->pszNumeric || !h->pszOther || !h->pctry ||
      !h->pctryDefault) {
    return 1;
  }
  h->iType1Max = h->iType2Max = h->iType3Max = KWP_TYPE_SLOTS - 1;
  h->iLocateMax = 0;
  h->iHookMax = KWP_HOOK_SLOTS - 1;
  KWPASA(h->pszAlpha, kAlpha);
  KwsFieldTypesFill(h);
  FillCountry(h);
  FillMoneyClass(h);
  return 0;
}

void KwsFieldTypesTerm(KWPS* h) {
  Release(h->papfnType1);
  Release(h->papfnType2);
  Release(h->papfnType3);
  Release(h->papfnLocate);
  Release(h->papfnDisplayHook);
  Release(h->pszAlpha);
  Release(h->pszNumeric);
  Release(h->pszOther);
  Release(h->pctry);
  Release(h->pctryDefault);
}

uint16_t KwsHelpInit(KWPS* h) {
  h->pfcbMessage = Allocate<FCB>(1);
  h->pfcbHelpLine = Allocate<FCB>(1);
  h->pfcbHelpBox = Allocate<FCB>(1);
  h->pszMsgPrefix = Allocate<char>(KWP_CB_MSGPREFIX);
  h->pszMsgText = Allocate<char>(KWP_CB_MSGTEXT);
  if (!h->pfcbMessage || !h->pfcbHelpLine || !h->pfcbHelpBox || !h->pszMsgPrefix ||
      !h->pszMsgText) {
    return 1;
  }
  FillTemplate(h->pfcbMessage, "MESSAGE ", KWP_CB_MSGTEXT, 0, FS_NONUL, KWP_CB_MSGTEXT,
               h->pszMsgText);
  FillTemplate(h->pfcbHelpLine, "HELPMSGE", 80, 0, 0, 132, nullptr);
  FillTemplate(h->pfcbHelpBox, "HELPBOX ", 1, 1, FS_BOX, 1, nullptr);
  h->xMsg = 0;
  return 0;
}

void KwsHelpTerm(KWPS* h) {
  Release(h->pfcbMessage);
  Release(h->pfcbHelpLine);
  Release(h->pfcbHelpBox);
  Release(h->pszMsgPrefix);
  Release(h->pszMsgText);
}

// The input layer: the input record with its key table, and the keyboard
// and mouse threads (kwsinput*.cpp).
uint16_t KwsInputInit(KWPS* h) { return KWPAKINI(h) != 0 ? 1 : 0; }

void KwsInputTerm(KWPS* h) { KWPAKTRM(h); }
