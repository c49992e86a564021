#include "data_import.h"

#include <vector>

#include "abi/dw_messages.h"
#include "data_columns.h"
#include "data_file_text.h"
#include "data_value_check.h"
#include "local_files.h"

namespace {

// The DataStore's columns, named and typed as Describe answers for #1, #2...
std::vector<CDataColumn> DescribeColumns(const CDataStoreDescriber& describer, HWND dataStore) {
  std::vector<CDataColumn> columns(static_cast<size_t>(describer.ColumnCount(dataStore)));
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string column = "#" + std::to_string(i + 1);
    const std::string name = describer.Describe(dataStore, column + ".Name");
    const std::string type = describer.Describe(dataStore, column + ".ColType");
    if (HasValue(name)) columns[i].Name = name;
    if (HasValue(type)) columns[i].Type = pbrt::dwsyntax::CDwColumnType::Parse(type);
  }
  return columns;
}

}  // namespace

bool ImportRows(const CDataStoreDescriber& describer, HWND dataStore, const std::string& path, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    error = path + ": cannot be read";
    return false;
  }
  const std::vector<CDataColumn> columns = DescribeColumns(describer, dataStore);
  std::string rows, why;
  if (!DecodeDataFile(bytes, GetACP(), columns, rows, why) ||
      !CheckRowValueCounts(rows, static_cast<long>(columns.size()), why) || !CheckRowValues(rows, columns, why)) {
    error = path + ": " + why;
    return false;
  }
  SendMessageA(dataStore, DwMsgReset, 0, 0);
  DwImportTextRequest request = {};
  request.Text = rows.c_str();
  request.Flags = kDwImportTextFlags;
  if (SendMessageA(dataStore, DwMsgImportText, 0, reinterpret_cast<LPARAM>(&request)) < 0) {
    error = path + ": its rows do not fit the DataWindow's columns (a value is not of its column's type)";
    return false;
  }
  return true;
}
