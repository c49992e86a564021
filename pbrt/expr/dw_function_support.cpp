#include "expr/dw_function_support.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pbrt::expr {

class CDwArgsLoader {
 public:
  // False when an argument cannot be evaluated or has the wrong kind.
  static bool Load(CDwCall& call, const std::string& params, CDwArgs& args, bool& any_null) {
    any_null = false;
    args.ArgsGiven = call.ArgCount() < CDwArgs::kMax ? call.ArgCount() : CDwArgs::kMax;
    for (int i = 0; i < args.ArgsGiven; ++i) {
      const CDwValue* v = call.Arg(i);
      if (!v) return false;
      args.Values[i] = v;
      if (v->IsNull()) {
        any_null = true;
        continue;
      }
      char letter = params.empty() ? '*' : params[std::min(static_cast<std::size_t>(i), params.size() - 1)];
      bool fits = letter == '*' || (letter == 'n' && v->Kind() == EDwValueKind::Number) ||
                  (letter == 's' && v->Kind() == EDwValueKind::String) ||
                  (letter == 'b' && v->Kind() == EDwValueKind::Boolean) || (letter == 'd' && v->IsDateLike());
      if (!fits) return false;
    }
    return true;
  }
};

void RegisterDwStrict(CDwFunctionRegistry& registry, const char* name, int min_args, int max_args, const char* params,
                      char result, FDwStrictBody body) {
  CDwSignature signature;
  signature.min_args = min_args;
  signature.max_args = max_args < CDwArgs::kMax ? max_args : CDwArgs::kMax;
  signature.params = params;
  signature.result = result;
  std::string letters = params;
  registry.Register(name, signature, [letters, body = std::move(body)](CDwCall& call, CDwValue& out) {
    CDwArgs args;
    bool any_null = false;
    if (!CDwArgsLoader::Load(call, letters, args, any_null)) return false;
    if (any_null) {
      out.SetNull();
      return true;
    }
    return body(args, out);
  });
}

bool DwWholeNumber(double value, long long& out) {
  if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0) return false;
  out = static_cast<long long>(std::trunc(value));
  return true;
}

}  // namespace pbrt::expr
