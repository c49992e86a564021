// The crosstab functions of computed fields in a crosstab's detail band:
// CrosstabSum(n), CrosstabAvg(n), CrosstabCount(n), CrosstabMax(n) and
// CrosstabMin(n) total the cells of the n-th value expression (from 1) in
// the row being evaluated, across the crosstab's columns. Null cells are
// skipped; without any, Count gives 0 and the others null. They can be
// evaluated only on a DataWindow in crosstab static mode (dw_crosstab.h).
#ifndef VELMORA_PBRT_DWENGINE_DW_CROSSTAB_FUNCTIONS_H_
#define VELMORA_PBRT_DWENGINE_DW_CROSSTAB_FUNCTIONS_H_

#include "expr/dw_function_registry.h"

namespace pbrt::dwengine {

void RegisterDwCrosstabFunctions(expr::CDwFunctionRegistry& registry);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_CROSSTAB_FUNCTIONS_H_
