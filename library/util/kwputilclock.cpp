// Date, time of day and delays. The clock and the sleep go through the
// platform driver so that tests can drive time.
#include <ctime>

#include "kwsinternal.h"
#include "platform.h"

uint16_t KWPADATE(uint16_t* pusYear, uint16_t* pusMonth, uint16_t* pusDay) {
  std::time_t now = std::time(nullptr);
  std::tm tmNow{};
  localtime_r(&now, &tmNow);
  uint16_t year = uint16_t(tmNow.tm_year + 1900);
  if (pusYear) *pusYear = year;
  if (pusMonth) *pusMonth = uint16_t(tmNow.tm_mon + 1);
  if (pusDay) *pusDay = uint16_t(tmNow.tm_mday);
  return year;
}

uint32_t KWPATIME(void) { return Platform().Clock() % KWP_CLOCK_DAY; }

void KWPADELA(uint16_t usHundredths) { Platform().Sleep(unsigned(usHundredths) * 10u); }
