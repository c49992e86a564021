// A row source over an in-memory table, for the expression tests.
#ifndef VELMORA_TESTS_PBRT_EXPR_TABLE_ROW_SOURCE_H_
#define VELMORA_TESTS_PBRT_EXPR_TABLE_ROW_SOURCE_H_

#include <string>
#include <vector>

#include "expr/dw_row_source.h"

namespace pbrt_test {

class CTableRowSource : public pbrt::expr::IDwRowSource {
 public:
  explicit CTableRowSource(std::vector<std::string> columnNames) : Names(std::move(columnNames)) {}

  void AddRow(std::vector<pbrt::expr::CDwValue> row) { TableRows.push_back(std::move(row)); }

  long RowCount() const override { return static_cast<long>(TableRows.size()); }
  int ColumnCount() const override { return static_cast<int>(Names.size()); }
  int FindColumn(std::string_view name) const override;
  bool GetItem(long row, int column, pbrt::expr::CDwValue& out) const override;
  // Answers only when skipping is switched on, so that searches can be
  // checked both ways.
  bool SkipUnequalNumbers(int column, double value, long from, long to, long& row) const override;
  void SetSkipping(bool on) { Skipping = on; }

 private:
  std::vector<std::string> Names;
  std::vector<std::vector<pbrt::expr::CDwValue>> TableRows;
  bool Skipping = false;
};

}  // namespace pbrt_test

#endif  // VELMORA_TESTS_PBRT_EXPR_TABLE_ROW_SOURCE_H_
