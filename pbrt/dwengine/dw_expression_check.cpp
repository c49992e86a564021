#include "dwengine/dw_expression_check.h"

#include <vector>

#include "dwengine/dw_retrieval_arguments.h"
#include "dwsyntax/dw_text.h"
#include "expr/dw_expr_parser.h"

namespace pbrt::dwengine {
namespace {

bool IsComputeName(const dwsyntax::CDwModel& model, std::string_view name) {
  for (const dwsyntax::CDwObject& object : model.Objects) {
    if (object.Type == "compute" && dwsyntax::EqualsNoCase(object.RuntimeName(), name)) return true;
  }
  return false;
}

// The words a condition may be written with.
bool IsBooleanWord(std::string_view name) {
  return dwsyntax::EqualsNoCase(name, "true") || dwsyntax::EqualsNoCase(name, "false");
}

bool NamesSomething(const dwsyntax::CDwModel& model, std::string_view name) {
  return model.FindColumn(name) >= 0 || IsComputeName(model, name) || FindDwRetrievalArgument(model, name) >= 0 ||
         model.FindBand(name) >= 0 || IsBooleanWord(name);
}

}  // namespace

bool CheckDwSourceExpression(const dwsyntax::CDwModel& model, std::string_view expression, std::string& why) {
  std::vector<expr::CDwColumnRef> columns;
  std::string error;
  if (!expr::CheckDwExpressionForm(expression, columns, error)) {
    why = "does not compile: " + error;
    return false;
  }
  const size_t tableColumns = model.Table.Columns.size();
  for (const expr::CDwColumnRef& column : columns) {
    if (column.Number > 0 && static_cast<size_t>(column.Number) > tableColumns) {
      why = "names column #" + std::to_string(column.Number) + ", but the table has " + std::to_string(tableColumns) +
            (tableColumns == 1 ? " column" : " columns");
      return false;
    }
    if (column.Number == 0 && !NamesSomething(model, column.Name)) {
      why = "names '" + column.Name + "', which is no column, computed field, retrieval argument or band";
      return false;
    }
  }
  return true;
}

}  // namespace pbrt::dwengine
