// The aggregates over a small grouped table: every function and range, with
// nulls, DISTINCT and nested groups, each expression evaluated at every row
// by one evaluator (so that results kept for a group are read back at the
// group's other rows).
//
//   row  dept  status  amount  name
//    1    10     A      100     b      level 1 groups: rows 1-3, 4-6, 7-8
//    2    10     A      null    a      level 2 groups: rows 1-2, 3, 4-5, 6, 7-8
//    3    10     B       50     c
//    4    20     A      200     d
//    5    20     A      200     e
//    6    20     B      null    f
//    7    30     A      null    g
//    8    30     A      null    h
#include "expr/dw_aggregate_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "expr/dw_evaluator.h"
#include "expr/dw_expression_cache.h"
#include "expr/dw_scalar_functions.h"
#include "expr/dw_value_text.h"
#include "pbrt/expr/table_row_source.h"

namespace {

using pbrt::expr::CDwValue;

std::unique_ptr<pbrt_test::CTableRowSource> GroupedRows() {
  auto rows =
      std::make_unique<pbrt_test::CTableRowSource>(std::vector<std::string>{"dept", "status", "amount", "name", "d"});
  struct {
    double Dept;
    const char* Status;
    double Amount;  // < 0: null
    const char* Name;
    int Day;
  } const kRows[] = {{10, "A", 100, "b", 5}, {10, "A", -1, "a", 9}, {10, "B", 50, "c", 1}, {20, "A", 200, "d", 2},
                     {20, "A", 200, "e", 7}, {20, "B", -1, "f", 3}, {30, "A", -1, "g", 4}, {30, "A", -1, "h", 8}};
  for (const auto& r : kRows) {
    rows->AddRow({CDwValue::Number(r.Dept), CDwValue::String(r.Status),
                  r.Amount < 0 ? CDwValue() : CDwValue::Number(r.Amount), CDwValue::String(r.Name),
                  CDwValue::Date(2024, 3, r.Day)});
  }
  return rows;
}

// Groups by the first rows of each group, as the engine finds them.
class CGroupContext : public pbrt::expr::IDwEvalContext {
 public:
  long CurrentRow() const override { return 1; }
  bool RowHeight(long, double&) const override { return false; }
  bool LookUpDisplay(int, long, std::string&) const override { return false; }
  bool Describe(std::string_view, std::string&) const override { return false; }
  bool GroupRows(int level, long row, long& first, long& last) const override {
    if (level < 1 || level > 2 || row < 1 || row > 8) return false;
    const std::vector<long>& starts = level == 1 ? Level1 : Level2;
    auto next = std::upper_bound(starts.begin(), starts.end(), row);
    first = *(next - 1);
    last = next == starts.end() ? 8 : *next - 1;
    return true;
  }

 private:
  std::vector<long> Level1{1, 4, 7};
  std::vector<long> Level2{1, 3, 4, 6, 7};
};

// Counts the items read, to show that a group is scanned once.
class CCountingSource : public pbrt::expr::IDwRowSource {
 public:
  explicit CCountingSource(const pbrt::expr::IDwRowSource& inner) : Inner(inner) {}
  long RowCount() const override { return Inner.RowCount(); }
  int ColumnCount() const override { return Inner.ColumnCount(); }
  int FindColumn(std::string_view name) const override { return Inner.FindColumn(name); }
  bool GetItem(long row, int column, CDwValue& out) const override {
    ++Reads;
    return Inner.GetItem(row, column, out);
  }
  mutable long Reads = 0;

 private:
  const pbrt::expr::IDwRowSource& Inner;
};

std::string Render(const CDwValue* v) {
  if (!v) return "!";
  switch (v->Kind()) {
    case pbrt::expr::EDwValueKind::Null:
      return "null";
    case pbrt::expr::EDwValueKind::String:
      return "'" + pbrt::expr::FormatDwValueText(*v) + "'";
    default:
      return pbrt::expr::FormatDwValueText(*v);
  }
}

class AggregateFixture {
 public:
  AggregateFixture() : TableRows(GroupedRows()), Cache(FunctionTable) {
    pbrt::expr::RegisterDwScalarFunctions(FunctionTable);
  }

