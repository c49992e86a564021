#include "context/pb_color.h"

#include <windows.h>

namespace {

std::int32_t SystemColor(int index) { return static_cast<std::int32_t>(GetSysColor(index)); }

}  // namespace

std::int32_t ResolvePbColor(std::int32_t value) {
  if (value < 0x01000000) return value;
  if (value < 0x08000000) {
    if (value == 0x02000000) return SystemColor(COLOR_WINDOWTEXT);
    if (value == 0x04000000) return SystemColor(COLOR_BTNFACE);
    return value - 0x01000000;
  }
  switch (value) {
    case 0x08000009:
      return SystemColor(COLOR_APPWORKSPACE);
    case 0x08000011:
      return SystemColor(COLOR_INACTIVECAPTIONTEXT);
    case 0x08000015:
      return SystemColor(COLOR_BTNFACE);
    case 0x08000016:
      return SystemColor(COLOR_BTNSHADOW);
    case 0x08000080:
      return 0xFF0000;
    case 0x08000081:
      return 0x0000FF;
    case 0x08000082:
    case 0x08000083:
      return 0x800080;
    case 0x10000000:
      return SystemColor(COLOR_APPWORKSPACE);
    case kPbTransparent:
      return kPbTransparent;
    case 0x40000000:
      return SystemColor(COLOR_WINDOW);
    default:
      return SystemColor(value - 0x08000000);
  }
}
