// Ordering of two values as the expression operators = <> < > <= >= see it.
#ifndef VELMORA_PBRT_EXPR_DW_VALUE_COMPARE_H_
#define VELMORA_PBRT_EXPR_DW_VALUE_COMPARE_H_

#include "expr/dw_value.h"

namespace pbrt::expr {

enum class EDwOrder { Less, Equal, Greater, Null, Mismatch };

// Null when either side is null (a comparison with null is never true).
// Numbers compare numerically, texts byte by byte (case-sensitive), booleans
// with false < true, dates and times by their fields (a date meets a datetime
// as that day at 00:00:00). A text meets a number or a date by what it reads
// as (ParseDwNumberText, ParseDwDateTimeText). Any other pairing, or a text
// that does not read as the other side's kind, is a Mismatch: the expression
// cannot be evaluated.
EDwOrder CompareDwValues(const CDwValue& a, const CDwValue& b);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_VALUE_COMPARE_H_
