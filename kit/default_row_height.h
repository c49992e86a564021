// The height of rows without a height of their own. Excel derives it from
// the book's standard font; both file writers declare it from here, so a
// sheet's rows are as high in .xls as in .xlsx.
#ifndef VELMORA_KIT_DEFAULT_ROW_HEIGHT_H_
#define VELMORA_KIT_DEFAULT_ROW_HEIGHT_H_

#include <cmath>
#include <cstdint>

namespace kit {

// For a standard font of `points`, in twips, always whole pixels at 96 dpi
// (15 twips a pixel): about 1.275 times the font's size.
inline std::uint16_t DefaultRowTwips(int points) {
  const long pixels = std::lround(points * 20 * 1.275 / 15);
  return static_cast<std::uint16_t>((pixels < 1 ? 1 : pixels) * 15);
}

inline double DefaultRowPoints(int points) { return DefaultRowTwips(points) / 20.0; }

inline std::uint32_t DefaultRowPixels(int points) { return DefaultRowTwips(points) / 15u; }

}  // namespace kit

#endif  // VELMORA_KIT_DEFAULT_ROW_HEIGHT_H_
