// Operators, precedence, unary minus, texts, nulls and If(), evaluated at one
// row and written as text ("!" when the expression cannot be evaluated).
#include "expr/dw_evaluator.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/dw_expression_cache.h"
#include "expr/dw_number_text.h"
#include "pbrt/expr/table_row_source.h"

namespace {

using pbrt::expr::CDwValue;

struct EvalCase {
  const char* Expression;
  const char* Expected;
};

void PrintTo(const EvalCase& c, std::ostream* os) { *os << "\"" << c.Expression << "\""; }

class DwEvaluatorTest : public testing::TestWithParam<EvalCase> {
 protected:
  // Cache is declared after FunctionTable, so the registry is already built when Cache receives
  // it. The core functions are registered before any compile. The single row has null n and ns,
  // big at 2^32 - 1 and a negative neg.
  DwEvaluatorTest() : Source({"a", "b", "s", "t", "n", "ns", "big", "neg", "flag"}), Cache(FunctionTable) {
    pbrt::expr::RegisterDwCoreFunctions(FunctionTable);
    Source.AddRow({CDwValue::Number(2), CDwValue::Number(3), CDwValue::String("ab"), CDwValue::String("cd"), CDwValue(),
                   CDwValue(), CDwValue::Number(4294967295.0), CDwValue::Number(-5), CDwValue::Boolean(true)});
  }

  // The value as text: numbers plain, texts in quotes, "null", or "!".
  std::string Evaluate(const char* text) {
    pbrt::expr::CDwExpression expression;
    std::string error;
    // Compile, bind and evaluate at row 1, the first row added. A failure at any step gives "!",
    // so the cases do not tell parse, bind and runtime failures apart.
    if (!Cache.Compile(text, expression, &error)) return "!";
    pbrt::expr::CDwEvaluator evaluator;
    if (!evaluator.Bind(expression, Source, &error)) return "!";
    const CDwValue* v = evaluator.Evaluate(1);
    if (!v) return "!";
    switch (v->Kind()) {
      case pbrt::expr::EDwValueKind::Null:
        return "null";
      case pbrt::expr::EDwValueKind::Number:
        // FormatDwNumber writes 10 / 3 as 3.33333333333333.
        return pbrt::expr::FormatDwNumber(v->AsNumber());
      case pbrt::expr::EDwValueKind::String:
        return "'" + v->AsString() + "'";
      case pbrt::expr::EDwValueKind::Boolean:
        return v->AsBoolean() ? "true" : "false";
      default:
        // Any other kind, such as a date or time, is written just "date".
        return "date";
    }
  }

