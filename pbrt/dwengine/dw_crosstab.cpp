/*
 * Turns a crosstab model into its static grid and builds the view that the crosstab functions
 * read. SetCrosstabStaticMode parses the definition and has a CExpansion resolve the key and value
 * columns. When the table already holds the expansion, it only records which columns hold each
 * value. Otherwise Expand evaluates every value's argument per source row, groups rows by row key
 * and column key, accumulates each cell, and rebuilds the objects, table and data. The source
 * model is kept in the state so that turning static mode off restores it. MakeDwCrosstabView
 * reuses that state, or expands a copy and maps each source row to its grid row.
 */
#include "dwengine/dw_crosstab.h"

#include <algorithm>
#include <map>
#include <utility>

#include "dwengine/dw_crosstab_definition.h"
#include "dwengine/dw_crosstab_layout.h"
#include "dwengine/dw_data_window.h"
#include "dwengine/dw_expressions.h"
#include "dwsyntax/dw_attributes.h"
#include "expr/dw_exact_sum.h"
#include "expr/dw_value_compare.h"

namespace pbrt::dwengine {
namespace {

using pbrt::dwsyntax::CDwAttributeValue;
using pbrt::dwsyntax::CDwCell;
using pbrt::dwsyntax::CDwModel;
using Key = std::vector<CDwCell>;

// Nulls sort first, then two numbers compare by value, and every other pair compares by CellText.
// So numbers 2 and 10 give -1, while texts "2" and "10" give 1.
int CompareKeyCells(const CDwCell& a, const CDwCell& b) {
  expr::CDwValue x, y;
  CellToValue(a, x);
  CellToValue(b, y);
  if (x.IsNull() || y.IsNull()) return x.IsNull() == y.IsNull() ? 0 : (x.IsNull() ? -1 : 1);
  if (x.Kind() == expr::EDwValueKind::Number && y.Kind() == expr::EDwValueKind::Number) {
    return x.AsNumber() < y.AsNumber() ? -1 : (x.AsNumber() > y.AsNumber() ? 1 : 0);
  }
  int order = CellText(a).compare(CellText(b));
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Compares key cells in order, and a shorter key that is a prefix of a longer one sorts first. As
// a map ordering it also merges keys: numbers 1 and 1.0 make one key.
struct CKeyLess {
  bool operator()(const Key& a, const Key& b) const {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (int order = CompareKeyCells(a[i], b[i])) return order < 0;
    }
    return a.size() < b.size();
  }
};

// The distinct keys of the source rows in ascending order, and each row's.
struct CKeys {
  // Sorted ascending by CKeyLess.
  std::vector<Key> Distinct;
  // Per source row, its key's index into Distinct.
  std::vector<size_t> OfRow;
};

// `columns` are 0-based table columns. A map first collects the distinct keys; they are then
// numbered in sorted order, and each row's key is looked up again. Example: regions East, West,
// East give Distinct [East, West] and OfRow [0, 1, 0]. With no rows there are no keys, and with no
// columns every row shares one empty key.
CKeys CollectKeys(const dwsyntax::CDwData& data, const std::vector<int>& columns) {
  std::map<Key, size_t, CKeyLess> distinct;
  std::vector<Key> keys;
  for (const auto& row : data.Rows) {
    Key key;
    for (int column : columns) key.push_back(row[static_cast<size_t>(column)]);
    distinct.emplace(key, 0);
    keys.push_back(std::move(key));
  }
  CKeys out;
  for (auto& entry : distinct) {
    entry.second = out.Distinct.size();
    out.Distinct.push_back(entry.first);
  }
  for (const Key& key : keys) out.OfRow.push_back(distinct.find(key)->second);
  return out;
}

// Rows counts every source row that falls in the cell, even when its argument is null; Values
// counts only the non-null ones. Best stays null until the first non-null argument.
struct CAccumulator {
  long Rows = 0;
  long Values = 0;  // not null
  expr::CDwExactSum Sum;
  expr::CDwValue Best;  // max or min so far
};

// A cell with no source rows is null. Count gives the number of non-null arguments, which is 0
// when every argument is null. Sum divides by 1 and avg by Values. Example: 2, 3 and null give
// Rows 3, Values 2, sum 5 and avg 2.5.
CDwCell Result(EDwCrosstabAggregate aggregate, const CAccumulator& a) {
  if (a.Rows == 0) return std::monostate{};
  switch (aggregate) {
    case EDwCrosstabAggregate::Count:
      return static_cast<int32_t>(a.Values);
    case EDwCrosstabAggregate::Sum:
    case EDwCrosstabAggregate::Avg: {
      expr::CDwValue value;
      if (a.Values == 0 || !a.Sum.Result(aggregate == EDwCrosstabAggregate::Sum ? 1 : a.Values, value))
        return CDwCell();
      return ValueToCell(value);
    }
    case EDwCrosstabAggregate::Max:
    case EDwCrosstabAggregate::Min:
      return ValueToCell(a.Best);
  }
  return std::monostate{};
}

// The type a value's cells take (see dw_crosstab.h).
std::string ValueType(EDwCrosstabAggregate aggregate, const std::vector<expr::CDwValue>& arguments) {
  if (aggregate == EDwCrosstabAggregate::Count) return "long";
  if (aggregate == EDwCrosstabAggregate::Sum || aggregate == EDwCrosstabAggregate::Avg) return "number";
  size_t longest = 1;
  expr::EDwValueKind kind = expr::EDwValueKind::Null;
  for (const expr::CDwValue& value : arguments) {
    if (kind == expr::EDwValueKind::Null) kind = value.Kind();
    if (value.Kind() == expr::EDwValueKind::String) longest = std::max(longest, value.AsString().size());
  }
  switch (kind) {
    case expr::EDwValueKind::String:
      return "char(" + std::to_string(longest) + ")";
    case expr::EDwValueKind::Date:
      return "date";
    case expr::EDwValueKind::Time:
      return "time";
    case expr::EDwValueKind::DateTime:
      return "datetime";
    default:
      return "number";
  }
}

dwsyntax::CDwTableColumn MakeColumn(const std::string& type, const std::string& name) {
  dwsyntax::CDwTableColumn column;
  column.Attributes.Set("type", CDwAttributeValue::MakeBare(type));
  column.Attributes.Set("updatewhereclause", CDwAttributeValue::MakeBare("no"));
  column.Attributes.Set("name", CDwAttributeValue::MakeBare(name));
  column.Attributes.Set("dbname", CDwAttributeValue::MakeQuoted(name));
  column.Type = dwsyntax::CDwColumnType::Parse(type);
  column.Name = name;
  return column;
}

// Holds references to the model and the definition, so both must outlive it. Resolve must run once
// before StaticValueColumns or Expand, because it fills ColumnKeys and RowKeys.
class CExpansion {
 public:
  CExpansion(const CDwModel& model, const CDwCrosstabDefinition& definition) : DwModel(model), Definition(definition) {}

