// PowerBuilder colour values to RGB.
#ifndef VELMORA_CONTEXT_PB_COLOR_H_
#define VELMORA_CONTEXT_PB_COLOR_H_

#include <cstdint>

// The value meaning "transparent"; it is never written to a cell.
constexpr std::int32_t kPbTransparent = 0x20000000;

// A PowerBuilder colour as 0x00BBGGRR: plain RGB values stay as they are and
// the system-colour codes become the system's current colours.
// kPbTransparent is returned unchanged.
std::int32_t ResolvePbColor(std::int32_t value);

#endif  // VELMORA_CONTEXT_PB_COLOR_H_
