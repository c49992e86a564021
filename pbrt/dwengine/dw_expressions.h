// The engine's use of the expression language: one function registry and
// one cache of compiled expressions for every DataWindow of the process, so
// that a search repeated with other numbers compiles once.
#ifndef VELMORA_PBRT_DWENGINE_DW_EXPRESSIONS_H_
#define VELMORA_PBRT_DWENGINE_DW_EXPRESSIONS_H_

#include <string>
#include <string_view>

#include "dw_value.h"
#include "dwengine/dw_data_window.h"

namespace dwengine {

// dwFind over the DataWindow's rows (see pbrt::DwFind).
long FindDwRow(const CDwDataWindow& dw, std::string_view expression, long first, long last);

// The expression's value at row; false when it does not compile or cannot
// be evaluated there.
bool EvaluateDwExpression(const CDwDataWindow& dw, std::string_view expression, long row, pbrt::CDwValue& out);

// A value as Evaluate answers it: numbers as plain decimals, texts as they
// are, booleans "true"/"false", dates yyyy-mm-dd, times hh:mm:ss, null empty.
std::string DwValueText(const pbrt::CDwValue& value);

}  // namespace dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_EXPRESSIONS_H_
