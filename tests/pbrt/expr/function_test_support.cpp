#include "pbrt/expr/function_test_support.h"

#include "expr/dw_evaluator.h"
#include "expr/dw_value_text.h"

namespace pbrt_test {

using pbrt::expr::CDwDateTime;
using pbrt::expr::CDwValue;

std::unique_ptr<CTableRowSource> FunctionRows() {
  auto rows = std::make_unique<CTableRowSource>(
      std::vector<std::string>{"name", "amount", "qty", "d", "t", "dt", "code", "status", "txt_num"});
  CDwDateTime dt1{{2005, 1, 31}, {10, 30, 0, 0}};
  CDwDateTime dt2{{2004, 12, 29}, {23, 59, 59, 0}};
  rows->AddRow({CDwValue::String("boston, MASSACHUSETTS"), CDwValue::Number(9.625), CDwValue::Number(20),
                CDwValue::Date(2005, 1, 31), CDwValue::Time(19, 1, 31), CDwValue::DateTime(dt1), CDwValue::String("A"),
                CDwValue::Number(1), CDwValue::String("24")});
  rows->AddRow({CDwValue::String("joe MaCdonald"), CDwValue::Number(-9.625), CDwValue::Number(25),
                CDwValue::Date(2004, 12, 29), CDwValue::Time(0, 0, 0), CDwValue::DateTime(dt2), CDwValue::String("B"),
                CDwValue::Number(2), CDwValue::String("x1")});
  rows->AddRow(std::vector<CDwValue>(9));
  return rows;
}

bool CFakeEvalContext::RowHeight(long row, double& height) const {
  height = 60 + row;
  return true;
}

bool CFakeEvalContext::LookUpDisplay(int column, long row, std::string& text) const {
  if (column <= 0) return false;
  text = "col" + std::to_string(column) + "@" + std::to_string(row);
  return true;
}

bool CFakeEvalContext::Describe(std::string_view request, std::string& answer) const {
  answer = request == "datawindow.lastrowonpage" ? "3" : "!";
  return true;
}

bool CFakeEvalContext::DateText(const CDwValue& value, std::string& text) const {
  text = "<" + pbrt::expr::FormatDwValueText(value) + ">";
  return true;
}

pbrt::expr::CDwFunctionHooks FakeHooks() {
  pbrt::expr::CDwFunctionHooks hooks;
  hooks.Now = [] { return CDwDateTime{{2026, 12, 13}, {14, 45, 7, 250000}}; };
  hooks.Format = [](const CDwValue& value, std::string_view format, std::string& out) {
    if (format == "bad") return false;
    out = "[" + std::string(format) + "|" + pbrt::expr::FormatDwValueText(value) + "]";
    return true;
  };
  return hooks;
}

CExpressionRunner::CExpressionRunner(const pbrt::expr::CDwFunctionHooks& hooks, bool withContext)
    : TableRows(FunctionRows()), WithContext(withContext), Cache(FunctionTable) {
  pbrt::expr::RegisterDwScalarFunctions(FunctionTable, hooks);
}

std::string CExpressionRunner::Evaluate(const std::string& text, long row, std::string* error) {
  pbrt::expr::CDwExpression expression;
  std::string message;
  if (!Cache.Compile(text, expression, &message)) {
    if (error) *error = message;
    return "!";
  }
  pbrt::expr::CDwEvaluator evaluator;
  if (WithContext) evaluator.SetContext(&Context);
  if (!evaluator.Bind(expression, *TableRows, &message)) {
    if (error) *error = message;
    return "!";
  }
  const CDwValue* v = evaluator.Evaluate(row);
  if (!v) return "!";
  std::string body = pbrt::expr::FormatDwValueText(*v);
  switch (v->Kind()) {
    case pbrt::expr::EDwValueKind::Null:
      return "null";
    case pbrt::expr::EDwValueKind::String:
      return "'" + body + "'";
    case pbrt::expr::EDwValueKind::Date:
      return "d:" + body;
    case pbrt::expr::EDwValueKind::Time:
      return "t:" + body;
    case pbrt::expr::EDwValueKind::DateTime:
      return "dt:" + body;
    default:
      return body;
  }
}

}  // namespace pbrt_test
