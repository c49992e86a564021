#include "dwengine/dw_expressions.h"

#include "dwengine/dw_crosstab_functions.h"
#include "expr/dw_evaluator.h"
#include "expr/dw_expression_cache.h"
#include "expr/dw_find.h"
#include "expr/dw_function_registry.h"
#include "expr/dw_scalar_functions.h"
#include "expr/dw_value_text.h"
#include "format/display_format.h"

namespace pbrt::dwengine {
namespace {

// String(value, format) in expressions formats as the display formats do.
bool FormatWithDisplayFormat(const expr::CDwValue& value, std::string_view format, std::string& out) {
  switch (value.Kind()) {
    case expr::EDwValueKind::Number:
      out = format::FormatNumber(value.AsNumber(), format);
      return true;
    case expr::EDwValueKind::String:
      out = format::FormatString(value.AsString(), format);
      return true;
    case expr::EDwValueKind::Date:
    case expr::EDwValueKind::Time:
    case expr::EDwValueKind::DateTime: {
      const expr::CDwDateTime& t = value.AsDateTime();
      format::CDateTimeValue v;
      v.Year = t.Date.Year;
      v.Month = t.Date.Month;
      v.Day = t.Date.Day;
      v.Hour = t.Time.Hour;
      v.Minute = t.Time.Minute;
      v.Second = t.Time.Second;
      v.Microsecond = t.Time.Microsecond;
      v.Kind = value.Kind() == expr::EDwValueKind::Date   ? format::EDateTimeKind::Date
               : value.Kind() == expr::EDwValueKind::Time ? format::EDateTimeKind::Time
                                                          : format::EDateTimeKind::DateTime;
      out = format::FormatDateTime(v, format);
      return true;
    }
    case expr::EDwValueKind::Null:
      out = format::FormatNullNumber(format);
      return true;
    default:
      out = expr::FormatDwValueText(value);
      return true;
  }
}

expr::CDwExpressionCache& Cache() {
  static const expr::CDwFunctionRegistry* registry = [] {
    auto* functions = new expr::CDwFunctionRegistry();
    expr::CDwFunctionHooks hooks;
    hooks.Format = &FormatWithDisplayFormat;
    expr::RegisterDwScalarFunctions(*functions, hooks);
    RegisterDwCrosstabFunctions(*functions);
    return functions;
  }();
  static expr::CDwExpressionCache cache(*registry, 128);
  return cache;
}

}  // namespace

long FindDwRow(const CDwDataWindow& dw, std::string_view expression, long first, long last) {
  return expr::DwFind(Cache(), dw, expression, first, last);
}

bool CompileDwExpression(std::string_view text, expr::CDwExpression& out) {
  return Cache().Compile(text, out, nullptr);
}

bool EvaluateDwExpression(const CDwDataWindow& dw, std::string_view expression, long row, expr::CDwValue& out) {
  return dw.EvalState().Evaluate(dw, expression, 0, row, out);
}

std::string DwValueText(const expr::CDwValue& value) { return expr::FormatDwValueText(value); }

std::string DwValueTextWithoutFormat(const expr::CDwValue& value) {
  return expr::FormatDwDefaultText(value, &FormatWithDisplayFormat);
}

}  // namespace pbrt::dwengine
