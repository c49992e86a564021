#include "kit/xls/sheet_anchor.h"

#include <cmath>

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
  auto at = sheet.RowHeights.find(row);
  if (at == sheet.RowHeights.end()) return defaultRowPixels;
  double height = at->second;
  if (!(height > 0)) return 0;
  return static_cast<std::uint32_t>(Clamped(height) / 0.75);
}

SheetAnchor AnchorPlacement(const SheetRecord& sheet, const PicturePlacement& placement,
                            std::uint32_t defaultRowPixels) {
  auto column = [&sheet](std::uint32_t c) { return ColumnPixels(sheet, c); };
  auto row = [&sheet, defaultRowPixels](std::uint32_t r) { return RowPixels(sheet, r, defaultRowPixels); };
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

  std::uint32_t firstColumn = placement.Column < kLastColumn ? placement.Column : kLastColumn;
  std::uint32_t firstRow = placement.Row < kLastRow ? placement.Row : kLastRow;
  std::uint64_t x = placement.OffsetX, y = placement.OffsetY;
  std::uint32_t left = Walk(firstColumn, kLastColumn, &x, column);
  std::uint32_t top = Walk(firstRow, kLastRow, &y, row);
  anchor.ColumnLeft = static_cast<std::uint16_t>(left);
  anchor.OffsetLeft = Fraction(x, column(left), 1024);
  anchor.RowTop = static_cast<std::uint16_t>(top);
  anchor.OffsetTop = Fraction(y, row(top), 256);

  // The far corner, measured from the near corner's cell.
  std::uint64_t width = x + placement.Width, height = y + placement.Height;
  std::uint32_t right = Walk(left, kLastColumn, &width, column);
  std::uint32_t bottom = Walk(top, kLastRow, &height, row);
  anchor.ColumnRight = static_cast<std::uint16_t>(right);
  anchor.OffsetRight = Fraction(width, column(right), 1024);
  anchor.RowBottom = static_cast<std::uint16_t>(bottom);
  anchor.OffsetBottom = Fraction(height, row(bottom), 256);
  return anchor;
}

}  // namespace xls
}  // namespace kit
