#include "data_columns.h"

std::string ColumnInWords(const std::vector<CDataColumn>& columns, size_t index) {
  if (index < columns.size() && !columns[index].Name.empty()) return "column " + columns[index].Name;
  return "column " + std::to_string(index + 1);
}
