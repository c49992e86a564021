/*
 * Reads the retrieval argument list from the table block's "arguments" attribute and turns bound
 * text into typed values. FindDwRetrievalArgument rebuilds the list on each call and matches names
 * in any letter case. DwRetrievalArgumentValue chooses a number, date-time or string conversion
 * from the declared type.
 */
#include "dwengine/dw_retrieval_arguments.h"

#include "expr/dw_date_text.h"
#include "expr/dw_number_text.h"

namespace pbrt::dwengine {

std::vector<CDwRetrievalArgument> DwRetrievalArguments(const dwsyntax::CDwModel& model) {
  std::vector<CDwRetrievalArgument> arguments;
  const dwsyntax::CDwAttributeValue* list = model.Table.Attributes.Find("arguments");
  if (list == nullptr || !list->IsList()) return arguments;
  for (const auto& item : list->Items) {
    CDwRetrievalArgument argument;
    // An entry is either a (name, type) list or a bare name; a bare name leaves Type empty, which
    // the conversion treats as string.
    if (item.Value.IsList()) {
      const auto& parts = item.Value.Items;
      if (!parts.empty()) argument.Name = parts[0].Value.Text;
      if (parts.size() > 1) argument.Type = dwsyntax::ToLowerAscii(parts[1].Value.Text);
    } else {
      argument.Name = item.Value.Text;
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

int FindDwRetrievalArgument(const dwsyntax::CDwModel& model, std::string_view name) {
  std::vector<CDwRetrievalArgument> arguments = DwRetrievalArguments(model);
  for (size_t i = 0; i < arguments.size(); ++i) {
    // Unnamed entries never match, but they still count, so the index lines up with ArgumentValues
    // by position.
    if (!arguments[i].Name.empty() && dwsyntax::EqualsNoCase(arguments[i].Name, name)) return static_cast<int>(i);
  }
  return -1;
}

bool DwRetrievalArgumentValue(std::string_view type, std::string_view text, expr::CDwValue& out) {
  static const char* const kNumberTypes[] = {"number", "decimal", "long", "ulong",  "integer",
                                             "int",    "uint",    "real", "double", "unsignedlong"};
  for (const char* numberType : kNumberTypes) {
    // Comparison is exact, so the type must be lower-case, as DwRetrievalArguments stores it.
    if (type == numberType) {
      double value = 0;
      if (!expr::ParseDwNumberText(text, value)) return false;
      out.SetNumber(value);
      return true;
    }
  }
  if (type == "date" || type == "datetime" || type == "time") {
    expr::EDwValueKind kind = expr::EDwValueKind::Null;
    expr::CDwDateTime value;
    // A time must both parse and read as a Time kind; date and datetime go through ReadDwDateText.
    bool read = type == "time" ? expr::ParseDwDateTimeText(text, kind, value) && kind == expr::EDwValueKind::Time
                               : expr::ReadDwDateText(text, kind, value);
    if (!read) return false;
    // A declared date stores the Date kind whatever was read; otherwise a Time reading stays Time
    // and any other becomes DateTime.
    out.SetDateTime(type == "date"                     ? expr::EDwValueKind::Date
                    : kind == expr::EDwValueKind::Time ? expr::EDwValueKind::Time
                                                       : expr::EDwValueKind::DateTime,
                    value);
    return true;
  }
  // Any other type, the empty one included, stores the text unchanged and never fails.
  out.SetString(text);
  return true;
}

}  // namespace pbrt::dwengine
