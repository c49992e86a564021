// What a DataWindow keeps to evaluate expressions fast: every expression
// text compiled and bound once, its aggregates' results per group, and the
// group breaks. All of it is computed from the rows and the model, so the
// DataWindow calls Forget whenever either may change; what was kept is then
// dropped before the next evaluation.
//
// Expressions read the table's columns and the computed fields by name; a
// computed field evaluates its own expression at the row (with the default
// range of the band it stands in). An expression that reaches itself through
// computed fields cannot be evaluated.
//
// Safe to use from several threads as long as none changes the DataWindow.
#ifndef VELMORA_PBRT_DWENGINE_DW_EVAL_STATE_H_
#define VELMORA_PBRT_DWENGINE_DW_EVAL_STATE_H_

#include <memory>
#include <string_view>

#include "expr/dw_value.h"

namespace pbrt::dwsyntax {
struct CDwObject;
}

namespace pbrt::dwengine {

class CDwDataWindow;
struct CDwCrosstabView;

class CDwEvalState {
 public:
  CDwEvalState();
  ~CDwEvalState();
  // A copy starts empty: what was kept belongs to the other DataWindow.
  CDwEvalState(const CDwEvalState&);
  CDwEvalState& operator=(const CDwEvalState&);

  // Everything kept is stale from now on. Cheap: called on every change.
  void Forget() { ++Generation; }

  // The value of text at row; aggregates that name no range take the group
  // of level defaultGroup (0: all rows). False when the text does not
  // compile or cannot be evaluated there. Never throws.
  bool Evaluate(const CDwDataWindow& dw, std::string_view text, int defaultGroup, long row, expr::CDwValue& out);

  // The rows [first, last] of the group of level that holds row; false when
  // there is no such group level or row.
  bool GroupRows(const CDwDataWindow& dw, int level, long row, long& first, long& last);

  // The first row from `row` on where level breaks (CDwGroupBreaks::NextBreak).
  long NextGroupBreak(const CDwDataWindow& dw, int level, long row);

  // The crosstab as its functions read it (MakeDwCrosstabView), made once
  // until the next change; null when dw has none.
  std::shared_ptr<const CDwCrosstabView> CrosstabView(const CDwDataWindow& dw);

 private:
  struct CImpl;
  std::unique_ptr<CImpl> Impl;
  unsigned long Generation = 0;
};

// The group level whose band a computed field stands in (header.N or
// trailer.N gives N), the range of its aggregates that name none; 0 for
// every other band.
int DwComputeGroupLevel(const dwsyntax::CDwObject& compute);

// The value of a computed field at row, its aggregates in the context of the
// row's group.
bool EvaluateDwCompute(const CDwDataWindow& dw, const dwsyntax::CDwObject& compute, long row, expr::CDwValue& out);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_EVAL_STATE_H_
