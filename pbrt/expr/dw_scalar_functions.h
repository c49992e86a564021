// The DataWindow's scalar expression functions: conversions, dates, texts,
// numbers, tests of value kinds and the row-context functions.
//
// Names match regardless of letter case. Unless a function says otherwise,
// a null argument gives a null result, an argument of the wrong kind that
// compilation could not see (a column, a function result) makes the call
// impossible to evaluate at that row ("!"), and so does a value that has no
// meaning for the function (Sqrt(-1), Mod(x, 0)).
//
// Texts are narrow ANSI text and are counted in bytes, as PowerBuilder's
// ANSI runtime counts them (Len, Left, Right, Mid, Pos, Fill, Replace and
// Match work on bytes; a double-byte character counts 2). Upper, Lower and
// WordCap leave the second byte of a double-byte character alone.
//
// Numbers are doubles: Dec and Real give the number as read.
#ifndef VELMORA_PBRT_EXPR_DW_SCALAR_FUNCTIONS_H_
#define VELMORA_PBRT_EXPR_DW_SCALAR_FUNCTIONS_H_

#include <functional>
#include <string>
#include <string_view>

#include "expr/dw_function_registry.h"
#include "expr/dw_value.h"

namespace pbrt::expr {

struct CDwFunctionHooks {
  // String(value, format): writes value as the display format says; false
  // when the format cannot be applied (the call then cannot be evaluated).
  // Empty: the format is ignored and String(value) is given. Also writes
  // String(date) without a format, as "[shortdate]" (FormatDwDefaultText).
  std::function<bool(const CDwValue& value, std::string_view format, std::string& out)> Format;
  // Today() and Now(): the local date and time. Empty: the system clock.
  std::function<CDwDateTime()> Now;
};

// Registers every function of this header, If (RegisterDwCoreFunctions) and
// the aggregates (dw_aggregate_functions.h).
void RegisterDwScalarFunctions(CDwFunctionRegistry& registry, const CDwFunctionHooks& hooks = CDwFunctionHooks());

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_SCALAR_FUNCTIONS_H_
