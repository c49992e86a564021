// How a layout asks its DataWindow: Describe with one pair of enclosing
// quotes removed, values split from the expression behind their tab, and
// object properties whose expressions are evaluated at once or kept.
#include "context/datastore_items.h"
#include "context/text_helpers.h"
#include "layout/dw_layout.h"

std::string CDwLayout::Describe(const std::string& property) const {
  return RemoveEnclosingQuotes(DsDescribe(Handle, property));
}

std::string CDwLayout::DescribeObject(const std::string& objectName, const std::string& attribute) const {
  return Describe(objectName + "." + attribute);
}

void CDwLayout::DescribeWithExpression(const std::string& property, std::string& value, std::string& expression) const {
  value = Describe(property);
  expression.clear();
  if (IsNoValue(value)) {
    value.clear();
    return;
  }
  const size_t tab = value.find('\t');
  if (tab != std::string::npos) {
    expression = value.substr(tab + 1);
    if (!expression.empty() && expression.back() == '"') expression.pop_back();
    std::string before = value.substr(0, tab);
    if (!before.empty() && before.front() == '"') before.erase(0, 1);
    value = Trim(before);
  }
  // A default written where the expression goes ("0~t255") is the value.
  if (IsNumeric(expression)) {
    value = expression;
    expression.clear();
  }
}

void CDwLayout::GetObjectProperty(const std::string& objectName, const std::string& attribute, std::string& value,
                                  std::string& expression) {
  DescribeWithExpression(objectName + "." + attribute, value, expression);
  if (!expression.empty() && RowCount > 0) {
    // Bands shown once take the value of the row they are printed with.
    const std::string band = Describe(objectName + ".Band");
    if (band.find("header") != std::string::npos || band == "foreground" || band == "background") {
      value = Evaluate(expression, 1);
      expression.clear();
    } else if (band == "summary" || band == "footer") {
      value = Evaluate(expression, RowCount);
      expression.clear();
    }
  }
  if (!expression.empty() && ToLowerText(attribute) != "visible") RegisterExpression(expression);
}
