#include "kit/picture_corners.h"

#include <optional>

namespace kit {

namespace {

// Far beyond any width or height a sheet accepts; keeps conversions defined.
constexpr double kMaxUnits = 1e6;

double Clamped(double units) { return units > kMaxUnits ? kMaxUnits : units; }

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

}  // namespace kit
