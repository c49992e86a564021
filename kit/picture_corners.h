// Where a picture placement lands on a sheet: the cells its top-left and
// bottom-right corners fall in, and how many pixels into each. Both writers
// measure with these rules, so that a picture covers the same pixels in an
// .xls and an .xlsx workbook.
//
// Cells are measured in pixels as the .xlsx writer's library measures them:
// a column of w characters is w * 12 pixels below one character and
// w * 7 + 5 pixels otherwise (rounded), a column without a width 64 pixels;
// a row of h points is h / 0.75 pixels (truncated), a row without a height
// as high as the sheet's default row (kit/default_row_height.h). An offset
// larger than its cell moves the corner into the next cells.
#ifndef VELMORA_KIT_PICTURE_CORNERS_H_
#define VELMORA_KIT_PICTURE_CORNERS_H_

#include <cstdint>

#include "kit/book_view.h"

namespace kit {

constexpr std::uint32_t kDefaultColumnPixels = 64;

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

}  // namespace kit

#endif  // VELMORA_KIT_PICTURE_CORNERS_H_
