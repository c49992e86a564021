#include "dwengine/dw_item_source.h"

#include "dwengine/dw_data_window.h"
#include "dwengine/dw_eval_state.h"
#include "dwengine/dw_retrieval_arguments.h"

namespace dwengine {

long CDwItemSource::RowCount() const { return dw_.RowCount(); }

int CDwItemSource::ColumnCount() const { return dw_.ColumnCount(); }

int CDwItemSource::FindColumn(std::string_view name) const {
  if (int column = dw_.FindItemColumn(name)) return column;
  int argument = FindDwRetrievalArgument(dw_.Model(), name);
  return argument < 0 ? 0 : ArgumentsStart() + argument;
}

bool CDwItemSource::GetItem(long row, int column, pbrt::CDwValue& out) const {
  if (column <= dw_.ColumnCount()) return dw_.GetItem(row, column, out);
  if (row < 1 || row > dw_.RowCount()) return false;
  int number = dw_.ColumnCount();
  for (const auto& object : dw_.Model().Objects) {
    if (object.Type == "compute" && ++number == column) return EvaluateDwCompute(dw_, object, row, out);
  }
  auto argument = static_cast<size_t>(column - number - 1);
  if (argument < dw_.ArgumentValues.size()) {
    out = dw_.ArgumentValues[argument];
  } else {
    out.SetNull();
  }
  return true;
}

int CDwItemSource::ArgumentsStart() const {
  int number = dw_.ColumnCount() + 1;
  for (const auto& object : dw_.Model().Objects) number += object.Type == "compute" ? 1 : 0;
  return number;
}

bool CDwItemSource::SkipUnequalNumbers(int column, double value, long from, long to, long& row) const {
  return column <= dw_.ColumnCount() && dw_.SkipUnequalNumbers(column, value, from, to, row);
}

const CDwDataWindow* DataWindowOf(const pbrt::IDwRowSource& source) {
  if (const auto* items = dynamic_cast<const CDwItemSource*>(&source)) return &items->DataWindow();
  return dynamic_cast<const CDwDataWindow*>(&source);
}

}  // namespace dwengine
