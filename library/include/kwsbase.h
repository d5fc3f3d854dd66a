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
