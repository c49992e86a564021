#include "dw_scalar_functions.h"

#include "dw_aggregate_functions.h"
#include "dw_function_support.h"

namespace pbrt {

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

}  // namespace pbrt
