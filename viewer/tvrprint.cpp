// The print dialog: the device or file, the lines per page and the form feed
// option, kept for the run; the wait box while the pages are written.
#include "tvrprint.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cp437.h"
#include "digest.h"
#include "kwscreen.h"
#include "printout.h"
#include "tvr.h"
#include "tvrdlg.h"
#include "tvrerror.h"
#include "tvrpprnt.h"
#include "tvrstate.h"

namespace {

inline constexpr uint16_t PANEL_READ_OPTIONS = 0x0702;
inline constexpr uint16_t READ_CANCEL = 2;
inline constexpr uint16_t READ_ABANDON = 27;

FCB* PrintField(uint16_t iField) { return pTVRPPRNT.apfcb[iField - 1]; }

FKA fkaPrint;

FKA* PrintKeys() {
  fkaPrint = FKA{};
  fkaPrint.pfcbArea = PrintField(TVRPPRNT_PRTZAPTK);
  fkaPrint.apfcbKey[0] = PrintField(TVRPPRNT_PRTPRINT);
  fkaPrint.akeyCode[0] = TSKEY_ENTER;
  fkaPrint.apfcbKey[1] = PrintField(TVRPPRNT_PRTCANCL);
  fkaPrint.akeyCode[1] = TSKEY_ESC;
  fkaPrint.fsActive = 0x0003;
  return &fkaPrint;
}

void PutSettings() {
  FCB* pfcbLpp = PrintField(TVRPPRNT_PRTLPP);
  KWS_ASSERT(KWPnfpl(hKWP, pfcbLpp, 0, reader.lLinesPerPage, 0) == TSERR_NF_OK,
             "KWPnfpl (hKWP, &fPRTLPP, 0, lLinesPerPage, 0) == TSERR_NF_OK");
  KWS_ASSERT(!pafps(PrintField(TVRPPRNT_PRTDEVCE), reader.szPrinterDevice),
             "! pafps (&fPRTDEVCE, szPrinterDevice)");
  KWS_ASSERT(!pafps(PrintField(TVRPPRNT_PRTFFEED), reader.szFormFeedOption),
             "! pafps (&fPRTFFEED, szFormFeedOption)");
}

// A number the field does not hold keeps the last one (the field's own
// check beeps at the user while editing).
void GetSettings() {
  int32_t l = reader.lLinesPerPage;
  if (KWPnfgl(hKWP, PrintField(TVRPPRNT_PRTLPP), 0, &l, 0, 0) == TSERR_NF_OK) {
    reader.lLinesPerPage = l;
  }
  DlgGetString(hKWP, PrintField(TVRPPRNT_PRTDEVCE), reader.szPrinterDevice,
               sizeof reader.szPrinterDevice);
  DlgGetString(hKWP, PrintField(TVRPPRNT_PRTFFEED), reader.szFormFeedOption,
               sizeof reader.szFormFeedOption);
}

void ShowWaitBox() {
  const uint16_t fsPaint = hKWP->fsPaint;
  hKWP->fsPaint |= PAINT_FIELD;
  KWS_ASSERT(!pafd(PrintField(TVRPPRNT_PRTWAIT), DEFAULT), "! pafd (&fPRTWAIT, DEFAULT)");
  hKWP->fsPaint = fsPaint;
}

// Writes the printout; an empty string, or why it failed.
std::string Print(const char* const* ppszLines, uint32_t cLines) {
  PrintDevice device;
  // The name is typed in the screen's characters; the system's are UTF-8.
  if (!device.Open(cp437::ToUtf8(reader.szPrinterDevice).c_str())) return device.Error();
  ShowWaitBox();
  const char chFormFeed = reader.szFormFeedOption[0];
  const std::string pages = PrintPages(ppszLines, cLines, reader.lLinesPerPage,
                                       chFormFeed == 'Y' || chFormFeed == 'y',
                                       DigestTitleGet());
  bool ok = device.Write(pages);
  std::string error = ok ? "" : device.Error();
  if (!device.Close() && ok) error = device.Error();
  KWPAFUF(hKWP, PrintField(TVRPPRNT_PRTWAIT), DEFAULT);
  return error;
}

}  // namespace

void PrintLines(const char* const* ppszLines, uint32_t cLines) {
  hKWP->usLevelMin = 0;
  hKWP->usLevelMax = PrintField(TVRPPRNT_PRTLPP)->bLevel;
  FKA* pfka = PrintKeys();
  DlgOpen(hKWP, pTVRPPRNT.Pcb(), PrintField(TVRPPRNT_PRTBRDR), pfka);
  PutSettings();
  KWS_ASSERT(!papd(pTVRPPRNT.Pcb(), FNOVER, LDOIN), "! papd((P_PCB) &pTVRPPRNT,FNOVER,LDOIN)");
  const uint16_t rc = KWPAPR(hKWP, pTVRPPRNT.Pcb(), 0, PANEL_READ_OPTIONS);
  std::string error;
  bool fPrinted = false;
  if (rc != READ_CANCEL && rc != READ_ABANDON) {
    GetSettings();
    error = Print(ppszLines, cLines);
    fPrinted = true;
  }
  DlgClose(hKWP, pfka, PrintField(TVRPPRNT_PRTBRDR));
  if (fPrinted && !error.empty()) {
    char szMessage[CB_PRINTER_DEVICE + 200];
    std::snprintf(szMessage, sizeof szMessage, "Tavro is unable to print to %s: %s.",
                  reader.szPrinterDevice, error.c_str());
    ErrorPanel(szMessage);
  }
}
