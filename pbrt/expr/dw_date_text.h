// Reading dates and times from text, for comparisons of date, time and
// datetime items with quoted literals ("ship_date='2026-12-13'").
#ifndef VELMORA_PBRT_EXPR_DW_DATE_TEXT_H_
#define VELMORA_PBRT_EXPR_DW_DATE_TEXT_H_

#include <string_view>

#include "expr/dw_value.h"

namespace pbrt::expr {

// Accepts "YYYY-MM-DD" (or with '/'), optionally followed by a blank or 'T'
// and a time; and a time alone, "hh:mm[:ss[.ffffff]]". Leading and trailing
// blanks are ignored. kind receives Date, Time or DateTime by what the text
// holds. False for anything else or for out-of-range fields.
bool ParseDwDateTimeText(std::string_view text, EDwValueKind& kind, CDwDateTime& out);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_DATE_TEXT_H_
