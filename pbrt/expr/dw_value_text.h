// A value as unformatted text: what String(value) gives without a format.
#ifndef VELMORA_PBRT_EXPR_DW_VALUE_TEXT_H_
#define VELMORA_PBRT_EXPR_DW_VALUE_TEXT_H_

#include <string>

#include "expr/dw_value.h"

namespace pbrt::expr {

// Numbers as plain decimal text (FormatDwNumber), texts as themselves, dates
// yyyy-mm-dd, times hh:mm:ss, datetimes yyyy-mm-dd hh:mm:ss (times with a
// fraction add .ffffff), booleans "true" or "false", null the empty text.
std::string FormatDwValueText(const CDwValue& value);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_VALUE_TEXT_H_
