// Where a picture placement lands on a sheet, as a .xls client anchor: the
// top-left and bottom-right cells, each with an offset in 1/1024 of its
// column's width and 1/256 of its row's height. The cells and pixels are
// those both writers measure (kit/picture_corners.h); a picture reaching
// beyond the last row or column ends at that cell's far edge.
#ifndef VELMORA_KIT_XLS_SHEET_ANCHOR_H_
#define VELMORA_KIT_XLS_SHEET_ANCHOR_H_

#include <cstdint>

#include "kit/book_view.h"

namespace kit {
namespace xls {

struct SheetAnchor {
  std::uint16_t Flags = 0;                       // bit 0: does not move with cells; bit 1: does not size with them
  std::uint16_t ColumnLeft = 0, OffsetLeft = 0;  // offset in 1/1024 of the column
  std::uint16_t RowTop = 0, OffsetTop = 0;       // offset in 1/256 of the row
  std::uint16_t ColumnRight = 0, OffsetRight = 0;
  std::uint16_t RowBottom = 0, OffsetBottom = 0;
};

SheetAnchor AnchorPlacement(const SheetRecord& sheet, const PicturePlacement& placement,
                            std::uint32_t defaultRowPixels);

}  // namespace xls
}  // namespace kit

#endif  // VELMORA_KIT_XLS_SHEET_ANCHOR_H_
