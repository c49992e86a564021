#include "dwengine/dw_crosstab_functions.h"

#include <cmath>
#include <vector>

#include "dwengine/dw_crosstab.h"
#include "dwengine/dw_data_window.h"
#include "dwengine/dw_item_source.h"
#include "expr/dw_value_compare.h"

namespace pbrt::dwengine {
namespace {

enum class EKind { Sum, Avg, Count, Max, Min };

// The cells of value n in the call's row; false when the call cannot be
// evaluated there.
bool ValueCells(expr::CDwCall& call, std::vector<expr::CDwValue>& cells) {
  const CDwDataWindow* dw = DataWindowOf(call.Source());
  if (dw == nullptr || dw->Crosstab == nullptr) return false;
  const expr::CDwValue* n = call.Arg(0);
  if (n == nullptr || n->Kind() != expr::EDwValueKind::Number) return false;
  const auto& values = dw->Crosstab->ValueColumns;
  double index = n->AsNumber();
  if (index != std::floor(index) || index < 1 || index > static_cast<double>(values.size())) return false;
  for (int column : values[static_cast<size_t>(index) - 1]) {
    expr::CDwValue cell;
    if (!dw->GetItem(call.Row(), column, cell)) return false;
    if (!cell.IsNull()) cells.push_back(std::move(cell));
  }
  return true;
}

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
    double sum = 0;
    for (const expr::CDwValue& cell : cells) {
      if (cell.Kind() != expr::EDwValueKind::Number) return false;
      sum += cell.AsNumber();
    }
    result.SetNumber(kind == EKind::Sum ? sum : sum / static_cast<double>(cells.size()));
    return true;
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
    signature.min_args = 1;
    signature.max_args = 1;
    signature.params = "n";
    signature.result = f.Result;
    EKind kind = f.Kind;
    registry.Register(f.Name, signature,
                      [kind](expr::CDwCall& call, expr::CDwValue& result) { return Evaluate(kind, call, result); });
  }
}

}  // namespace pbrt::dwengine
