// Shared by the function tests: a three-row table (the third row all null),
// a fixed clock, a formatter that shows what it was asked, a context that
// answers like a small DataWindow, and expressions rendered as text.
#ifndef VELMORA_TESTS_PBRT_EXPR_FUNCTION_TEST_SUPPORT_H_
#define VELMORA_TESTS_PBRT_EXPR_FUNCTION_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "expr/dw_eval_context.h"
#include "expr/dw_expression_cache.h"
#include "expr/dw_scalar_functions.h"
#include "pbrt/expr/table_row_source.h"

namespace pbrt_test {

// Columns: name, amount, qty, d (date), t (time), dt (datetime), code,
// status, txt_num.
std::unique_ptr<CTableRowSource> FunctionRows();

// CurrentRow 2; RowHeight 60 + row; LookUpDisplay "col<n>@<row>";
// Describe("datawindow.lastrowonpage") "3", anything else "!"; no column
// has the focus; a date as text "<yyyy-mm-dd>".
class CFakeEvalContext : public pbrt::expr::IDwEvalContext {
 public:
  long CurrentRow() const override { return 2; }
  bool RowHeight(long row, double& height) const override;
  bool LookUpDisplay(int column, long row, std::string& text) const override;
  bool Describe(std::string_view request, std::string& answer) const override;
  bool DateText(const pbrt::expr::CDwValue& value, std::string& text) const override;
};

// Today 2026-12-13, now 14:45:07; String(v, f) gives "[f|text of v]".
pbrt::expr::CDwFunctionHooks FakeHooks();

// Compiles and evaluates text at row: numbers plain, texts in quotes, dates
// d:yyyy-mm-dd, times t:hh:mm:ss, datetimes dt:..., "true"/"false", "null",
// or "!" when it does not compile or cannot be evaluated.
class CExpressionRunner {
 public:
  explicit CExpressionRunner(const pbrt::expr::CDwFunctionHooks& hooks = FakeHooks(), bool withContext = true);
  std::string Evaluate(const std::string& text, long row, std::string* error = nullptr);
  pbrt::expr::CDwFunctionRegistry& Functions() { return FunctionTable; }

 private:
  std::unique_ptr<CTableRowSource> TableRows;
  CFakeEvalContext Context;
  bool WithContext;
  pbrt::expr::CDwFunctionRegistry FunctionTable;
  pbrt::expr::CDwExpressionCache Cache;
};

// An expression and its value at rows 1, 2 and 3; rows without a value are
// not checked (constant expressions give one value everywhere). Tables of
// such cases are instantiated for DwFunctionTest, whose one test
// (dw_scalar_functions_test.cpp) evaluates each at its rows.
struct RowCase {
  const char* Expression;
  const char* Row1;
  const char* Row2 = nullptr;
  const char* Row3 = nullptr;
};

inline void PrintTo(const RowCase& c, std::ostream* os) { *os << "\"" << c.Expression << "\""; }

class DwFunctionTest : public testing::TestWithParam<RowCase> {
 protected:
  CExpressionRunner Runner;
};

}  // namespace pbrt_test

#endif  // VELMORA_TESTS_PBRT_EXPR_FUNCTION_TEST_SUPPORT_H_
