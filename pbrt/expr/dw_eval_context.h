// What the row-context functions (CurrentRow, RowHeight, LookUpDisplay,
// Describe) and the aggregates' group ranges ask of the DataWindow an
// expression is evaluated in. The engine implements it; an evaluator without
// one answers those functions, and aggregates over a group, with "!".
#ifndef VELMORA_PBRT_EXPR_DW_EVAL_CONTEXT_H_
#define VELMORA_PBRT_EXPR_DW_EVAL_CONTEXT_H_

#include <string>
#include <string_view>

#include "expr/dw_value.h"

namespace pbrt::expr {

class IDwEvalContext {
 public:
  virtual ~IDwEvalContext() = default;

  // The DataWindow's current row (the cursor), 0 when it has no rows.
  virtual long CurrentRow() const = 0;
  // The height of row's detail band in the DataWindow's units; false when
  // the row has none.
  virtual bool RowHeight(long row, double& height) const = 0;
  // The display value of column at row: the code table's text for the
  // item's value, the drop-down DataWindow's display column, or the item
  // itself as text when the column has no code table. False when there is no
  // such column or row.
  virtual bool LookUpDisplay(int column, long row, std::string& text) const = 0;
  // The answer of Describe(request) on the DataWindow, as Describe gives it
  // ("!" and "?" included). False only when there is no DataWindow to ask.
  virtual bool Describe(std::string_view request, std::string& answer) const = 0;
  // The rows [first, last] of the group of `level` (1 = outermost) that
  // holds row, by the DataWindow's current group breaks. False when it has no
  // group of that level or no such row.
  virtual bool GroupRows(int /*level*/, long /*row*/, long& /*first*/, long& /*last*/) const { return false; }
  // The column that has the focus (GetText reads it); 0 when none has.
  virtual int CurrentColumn() const { return 0; }
  // A date, time or datetime as text without a format (String(d), 'x' + d);
  // false to take yyyy-mm-dd and hh:mm:ss.
  virtual bool DateText(const CDwValue& /*value*/, std::string& /*text*/) const { return false; }
};

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_EVAL_CONTEXT_H_
