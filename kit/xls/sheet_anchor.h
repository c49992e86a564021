// Where a picture placement lands on a sheet, as a .xls client anchor: the
// top-left and bottom-right cells, each with an offset in 1/1024 of its
// column's width and 1/256 of its row's height.
//
// Cells are measured in pixels with the same rules the .xlsx writer's
// library uses, so that a picture covers the same pixels in both formats: a
// column of w characters is w * 12 pixels below one character and
// w * 7 + 5 pixels otherwise (rounded), a column without a width 64 pixels;
// a row of h points is h / 0.75 pixels (truncated), a row without a height
// as high as the sheet's default row (kit/default_row_height.h). An offset larger than its cell moves the corner
// into the next cells. A picture reaching beyond the last row or column
// ends at that cell's far edge.
#ifndef VELMORA_KIT_XLS_SHEET_ANCHOR_H_
#define VELMORA_KIT_XLS_SHEET_ANCHOR_H_

#include <cstdint>

#include "kit/book_view.h"

namespace kit {
namespace xls {

constexpr std::uint32_t kDefaultColumnPixels = 64;

struct SheetAnchor {
  std::uint16_t Flags = 0;                       // bit 0: does not move with cells; bit 1: does not size with them
  std::uint16_t ColumnLeft = 0, OffsetLeft = 0;  // offset in 1/1024 of the column
  std::uint16_t RowTop = 0, OffsetTop = 0;       // offset in 1/256 of the row
  std::uint16_t ColumnRight = 0, OffsetRight = 0;
  std::uint16_t RowBottom = 0, OffsetBottom = 0;
};

std::uint32_t ColumnPixels(const SheetRecord& sheet, std::uint32_t column);
std::uint32_t RowPixels(const SheetRecord& sheet, std::uint32_t row, std::uint32_t defaultRowPixels);

// A placement's corners as cells and pixels into them, on a sheet whose
// last column and row are `lastColumn` and `lastRow`. A corner that would
// pass them stays in that cell, its pixels then reaching its far edge or
// beyond.
struct CellCorners {
  std::uint32_t ColumnLeft = 0, RowTop = 0, ColumnRight = 0, RowBottom = 0;
  std::uint64_t PixelsLeft = 0, PixelsTop = 0, PixelsRight = 0, PixelsBottom = 0;
};

CellCorners PlaceCorners(const SheetRecord& sheet, const PicturePlacement& placement, std::uint32_t defaultRowPixels,
                         std::uint32_t lastColumn, std::uint32_t lastRow);

SheetAnchor AnchorPlacement(const SheetRecord& sheet, const PicturePlacement& placement,
                            std::uint32_t defaultRowPixels);

}  // namespace xls
}  // namespace kit

#endif  // VELMORA_KIT_XLS_SHEET_ANCHOR_H_
