// Basic definitions shared by every section of the library's header.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(KWS_BUILDING_LIBRARY)
#define KWSAPI extern "C" __attribute__((visibility("default")))
#else
#define KWSAPI extern "C"
#endif

// Option values of the display services.
inline constexpr uint16_t DEFAULT = 0;
inline constexpr uint16_t FOVER = 0x10;
inline constexpr uint16_t FNOVER = 0x20;

// Result codes shared by the families of services. 0 is success everywhere;
// a read returns the function code that ended it, and 2 means cancel to
// every caller.
inline constexpr uint16_t KWP_OK = 0;
inline constexpr uint16_t KWP_CANCEL = 2;
inline constexpr uint16_t KWPERR_NOSLOT = 253;   // save slots exist already / none free
inline constexpr uint16_t KWPERR_SLOTMEM = 254;  // bad slot count, or out of memory saving an area
inline constexpr uint16_t KWPERR_NOFIELD = 255;  // no such field
// Results of the numeric services.
inline constexpr uint16_t TSERR_NF_OK = 0;
inline constexpr uint16_t TSERR_NF_NOTNUM = 1;       // the field text is not a number
inline constexpr uint16_t TSERR_NF_UNSUPPORTED = 2;  // not supported for this field or format
inline constexpr uint16_t TSERR_NF_OVERFLOW = 3;     // the value does not fit
inline constexpr uint16_t TSERR_NF_LIMITS = 4;       // outside the field's limits
inline constexpr uint16_t TSERR_NF_NOTINST = 5;      // numeric support not installed
