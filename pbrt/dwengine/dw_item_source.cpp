#include "dwengine/dw_item_source.h"

#include "dwengine/dw_data_window.h"
#include "dwengine/dw_eval_state.h"

namespace pbrt::dwengine {

long CDwItemSource::RowCount() const { return Dw.RowCount(); }

int CDwItemSource::ColumnCount() const { return Dw.ColumnCount(); }

int CDwItemSource::FindColumn(std::string_view name) const { return Dw.FindItemColumn(name); }

bool CDwItemSource::GetItem(long row, int column, expr::CDwValue& out) const {
  if (column <= Dw.ColumnCount()) return Dw.GetItem(row, column, out);
  if (row < 1 || row > Dw.RowCount()) return false;
  int number = Dw.ColumnCount();
  for (const auto& object : Dw.Model().Objects) {
    if (object.Type == "compute" && ++number == column) return EvaluateDwCompute(Dw, object, row, out);
  }
  return false;
}

bool CDwItemSource::SkipUnequalNumbers(int column, double value, long from, long to, long& row) const {
  return column <= Dw.ColumnCount() && Dw.SkipUnequalNumbers(column, value, from, to, row);
}

const CDwDataWindow* DataWindowOf(const expr::IDwRowSource& source) {
  if (const auto* items = dynamic_cast<const CDwItemSource*>(&source)) return &items->DataWindow();
  return dynamic_cast<const CDwDataWindow*>(&source);
}

}  // namespace pbrt::dwengine