  // False with `error` when a name is missing or a value cannot be computed.
  bool Resolve(bool& alreadyStatic, std::string& error) {
    // Counts how many column keys and value-argument names are table columns. If none are, the
    // table is taken as already expanded. Row keys must exist in both cases and are kept once
    // each. Missing column keys or argument names are errors only when an expansion will follow.
    size_t present = 0;
    for (const std::string& name : Definition.Columns) {
      int column = DwModel.FindColumn(name);
      if (column >= 0) ++present;
      ColumnKeys.push_back(column);
    }
    std::vector<std::string> valueNames;
    for (const CDwCrosstabValue& value : Definition.Values) {
      for (std::string& name : ExpressionNames(value.Argument)) {
        if (DwModel.FindColumn(name) >= 0) ++present;
        valueNames.push_back(std::move(name));
      }
    }
    alreadyStatic = present == 0;
    for (const std::string& name : Definition.Rows) {
      int column = DwModel.FindColumn(name);
      if (column < 0) return Missing(name, error);
      if (std::find(RowKeys.begin(), RowKeys.end(), column) == RowKeys.end()) RowKeys.push_back(column);
    }
    if (alreadyStatic) return true;
    for (size_t i = 0; i < ColumnKeys.size(); ++i) {
      if (ColumnKeys[i] < 0) return Missing(Definition.Columns[i], error);
    }
    for (const std::string& name : valueNames) {
      if (DwModel.FindColumn(name) < 0) return Missing(name, error);
    }
    return true;
  }

