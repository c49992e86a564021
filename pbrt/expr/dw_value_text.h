// A value as unformatted text: what String(value) gives without a format.
#ifndef VELMORA_PBRT_EXPR_DW_VALUE_TEXT_H_
#define VELMORA_PBRT_EXPR_DW_VALUE_TEXT_H_

#include <functional>
#include <string>
#include <string_view>

#include "expr/dw_value.h"

namespace pbrt::expr {

// Numbers as plain decimal text (FormatDwNumber), texts as themselves, dates
// yyyy-mm-dd, times hh:mm:ss, datetimes yyyy-mm-dd hh:mm:ss (times with a
// fraction add .ffffff), booleans "true" or "false", null the empty text.
std::string FormatDwValueText(const CDwValue& value);

// Writes value as a display format says; false when it cannot.
using FDwFormat = std::function<bool(const CDwValue& value, std::string_view format, std::string& out)>;

// A value as String(value) gives it: as FormatDwValueText, but dates in the
// user's short date ("[shortdate]", datetimes followed by hh:mm:ss) when
// format is given.
std::string FormatDwDefaultText(const CDwValue& value, const FDwFormat& format);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_VALUE_TEXT_H_
