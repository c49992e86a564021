// The engine's use of the expression language: one function registry and
// one cache of compiled expressions for every DataWindow of the process, so
// that a search repeated with other numbers compiles once.
#ifndef VELMORA_PBRT_DWENGINE_DW_EXPRESSIONS_H_
#define VELMORA_PBRT_DWENGINE_DW_EXPRESSIONS_H_

#include <string>
#include <string_view>

#include "dwengine/dw_data_window.h"
#include "expr/dw_program.h"
#include "expr/dw_value.h"

namespace pbrt::dwengine {

// dwFind over the DataWindow's rows (see expr::DwFind).
long FindDwRow(const CDwDataWindow& dw, std::string_view expression, long first, long last);

// Compiles text with the engine's functions; false when it does not compile.
bool CompileDwExpression(std::string_view text, expr::CDwExpression& out);

// The expression's value at row; false when it does not compile or cannot
// be evaluated there. Aggregates that name no range take all rows. Compiled
// once per text and DataWindow (see CDwDataWindow::EvalState).
bool EvaluateDwExpression(const CDwDataWindow& dw, std::string_view expression, long row, expr::CDwValue& out);

// A value as Evaluate answers it: numbers as plain decimals, texts as they
// are, booleans "true"/"false", dates yyyy-mm-dd, times hh:mm:ss, null empty.
std::string DwValueText(const expr::CDwValue& value);

// A value as String(value) writes it without a format: dates in the user's
// short date ("[shortdate]", a datetime followed by hh:mm:ss).
std::string DwValueTextWithoutFormat(const expr::CDwValue& value);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_EXPRESSIONS_H_
