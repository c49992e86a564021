/*
 * Registers the crosstab aggregate functions: sum, avg, count, max and min over one value
 * expression's cells in the current row. Each call gets its DataWindow's crosstab view, maps the
 * call's row to the grid row, and collects value n's non-null cells from the columns of the chosen
 * group. It then counts, sums, averages or picks the extreme of those cells. The view is either
 * the DataWindow itself in static mode or an expanded copy built by MakeDwCrosstabView.
 */
#include "dwengine/dw_crosstab_functions.h"

#include <cmath>
#include <vector>

#include "dwengine/dw_crosstab.h"
#include "dwengine/dw_data_window.h"
#include "dwengine/dw_eval_state.h"
#include "dwengine/dw_item_source.h"
#include "expr/dw_exact_sum.h"
#include "expr/dw_value_compare.h"

namespace pbrt::dwengine {
namespace {

enum class EKind { Sum, Avg, Count, Max, Min };

// Whether expanded column key k belongs to the group CrosstabSum(n, column,
// groupvalue) asks for: one of its keys other than key `column` (from 1;
// any key when there is only one) reads groupvalue. "@name", the current
// value of a key, takes every key: the stand-in evaluates a computed field
// once per row, not per repeated column.
bool InGroup(const CDwCrosstabState& state, size_t k, size_t column, const std::string& group) {
  // Accepts every key when there is no group, when the key is a "@name" reference, or when no key
  // texts exist for k. Example: texts {"East", "Q1"} with column 1 and group "Q1" skip "East" and
  // match "Q1".
  if (group.empty() || group[0] == '@' || state.KeyTexts.size() <= k) return true;
  const std::vector<std::string>& texts = state.KeyTexts[k];
  for (size_t i = 0; i < texts.size(); ++i) {
    if ((i + 1 != column || texts.size() == 1) && texts[i] == group) return true;
  }
  return false;
}

// The cells of value n in the call's row (of the group the optional second
// and third arguments name); false when the call cannot be evaluated there.
bool ValueCells(expr::CDwCall& call, std::vector<expr::CDwValue>& cells) {
  const CDwDataWindow* dw = DataWindowOf(call.Source());
  std::shared_ptr<const CDwCrosstabView> view = dw == nullptr ? nullptr : dw->EvalState().CrosstabView(*dw);
  if (view == nullptr) return false;
  const CDwDataWindow* grid = view->Grid ? view->Grid.get() : dw;
  long row = call.Row();
  if (view->Grid) {
    if (row < 1 || static_cast<size_t>(row) > view->GridRow.size()) return false;
    row = view->GridRow[static_cast<size_t>(row) - 1];
  }
  const expr::CDwValue* n = call.Arg(0);
  if (n == nullptr || n->Kind() != expr::EDwValueKind::Number) return false;
  const auto& values = view->State->ValueColumns;
  double index = n->AsNumber();
  if (index != std::floor(index) || index < 1 || index > static_cast<double>(values.size())) return false;
  double column = 0;
  std::string group;
  if (call.ArgCount() == 3) {
    const expr::CDwValue* c = call.Arg(1);
    if (c == nullptr || c->Kind() != expr::EDwValueKind::Number) return false;
    column = c->AsNumber();
    if (column != std::floor(column) || column < 1 ||
        (!view->State->ColumnKeys.empty() && column > static_cast<double>(view->State->ColumnKeys.size()))) {
      return false;
    }
    const expr::CDwValue* g = call.Arg(2);
    if (g == nullptr || g->Kind() != expr::EDwValueKind::String) return false;
    group = g->AsString();
  }
  const std::vector<int>& columns = values[static_cast<size_t>(index) - 1];
  for (size_t k = 0; k < columns.size(); ++k) {
    if (!InGroup(*view->State, k, static_cast<size_t>(column), group)) continue;
    expr::CDwValue cell;
    if (!grid->GetItem(row, columns[k], cell)) return false;
    if (!cell.IsNull()) cells.push_back(std::move(cell));
  }
  return true;
}

// Example: cells 4, null and 6 give count 2, sum 10 and avg 5. With no non-null cells, count is 0
// and the rest are null. Max and min keep the first of equal values and fail on kinds they cannot
// compare.
bool Evaluate(EKind kind, expr::CDwCall& call, expr::CDwValue& result) {
  std::vector<expr::CDwValue> cells;
  if (!ValueCells(call, cells)) return false;
  if (kind == EKind::Count) {
    result.SetNumber(static_cast<double>(cells.size()));
    return true;
  }
  if (cells.empty()) {
    result.SetNull();
    return true;
  }
  if (kind == EKind::Sum || kind == EKind::Avg) {
    expr::CDwExactSum sum;
    for (const expr::CDwValue& cell : cells) {
      if (cell.Kind() != expr::EDwValueKind::Number) return false;
      sum.Add(cell);
    }
    return sum.Result(kind == EKind::Sum ? 1 : static_cast<long>(cells.size()), result);
  }
  const expr::CDwValue* best = &cells[0];
  for (const expr::CDwValue& cell : cells) {
    expr::EDwOrder order = expr::CompareDwValues(cell, *best);
    if (order == expr::EDwOrder::Mismatch) return false;
    if ((kind == EKind::Max && order == expr::EDwOrder::Greater) ||
        (kind == EKind::Min && order == expr::EDwOrder::Less)) {
      best = &cell;
    }
  }
  result = *best;
  return true;
}

}  // namespace

// Each function takes one to three arguments. Max and min are registered with a different result
// code than the other three. The lambda captures the kind by value, because f is a loop variable.
void RegisterDwCrosstabFunctions(expr::CDwFunctionRegistry& registry) {
  static const struct {
    const char* Name;
    EKind Kind;
    char Result;
  } kFunctions[] = {{"crosstabsum", EKind::Sum, 'n'},
                    {"crosstabavg", EKind::Avg, 'n'},
                    {"crosstabcount", EKind::Count, 'n'},
                    {"crosstabmax", EKind::Max, '*'},
                    {"crosstabmin", EKind::Min, '*'}};
  for (const auto& f : kFunctions) {
    expr::CDwSignature signature;
    signature.MinArgs = 1;
    signature.MaxArgs = 3;
    signature.Params = "nns";
    signature.Result = f.Result;
    EKind kind = f.Kind;
    registry.Register(f.Name, signature,
                      [kind](expr::CDwCall& call, expr::CDwValue& result) { return Evaluate(kind, call, result); });
  }
}

}  // namespace pbrt::dwengine
