#include "dwengine/dw_expressions.h"

#include "display_format.h"
#include "dw_evaluator.h"
#include "dw_expression_cache.h"
#include "dw_find.h"
#include "dw_function_registry.h"
#include "dw_scalar_functions.h"
#include "dw_value_text.h"
#include "dwengine/dw_crosstab_functions.h"

namespace dwengine {
namespace {

// String(value, format) in expressions formats as the display formats do.
bool FormatWithDisplayFormat(const pbrt::CDwValue& value, std::string_view format, std::string& out) {
  switch (value.Kind()) {
    case pbrt::EDwValueKind::Number:
      out = pbrt::FormatNumber(value.AsNumber(), format);
      return true;
    case pbrt::EDwValueKind::String:
      out = pbrt::FormatString(value.AsString(), format);
      return true;
    case pbrt::EDwValueKind::Date:
    case pbrt::EDwValueKind::Time:
    case pbrt::EDwValueKind::DateTime: {
      const pbrt::CDwDateTime& t = value.AsDateTime();
      pbrt::CDateTimeValue v;
      v.Year = t.year;
      v.Month = t.month;
      v.Day = t.day;
      v.Hour = t.hour;
      v.Minute = t.minute;
      v.Second = t.second;
      v.Microsecond = t.microsecond;
      v.Kind = value.Kind() == pbrt::EDwValueKind::Date   ? pbrt::EDateTimeKind::Date
               : value.Kind() == pbrt::EDwValueKind::Time ? pbrt::EDateTimeKind::Time
                                                          : pbrt::EDateTimeKind::DateTime;
      out = pbrt::FormatDateTime(v, format);
      return true;
    }
    default:
      out = pbrt::FormatDwValueText(value);
      return true;
  }
}

pbrt::CDwExpressionCache& Cache() {
  static const pbrt::CDwFunctionRegistry* registry = [] {
    auto* functions = new pbrt::CDwFunctionRegistry();
    pbrt::CDwFunctionHooks hooks;
    hooks.format = &FormatWithDisplayFormat;
    pbrt::RegisterDwScalarFunctions(*functions, hooks);
    RegisterDwCrosstabFunctions(*functions);
    return functions;
  }();
  static pbrt::CDwExpressionCache cache(*registry, 128);
  return cache;
}

}  // namespace

long FindDwRow(const CDwDataWindow& dw, std::string_view expression, long first, long last) {
  return pbrt::DwFind(Cache(), dw, expression, first, last);
}

bool CompileDwExpression(std::string_view text, pbrt::CDwExpression& out) {
  return Cache().Compile(text, out, nullptr);
}

bool EvaluateDwExpression(const CDwDataWindow& dw, std::string_view expression, long row, pbrt::CDwValue& out) {
  return dw.EvalState().Evaluate(dw, expression, 0, row, out);
}

std::string DwValueText(const pbrt::CDwValue& value) { return pbrt::FormatDwValueText(value); }

std::string DwValueTextWithoutFormat(const pbrt::CDwValue& value) {
  return pbrt::FormatDwDefaultText(value, &FormatWithDisplayFormat);
}

}  // namespace dwengine