  // The expression's value at every row, or "compile error" at every row.
  std::vector<std::string> EvaluateRows(const std::string& text, const pbrt::expr::IDwRowSource* source = nullptr,
                                        int defaultGroup = 0, bool withContext = true) {
    if (!Cache.Compile(text, Expression, nullptr)) return std::vector<std::string>(8, "compile error");
    Eval = pbrt::expr::CDwEvaluator();
    if (withContext) Eval.SetContext(&Context);
    Eval.SetDefaultGroup(defaultGroup);
    if (!Eval.Bind(Expression, source ? *source : *TableRows, nullptr)) return {"bind error"};
    std::vector<std::string> values;
    for (long row = 1; row <= 8; ++row) values.push_back(Render(Eval.Evaluate(row)));
    return values;
  }

  pbrt_test::CTableRowSource& Rows() { return *TableRows; }
  pbrt::expr::CDwEvaluator& Evaluator() { return Eval; }

 private:
  std::unique_ptr<pbrt_test::CTableRowSource> TableRows;
  CGroupContext Context;
  pbrt::expr::CDwFunctionRegistry FunctionTable;
  pbrt::expr::CDwExpressionCache Cache;
  pbrt::expr::CDwExpression Expression;
  pbrt::expr::CDwEvaluator Eval;
};

struct CRowsCase {
  const char* Expression;
  std::vector<std::string> Values;  // rows 1..8; one entry: the same at every row
};

void PrintTo(const CRowsCase& c, std::ostream* os) { *os << "\"" << c.Expression << "\""; }

class AggregateTest : public testing::TestWithParam<CRowsCase> {};

TEST_P(AggregateTest, EvaluatesAtEveryRow) {
  AggregateFixture fixture;
  std::vector<std::string> expected = GetParam().Values;
  if (expected.size() == 1) expected.assign(8, expected[0]);
  EXPECT_EQ(fixture.EvaluateRows(GetParam().Expression), expected);
}

const std::string kNull = "null";

const CRowsCase kSums[] = {
    {"sum(amount for all)", {"550"}},
    {"Sum(amount FOR ALL)", {"550"}},
    {"sum(amount)", {"550"}},
    {"sum(#3 for all)", {"550"}},
    {"sum(amount for group 1)", {"150", "150", "150", "400", "400", "400", kNull, kNull}},
    {"sum(amount for group 2)", {"100", "100", "50", "400", "400", kNull, kNull, kNull}},
    {"sum(amount for page)", {"550"}},
    {"sum(amount for crosstab)", {"550"}},
    {"sum(amount for graph)", {"550"}},
    {"sum(amount for object)", {"550"}},
    {"sum(amount for all distinct)", {"350"}},
    {"sum(amount for group 1 distinct)", {"150", "150", "150", "200", "200", "200", kNull, kNull}},
    {"sum(dept for all)", {"150"}},
    {"sum(amount * 2 for group 2) + getrow()", {"201", "202", "103", "804", "805", kNull, kNull, kNull}},
    {"sum(if(isnull(amount), 1, 0) for group 1)", {"1", "1", "1", "1", "1", "1", "2", "2"}},
};
INSTANTIATE_TEST_SUITE_P(Sum, AggregateTest, testing::ValuesIn(kSums));

const CRowsCase kCounts[] = {
    {"count(amount for all)", {"4"}},
    {"count(name for all)", {"8"}},
    {"count(amount for group 1)", {"2", "2", "2", "2", "2", "2", "0", "0"}},
    {"count(name for group 2)", {"2", "2", "1", "2", "2", "1", "2", "2"}},
    {"count(amount for all distinct)", {"3"}},
    {"count(status for group 1 distinct)", {"2", "2", "2", "2", "2", "2", "1", "1"}},
    {"count(d for all)", {"8"}},
};
INSTANTIATE_TEST_SUITE_P(Count, AggregateTest, testing::ValuesIn(kCounts));

const CRowsCase kAverages[] = {
    {"avg(amount for all)", {"137.5"}},
    {"avg(amount for group 1)", {"75", "75", "75", "200", "200", "200", kNull, kNull}},
    {"avg(amount for all distinct)", {"116.666666666667"}},
};
INSTANTIATE_TEST_SUITE_P(Avg, AggregateTest, testing::ValuesIn(kAverages));

const CRowsCase kExtremes[] = {
    {"max(amount for all)", {"200"}},
    {"min(amount for all)", {"50"}},
    {"max(amount for group 2)", {"100", "100", "50", "200", "200", kNull, kNull, kNull}},
    {"min(amount)", {"50"}},
    {"max(name for all)", {"'h'"}},
    {"min(name for group 1)", {"'a'", "'a'", "'a'", "'d'", "'d'", "'d'", "'g'", "'g'"}},
    {"max(d for group 1)",
     {"2024-03-09", "2024-03-09", "2024-03-09", "2024-03-07", "2024-03-07", "2024-03-07", "2024-03-08", "2024-03-08"}},
    {"max(amount for all distinct)", {"200"}},
    // Two arguments: the scalar functions.
    {"max(amount, 150)", {"150", kNull, "150", "200", "200", kNull, kNull, kNull}},
    {"min(amount, 150)", {"100", kNull, "50", "150", "150", kNull, kNull, kNull}},
    {"Max(3, 2) + Min(3, 2)", {"5"}},
};
INSTANTIATE_TEST_SUITE_P(MaxMin, AggregateTest, testing::ValuesIn(kExtremes));

const CRowsCase kFirstLast[] = {
    {"first(amount for group 1)", {"100", "100", "100", "200", "200", "200", kNull, kNull}},
    {"last(amount for group 1)", {"50", "50", "50", kNull, kNull, kNull, kNull, kNull}},
    {"first(name for all)", {"'b'"}},
    {"last(name for all)", {"'h'"}},
    {"last(name for group 2)", {"'a'", "'a'", "'c'", "'e'", "'e'", "'f'", "'h'", "'h'"}},
};
INSTANTIATE_TEST_SUITE_P(FirstLast, AggregateTest, testing::ValuesIn(kFirstLast));

const CRowsCase kCumulative[] = {
    {"cumulativesum(amount for all)", {"100", "100", "150", "350", "550", "550", "550", "550"}},
    {"CumulativeSum(amount)", {"100", "100", "150", "350", "550", "550", "550", "550"}},
    {"cumulativesum(amount for group 1)", {"100", "100", "150", "200", "400", "400", kNull, kNull}},
    {"cumulativesum(amount for all distinct)", {"100", "100", "150", "350", "350", "350", "350", "350"}},
    {"cumulativesum(1 for group 2)", {"1", "2", "1", "1", "2", "1", "1", "2"}},
    {"cumulativepercent(amount for group 2)", {"1", "1", "1", "0.5", "1", kNull, kNull, kNull}},
    {"percent(amount for group 2)", {"1", kNull, "1", "0.5", "0.5", kNull, kNull, kNull}},
};
INSTANTIATE_TEST_SUITE_P(Cumulative, AggregateTest, testing::ValuesIn(kCumulative));

const CRowsCase kWithinExpressions[] = {
    {"if(amount = max(amount for group 1), 'top', '')", {"'top'", "''", "''", "'top'", "'top'", "''", "''", "''"}},
    {"string(sum(amount for group 1)) + '/' + string(count(name for group 1))",
     {"'150/3'", "'150/3'", "'150/3'", "'400/3'", "'400/3'", "'400/3'", kNull, kNull}},
    {"sum(amount for group 1) / sum(amount for all) * 11", {"3", "3", "3", "8", "8", "8", kNull, kNull}},
};
INSTANTIATE_TEST_SUITE_P(InExpressions, AggregateTest, testing::ValuesIn(kWithinExpressions));

// What cannot be evaluated: a value of the wrong kind, a group level the
// rows do not have, a range on the scalar Max.
const CRowsCase kErrors[] = {
    {"sum(name for all)", {"!"}},
    {"avg(status for group 1)", {"!"}},
    {"cumulativesum(name for all)", {"!"}},
    {"sum(amount for group 3)", {"!"}},
    {"sum(amount for group 0)", {"!"}},
    {"max(amount, 1 for all)", {"!"}},
    {"max(name for all) * 2", {"!"}},
    {"sum(amount / (dept - 20) for all)", {"!"}},
    {"sum('x' for all)", {"compile error"}},
    {"count(amount, name for all)", {"compile error"}},
    {"first(amount for group)", {"compile error"}},
};
INSTANTIATE_TEST_SUITE_P(Errors, AggregateTest, testing::ValuesIn(kErrors));

// Where no range is written the aggregate takes the evaluator's default
// group: a computed field in a group's header or trailer band.
TEST(AggregateDefaultRange, TakesTheGroupOfTheBand) {
  AggregateFixture fixture;
  EXPECT_EQ(fixture.EvaluateRows("sum(amount)", nullptr, 1),
            (std::vector<std::string>{"150", "150", "150", "400", "400", "400", kNull, kNull}));
  EXPECT_EQ(fixture.EvaluateRows("count(name)", nullptr, 2),
            (std::vector<std::string>{"2", "2", "1", "2", "2", "1", "2", "2"}));
  EXPECT_EQ(fixture.EvaluateRows("sum(amount for all)", nullptr, 1), std::vector<std::string>(8, "550"));
}

TEST(AggregateDefaultRange, GroupsNeedAContext) {
  AggregateFixture fixture;
  EXPECT_EQ(fixture.EvaluateRows("sum(amount for group 1)", nullptr, 0, false), std::vector<std::string>(8, "!"));
  EXPECT_EQ(fixture.EvaluateRows("sum(amount)", nullptr, 1, false), std::vector<std::string>(8, "!"));
  EXPECT_EQ(fixture.EvaluateRows("sum(amount for all)", nullptr, 0, false), std::vector<std::string>(8, "550"));
}

// Every row of a group reads the group's result: the rows are read once,
// not once per row of the group.
TEST(AggregateMemo, EachGroupIsScannedOnce) {
  AggregateFixture fixture;
  const char* const kOnce[] = {"sum(amount for group 1)", "cumulativesum(amount for group 2)", "avg(amount for all)",
                               "percent(amount for group 1)"};
  for (const char* text : kOnce) {
    CCountingSource counting(fixture.Rows());
    fixture.EvaluateRows(text, &counting);
    long extra = std::string(text).rfind("percent", 0) == 0 ? 8 : 0;  // Percent reads the row's own value too
    EXPECT_EQ(counting.Reads, 8 + extra) << text;
  }
}

TEST(AggregateMemo, ForgettingReadsTheChangedRows) {
  AggregateFixture fixture;
  EXPECT_EQ(fixture.EvaluateRows("sum(amount for all)")[0], "550");
  fixture.Rows().AddRow({CDwValue::Number(40), CDwValue::String("A"), CDwValue::Number(25), CDwValue::String("i"),
                         CDwValue::Date(2024, 3, 10)});
  fixture.Evaluator().ForgetAggregates();
  EXPECT_EQ(Render(fixture.Evaluator().Evaluate(1)), "575");
}

TEST(AggregateMemo, AnEmptyRangeHasNoValues) {
  pbrt_test::CTableRowSource empty({"amount"});
  pbrt::expr::CDwFunctionRegistry functions;
  pbrt::expr::RegisterDwScalarFunctions(functions);
  pbrt::expr::CDwExpressionCache cache(functions);
  const char* const kCases[][2] = {{"sum(amount for all)", "null"}, {"count(amount for all)", "0"},
                                   {"max(amount for all)", "null"}, {"first(amount for all)", "null"},
                                   {"avg(amount for all)", "null"}, {"cumulativesum(amount for all)", "!"}};
  for (const auto& c : kCases) {
    pbrt::expr::CDwExpression expression;
    ASSERT_TRUE(cache.Compile(c[0], expression, nullptr)) << c[0];
    pbrt::expr::CDwEvaluator evaluator;
    ASSERT_TRUE(evaluator.Bind(expression, empty, nullptr));
    EXPECT_EQ(Render(evaluator.Evaluate(1)), c[1]) << c[0];
  }
}

}  // namespace
