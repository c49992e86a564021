// The 56-colour palette of a BIFF8 workbook (colour indexes 8 to 63).
//
// Fonts and cell formats refer to colours by palette index, so every RGB
// colour the workbook uses needs a palette entry. A colour that an entry
// already holds reuses that entry; otherwise the colour replaces the first
// entry no colour of the workbook uses yet; when every entry is in use, the
// colour gets no index (kNoColor) and the caller treats it as "no colour".
// The palette starts as the format's default palette, and needs a PALETTE
// record only once an entry was replaced. Every index 8..63 the workbook
// writes must come from IndexOf, or a later colour may take its entry.
#ifndef VELMORA_KIT_BIFF_PALETTE_H_
#define VELMORA_KIT_BIFF_PALETTE_H_

#include <cstdint>

#include "biff/record_stream.h"

namespace kit {
namespace biff {

constexpr std::uint16_t kRecordPalette = 0x0092;

class CPalette {
 public:
  static constexpr int kFirstIndex = 8;
  static constexpr int kLastIndex = 63;
  static constexpr int kNoColor = -1;

  CPalette();

  // The palette index for the colour, kNoColor when the palette is full.
  int IndexOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  // The colour at `index` (8..63) as 0xRRGGBB; 0 for other indexes.
  std::uint32_t Rgb(int index) const;

  // True when an entry differs from the default palette.
  bool IsCustom() const;

  // The PALETTE record: 56 colours of 4 bytes (red, green, blue, 0).
  void WriteRecord(CRecordStream* stream) const;

  // The format's default colour at `index` (8..63) as 0xRRGGBB.
  static std::uint32_t DefaultRgb(int index);

 private:
  static constexpr int kCount = kLastIndex - kFirstIndex + 1;
  std::uint32_t Colors[kCount];
  bool Used[kCount];
};

}  // namespace biff
}  // namespace kit

#endif  // VELMORA_KIT_BIFF_PALETTE_H_
