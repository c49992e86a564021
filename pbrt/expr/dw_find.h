// dwFind: the first row of a range where an expression is true.
#ifndef VELMORA_PBRT_EXPR_DW_FIND_H_
#define VELMORA_PBRT_EXPR_DW_FIND_H_

#include <string_view>

#include "expr/dw_evaluator.h"
#include "expr/dw_expression_cache.h"
#include "expr/dw_row_source.h"

namespace pbrt::expr {

constexpr long kDwFindError = -1;

// Searches rows first..last (1-based) of source, backwards when first > last,
// and answers the first row where expression is true; 0 when no row matches,
// kDwFindError when the expression does not compile, names a missing column,
// is not a condition or cannot be evaluated at a row it reaches.
//
// The range is clipped to the rows that exist: forwards from max(first, 1)
// to min(last, rows), backwards from min(first, rows) down to max(last, 1);
// a range that holds no row answers 0, and so does every search of an empty
// source (the library searches "1 to 0" there).
long DwFind(CDwExpressionCache& cache, const IDwRowSource& source, std::string_view expression, long first, long last);

// The same with an expression already compiled, and an evaluator whose
// buffers the caller keeps from search to search.
long DwFind(const CDwExpression& expression, const IDwRowSource& source, long first, long last,
            CDwEvaluator& evaluator);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_FIND_H_
