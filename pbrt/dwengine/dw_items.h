// Item reads and writes as the runtime's entry points answer them. Reads
// also take computed fields, numbered after the table's columns.
//
// Statuses: 1 done, -1 no such row or column or an item of another kind,
// -6 a null item (nothing written to the caller's buffer then). Rows and
// columns count from 1.
#ifndef VELMORA_PBRT_DWENGINE_DW_ITEMS_H_
#define VELMORA_PBRT_DWENGINE_DW_ITEMS_H_

#include <cstdint>

#include "abi/pb_date_time.h"
#include "dwengine/dw_data_window.h"

namespace pbrt::dwengine {

constexpr short kDwItemOk = 1;
constexpr short kDwItemError = -1;
constexpr short kDwItemNull = -6;

// Byte length of the item as text (any type, see CellText); -6 null, -1 error.
long DwItemLength(const CDwDataWindow& dw, long row, int column);
// The item as text, cut to size - 1 bytes and NUL-terminated (size >= 1).
short DwGetItemString(const CDwDataWindow& dw, long row, int column, char* buffer, long size);
// Numeric items (long, ulong unsigned, number, real, decimal).
short DwGetItemDouble(const CDwDataWindow& dw, long row, int column, double* value);
// date, time and datetime items. A date leaves hour, minute and second 0; a
// time carries the date 1900-01-01. Bytes outside the record's fields stay.
short DwGetItemDateTime(const CDwDataWindow& dw, long row, int column, PbDateTime* value);
// long takes the value, ulong its 32 bits as unsigned, number, real and
// decimal its value; other types refuse.
short DwSetItemLong(CDwDataWindow& dw, long row, int column, std::int32_t value);
// char takes the text as it is; other types take it as a data value would be
// read ("12", "2024-05-01", "null" gives null).
short DwSetItemString(CDwDataWindow& dw, long row, int column, const char* text);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_ITEMS_H_
