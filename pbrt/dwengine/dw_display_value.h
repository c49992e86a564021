// Display values: the text a DataWindow shows for an item, as LookUpDisplay
// answers it.
//
//   - a column with a code table (dw_code_table.h): the display text of the
//     entry that matches the item;
//   - a dddw column: the child's display column (dddw.displaycolumn) at the
//     first child row whose data column (dddw.datacolumn) equals the item.
//     The child is the one FNX_DataWindowGetChild gives for the column, so
//     rows the host put into it count;
//   - a computed field: its value as text;
//   - anything else, and an item that no entry or child row matches: the
//     item itself as text, as Evaluate writes it. A null item shows as the
//     empty text (or a code table's "NULL!" entry).
#ifndef VELMORA_PBRT_DWENGINE_DW_DISPLAY_VALUE_H_
#define VELMORA_PBRT_DWENGINE_DW_DISPLAY_VALUE_H_

#include <string>

#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

// The display value of column (1-based; numbers after the table's columns
// are computed fields) at row. False when there is no such column or row,
// or a computed field cannot be evaluated there.
bool LookUpDwDisplay(const CDwDataWindow& dw, int column, long row, std::string& text);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_DISPLAY_VALUE_H_
