// The layout's reads of item values: items by name or number, the texts of
// dates that repeats and drop-down lookups compare, display values of code
// tables and drop-downs, and the formatted display text that the object
// reader measures.
#include <cstdio>

#include "abi/pb_date_time.h"
#include "context/converter_context.h"
#include "context/datastore_items.h"
#include "context/text_helpers.h"
#include "layout/dw_layout.h"
#include "systemlibrary/pb_entry_points.h"

std::string CDwLayout::GetItemString(std::int32_t row, const std::string& name) const {
  return DsGetItemStringAt(Handle, row, dwGetColumnNumber(Handle, name.c_str()));
}

std::string CDwLayout::GetItemStringAt(std::int32_t row, std::int32_t column) const {
  return DsGetItemStringAt(Handle, row, static_cast<short>(column));
}

double CDwLayout::GetItemNumber(std::int32_t row, const std::string& name, bool& isNull) const {
  return DsGetItemNumberAt(Handle, row, dwGetColumnNumber(Handle, name.c_str()), &isNull);
}

double CDwLayout::GetItemNumberAt(std::int32_t row, std::int32_t column, bool& isNull) const {
  return DsGetItemNumberAt(Handle, row, static_cast<short>(column), &isNull);
}

PbDateTime* CDwLayout::GetItemDateTime(std::int32_t row, const std::string& name) const {
  return DsGetItemDateTime(*Context, Handle, row, name);
}

PbDateTime* CDwLayout::GetItemDateTimeAt(std::int32_t row, std::int32_t column) const {
  return DsGetItemDateTimeAt(*Context, Handle, row, static_cast<short>(column));
}

std::string CDwLayout::DateTimeText(const PbDateTime& value, const std::string& columnType) {
  // The runtime's kinds: 1 date and time, 2 date, 3 time.
  short kind = 2;
  if (columnType == "datetime" && value.Hour != PbDateTimeNullHour) kind = 1;
  if (columnType == "time") kind = 3;
  if (shdtParseToString != nullptr) {
    char buffer[50] = {};
    shdtParseToString(&value, buffer, kind);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
  }
  char text[64];
  if (kind == 1) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", value.Year + 1900, value.Month + 1, value.Day,
                  value.Hour, value.Minute, value.Second);
  } else if (kind == 2) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", value.Year + 1900, value.Month + 1, value.Day);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", value.Hour, value.Minute, value.Second);
  }
  return text;
}

namespace {

bool IsDateType(const std::string& columnType) {
  return columnType == "date" || columnType == "datetime" || columnType == "time";
}

}  // namespace

std::string CDwLayout::GetDisplayValue(std::int32_t row, std::int32_t columnId, const std::string& name,
                                       bool nameDiffers, const std::string& editStyle, const std::string& columnType) {
  if (nameDiffers && editStyle == "dddw") {
    // The object's name is not its column's: the item is read by the
    // column's number where there is one.
    std::string value;
    if (columnType == "char") {
      value = columnId > 0 ? GetItemStringAt(row, columnId) : GetItemString(row, name);
    } else if (IsDateType(columnType)) {
      PbDateTime* item = columnId > 0 ? GetItemDateTimeAt(row, columnId) : GetItemDateTime(row, name);
      if (item != nullptr) {
        const bool isNull = IsNullDateTime(*item, columnType);
        if (!isNull) value = DateTimeText(*item, columnType);
        ob_free_memory(Context->Session, item);
      }
    } else {
      // The filter compares numbers: the integer part denotes the key.
      bool isNull = false;
      const double number = columnId > 0 ? GetItemNumberAt(row, columnId, isNull) : GetItemNumber(row, name, isNull);
      value = std::to_string(static_cast<long long>(number));
    }
    const std::string dataColumn = Describe(name + ".DDDW.DataColumn");
    const std::string displayColumn = Describe(name + ".DDDW.DisplayColumn");
    if (value.empty() || dataColumn == displayColumn || dataColumn.empty() || dataColumn == "!") return value;
    HWND child = nullptr;
    if (GetChild(name, child) != 1) return value;
    const std::string filter = columnType == "char" || IsDateType(columnType)
                                   ? dataColumn + "='" + DsQuoteText(value) + "'"
                                   : dataColumn + "=" + value;
    const long found = DsFind(child, filter, 1, DsRowCount(child));
    if (found > 0) {
      value = DsDescribe(child, "Evaluate('" + displayColumn + "'," + std::to_string(found) + ")");
    }
    return value;
  }
  const std::string column = columnId > 0 ? "#" + std::to_string(columnId) : name;
  return Describe("Evaluate('LookUpDisplay(" + column + ") '," + std::to_string(row) + ")");
}

int CDwLayout::GetChild(const std::string& name, HWND& handle) const {
  handle = FNX_DataWindowGetChild(Handle, name.c_str());
  return handle != nullptr ? 1 : -1;
}

std::string CDwLayout::GetColumnDisplayText(std::int32_t row, const std::string& name, const std::string& columnType,
                                            const std::string& mask) const {
  if (columnType == "char") return DsGetItemString(Handle, row, name);
  if (IsDateType(columnType)) {
    PbDateTime* value = DsGetItemDateTime(*Context, Handle, row, name);
    if (value == nullptr) return std::string();
    const bool isNull = IsNullDateTime(*value, columnType);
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
