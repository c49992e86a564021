/*
 * Adapts a CDwDataWindow to the expression engine's row source. Item numbers up to ColumnCount
 * read table items, the next numbers evaluate computed fields in object order, and the numbers
 * after those read retrieval arguments. FindColumn, GetItem and ArgumentsStart each count
 * "compute" objects the same way, and they must keep agreeing.
 */
#include "dwengine/dw_item_source.h"

#include "dwengine/dw_data_window.h"
#include "dwengine/dw_eval_state.h"
#include "dwengine/dw_retrieval_arguments.h"

namespace pbrt::dwengine {

long CDwItemSource::RowCount() const { return Dw.RowCount(); }

int CDwItemSource::ColumnCount() const { return Dw.ColumnCount(); }

int CDwItemSource::FindColumn(std::string_view name) const {
  // A nonzero result is a table column or computed field number; 0 falls through to the retrieval
  // arguments.
  if (int column = Dw.FindItemColumn(name)) return column;
  int argument = FindDwRetrievalArgument(Dw.Model(), name);
  // With 3 columns and 2 computes, ArgumentsStart is 6, so argument 0 is item 6; a name that is
  // not an argument gives 0.
  return argument < 0 ? 0 : ArgumentsStart() + argument;
}

bool CDwItemSource::GetItem(long row, int column, expr::CDwValue& out) const {
  // Table columns, and any number below 1, go straight to the DataWindow.
  if (column <= Dw.ColumnCount()) return Dw.GetItem(row, column, out);
  if (row < 1 || row > Dw.RowCount()) return false;
  int number = Dw.ColumnCount();
  for (const auto& object : Dw.Model().Objects) {
    // With 3 columns, number steps to 4 and 5 over two computes, and the matching one is evaluated
    // at the row.
    if (object.Type == "compute" && ++number == column) return EvaluateDwCompute(Dw, object, row, out);
  }
  // After the loop, number is the columns plus the computes, so item 6 above is argument 0; an
  // argument with no bound value reads as null, not as a failure.
  auto argument = static_cast<size_t>(column - number - 1);
  if (argument < Dw.ArgumentValues.size()) {
    out = Dw.ArgumentValues[argument];
  } else {
    out.SetNull();
  }
  return true;
}

int CDwItemSource::ArgumentsStart() const {
  int number = Dw.ColumnCount() + 1;
  for (const auto& object : Dw.Model().Objects) number += object.Type == "compute" ? 1 : 0;
  return number;
}

bool CDwItemSource::SkipUnequalNumbers(int column, double value, long from, long to, long& row) const {
  // Computed fields and arguments always answer false here.
  return column <= Dw.ColumnCount() && Dw.SkipUnequalNumbers(column, value, from, to, row);
}

const CDwDataWindow* DataWindowOf(const expr::IDwRowSource& source) {
  // An item source yields its DataWindow; otherwise the source may be the DataWindow itself, or
  // neither.
  if (const auto* items = dynamic_cast<const CDwItemSource*>(&source)) return &items->DataWindow();
  return dynamic_cast<const CDwDataWindow*>(&source);
}

}  // namespace pbrt::dwengine
