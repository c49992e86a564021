/*
 * Finds the text that a column item shows at a row. A computed field shows its evaluated value. A
 * dddw column shows the child DataWindow's display expression at the first child row whose data
 * column equals the item. Other columns go through their code table, and otherwise fall back to
 * the item's own text. A per-thread depth count stops nested lookups, such as a child's display
 * column that needs its own lookup, or a DataWindow that names itself as its drop-down.
 */
#include "dwengine/dw_display_value.h"

#include "dwengine/dw_code_table.h"
#include "dwengine/dw_expressions.h"
#include "dwengine/dw_library.h"
#include "dwengine/dw_window.h"
#include "expr/dw_value_compare.h"

namespace pbrt::dwengine {
namespace {

// A child's display column may itself look up a display value, and a
// DataWindow may name itself as its drop-down: past this depth a lookup
// cannot be evaluated instead of recursing without end.
constexpr int kMaxLookupDepth = 8;
// Per thread, because the guard raises and lowers it within one call chain.
thread_local int g_lookup_depth = 0;

// Raises the depth when built and lowers it when destroyed, so every return of the lookup restores
// the count.
class CDepthGuard {
 public:
  CDepthGuard() { ++g_lookup_depth; }
  ~CDepthGuard() { --g_lookup_depth; }
  CDepthGuard(const CDepthGuard&) = delete;
  CDepthGuard& operator=(const CDepthGuard&) = delete;
  // Checked after the increment: the outermost call sees 1, and the ninth nested call is refused.
  bool TooDeep() const { return g_lookup_depth > kMaxLookupDepth; }
};

// Goes through an expression value so items are formatted like evaluated results.
std::string ItemText(const dwsyntax::CDwCell& cell) {
  expr::CDwValue value;
  CellToValue(cell, value);
  return DwValueText(value);
}

// The dddw child's display text for item; false when no child row holds it.
bool ChildDisplay(const CDwDataWindow& dw, const dwsyntax::CDwObject& object, const dwsyntax::CDwCell& item,
                  std::string& text) {
  HWND parent = FindDwWindowHandle(dw);
  if (parent == nullptr) return false;
  const CDwDataWindow* child = FindDwWindow(GetDwChild(parent, object.Name()));
  if (child == nullptr) return false;
  // FindColumn answers 0 for an unknown name, which ends the lookup.
  int dataColumn = child->FindColumn(object.Attributes.Text("dddw.datacolumn"));
  std::string_view displayColumn = object.Attributes.Text("dddw.displaycolumn");
  if (dataColumn == 0 || displayColumn.empty()) return false;
  expr::CDwValue wanted, candidate;
  CellToValue(item, wanted);
  for (long row = 1; row <= child->RowCount(); ++row) {
    if (!child->GetItem(row, dataColumn, candidate)) return false;
    // The first child row that compares equal wins.
    if (expr::CompareDwValues(wanted, candidate) != expr::EDwOrder::Equal) continue;
    expr::CDwValue display;
    // The display column is evaluated as an expression on the child at the matching row.
    if (!EvaluateDwExpression(*child, displayColumn, row, display)) return false;
    text = DwValueText(display);
    return true;
  }
  return false;
}

}  // namespace

bool LookUpDwDisplay(const CDwDataWindow& dw, int column, long row, std::string& text) {
  if (row < 1 || row > dw.RowCount() || column < 1) return false;
  CDepthGuard depth;
  if (depth.TooDeep()) return false;
  // Numbers past the table's columns are computed fields.
  if (column > dw.ColumnCount()) {
    dwsyntax::CDwCell cell;
    if (!dw.ComputeCell(row, column, cell)) return false;
    text = ItemText(cell);
    return true;
  }
  // Not null, because row and column were checked above.
  const dwsyntax::CDwCell& item = *dw.Cell(row, column);
  const dwsyntax::CDwModel& model = dw.Model();
  const dwsyntax::CDwObject* object = FindDwColumnObject(model, column);
  if (object != nullptr && DwEditStyle(*object) == "dddw") {
    // A null item or a failed child lookup falls back to the item's own text; the code table is
    // not consulted.
    if (!dwsyntax::IsNull(item) && ChildDisplay(dw, *object, item, text)) return true;
  } else if (CDwCodeTable::ForColumn(model, column).Find(*dw.ColumnType(column), item, text)) {
    return true;
  }
  text = ItemText(item);
  return true;
}

}  // namespace pbrt::dwengine
