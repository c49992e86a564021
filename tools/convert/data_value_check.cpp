#include "data_value_check.h"

#include <algorithm>

#include "data_file_text.h"

namespace {

using pbrt::dwsyntax::EDwBaseType;

// The value as written, quoted where blanks would be lost in the sentence.
std::string ValueInWords(std::string_view value) {
  const bool blankEdge = value.empty() || value.front() == ' ' || value.back() == ' ';
  return blankEdge ? "\"" + std::string(value) + "\"" : std::string(value);
}

}  // namespace

std::string TypeInWords(const pbrt::dwsyntax::CDwColumnType& type) {
  switch (type.Base) {
    case EDwBaseType::Long:
      return "a long";
    case EDwBaseType::ULong:
      return "an unsigned long";
    case EDwBaseType::Number:
      return "a number";
    case EDwBaseType::Real:
      return "a real";
    case EDwBaseType::Decimal:
      return "a decimal";
    case EDwBaseType::Date:
      return "a date (yyyy-mm-dd)";
    case EDwBaseType::Time:
      return "a time (hh:mm:ss)";
    case EDwBaseType::DateTime:
      return type.Spelling.rfind("timestamp", 0) == 0 ? "a timestamp (yyyy-mm-dd hh:mm:ss)"
                                                      : "a datetime (yyyy-mm-dd hh:mm:ss)";
    case EDwBaseType::Char:
    case EDwBaseType::Other:
      break;
  }
  return std::string();
}

bool CheckRowValues(std::string_view text, const std::vector<CDataColumn>& columns, std::string& error) {
  return ForEachDataLine(text, [&](size_t lineNumber, std::string_view line) {
    size_t at = 0;
    for (size_t column = 0; column < columns.size() && at <= line.size(); ++column) {
      const size_t tab = std::min(line.find('\t', at), line.size());
      const std::string_view value = line.substr(at, tab - at);
      at = tab + 1;
      // The import leaves an empty value null and reads every other one as
      // a quoted value of a data block: the word null is no null here.
      pbrt::dwsyntax::CDwCell cell;
      std::string why;
      if (value.empty() || pbrt::dwsyntax::ConvertDataValue(columns[column].Type, value, true, cell, why)) continue;
      const std::string type = TypeInWords(columns[column].Type);
      error = "line " + std::to_string(lineNumber) + ", " + ColumnInWords(columns, column) + ": " +
              (type.empty() ? why : ValueInWords(value) + " is not " + type);
      return false;
    }
    return true;
  });
}