  // Per value, the table columns holding it in an already expanded table:
  // the columns that are no row key, taken by turns.
  std::vector<std::vector<int>> StaticValueColumns() const {
    // Example: five table columns, row key column 0 and two values. The remaining columns 2 to 5
    // (1-based) are dealt in turn, so value 1 gets 2 and 4 and value 2 gets 3 and 5. The modulo
    // cannot divide by zero, because parsing requires at least one value.
    std::vector<std::vector<int>> columns(Definition.Values.size());
    size_t next = 0;
    for (size_t c = 0; c < DwModel.Table.Columns.size(); ++c) {
      if (std::find(RowKeys.begin(), RowKeys.end(), static_cast<int>(c)) != RowKeys.end()) continue;
      columns[next++ % columns.size()].push_back(static_cast<int>(c) + 1);
    }
    return columns;
  }

  bool Expand(CDwModel& out, std::vector<std::vector<int>>& valueColumns,
              std::vector<std::vector<std::string>>& keyTexts, std::string& error) {
    // Accumulate reads Arguments, so evaluation must come first.
    if (!EvaluateArguments(error)) return false;
    CKeys rows = CollectKeys(DwModel.Data, RowKeys);
    CKeys keys = CollectKeys(DwModel.Data, ColumnKeys);
    const size_t values = Definition.Values.size();
    const size_t width = keys.Distinct.size() * values;
    // Cells are laid out by row key, then column key, then value: index = row × width + key ×
    // values + n. Example: two column keys and two values give width 4, so row 1, key 1, value 0
    // is cell 6.
    std::vector<CAccumulator> cells(rows.Distinct.size() * width);
    for (size_t r = 0; r < DwModel.Data.Rows.size(); ++r) {
      for (size_t n = 0; n < values; ++n) {
        CAccumulator& cell = cells[rows.OfRow[r] * width + keys.OfRow[r] * values + n];
        if (!Accumulate(n, r, cell, error)) return false;
      }
    }

    out = DwModel;
    CDwCrosstabLayout layout;
    layout.ColumnKeys = Definition.Columns;
    for (const Key& key : keys.Distinct) {
      std::vector<std::string> texts;
      for (const CDwCell& cell : key) texts.push_back(CellText(cell));
      layout.KeyTexts.push_back(std::move(texts));
    }
    layout.ValueCount = static_cast<int>(values);
    // Maps each source column (0-based) to its grid id: row keys become 1 to R, every other column
    // 0, and the value cells start at R+1.
    layout.ColumnIds.assign(DwModel.Table.Columns.size(), 0);
    for (size_t i = 0; i < RowKeys.size(); ++i)
      layout.ColumnIds[static_cast<size_t>(RowKeys[i])] = static_cast<int>(i) + 1;
    layout.FirstCellId = static_cast<int>(RowKeys.size()) + 1;
    LayOutCrosstab(out, layout);
    keyTexts = layout.KeyTexts;

    // The table is rebuilt only after LayOutCrosstab, because the new columns take their names and
    // ids from the layout it fills. The row key columns come first, in RowKeys order, which
    // MakeDwCrosstabView relies on.
    out.Table.Columns.clear();
    for (int column : RowKeys) out.Table.Columns.push_back(DwModel.Table.Columns[static_cast<size_t>(column)]);
    valueColumns.assign(values, {});
    for (size_t k = 0; k < keys.Distinct.size(); ++k) {
      for (size_t n = 0; n < values; ++n) {
        // The type depends only on the value, so every column key's column for the same value gets
        // the same type.
        std::string type = ValueType(Definition.Values[n].Aggregate, Arguments[n]);
        out.Table.Columns.push_back(MakeColumn(type, layout.CellNames[k * values + n]));
        valueColumns[n].push_back(layout.CellId(k, n));
      }
    }
    out.Data.ColumnCount = out.Table.Columns.size();
    out.Data.Rows.clear();
    for (size_t i = 0; i < rows.Distinct.size(); ++i) {
      dwsyntax::CDwRow row = rows.Distinct[i];
      for (size_t j = 0; j < width; ++j) {
        // j % values recovers the value index, because the columns run key by key with all values
        // inside each key.
        row.push_back(Result(Definition.Values[j % values].Aggregate, cells[i * width + j]));
      }
      out.Data.Rows.push_back(std::move(row));
    }
    out.HasData = DwModel.HasData || !out.Data.Rows.empty();
    out.Reindex();
    return true;
  }

