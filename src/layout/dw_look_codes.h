// The DataWindow's codes for the look of an object, as Describe gives them:
// "<object>.Border", "<object>.Alignment" and, for lines and rectangles,
// "<object>.pen.Style"; and the one place where the layout turns them into
// the kit's styles (kit/libxl.h names those).
//
// Objects and segments keep the number the DataWindow gave, whatever it is
// (a source may hold a code the sheet has no way to show); these names are
// what the layout compares it with. Places that compare the Describe text
// itself compare it with std::to_string of the name.
#ifndef VELMORA_LAYOUT_DW_LOOK_CODES_H_
#define VELMORA_LAYOUT_DW_LOOK_CODES_H_

#include <cstdint>

#include "kit/libxl.h"

struct CCellRecord;

// "<object>.Border" of a text, column, computed field and the like.
enum EDwBorder : std::int32_t {
  kDwBorderNone = 0,
  kDwBorderShadowBox = 1,
  kDwBorderBox = 2,
  kDwBorderResize = 3,
  kDwBorderUnderline = 4,
  kDwBorderLowered = 5,  // 3D lowered
  kDwBorderRaised = 6,   // 3D raised
};

// "<object>.Alignment" of a text, column or computed field.
enum EDwAlignment : std::int32_t {
  kDwAlignLeft = 0,
  kDwAlignRight = 1,
  kDwAlignCenter = 2,
  kDwAlignJustify = 3,
};

// "<object>.pen.Style" of a line, rectangle or round rectangle.
enum EDwPenStyle : std::int32_t {
  kDwPenSolid = 0,
  kDwPenDash = 1,
  kDwPenDot = 2,
  kDwPenDashDot = 3,
  kDwPenDashDotDot = 4,
  kDwPenNull = 5,  // no visible line
};

// Whether the object's own border is one the sheet draws: a box (four thin
// sides) or an underline (a thin bottom). The others are the DataWindow
// control's shading, which a cell has no way to show.
bool IsBoxOrUnderline(std::int32_t border);

// The kit's horizontal alignment of an object's text: right and center as
// the DataWindow has them, left for left, justified (a cell cannot justify)
// and any other code.
libxl::AlignH KitAlignH(std::int32_t alignment);

// The kit's border style for a segment drawn with a pen (width in
// PowerBuilder units): a solid pen is thin up to 5 units, medium when
// wider; a dashed pen is dashed; every other pen, the null pen too, is
// dotted.
libxl::BorderStyle KitBorderStyleOfPen(std::int32_t penStyle, std::int32_t penWidth);

// An object's box or underline as thin borders of its cell; any other
// border leaves the cell's borders as they are.
void PutObjectBorder(std::int32_t border, CCellRecord& cell);

#endif  // VELMORA_LAYOUT_DW_LOOK_CODES_H_
