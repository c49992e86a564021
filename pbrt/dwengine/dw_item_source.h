// The items of a DataWindow as its expressions read them: the table's
// columns by name or #n, and the computed fields by name, numbered after the
// columns in object order (as CDwDataWindow::FindItemColumn numbers them). A
// computed field's item is its value at the row (EvaluateDwCompute).
// ColumnCount counts the table's columns only, so that #n names a table
// column, as in PowerBuilder. The retrieval arguments follow the computed
// fields, by name (dw_retrieval_arguments.h).
#ifndef VELMORA_PBRT_DWENGINE_DW_ITEM_SOURCE_H_
#define VELMORA_PBRT_DWENGINE_DW_ITEM_SOURCE_H_

#include <string_view>

#include "expr/dw_row_source.h"

namespace pbrt::dwengine {

class CDwDataWindow;

class CDwItemSource : public expr::IDwRowSource {
 public:
  explicit CDwItemSource(const CDwDataWindow& dw) : Dw(dw) {}

  long RowCount() const override;
  int ColumnCount() const override;
  int FindColumn(std::string_view name) const override;
  bool GetItem(long row, int column, expr::CDwValue& out) const override;
  bool SkipUnequalNumbers(int column, double value, long from, long to, long& row) const override;

  const CDwDataWindow& DataWindow() const { return Dw; }

 private:
  int ArgumentsStart() const;  // the number of the first retrieval argument

  const CDwDataWindow& Dw;
};

// The DataWindow behind an expression's row source (the engine binds either
// the DataWindow itself or its item source); null for other sources.
const CDwDataWindow* DataWindowOf(const expr::IDwRowSource& source);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_ITEM_SOURCE_H_