 private:
  static bool Missing(const std::string& name, std::string& error) {
    error = "the crosstab names the missing column \"" + name + "\"";
    return false;
  }

  // Each value's argument at every source row.
  bool EvaluateArguments(std::string& error) {
    // Rows are evaluated 1-based on a DataWindow over the source model and stored 0-based, so
    // Arguments[n][r] is source row r+1.
    CDwDataWindow source(DwModel);
    for (const CDwCrosstabValue& value : Definition.Values) {
      std::vector<expr::CDwValue> results(static_cast<size_t>(source.RowCount()));
      for (long row = 1; row <= source.RowCount(); ++row) {
        if (!EvaluateDwExpression(source, value.Argument, row, results[static_cast<size_t>(row - 1)])) {
          return Fail(value, row, "cannot be evaluated", error);
        }
      }
      Arguments.push_back(std::move(results));
    }
    return true;
  }

  // Rows is counted before the null check, so a cell whose rows all have null arguments still
  // reads as count 0, not null. Sum and avg reject non-numbers. Max and min keep the earlier value
  // on ties and fail when kinds cannot be compared.
  bool Accumulate(size_t n, size_t r, CAccumulator& cell, std::string& error) {
    const CDwCrosstabValue& value = Definition.Values[n];
    const expr::CDwValue& argument = Arguments[n][r];
    ++cell.Rows;
    if (argument.IsNull()) return true;
    ++cell.Values;
    long row = static_cast<long>(r) + 1;
    switch (value.Aggregate) {
      case EDwCrosstabAggregate::Count:
        return true;
      case EDwCrosstabAggregate::Sum:
      case EDwCrosstabAggregate::Avg:
        if (argument.Kind() != expr::EDwValueKind::Number) return Fail(value, row, "is not a number", error);
        cell.Sum.Add(argument);
        return true;
      case EDwCrosstabAggregate::Max:
      case EDwCrosstabAggregate::Min: {
        if (cell.Best.IsNull()) {
          cell.Best = argument;
          return true;
        }
        expr::EDwOrder order = expr::CompareDwValues(argument, cell.Best);
        if (order == expr::EDwOrder::Mismatch) return Fail(value, row, "mixes kinds of values", error);
        bool max = value.Aggregate == EDwCrosstabAggregate::Max;
        if ((max && order == expr::EDwOrder::Greater) || (!max && order == expr::EDwOrder::Less)) cell.Best = argument;
        return true;
      }
    }
    return true;
  }

  static bool Fail(const CDwCrosstabValue& value, long row, const char* what, std::string& error) {
    error = "crosstab value \"" + value.Text + "\" " + what + " at row " + std::to_string(row);
    return false;
  }

