#include "dwengine/dw_expressions.h"

#include <cstdio>

#include "dw_evaluator.h"
#include "dw_expression_cache.h"
#include "dw_find.h"
#include "dw_function_registry.h"
#include "dw_number_text.h"

namespace dwengine {
namespace {

pbrt::CDwExpressionCache& Cache() {
  static const pbrt::CDwFunctionRegistry* registry = [] {
    auto* functions = new pbrt::CDwFunctionRegistry();
    pbrt::RegisterDwCoreFunctions(*functions);
    return functions;
  }();
  static pbrt::CDwExpressionCache cache(*registry, 128);
  return cache;
}

}  // namespace

long FindDwRow(const CDwDataWindow& dw, std::string_view expression, long first, long last) {
  return pbrt::DwFind(Cache(), dw, expression, first, last);
}

bool EvaluateDwExpression(const CDwDataWindow& dw, std::string_view expression, long row, pbrt::CDwValue& out) {
  pbrt::CDwExpression compiled;
  if (!Cache().Compile(expression, compiled, nullptr)) return false;
  pbrt::CDwEvaluator evaluator;
  if (!evaluator.Bind(compiled, dw, nullptr)) return false;
  const pbrt::CDwValue* value = evaluator.Evaluate(row);
  if (value == nullptr) return false;
  out = *value;
  return true;
}

std::string DwValueText(const pbrt::CDwValue& value) {
  char buffer[64];
  const pbrt::CDwDateTime& t = value.AsDateTime();
  switch (value.Kind()) {
    case pbrt::EDwValueKind::Null:
      return {};
    case pbrt::EDwValueKind::Number:
      return pbrt::FormatDwNumber(value.AsNumber());
    case pbrt::EDwValueKind::String:
      return value.AsString();
    case pbrt::EDwValueKind::Boolean:
      return value.AsBoolean() ? "true" : "false";
    case pbrt::EDwValueKind::Date:
      std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", t.year, t.month, t.day);
      return buffer;
    case pbrt::EDwValueKind::Time:
      std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
      return buffer;
    case pbrt::EDwValueKind::DateTime:
      std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                    t.second);
      return buffer;
  }
  return {};
}

}  // namespace dwengine
