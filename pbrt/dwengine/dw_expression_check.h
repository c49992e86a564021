// Whether an expression of a source compiles as PowerBuilder compiles it
// when the DataWindow is created: its form, and the names it reads. A name
// is a table column, a computed field (by its name, or the one given to an
// unnamed field), a retrieval argument or a band; #n names the table's
// column n. Functions are not judged: an application's global function is
// known only to the application.
#ifndef VELMORA_PBRT_DWENGINE_DW_EXPRESSION_CHECK_H_
#define VELMORA_PBRT_DWENGINE_DW_EXPRESSION_CHECK_H_

#include <string>
#include <string_view>

#include "dwsyntax/dw_model.h"

namespace pbrt::dwengine {

// A dwsyntax::FDwExpressionCheck: false with why ("does not compile: ...",
// "names 'x', which is no column, computed field, retrieval argument or
// band", "names column #9, but the table has 7 columns").
bool CheckDwSourceExpression(const dwsyntax::CDwModel& model, std::string_view expression, std::string& why);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_EXPRESSION_CHECK_H_
