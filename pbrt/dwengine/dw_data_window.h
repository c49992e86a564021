// One DataWindow or DataStore of the engine: its compiled model and its rows.
//
// The rows live in the model's data block (Model().Data), so that the data
// clause and DataWindow.Syntax.Data always show the current rows. Rows and
// columns count from 1 here, as the runtime's callers count them. Every
// operation reports a refusal by its result and leaves the rows as they were.
#ifndef VELMORA_PBRT_DWENGINE_DW_DATA_WINDOW_H_
#define VELMORA_PBRT_DWENGINE_DW_DATA_WINDOW_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dwengine/dw_eval_state.h"
#include "dwsyntax/dw_model.h"
#include "expr/dw_row_source.h"

namespace pbrt::dwengine {

struct CDwCrosstabState;

class CDwDataWindow : public expr::IDwRowSource {
 public:
  // Takes a model as ParseDwSyntax compiled it, rows of its data block included.
  explicit CDwDataWindow(dwsyntax::CDwModel model);

  const dwsyntax::CDwModel& Model() const { return DwModel; }
  // Write access counts as a change of rows and model: what expressions kept
  // is dropped (see EvalState). Hold no reference across an evaluation.
  dwsyntax::CDwModel& Model() {
    EvalCache.Forget();
    return DwModel;
  }
  // What expressions keep between evaluations (compiled texts, aggregates,
  // group breaks); every change of rows or items forgets it.
  CDwEvalState& EvalState() const { return EvalCache; }

  // --- expr::IDwRowSource: what expressions and searches read ---
  long RowCount() const override;
  int ColumnCount() const override;
  int FindColumn(std::string_view name) const override;
  bool GetItem(long row, int column, expr::CDwValue& out) const override;
  bool SkipUnequalNumbers(int column, double value, long from, long to, long& row) const override;

  // --- items ---
  // Null when row or column does not exist.
  const dwsyntax::CDwCell* Cell(long row, int column) const;
  const dwsyntax::CDwColumnType* ColumnType(int column) const;
  // False when row or column does not exist or the value is not of the
  // column's kind (a char column takes text only, and so on).
  bool SetCell(long row, int column, dwsyntax::CDwCell value);

  // --- computed fields ---
  // Computed fields are read like columns: they are numbered after the
  // table's columns, in object order. A table column or a computed field by
  // name (any letter case; an unnamed field by its generated name); 0 when
  // neither.
  int FindItemColumn(std::string_view name) const;
  // The value of computed field `column` (a number after the table's) at
  // row, as an item: numbers as number, texts as char, dates as dates;
  // false when there is no such field or row or it cannot be evaluated.
  bool ComputeCell(long row, int column, dwsyntax::CDwCell& out) const;

  // --- rows ---
  // Inserts a row before `before`; 0 or a row past the end appends. The new
  // row's items take the columns' initial= values (null without one).
  // Answers the new row's number, or -1 for a negative `before`.
  long InsertRow(long before);
  bool DeleteRow(long row);
  void Reset();
  // Orders the rows by the table's sort= ("x1 A, x2 D"), keeping the order
  // of equal rows. False (rows untouched) when the sort names a missing
  // column; true without a sort.
  bool Sort();

  // Rows as data text: one line per row ending in CR LF, items separated by
  // a tab, a null item written as nothing; numbers as plain decimals, dates
  // as yyyy-mm-dd, times as hh:mm:ss[.ffffff], datetimes as both with a blank.
  std::string DataText() const;
  // Appends the rows of a data text of that form (LF alone also ends a line;
  // missing trailing items are null, surplus ones ignored, an empty item is
  // null). All or nothing: on a value that does not fit its column, no row
  // is added and `error` says where. Answers the number of rows added or -1.
  long ImportText(std::string_view text, std::string& error);

  // Modify flags that are not part of the syntax.
  bool NoUserPrompt = false;
  bool CrosstabStaticMode = false;
  // While static mode is on for a crosstab: its source and value columns (dw_crosstab.h).
  std::shared_ptr<const CDwCrosstabState> Crosstab;
  // The values the host bound to the retrieval arguments, by their position
  // in arguments= (dw_retrieval_arguments.h); a missing one is null. Call
  // EvalState().Forget() after a change.
  std::vector<expr::CDwValue> ArgumentValues;

 private:
  bool ValidRow(long row) const { return row >= 1 && row <= RowCount(); }
  bool ValidColumn(int column) const { return column >= 1 && column <= ColumnCount(); }
  dwsyntax::CDwRow InitialRow() const;

  dwsyntax::CDwModel DwModel;
  mutable CDwEvalState EvalCache;
};

// An item as the data text writes it; empty for null.
std::string CellText(const dwsyntax::CDwCell& cell);

// The item as an expression value (a decimal as its number).
void CellToValue(const dwsyntax::CDwCell& cell, expr::CDwValue& out);
// The value as an item: a boolean as 1 or 0, null as the null item.
dwsyntax::CDwCell ValueToCell(const expr::CDwValue& value);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_DATA_WINDOW_H_
