// The form of an expression, read without its functions: what a source is
// judged by when its DataWindow is created.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/dw_expr_parser.h"

namespace {

using pbrt::expr::CDwColumnRef;
using pbrt::expr::CheckDwExpressionForm;

struct CFormCase {
  const char* Name;
  const char* Text;
  const char* Columns;  // the columns read, "name" or "#n", joined by ' '; or the error's start
  bool Valid;
};

void PrintTo(const CFormCase& c, std::ostream* os) { *os << c.Name; }

std::string Joined(const std::vector<CDwColumnRef>& columns) {
  std::string text;
  for (const CDwColumnRef& column : columns) {
    if (!text.empty()) text += ' ';
    text += column.Number > 0 ? "#" + std::to_string(column.Number) : column.Name;
  }
  return text;
}

class DwExpressionFormTest : public testing::TestWithParam<CFormCase> {};

TEST_P(DwExpressionFormTest, ReadsTheFormAndItsColumns) {
  const CFormCase& c = GetParam();
  std::vector<CDwColumnRef> columns;
  std::string error;
  ASSERT_EQ(CheckDwExpressionForm(c.Text, columns, error), c.Valid) << error;
  if (c.Valid) {
    EXPECT_EQ(Joined(columns), c.Columns);
  } else {
    EXPECT_EQ(error.rfind(c.Columns, 0), 0u) << error;
  }
}

const CFormCase kForms[] = {
    // Any name before '(' is a call: the application's global functions too,
    // with any number of arguments; a column is read once however often named.
    {"GlobalFunction", "f_rate(Amount, 'NL') * amount", "amount", true},
    {"KnownFunctionWithAnyArguments", "mod(getrow(), 2, 3) = 0", "", true},
    {"AggregateRange", "sum(amount - if(isnull(paid), 0, paid) for group 1)", "amount paid", true},
    {"DistinctKeys", "count(customer for all distinct region)", "customer region", true},
    {"ColumnNumberAndOffset", "#3 + qty[-1]", "#3 qty", true},
    {"CaseClauses", "case(x when 1, 3 to 5 then 'a' when is > 9 then y else z)", "x y z", true},
    {"Like", "name not like 'A%' and city like y", "name city y", true},
    {"OperandsOfAnyKind", "'a' - 1 and 5", "", true},
    {"Unclosed", "sum(amount for group 1", "Expecting ')' instead of end of expression", false},
    {"RangeWithoutGroupNumber", "sum(amount for group)", "Expecting a group number", false},
    {"TwoOperandsInARow", "amount paid", "Unexpected 'paid' at position 8", false},
    {"UnterminatedText", "'abc", "Unterminated string at position 1", false},
    {"Empty", "  ", "Expecting a value instead of end of expression", false},
    {"ColumnNumberZero", "#0 + 1", "Bad column number", false},
};

INSTANTIATE_TEST_SUITE_P(Forms, DwExpressionFormTest, testing::ValuesIn(kForms),
                         [](const testing::TestParamInfo<CFormCase>& info) { return info.param.Name; });

}  // namespace
