// The aggregate functions: Sum, Avg, Count, Max, Min, First, Last,
// CumulativeSum, CumulativePercent and Percent, each over the rows of its
// range (see CDwCall::RangeRows): "sum(salary for group 1)".
//
// Null values are skipped: Sum, Avg, Max and Min take the values that are
// not null, and give null when there are none; Count counts the values that
// are not null (0 for none). First and Last give the item at the range's
// first and last row, null or not. CumulativeSum is the sum of the values
// from the range's first row to the current one (null until one is seen),
// CumulativePercent that sum over the range's Sum, Percent the value at the
// current row over the range's Sum. DISTINCT takes each value once (at the
// first row holding it). A value of the wrong kind (a text in Sum, a text
// and a number in Max) makes the aggregate impossible to evaluate ("!").
//
// Max and Min keep their scalar form: with two arguments they are the
// larger and the smaller of two numbers; with one (and a range or not) they
// are the aggregates, over numbers, texts or dates.
//
// Each result is computed once per call and range of rows and read from the
// evaluator's memo for every other row of the range.
#ifndef VELMORA_PBRT_EXPR_DW_AGGREGATE_FUNCTIONS_H_
#define VELMORA_PBRT_EXPR_DW_AGGREGATE_FUNCTIONS_H_

#include "expr/dw_function_registry.h"

namespace pbrt::expr {

void RegisterDwAggregateFunctions(CDwFunctionRegistry& registry);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_AGGREGATE_FUNCTIONS_H_
