// The engine's use of the expression language: one function registry and
// one cache of compiled expressions for every DataWindow of the process, so
// that a search repeated with other numbers compiles once.
#ifndef VELMORA_PBRT_DWENGINE_DW_EXPRESSIONS_H_
#define VELMORA_PBRT_DWENGINE_DW_EXPRESSIONS_H_

#include <string>
#include <string_view>

#include "dw_program.h"
#include "dw_value.h"
#include "dwengine/dw_data_window.h"

namespace dwengine {

// dwFind over the DataWindow's rows (see pbrt::DwFind).
long FindDwRow(const CDwDataWindow& dw, std::string_view expression, long first, long last);

// Compiles text with the engine's functions; false when it does not compile.
bool CompileDwExpression(std::string_view text, pbrt::CDwExpression& out);

// The expression's value at row; false when it does not compile or cannot
// be evaluated there. Aggregates that name no range take all rows. Compiled
// once per text and DataWindow (see CDwDataWindow::EvalState).
bool EvaluateDwExpression(const CDwDataWindow& dw, std::string_view expression, long row, pbrt::CDwValue& out);

// A value as Evaluate answers it: numbers as plain decimals, texts as they
// are, booleans "true"/"false", dates yyyy-mm-dd, times hh:mm:ss, null empty.
std::string DwValueText(const pbrt::CDwValue& value);

// A value as String(value) writes it without a format: dates in the user's
// short date ("[shortdate]", a datetime followed by hh:mm:ss).
std::string DwValueTextWithoutFormat(const pbrt::CDwValue& value);

}  // namespace dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_EXPRESSIONS_H_