  const CDwModel& DwModel;
  const CDwCrosstabDefinition& Definition;
  std::vector<int> ColumnKeys;                         // table column per column key (0-based; -1 missing)
  std::vector<int> RowKeys;                            // table column per row key, each once
  std::vector<std::vector<expr::CDwValue>> Arguments;  // per value, per source row
};

}  // namespace

// Turning off restores the source only when an expansion was made. Turning on again while already
// on, or with no crosstab, changes nothing. `state` is assigned only on success. Because
// CExpansion holds a reference to `model`, the model is moved into Source only after Expand has
// finished.
bool SetCrosstabStaticMode(CDwModel& model, std::shared_ptr<const CDwCrosstabState>& state, bool on,
                           std::string& error) {
  if (!on) {
    if (state != nullptr && state->Expanded) model = state->Source;
    state.reset();
    return true;
  }
  if (state != nullptr || !model.HasCrosstab) return true;
  CDwCrosstabDefinition definition;
  if (!ParseCrosstabDefinition(model.Crosstab, definition, error)) return false;
  model.Reindex();
  CExpansion expansion(model, definition);
  bool alreadyStatic = false;
  if (!expansion.Resolve(alreadyStatic, error)) return false;
  auto next = std::make_shared<CDwCrosstabState>();
  if (alreadyStatic) {
    next->ValueColumns = expansion.StaticValueColumns();
  } else {
    CDwModel expanded;
    if (!expansion.Expand(expanded, next->ValueColumns, next->KeyTexts, error)) return false;
    next->ColumnKeys = definition.Columns;
    next->Expanded = true;
    next->Source = std::move(model);
    model = std::move(expanded);
  }
  state = std::move(next);
  return true;
}

// While static mode is on, the view holds only the state, and the DataWindow's own rows are the
// grid. Otherwise a copy is expanded. An already expanded table needs no row mapping.
std::shared_ptr<const CDwCrosstabView> MakeDwCrosstabView(const CDwDataWindow& dw) {
  auto view = std::make_shared<CDwCrosstabView>();
  if (dw.Crosstab != nullptr) {
    view->State = dw.Crosstab;
    return view;
  }
  if (!dw.Model().HasCrosstab) return nullptr;
  CDwModel grid = dw.Model();
  std::shared_ptr<const CDwCrosstabState> state;
  std::string error;
  if (!SetCrosstabStaticMode(grid, state, true, error) || state == nullptr) return nullptr;
  view->State = state;
  if (!state->Expanded) return view;
  // Each source row's grid row: the one whose row key columns (the grid's
  // first ones) hold the same values.
  CDwCrosstabDefinition definition;
  if (!ParseCrosstabDefinition(dw.Model().Crosstab, definition, error)) return nullptr;
  // The row keys are found again as Resolve found them, deduplicated in the same order, so they
  // line up with the grid's first columns.
  std::vector<int> keys;
  for (const std::string& name : definition.Rows) {
    int column = dw.Model().FindColumn(name);
    if (column < 0) return nullptr;
    if (std::find(keys.begin(), keys.end(), column) == keys.end()) keys.push_back(column);
  }
  std::map<Key, long, CKeyLess> gridRows;
  for (size_t r = 0; r < grid.Data.Rows.size(); ++r) {
    const dwsyntax::CDwRow& row = grid.Data.Rows[r];
    // Each grid row is indexed by its leading row-key cells. CKeyLess gives the same equality that
    // grouped the rows in CollectKeys.
    gridRows.emplace(Key(row.begin(), row.begin() + static_cast<long>(std::min(keys.size(), row.size()))),
                     static_cast<long>(r) + 1);
  }
  for (const dwsyntax::CDwRow& row : dw.Model().Data.Rows) {
    Key key;
    for (int column : keys) key.push_back(row[static_cast<size_t>(column)]);
    auto found = gridRows.find(key);
    // GridRow holds 1-based grid rows, or 0 when no grid row has the source row's key.
    view->GridRow.push_back(found == gridRows.end() ? 0 : found->second);
  }
  view->Grid = std::make_shared<CDwDataWindow>(std::move(grid));
  return view;
}

}  // namespace pbrt::dwengine