  pbrt_test::CTableRowSource Source;
  pbrt::expr::CDwFunctionRegistry FunctionTable;
  pbrt::expr::CDwExpressionCache Cache;
};

TEST_P(DwEvaluatorTest, Evaluates) { EXPECT_EQ(Evaluate(GetParam().Expression), GetParam().Expected); }

// ^ is left-associative: 2 ^ 3 ^ 2 = (2 ^ 3) ^ 2 = 64. Unary minus binds tighter: -2 ^ 2 = 4.
// Column names match in any case, and #1 and #2 name columns by position. With nine columns, #10
// fails under Malformed.
const EvalCase kArithmetic[] = {
    {"1 + 2 * 3", "7"},
    {"(1 + 2) * 3", "9"},
    {"10 - 4 - 3", "3"},
    {"24 / 4 / 2", "3"},
    {"2 ^ 3 ^ 2", "64"},  // left to right
    {"2 * 3 ^ 2", "18"},
    {"-2 ^ 2", "4"},  // unary minus binds tighter than ^
    {"- a ^ 2", "4"},
    {"-a", "-2"},
    {"a * -b", "-6"},
    {"a*-b", "-6"},
    {"a - -b", "5"},
    {"a--1", "3"},
    {"a -1", "1"},
    {"a-1", "1"},
    {"- - a", "2"},
    {"+a", "2"},
    {"1 / 4", "0.25"},
    {"10 / 3", "3.33333333333333"},
    {".5 + 1.25", "1.75"},
    {"1e3 + 1", "1001"},
    {"big + 0", "4294967295"},
    {"big + 1", "4294967296"},
    {"neg * neg", "25"},
    {"2 ^ 0.5 * 2 ^ 0.5", "2"},
    {"1 / 0", "!"},
    {"10 ^ 400", "!"},
    {"A + B", "5"},
    {"#1 + #2", "5"},
};
INSTANTIATE_TEST_SUITE_P(Arithmetic, DwEvaluatorTest, testing::ValuesIn(kArithmetic));

// ~ escapes a quote, another ~ and t as a tab. + with a number and a text joins them as text
// ("Page 2 of 10"). Equality between texts is case-sensitive. A numeric text meeting a number
// compares as a number, even with spaces; a non-numeric text meeting one fails.
const EvalCase kTexts[] = {
    {"s + t", "'abcd'"},
    {"s + 'x' + \"y\"", "'abxy'"},
    {"'it~'s ' + \"say ~\"hi~\"\"", "'it's say \"hi\"'"},
    {"'a~~b'", "'a~b'"},
    {"'tab~tend'", "'tab\tend'"},
    {"'a\"b' + \"c'd\"", "'a\"bc'd'"},
    {"('a.bmp')", "'a.bmp'"},
    {"s + 1", "'ab1'"},
    {"'Page ' + 2 + ' of ' + 10", "'Page 2 of 10'"},
    {"1.5 + s", "'1.5ab'"},
    {"s + today()", "!"},
    {"s * 2", "!"},
    {"-s", "!"},
    {"s = 'ab'", "true"},
    {"s = 'AB'", "false"},
    {"s < t", "true"},
    {"'b' > 'ab'", "true"},
    {"'ab' < 'abc'", "true"},
    {"s <> t", "true"},
    {"'10' = 10", "true"},
    {"10 = ' 10 '", "true"},
    {"'9' < 10", "true"},     // a numeric text meets a number as a number
    {"'9' < '10'", "false"},  // two texts compare as texts
    {"'x' = 10", "!"},
};
INSTANTIATE_TEST_SUITE_P(Texts, DwEvaluatorTest, testing::ValuesIn(kTexts));

// and binds tighter than or: "a = 1 or a = 2 and b = 4" is a = 1 or (a = 2 and b = 4), so false.
// not applies to the whole comparison. Operands of and, or and not must be booleans; a number or
// text fails.
const EvalCase kComparisonsAndLogic[] = {
    {"a = 2", "true"},
    {"a <> 2", "false"},
    {"a < b", "true"},
    {"a > b", "false"},
    {"a <= 2", "true"},
    {"a >= 3", "false"},
    {"a + 1 = b", "true"},
    {"a = 2 and b = 3", "true"},
    {"a = 2 AND b = 4", "false"},
    {"a = 1 Or b = 3", "true"},
    {"not a = 2", "false"},
    {"NOT a = 1", "true"},
    {"not not a = 2", "true"},
    {"a = 1 or a = 2 and b = 4", "false"},
    {"(a = 1 or a = 2) and b = 3", "true"},
    {"flag", "true"},
    {"flag and a = 2", "true"},
    {"(a = 2) = (b = 3)", "true"},
    {"a and b = 3", "!"},
    {"a = 2 and 5", "!"},
    {"not 'x'", "!"},
    {"s + (a = 2)", "!"},
};
INSTANTIATE_TEST_SUITE_P(ComparisonsAndLogic, DwEvaluatorTest, testing::ValuesIn(kComparisonsAndLogic));

// Null runs through arithmetic, joining and comparison, even in n = n. null and false is false,
// and null or true is true. If takes its else branch on a null condition.
const EvalCase kNulls[] = {
    {"n", "null"},
    {"n + 1", "null"},
    {"1 - n", "null"},
    {"-n", "null"},
    {"ns + 'x'", "null"},
    {"n = 1", "null"},
    {"n <> 1", "null"},
    {"n = n", "null"},
    {"ns = ''", "null"},
    {"not n = 1", "null"},
    {"n = 1 and a = 2", "null"},
    {"n = 1 and a = 3", "false"},
    {"n = 1 or a = 2", "true"},
    {"n = 1 or a = 3", "null"},
    {"If(n = 1, 'yes', 'no')", "'no'"},
};
INSTANTIATE_TEST_SUITE_P(Nulls, DwEvaluatorTest, testing::ValuesIn(kNulls));

// Only the branch taken is evaluated, so an untaken 1 / 0 does no harm. If needs three arguments
// and a boolean condition, and function names match in any case.
const EvalCase kFunctions[] = {
    {"If(a = 2, 'two', 'other')", "'two'"},
    {"if(a = 3, 'three', 'other')", "'other'"},
    {"IF( a = 2, 1 + 2, 0 )", "3"},
    {"If(a = 2, 1, 1 / 0)", "1"},  // only the branch taken is evaluated
    {"If(a = 3, 1, 1 / 0)", "!"},
    {"If(a, 1, 2)", "!"},
    {"If(a = 2, If(b = 3, 'both', 'a'), 'none')", "'both'"},
    {"If(a = 2, 1)", "!"},
    {"If()", "!"},
    {"nosuch(1)", "!"},
};
INSTANTIATE_TEST_SUITE_P(Functions, DwEvaluatorTest, testing::ValuesIn(kFunctions));

const EvalCase kMalformed[] = {
    {"", "!"},
    {"   ", "!"},
    {"(", "!"},
    {"a +", "!"},
    {"a b", "!"},
    {"(a + 1", "!"},
    {"a + 1)", "!"},
    {"a ==1", "!"},
    {"a = = 1", "!"},
    {"'open", "!"},
    {"\"open", "!"},
    {"12abc", "!"},
    {"1.2.3", "!"},
    {"#", "!"},
    {"#x", "!"},
    {"a $ b", "!"},
    {"If(a = 2, 1, 2", "!"},
    {"If(a = 2,, 2)", "!"},
    {"nosuch = 1", "!"},
    {"#10", "!"},
};
INSTANTIATE_TEST_SUITE_P(Malformed, DwEvaluatorTest, testing::ValuesIn(kMalformed));

// 5000 nested parentheses are refused with a message, while 50 levels still compile.
TEST(DwEvaluatorDepth, DeepNestingIsRefusedNotACrash) {
  pbrt::expr::CDwFunctionRegistry functions;
  pbrt::expr::CDwExpressionCache cache(functions);
  pbrt::expr::CDwExpression expression;
  std::string error;
  std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_FALSE(cache.Compile(deep, expression, &error));
  EXPECT_EQ(error, "Expression too deeply nested");
  std::string shallow = std::string(50, '(') + "1" + std::string(50, ')');
  EXPECT_TRUE(cache.Compile(shallow, expression, &error)) << error;
}

// Positions count from 1: in "x1 = 'abc" the quote is character 6, and in "x1 = 1 x2" the x of x2
// is character 8.
TEST(DwEvaluatorErrors, MessagesNameWhatIsWrong) {
  pbrt::expr::CDwFunctionRegistry functions;
  pbrt::expr::CDwExpressionCache cache(functions);
  pbrt::expr::CDwExpression expression;
  std::string error;
  EXPECT_FALSE(cache.Compile("x1 = 'abc", expression, &error));
  EXPECT_EQ(error, "Unterminated string at position 6");
  EXPECT_FALSE(cache.Compile("x1 = ", expression, &error));
  EXPECT_EQ(error, "Expecting a value instead of end of expression");
  EXPECT_FALSE(cache.Compile("x1 = 1 x2", expression, &error));
  EXPECT_EQ(error, "Unexpected 'x2' at position 8");
  EXPECT_FALSE(cache.Compile("foo(1)", expression, &error));
  EXPECT_EQ(error, "Unknown function 'foo'");
}

TEST(DwEvaluatorBind, UnknownColumnIsRefused) {
  pbrt::expr::CDwFunctionRegistry functions;
  pbrt::expr::CDwExpressionCache cache(functions);
  pbrt_test::CTableRowSource source({"x1"});
  pbrt::expr::CDwExpression expression;
  // Compile knows no columns, and nullptr is accepted for its error. Names are resolved in Bind:
  // X1 finds x1, and Y1 is reported lowercased. After a failed Bind, Evaluate returns nullptr.
  ASSERT_TRUE(cache.Compile("X1 = 1 and Y1 = 2", expression, nullptr));
  pbrt::expr::CDwEvaluator evaluator;
  std::string error;
  EXPECT_FALSE(evaluator.Bind(expression, source, &error));
  EXPECT_EQ(error, "No column 'y1'");
  EXPECT_EQ(evaluator.Evaluate(1), nullptr);
}

}  // namespace
