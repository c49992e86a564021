// The one place where the layout turns the DataWindow's codes for the look
// of an object (context/dw_codes.h names them) into the kit's styles
// (kit/libxl.h names those).
#ifndef VELMORA_LAYOUT_KIT_LOOK_STYLES_H_
#define VELMORA_LAYOUT_KIT_LOOK_STYLES_H_

#include <cstdint>

#include "context/dw_codes.h"
#include "kit/libxl.h"

struct CCellRecord;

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

#endif  // VELMORA_LAYOUT_KIT_LOOK_STYLES_H_
