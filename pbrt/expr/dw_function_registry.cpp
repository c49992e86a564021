/*
 * Keeps functions in a map keyed by the lower-cased name, so registering and finding ignore ASCII
 * letter case. The count-only Register fills a signature and defers to the full one. The core
 * registration adds If, with exactly three arguments and a boolean first.
 */
#include "expr/dw_function_registry.h"

#include "dwsyntax/dw_text.h"

namespace pbrt::expr {

namespace {

// Only the chosen branch is evaluated: argument 2 when the condition is null or false, otherwise
// argument 1. For example, If(null, 1, 2) gives 2, and If(5, 1, 2) fails.
bool EvaluateIf(CDwCall& call, CDwValue& result) {
  const CDwValue* condition = call.Arg(0);
  if (!condition) return false;
  if (!condition->IsNull() && condition->Kind() != EDwValueKind::Boolean) return false;
  const CDwValue* chosen = call.Arg(condition->IsNull() || !condition->AsBoolean() ? 2 : 1);
  if (!chosen) return false;
  result = *chosen;
  return true;
}

}  // namespace

void CDwFunctionRegistry::Register(std::string_view name, int minArgs, int maxArgs, FDwFunctionBody body) {
  CDwSignature signature;
  signature.MinArgs = minArgs;
  signature.MaxArgs = maxArgs;
  Register(name, signature, std::move(body));
}

void CDwFunctionRegistry::Register(std::string_view name, const CDwSignature& signature, FDwFunctionBody body) {
  std::string key = dwsyntax::ToLowerAscii(name);
  // For a new name, operator[] inserts a default entry. Element references in an unordered_map
  // survive rehashing, which the pointers returned by Find rely on.
  CDwFunction& f = FunctionTable[key];  // an existing entry is updated in place, so pointers to it stay valid
  f.Name = key;
  f.MinArgs = signature.MinArgs;
  f.MaxArgs = signature.MaxArgs;
  f.Params = signature.Params;
  f.Result = signature.Result;
  f.TakesRange = signature.TakesRange;
  f.Body = std::move(body);
}

const CDwFunction* CDwFunctionRegistry::Find(std::string_view name) const {
  auto it = FunctionTable.find(dwsyntax::ToLowerAscii(name));
  return it == FunctionTable.end() ? nullptr : &it->second;
}

void RegisterDwCoreFunctions(CDwFunctionRegistry& registry) {
  CDwSignature signature;
  signature.MinArgs = 3;
  signature.MaxArgs = 3;
  // The boolean condition comes first, then any kind for the two branches.
  signature.Params = "b**";
  registry.Register("if", signature, EvaluateIf);
}

}  // namespace pbrt::expr
