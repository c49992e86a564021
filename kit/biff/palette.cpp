/*
 * Keeps 56 colours for indexes 8 to 63, together with a flag for each that says whether a workbook
 * colour has claimed it. IndexOf first reuses an entry that already holds the colour; otherwise it
 * overwrites the first unclaimed entry, so the order of calls decides which default colours get
 * replaced. IsCustom compares against the default table, and WriteRecord writes every entry.
 */
#include "biff/palette.h"

namespace kit {
namespace biff {

namespace {

// The format's default palette, indexes 8 to 63.
const std::uint32_t kDefaultPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  // 8..15
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,  // 16..23
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,  // 24..31
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,  // 32..39
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,  // 40..47
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,  // 48..55
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,  // 56..63
};

}  // namespace

CPalette::CPalette() {
  // Every entry starts unclaimed, even though it holds its default colour, so any default entry
  // the workbook has not asked for may be replaced.
  for (int i = 0; i < kCount; ++i) {
    Colors[i] = kDefaultPalette[i];
    Used[i] = false;
  }
}

int CPalette::IndexOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Packs 0xRRGGBB, the layout of the default table: (255, 0, 0) gives 0xFF0000.
  const std::uint32_t rgb = (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
  for (int i = 0; i < kCount; ++i) {
    if (Colors[i] == rgb) {
      // A match is claimed so that no later colour overwrites it; a match at i = 2 returns index
      // 10.
      Used[i] = true;
      return kFirstIndex + i;
    }
  }
  for (int i = 0; i < kCount; ++i) {
    if (!Used[i]) {
      Colors[i] = rgb;
      Used[i] = true;
      return kFirstIndex + i;
    }
  }
  // All 56 entries are claimed and none matches.
  return kNoColor;
}

std::uint32_t CPalette::Rgb(int index) const {
  // Indexes outside 8..63 give 0.
  return (index >= kFirstIndex && index <= kLastIndex) ? Colors[index - kFirstIndex] : 0;
}

std::uint32_t CPalette::DefaultRgb(int index) {
  return (index >= kFirstIndex && index <= kLastIndex) ? kDefaultPalette[index - kFirstIndex] : 0;
}

bool CPalette::IsCustom() const {
  // Only the colours are compared, not the claims, so a palette of claimed default entries is not
  // custom.
  for (int i = 0; i < kCount; ++i) {
    if (Colors[i] != kDefaultPalette[i]) return true;
  }
  return false;
}

void CPalette::WriteRecord(CRecordStream* stream) const {
  CRecordData data;
  data.U16(kCount);
  for (int i = 0; i < kCount; ++i) {
    // Red, green, blue and a zero byte for each entry, after the count: 2 + 56 * 4 = 226 bytes.
    data.U8(static_cast<std::uint8_t>(Colors[i] >> 16))
        .U8(static_cast<std::uint8_t>(Colors[i] >> 8))
        .U8(static_cast<std::uint8_t>(Colors[i]))
        .U8(0);
  }
  stream->Write(kRecordPalette, data);
}

}  // namespace biff
}  // namespace kit
