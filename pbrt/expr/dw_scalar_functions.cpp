/*
 * Registers every scalar function group and then the aggregates into one registry, one call per
 * group; only the conversion and date groups receive the hooks, so String's format and the clock
 * reach those groups alone.
 */
#include "expr/dw_scalar_functions.h"

#include "expr/dw_aggregate_functions.h"
#include "expr/dw_function_support.h"

namespace pbrt::expr {

void RegisterDwScalarFunctions(CDwFunctionRegistry& registry, const CDwFunctionHooks& hooks) {
  RegisterDwCoreFunctions(registry);
  RegisterDwConversionFunctions(registry, hooks);
  RegisterDwDateFunctions(registry, hooks);
  RegisterDwTextFunctions(registry);
  RegisterDwNumberFunctions(registry);
  RegisterDwMathFunctions(registry);
  RegisterDwCharacterFunctions(registry);
  RegisterDwRowFunctions(registry);
  RegisterDwAggregateFunctions(registry);
}

}  // namespace pbrt::expr
