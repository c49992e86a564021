// Shared by the function families: all arguments evaluated up front, checked
// against the signature's letters, and a null argument giving null.
#ifndef VELMORA_PBRT_EXPR_DW_FUNCTION_SUPPORT_H_
#define VELMORA_PBRT_EXPR_DW_FUNCTION_SUPPORT_H_

#include <functional>
#include <string>

#include "expr/dw_function_registry.h"
#include "expr/dw_value.h"

namespace pbrt::expr {

class CDwArgs {
 public:
  static constexpr int kMax = 8;

  int Count() const { return ArgsGiven; }
  const CDwValue& operator[](int i) const { return *Values[i]; }
  double Number(int i) const { return Values[i]->AsNumber(); }
  const std::string& Text(int i) const { return Values[i]->AsString(); }
  const CDwDateTime& Date(int i) const { return Values[i]->AsDateTime(); }
  EDwValueKind Kind(int i) const { return Values[i]->Kind(); }

 private:
  friend class CDwArgsLoader;
  const CDwValue* Values[kMax] = {};
  int ArgsGiven = 0;
};

using FDwStrictBody = std::function<bool(const CDwArgs& args, CDwValue& result)>;

// Registers a function whose arguments are all evaluated before body runs:
// any null argument gives null without calling body; an argument whose kind
// does not fit its letter (n s b d; * fits all) cannot be evaluated. At most
// CDwArgs::kMax arguments.
void RegisterDwStrict(CDwFunctionRegistry& registry, const char* name, int minArgs, int maxArgs, const char* params,
                      char result, FDwStrictBody body);

// A whole number that fits an int: the count arguments of Left, Mid, Fill...
bool DwWholeNumber(double value, long long& out);

struct CDwFunctionHooks;
void RegisterDwConversionFunctions(CDwFunctionRegistry& registry, const CDwFunctionHooks& hooks);
void RegisterDwDateFunctions(CDwFunctionRegistry& registry, const CDwFunctionHooks& hooks);
void RegisterDwTextFunctions(CDwFunctionRegistry& registry);
void RegisterDwNumberFunctions(CDwFunctionRegistry& registry);
void RegisterDwRowFunctions(CDwFunctionRegistry& registry);
void RegisterDwMathFunctions(CDwFunctionRegistry& registry);
void RegisterDwCharacterFunctions(CDwFunctionRegistry& registry);

}  // namespace pbrt::expr

#endif  // VELMORA_PBRT_EXPR_DW_FUNCTION_SUPPORT_H_
