#include "kit/xls/sheet_anchor.h"

#include "kit/book_limits.h"
#include "kit/picture_corners.h"

namespace kit {
namespace xls {

namespace {

constexpr std::uint32_t kLastColumn = kXlsLimits.Columns - 1;
constexpr std::uint32_t kLastRow = kXlsLimits.Rows - 1;

// `pixels` into a cell of `size` pixels as a fraction of `scale`, never
// reaching the next cell.
std::uint16_t Fraction(std::uint64_t pixels, std::uint32_t size, std::uint32_t scale) {
  if (size == 0) return 0;
  std::uint64_t part = (pixels * scale + size / 2) / size;
  return static_cast<std::uint16_t>(part < scale ? part : scale - 1);
}

}  // namespace

SheetAnchor AnchorPlacement(const SheetRecord& sheet, const PicturePlacement& placement,
                            std::uint32_t defaultRowPixels) {
  SheetAnchor anchor;
  switch (placement.Position) {
    case libxl::POSITION_ONLY_MOVE:
      anchor.Flags = 0x0002;
      break;
    case libxl::POSITION_ABSOLUTE:
      anchor.Flags = 0x0003;
      break;
    default:
      anchor.Flags = 0;
      break;
  }
  const CellCorners corners = PlaceCorners(sheet, placement, defaultRowPixels, kLastColumn, kLastRow);
  anchor.ColumnLeft = static_cast<std::uint16_t>(corners.ColumnLeft);
  anchor.OffsetLeft = Fraction(corners.PixelsLeft, ColumnPixels(sheet, corners.ColumnLeft), 1024);
  anchor.RowTop = static_cast<std::uint16_t>(corners.RowTop);
  anchor.OffsetTop = Fraction(corners.PixelsTop, RowPixels(sheet, corners.RowTop, defaultRowPixels), 256);
  anchor.ColumnRight = static_cast<std::uint16_t>(corners.ColumnRight);
  anchor.OffsetRight = Fraction(corners.PixelsRight, ColumnPixels(sheet, corners.ColumnRight), 1024);
  anchor.RowBottom = static_cast<std::uint16_t>(corners.RowBottom);
  anchor.OffsetBottom = Fraction(corners.PixelsBottom, RowPixels(sheet, corners.RowBottom, defaultRowPixels), 256);
  return anchor;
}

}  // namespace xls
}  // namespace kit
