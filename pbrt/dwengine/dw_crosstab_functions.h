// The crosstab functions of computed fields in a crosstab's detail band:
// CrosstabSum(n), CrosstabAvg(n), CrosstabCount(n), CrosstabMax(n) and
// CrosstabMin(n) total the cells of the n-th value expression (from 1) in
// the row being evaluated, across the crosstab's columns. Null cells are
// skipped; without any, Count gives 0 and the others null. The forms
// (n, column, groupvalue) take only the columns whose keys other than key
// number `column` read groupvalue ("@key" takes all). They read the grid
// static mode gives, whether static mode is on or not (CDwCrosstabView): a
// source row reads the grid row of its row key. They cannot be evaluated on
// a DataWindow without a crosstab.
#ifndef VELMORA_PBRT_DWENGINE_DW_CROSSTAB_FUNCTIONS_H_
#define VELMORA_PBRT_DWENGINE_DW_CROSSTAB_FUNCTIONS_H_

#include "expr/dw_function_registry.h"

namespace pbrt::dwengine {

void RegisterDwCrosstabFunctions(expr::CDwFunctionRegistry& registry);

}  // namespace pbrt::dwengine

#endif  // VELMORA_PBRT_DWENGINE_DW_CROSSTAB_FUNCTIONS_H_
