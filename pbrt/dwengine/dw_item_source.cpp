#include "dwengine/dw_item_source.h"

#include "dwengine/dw_data_window.h"
#include "dwengine/dw_eval_state.h"

namespace pbrt::dwengine {

long CDwItemSource::RowCount() const { return dw_.RowCount(); }

int CDwItemSource::ColumnCount() const { return dw_.ColumnCount(); }

int CDwItemSource::FindColumn(std::string_view name) const { return dw_.FindItemColumn(name); }

bool CDwItemSource::GetItem(long row, int column, expr::CDwValue& out) const {
  if (column <= dw_.ColumnCount()) return dw_.GetItem(row, column, out);
  if (row < 1 || row > dw_.RowCount()) return false;
  int number = dw_.ColumnCount();
  for (const auto& object : dw_.Model().Objects) {
    if (object.Type == "compute" && ++number == column) return EvaluateDwCompute(dw_, object, row, out);
  }
  return false;
}

bool CDwItemSource::SkipUnequalNumbers(int column, double value, long from, long to, long& row) const {
  return column <= dw_.ColumnCount() && dw_.SkipUnequalNumbers(column, value, from, to, row);
}

const CDwDataWindow* DataWindowOf(const expr::IDwRowSource& source) {
  if (const auto* items = dynamic_cast<const CDwItemSource*>(&source)) return &items->DataWindow();
  return dynamic_cast<const CDwDataWindow*>(&source);
}

}  // namespace pbrt::dwengine
