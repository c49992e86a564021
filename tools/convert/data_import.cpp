#include "data_import.h"

#include <vector>

#include "abi/dw_messages.h"
#include "data_columns.h"
#include "data_file_text.h"
#include "data_value_check.h"
#include "dwsyntax/dw_model.h"
#include "dwsyntax/dw_parser.h"
#include "local_files.h"
#include "platform/unicode_text.h"

namespace {

// The names of the DataWindow's table columns, from its syntax: Describe's
// #1.Name answers the name of the first object that shows the column (a
// header's copy of it, say), not the column's.
std::vector<std::string> TableColumnNames(const CDataStoreDescriber& describer, HWND dataStore) {
  pbrt::dwsyntax::CDwModel model;
  pbrt::dwsyntax::CDwSyntaxError error;
  std::vector<std::string> names;
  if (!pbrt::dwsyntax::ParseDwSyntax(describer.Describe(dataStore, "DataWindow.Syntax"), model, error)) return names;
  for (const auto& column : model.Table.Columns) names.push_back(column.Name);
  return names;
}

// The DataStore's columns, named by its table and typed as Describe
// answers for #1, #2...
std::vector<CDataColumn> DescribeColumns(const CDataStoreDescriber& describer, HWND dataStore) {
  std::vector<CDataColumn> columns(static_cast<size_t>(describer.ColumnCount(dataStore)));
  const std::vector<std::string> names = TableColumnNames(describer, dataStore);
  for (size_t i = 0; i < columns.size(); ++i) {
    const std::string type = describer.Describe(dataStore, "#" + std::to_string(i + 1) + ".ColType");
    if (i < names.size()) columns[i].Name = names[i];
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
    // The values and the column names it quotes are text of the code page.
    error = path + ": " + platform::Utf8OfCodePage(why, CP_ACP);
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
