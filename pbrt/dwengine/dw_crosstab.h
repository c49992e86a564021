// Crosstab static mode: a crosstab DataWindow (one with a crosstab(...)
// block, see dw_crosstab_definition.h) whose data are its source rows reads,
// once DataWindow.Crosstab.StaticMode is on, as its expanded grid:
//   - the table: the row keys' columns, then per distinct column key (in
//     ascending order) one column per value expression;
//   - one row per distinct row key (ascending), each cell the value's
//     aggregate over the source rows of that row and column key, null where
//     there is none; count gives long, sum and avg number, max and min the
//     argument's type;
//   - the objects laid out as dw_crosstab_layout.h says.
// Keys order null first, numbers by value, everything else by its text.
//
// A crosstab whose table holds none of its column keys and none of the
// columns its values read is taken as already expanded: static mode leaves it
// as it is. Turning static mode off brings the source back.
#ifndef VELMORA_PBRT_DWENGINE_DW_CROSSTAB_H_
#define VELMORA_PBRT_DWENGINE_DW_CROSSTAB_H_

#include <memory>
#include <string>
#include <vector>

#include "dwsyntax/dw_model.h"

namespace pbrt::dwengine {

struct CDwCrosstabState {
  bool Expanded = false;
  dwsyntax::CDwModel Source;  // the model before the expansion (when Expanded)
  // Per value expression, the table columns (from 1) holding it, left to right.
  std::vector<std::vector<int>> ValueColumns;
  // The column keys' names, and per expanded column key (as ValueColumns
  // holds them) the text of each key's value; empty when the table came
  // already expanded.
  std::vector<std::string> ColumnKeys;
  std::vector<std::vector<std::string>> KeyTexts;
};

class CDwDataWindow;

// A crosstab as its functions (CrosstabSum and the like) read it whether or
// not static mode is on: the grid's rows and value columns, and for each of
// the DataWindow's rows the grid row that holds its row key.
struct CDwCrosstabView {
  std::shared_ptr<const CDwDataWindow> Grid;  // the expanded rows; null: the DataWindow's own
  std::shared_ptr<const CDwCrosstabState> State;
  std::vector<long> GridRow;  // per row of the DataWindow from 0 (with Grid)
};

// The view of dw's crosstab: its static state while static mode is on,
// otherwise the expansion static mode would make. Null when dw has no
// crosstab or its definition does not read.
std::shared_ptr<const CDwCrosstabView> MakeDwCrosstabView(const CDwDataWindow& dw);

// Switches `model` into (on) or out of static mode; `state` is null while it
// is off. A DataWindow without a crosstab only keeps the flag (state stays
// null). False with `error`, both untouched, when the definition does not
// read or names a column the table lacks, or a value cannot be computed.
bool SetCrosstabStaticMode(dwsyntax::CDwModel& model, std::shared_ptr<const CDwCrosstabState>& state, bool on,
                           std::string& error);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_CROSSTAB_H_
