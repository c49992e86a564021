// Kit colours: 0x01RRGGBB, so that every real colour (black too) is a
// positive signed 32-bit value and 0 can mean "automatic".
#ifndef VELMORA_KIT_COLORS_H_
#define VELMORA_KIT_COLORS_H_

#include <cstdint>

#include "kit/libxl.h"

namespace kit {

constexpr libxl::Color kColorTag = 0x01000000;

inline bool IsKitColor(libxl::Color color) {
  return color == libxl::kColorAutomatic || (color & ~0xFFFFFF) == kColorTag;
}
inline libxl::Color PackColor(int red, int green, int blue) {
  return kColorTag | ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}
// 0xRRGGBB of a colour that is not automatic.
inline std::uint32_t ColorRgb(libxl::Color color) { return static_cast<std::uint32_t>(color) & 0xFFFFFF; }

}  // namespace kit

#endif  // VELMORA_KIT_COLORS_H_
