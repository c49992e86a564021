#include "layout/kit_look_styles.h"

#include "layout/cell_record.h"

namespace {

// The widest pen, in PowerBuilder units, that a thin border stands for.
constexpr std::int32_t kWidestThinPen = 5;

}  // namespace

bool IsBoxOrUnderline(std::int32_t border) { return border == kDwBorderBox || border == kDwBorderUnderline; }

libxl::AlignH KitAlignH(std::int32_t alignment) {
  if (alignment == kDwAlignRight) return libxl::ALIGNH_RIGHT;
  if (alignment == kDwAlignCenter) return libxl::ALIGNH_CENTER;
  return libxl::ALIGNH_LEFT;
}

libxl::BorderStyle KitBorderStyleOfPen(std::int32_t penStyle, std::int32_t penWidth) {
  if (penStyle == kDwPenSolid) return penWidth <= kWidestThinPen ? libxl::BORDERSTYLE_THIN : libxl::BORDERSTYLE_MEDIUM;
  if (penStyle == kDwPenDash) return libxl::BORDERSTYLE_DASHED;
  return libxl::BORDERSTYLE_DOTTED;
}

void PutObjectBorder(std::int32_t border, CCellRecord& cell) {
  if (border == kDwBorderBox) {
    cell.BorderLeft = cell.BorderRight = cell.BorderTop = cell.BorderBottom = libxl::BORDERSTYLE_THIN;
  } else if (border == kDwBorderUnderline) {
    cell.BorderBottom = libxl::BORDERSTYLE_THIN;
  }
}
