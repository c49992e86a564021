// The layout's reads of item values. Built so far: the formatted display
// text of a column that the object reader measures; the cell-value getters
// come with the cell values.
#include "abi/pb_date_time.h"
#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/text_helpers.h"
#include "layout/dw_layout.h"
#include "systemlibrary/pb_entry_points.h"

std::string CDwLayout::GetColumnDisplayText(std::int32_t row, const std::string& name, const std::string& columnType,
                                            const std::string& mask) const {
  if (columnType == "char") return DsGetItemString(Handle, row, name);
  if (columnType == "datetime" || columnType == "date" || columnType == "time") {
    PbDateTime* value = DsGetItemDateTime(*Context, Handle, row, name);
    if (value == nullptr) return std::string();
    const bool isNull = columnType == "time" ? value->Hour == PbDateTimeNullHour : value->Year == PbDateTimeNullYear;
    const std::string text = isNull ? std::string() : FormatDateTime(mask, value);
    ob_free_memory(Context->Session, value);
    return text;
  }
  char compiled[256] = {};
  char output[128] = {};
  shformatCmplNumericMask(compiled, mask.c_str(), sizeof compiled);
  shformatDouble(output, sizeof output, compiled, DsGetItemNumber(Handle, row, name), 0);
  output[sizeof output - 1] = '\0';
  return output;
}
