#include "dwengine/dw_groups.h"

#include <vector>

namespace dwengine {

long FindDwGroupChange(const CDwDataWindow& dw, long row, int level) {
  const dwsyntax::CDwModel& model = dw.Model();
  if (row < 1 || row > dw.RowCount()) return -1;
  std::vector<int> columns;
  bool found = false;
  for (const auto& group : model.Groups) {
    if (group.Level > level) continue;
    found = found || group.Level == level;
    for (const std::string& name : group.ByColumns()) {
      int column = dw.FindColumn(name);
      if (column > 0) columns.push_back(column);
    }
  }
  if (!found) return -1;
  if (row == 1) return 1;
  for (long r = row; r <= dw.RowCount(); ++r) {
    for (int column : columns) {
      if (!(*dw.Cell(r, column) == *dw.Cell(r - 1, column))) return r;
    }
  }
  return 0;
}

}  // namespace dwengine
