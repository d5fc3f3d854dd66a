// Basic definitions shared by every section of the library's header.
#pragma once

// The header is C11 and C++17 or later alike: plain records, integer
// constants and functions with C linkage, the same layout in both languages.
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define KWS_EXTERN_C extern "C"
#else
#define KWS_EXTERN_C extern
#endif

#if defined(KWS_BUILDING_LIBRARY)
#define KWSAPI KWS_EXTERN_C __attribute__((visibility("default")))
#else
#define KWSAPI KWS_EXTERN_C
#endif

// An integer constant: a typed constant in C++, an enumeration constant in C
// (a constant expression there too, usable in case labels and array sizes).
#ifdef __cplusplus
#define KWS_CONST(type, name, value) inline constexpr type name = (value)
#else
#define KWS_CONST(type, name, value) enum { name = (value) }
#endif

#ifdef __cplusplus
#define KWS_STATIC_ASSERT(cond) static_assert(cond, #cond)
#else
#define KWS_STATIC_ASSERT(cond) _Static_assert(cond, #cond)
#endif

// Option values of the display services.
KWS_CONST(uint16_t, DEFAULT, 0);
KWS_CONST(uint16_t, FOVER, 0x10);
KWS_CONST(uint16_t, FNOVER, 0x20);

// Result codes shared by the families of services. 0 is success everywhere;
// a read returns the function code that ended it, and 2 means cancel to
// every caller.
KWS_CONST(uint16_t, KWP_OK, 0);
KWS_CONST(uint16_t, KWP_CANCEL, 2);
KWS_CONST(uint16_t, KWPERR_NOSLOT, 253);   // save slots exist already / none free
KWS_CONST(uint16_t, KWPERR_SLOTMEM, 254);  // bad slot count, or out of memory saving an area
KWS_CONST(uint16_t, KWPERR_NOFIELD, 255);  // no such field
// Results of the numeric services.
KWS_CONST(uint16_t, TSERR_NF_OK, 0);
KWS_CONST(uint16_t, TSERR_NF_NOTNUM, 1);       // the field text is not a number
KWS_CONST(uint16_t, TSERR_NF_UNSUPPORTED, 2);  // not supported for this field or format
KWS_CONST(uint16_t, TSERR_NF_OVERFLOW, 3);     // the value does not fit
KWS_CONST(uint16_t, TSERR_NF_LIMITS, 4);       // outside the field's limits
KWS_CONST(uint16_t, TSERR_NF_NOTINST, 5);      // numeric support not installed
