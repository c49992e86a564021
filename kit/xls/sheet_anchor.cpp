#include "kit/xls/sheet_anchor.h"

#include <cmath>
#include <optional>

namespace kit {
namespace xls {

namespace {

constexpr std::uint32_t kLastColumn = 255;
constexpr std::uint32_t kLastRow = 65535;
// Far beyond any width or height a sheet accepts; keeps conversions defined.
constexpr double kMaxUnits = 1e6;

double Clamped(double units) { return units > kMaxUnits ? kMaxUnits : units; }

// `pixels` into a cell of `size` pixels as a fraction of `scale`, never
// reaching the next cell.
std::uint16_t Fraction(std::uint64_t pixels, std::uint32_t size, std::uint32_t scale) {
  if (size == 0) return 0;
  std::uint64_t part = (pixels * scale + size / 2) / size;
  return static_cast<std::uint16_t>(part < scale ? part : scale - 1);
}

// Walks `pixels` across cells from `cell`: returns the cell the point lies
// in, leaving `pixels` as the distance into it. Cells of no size are
// stepped over.
template <typename SizeOf>
std::uint32_t Walk(std::uint32_t cell, std::uint32_t last, std::uint64_t* pixels, SizeOf sizeOf) {
  while (cell < last) {
    std::uint32_t size = sizeOf(cell);
    if (*pixels < size) break;
    *pixels -= size;
    ++cell;
  }
  return cell;
}

}  // namespace

std::uint32_t ColumnPixels(const SheetRecord& sheet, std::uint32_t column) {
  auto at = sheet.ColumnWidths.find(column);
  if (at == sheet.ColumnWidths.end()) return kDefaultColumnPixels;
  double width = at->second;
  if (!(width > 0)) return 0;
  width = Clamped(width);
  if (width < 1) return static_cast<std::uint32_t>(width * 12 + 0.5);
  return static_cast<std::uint32_t>(width * 7 + 0.5) + 5;
}

std::uint32_t RowPixels(const SheetRecord& sheet, std::uint32_t row, std::uint32_t defaultRowPixels) {
  const std::optional<double> found = sheet.RowHeights.Find(row);
  if (!found) return defaultRowPixels;
  double height = *found;
  if (!(height > 0)) return 0;
  return static_cast<std::uint32_t>(Clamped(height) / 0.75);
}

CellCorners PlaceCorners(const SheetRecord& sheet, const PicturePlacement& placement, std::uint32_t defaultRowPixels,
                         std::uint32_t lastColumn, std::uint32_t lastRow) {
  auto column = [&sheet](std::uint32_t c) { return ColumnPixels(sheet, c); };
  auto row = [&sheet, defaultRowPixels](std::uint32_t r) { return RowPixels(sheet, r, defaultRowPixels); };
  CellCorners corners;
  corners.PixelsLeft = placement.OffsetX;
  corners.PixelsTop = placement.OffsetY;
  corners.ColumnLeft =
      Walk(placement.Column < lastColumn ? placement.Column : lastColumn, lastColumn, &corners.PixelsLeft, column);
  corners.RowTop = Walk(placement.Row < lastRow ? placement.Row : lastRow, lastRow, &corners.PixelsTop, row);
  // The far corner, measured from the near corner's cell.
  corners.PixelsRight = corners.PixelsLeft + placement.Width;
  corners.PixelsBottom = corners.PixelsTop + placement.Height;
  corners.ColumnRight = Walk(corners.ColumnLeft, lastColumn, &corners.PixelsRight, column);
  corners.RowBottom = Walk(corners.RowTop, lastRow, &corners.PixelsBottom, row);
  return corners;
}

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
