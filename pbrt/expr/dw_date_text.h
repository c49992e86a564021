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

// A date as Date(text) and IsDate read it (dw_date_words.cpp): the forms
// above, and month, day and year in the forms people write them: "12-31-99",
// "7/4/1999", "Jan 1, 2004", "4 July 1999", "1999 July 4" (numbers month
// first unless the year leads; a two-digit year is 1950..2049; month names
// in English, whole or cut to three letters or more), optionally followed by
// a time. kind receives Date or DateTime. False for a time alone and
// anything else.
bool ReadDwDateText(std::string_view text, EDwValueKind& kind, CDwDateTime& out);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_DATE_TEXT_H_
