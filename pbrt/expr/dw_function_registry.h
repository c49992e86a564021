// The functions an expression may call, found by name (regardless of letter
// case) when the expression is compiled. The engine fills one registry; the
// core registers what searches need (RegisterDwCoreFunctions).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dw_value.h"

namespace pbrt {

class CDwEvaluator;
class IDwRowSource;

// One call being evaluated, as its function sees it. Arguments are evaluated
// only when asked for, so that If() evaluates only the branch it takes.
class CDwCall {
 public:
  CDwCall(CDwEvaluator& evaluator, const std::uint32_t* args, int count)
      : evaluator_(evaluator), args_(args), count_(count) {}

  int ArgCount() const { return count_; }
  // Argument i (0-based) at the current row; null when it cannot be evaluated.
  // Valid until the same argument is evaluated again.
  const CDwValue* Arg(int i);
  const IDwRowSource& Source() const;
  long Row() const;

 private:
  CDwEvaluator& evaluator_;
  const std::uint32_t* args_;
  int count_;
};

// Writes the call's value into result; false when it cannot be evaluated.
using FDwFunctionBody = std::function<bool(CDwCall& call, CDwValue& result)>;

struct CDwFunction {
  std::string name;  // lower-case
  int min_args = 0;
  int max_args = 0;
  FDwFunctionBody body;
};

class CDwFunctionRegistry {
 public:
  // Adds or replaces the function of that name.
  void Register(std::string_view name, int min_args, int max_args, FDwFunctionBody body);
  // Null when no function has that name. The pointer stays valid while the
  // registry lives (functions are never removed).
  const CDwFunction* Find(std::string_view name) const;

 private:
  std::unordered_map<std::string, CDwFunction> functions_;
};

// If(condition, a, b): a when the condition is true, b when it is false or
// null; a condition that is not a boolean cannot be evaluated.
void RegisterDwCoreFunctions(CDwFunctionRegistry& registry);

}  // namespace pbrt
