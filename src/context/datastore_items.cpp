#include "context/datastore_items.h"

#include <climits>
#include <cstring>
#include <vector>

#include "context/converter_context.h"
#include "systemlibrary/pb_entry_points.h"

std::string DsQuoteText(const std::string& text) {
  std::string quoted;
  quoted.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The trail byte of a double-byte character may be a '~' (0x7E).
    if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < text.size()) {
      quoted += c;
      quoted += text[++i];
      continue;
    }
    if (c == '~' || c == '\'') quoted += '~';
    quoted += c;
  }
  return quoted;
}

std::string DsDescribe(HWND handle, const std::string& property) {
  char* text = dwDescribe(handle, property.c_str());
  if (text == nullptr) return std::string();
  std::string copy = text;
  dwStgFree(handle, text);
  return copy;
}

long DsInsertRow(HWND handle, long beforeRow) {
  return static_cast<long>(SendMessageA(handle, DwMsgInsertRow, 0, static_cast<LPARAM>(beforeRow)));
}

long DsRowCount(HWND handle) { return FNX_DataWindowGetRowCount(handle); }

long DsFind(HWND handle, const std::string& expression, long first, long last) {
  if (handle == nullptr || DsRowCount(handle) < 1) return 0;
  const long row = dwFind(handle, expression.c_str(), first, last);
  return row > 0 ? row : 0;
}

void DsSort(HWND handle) { SendMessageA(handle, DwMsgSort, 0, 0); }

void DsDeleteRow(HWND handle, long row) { SendMessageA(handle, DwMsgDeleteRow, 0, static_cast<LPARAM>(row)); }

void DsReset(HWND handle) { SendMessageA(handle, DwMsgReset, 0, 0); }

long DsImportText(HWND handle, const std::string& text) {
  if (handle == nullptr) return -1;
  DwImportTextRequest request;
  std::memset(&request, 0, sizeof request);
  request.Text = text.c_str();
  request.Flags = kDwImportTextFlags;
  return static_cast<long>(SendMessageA(handle, DwMsgImportText, 0, reinterpret_cast<LPARAM>(&request)));
}

double DsGetItemNumber(HWND handle, long row, const std::string& column) {
  return DsGetItemNumberAt(handle, row, dwGetColumnNumber(handle, column.c_str()), nullptr);
}

double DsGetItemNumberAt(HWND handle, long row, short column, bool* isNull) {
  double value = 0.0;
  const bool null = dwGetItemDouble(handle, row, column, &value, 0, 0) == PbStatusNullItem;
  if (isNull != nullptr) *isNull = null;
  return null ? 0.0 : value;
}

std::string DsGetItemStringAt(HWND handle, long row, short column) {
  const long length = dwGetItemLength(handle, row, column, 0, 0);
  // A length that leaves no room for the slack cannot be a real item.
  if (length < 0 || length > LONG_MAX - 256) return std::string();
  std::vector<char> buffer(static_cast<size_t>(length) + 256, '\0');
  const long size = static_cast<long>(buffer.size());
  if (dwGetItemString(handle, row, column, buffer.data(), size, 0, 0) == PbStatusNullItem) return std::string();
  // Up to the first zero byte, never past the buffer.
  return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

std::string DsGetItemString(HWND handle, long row, const std::string& column) {
  return DsGetItemStringAt(handle, row, dwGetColumnNumber(handle, column.c_str()));
}

PbDateTime* DsGetItemDateTime(const CConverterContext& context, HWND handle, long row, const std::string& column) {
  return DsGetItemDateTimeAt(context, handle, row, dwGetColumnNumber(handle, column.c_str()));
}

PbDateTime* DsGetItemDateTimeAt(const CConverterContext& context, HWND handle, long row, short column) {
  PbDateTime* value = ob_alloc_time(context.Session);
  if (value == nullptr) return nullptr;
  if (dwGetItemDateTime(handle, row, column, value, 0, 0) == PbStatusNullItem) {
    value->Year = PbDateTimeNullYear;
    value->Hour = PbDateTimeNullHour;
  }
  return value;
}

int DsSetItemLong(HWND handle, long row, const std::string& column, long value) {
  return dwSetItemLong(handle, row, dwGetColumnNumber(handle, column.c_str()), &value);
}

int DsSetItemString(HWND handle, long row, const std::string& column, const std::string& text) {
  return dwSetItemString(handle, row, dwGetColumnNumber(handle, column.c_str()), text.c_str());
}
