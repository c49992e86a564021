// Dates the sheet cannot hold as a date serial that every reader shows
// alike are written as the text the DataWindow shows for them, never as a
// wrong serial: days before 1900 (placeholders such as 0001-01-01 among
// them), after 9999, and 1900-01-01 to 1900-02-28, whose serials Excel
// counts with its phantom 1900-02-29 and other readers a day earlier.
#ifndef VELMORA_LAYOUT_DATE_DISPLAY_H_
#define VELMORA_LAYOUT_DATE_DISPLAY_H_

#include <cstdint>
#include <string>

#include "abi/pb_date_time.h"

class CBandObject;
class CDwLayout;

// Whether the day of a non-null date or datetime is written as a date
// serial: 1900-03-01 to 9999-12-31.
bool HasDateSerial(const PbDateTime& value);

// The date as the DataWindow displays the object at a data row: its display
// format (or edit mask), a format expression's value at that row, rendered
// by the runtime; fallback (the fixed "yyyy-mm-dd" form) when that gives
// nothing.
std::string DateDisplayText(const CDwLayout& layout, const CBandObject& object, const PbDateTime& value,
                            std::int32_t dataRow, const std::string& fallback);

#endif  // VELMORA_LAYOUT_DATE_DISPLAY_H_
