// Field help for the list field. The help services belong to the library's
// help and message layer; the list window only asks it to show the field's
// help and to take away what is shown. They are bound weakly so that the
// engine also links into a program whose library lacks them.
#include "slwrun.h"

extern "C" uint16_t KWPHLPON(KWPS* hKWP, FI* pfi, uint16_t fsHelp) __attribute__((weak));
extern "C" uint16_t KWPHLPOF(KWPS* hKWP, uint16_t fsHelp) __attribute__((weak));

namespace SLW_NS {

namespace {
constexpr uint16_t HELP_BOX = 0x02;
constexpr uint16_t HELP_ALL = 0x03;  // the help line and the help box
}  // namespace

void HelpOn(KWPS* h, SLW* p) {
  if (KWPHLPON != nullptr) KWPHLPON(h, p->pfi, HELP_BOX);
}

void HelpOff(KWPS* h) {
  if (KWPHLPOF != nullptr) KWPHLPOF(h, HELP_ALL);
}

}  // namespace SLW_NS
