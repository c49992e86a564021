// The aggregate functions: Sum, Avg, Count, Max, Min, First, Last,
// CumulativeSum, CumulativePercent, Percent, Large and Small, each over the rows of its
// range (see CDwCall::RangeRows): "sum(salary for group 1)".
//
// Null values are skipped: Sum, Avg, Max and Min take the values that are
// not null, and give null when there are none; Count counts the values that
// are not null (0 for none). First and Last give the item at the range's
// first and last row, null or not. CumulativeSum is the sum of the values
// from the range's first row to the current one (null until one is seen),
// CumulativePercent that sum over the range's Sum, Percent the value at the
// current row over the range's Sum. DISTINCT takes each value once (at the
// first row holding it); "DISTINCT expr1, expr2" takes the first row of each
// combination of those expressions' values instead. A value of the wrong kind (a text in Sum, a text
// and a number in Max) makes the aggregate impossible to evaluate ("!").
//
// Sum, Avg and CumulativeSum of decimals (whole numbers among them) are
// decimals, exact; with any double that has a fraction they are doubles.
//
// Large(returnexp, sortexp, n) and Small(...) give returnexp at the row whose
// sortexp takes the nth place from the largest (smallest); rows whose sortexp
// is null take none, equal ones keep their row order, and past the last
// place the answer is null.
//
// Max and Min keep their scalar form: with two arguments they are the
// larger and the smaller of two numbers; with one (and a range or not) they
// are the aggregates, over numbers, texts or dates.
//
// Each result is computed once per call and range of rows and read from the
// evaluator's memo for every other row of the range.
#ifndef VELMORA_PBRT_EXPR_DW_AGGREGATE_FUNCTIONS_H_
#define VELMORA_PBRT_EXPR_DW_AGGREGATE_FUNCTIONS_H_

#include <vector>

#include "expr/dw_function_registry.h"

namespace pbrt::expr {

void RegisterDwAggregateFunctions(CDwFunctionRegistry& registry);

// What an aggregate of up to maxArgs arguments takes and gives, with a range.
CDwSignature DwAggregateSignature(int maxArgs, const char* params, char result);

// Reduces the numbers of an aggregate's rows to its result.
using FDwNumberReduce = bool (*)(std::vector<double>& values, CDwValue& result);

// An aggregate over the numbers of argument 0 in the call's range that are
// not null (DISTINCT as above), reduced once per range and kept in the
// call's memo. False when the range or a value cannot be read, a value is
// not a number, or reduce fails.
bool EvaluateDwNumberAggregate(CDwCall& call, FDwNumberReduce reduce, CDwValue& result);

// Median, Mode, StDev, StDevP, Var and VarP (dw_statistic_functions.cpp).
void RegisterDwStatisticFunctions(CDwFunctionRegistry& registry);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_AGGREGATE_FUNCTIONS_H_
