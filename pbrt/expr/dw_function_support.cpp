/*
 * Wraps a strict body in a closure that holds a copy of the letters and loads every argument
 * through CDwArgsLoader. The closure answers null when any argument is null, and otherwise runs
 * the body. The loader is a friend of CDwArgs and fills its value pointers. DwWholeNumber
 * truncates toward zero only for finite numbers within int range.
 */
#include "expr/dw_function_support.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pbrt::expr {

class CDwArgsLoader {
 public:
  // False when an argument cannot be evaluated or has the wrong kind.
  static bool Load(CDwCall& call, const std::string& params, CDwArgs& args, bool& anyNull) {
    anyNull = false;
    // Arguments past kMax are not loaded. Registration clamps MaxArgs to kMax.
    args.ArgsGiven = call.ArgCount() < CDwArgs::kMax ? call.ArgCount() : CDwArgs::kMax;
    for (int i = 0; i < args.ArgsGiven; ++i) {
      const CDwValue* v = call.Arg(i);
      if (!v) return false;
      args.Values[i] = v;
      // A null skips the kind check, but loading goes on. A later argument that cannot be
      // evaluated or has the wrong kind still fails the call instead of giving null.
      if (v->IsNull()) {
        anyNull = true;
        continue;
      }
      // The last letter repeats: with "ns" and three arguments, the checks are n, s, s.
      char letter = params.empty() ? '*' : params[std::min(static_cast<std::size_t>(i), params.size() - 1)];
      bool fits = letter == '*' || (letter == 'n' && v->Kind() == EDwValueKind::Number) ||
                  (letter == 's' && v->Kind() == EDwValueKind::String) ||
                  (letter == 'b' && v->Kind() == EDwValueKind::Boolean) || (letter == 'd' && v->IsDateLike());
      if (!fits) return false;
    }
    return true;
  }
};

void RegisterDwStrict(CDwFunctionRegistry& registry, const char* name, int minArgs, int maxArgs, const char* params,
                      char result, FDwStrictBody body) {
  CDwSignature signature;
  signature.MinArgs = minArgs;
  signature.MaxArgs = maxArgs < CDwArgs::kMax ? maxArgs : CDwArgs::kMax;
  signature.Params = params;
  signature.Result = result;
  std::string letters = params;
  // The letters are copied into a std::string, so the closure does not keep the caller's char
  // pointer.
  registry.Register(name, signature, [letters, body = std::move(body)](CDwCall& call, CDwValue& out) {
    CDwArgs args;
    bool anyNull = false;
    if (!CDwArgsLoader::Load(call, letters, args, anyNull)) return false;
    if (anyNull) {
      out.SetNull();
      return true;
    }
    return body(args, out);
  });
}

bool DwWholeNumber(double value, long long& out) {
  // Bounds are checked before truncation: 2147483647.9 passes and becomes 2147483647, while
  // -2147483648.5 fails.
  if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0) return false;
  out = static_cast<long long>(std::trunc(value));
  return true;
}

}  // namespace pbrt::expr
