// The DataStore's columns as a --data file's values are checked against
// them: a refusal names the column a value belongs to.
#ifndef VELMORA_TOOLS_CONVERT_DATA_COLUMNS_H_
#define VELMORA_TOOLS_CONVERT_DATA_COLUMNS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "dwsyntax/dw_data.h"

struct CDataColumn {
  std::string Name;  // empty where the DataWindow gives none
  pbrt::dwsyntax::CDwColumnType Type;
};

// "column emp_id" for the value at `index` (from 0) of a line; "column 3"
// (counted from 1) where that column has no name or the line holds more
// values than there are columns.
std::string ColumnInWords(const std::vector<CDataColumn>& columns, size_t index);

#endif  // VELMORA_TOOLS_CONVERT_DATA_COLUMNS_H_
