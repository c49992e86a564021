// Expressions: evaluated through Describe at a row, registered in their
// normalised form, and cached per detail block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "export/progress_state.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"
#include "support/runtime_fixture.h"
#include "systemlibrary/pb_entry_points.h"

namespace {

using layouttest::CLayoutTest;
using layouttest::SmallSource;

// Every Describe request that reaches the runtime, passed on to it.
std::vector<std::string> requests;
PbFn_dwDescribe realDescribe = nullptr;
char* __stdcall RecordingDescribe(HWND dw, const char* property) {
  requests.emplace_back(property);
  return realDescribe(dw, property);
}

class ExpressionTest : public CLayoutTest {
 protected:
  void SetUp() override {
    CLayoutTest::SetUp();
    Snapshot = std::make_unique<testsupport::CEntryPointSnapshot>();
  }
  void TearDown() override {
    Snapshot.reset();
    CLayoutTest::TearDown();
  }
  void Prepare(const std::string& source) {
    Layout = std::make_unique<CDwLayout>(Context.get());
    ASSERT_EQ(Layout->Prepare(nullptr, FromSource(source), nullptr), 1);
  }
  void Record() {
    requests.clear();
    realDescribe = dwDescribe;
    dwDescribe = RecordingDescribe;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ExpressionEntry& entry : Layout->Expressions) texts.push_back(entry.Text);
    return texts;
  }

  std::unique_ptr<CDwLayout> Layout;
  // Taken once the runtime is bound, so that what it puts back is bound.
  std::unique_ptr<testsupport::CEntryPointSnapshot> Snapshot;
};

TEST_F(ExpressionTest, RegisteringNormalisesOutsideTheLiterals) {
  Prepare(SmallSource("processing=0"));
  std::string expression = "  If( Status = 'A', RGB(255,0,0),  0 )  ";
  Layout->RegisterExpression(expression);
  EXPECT_EQ(expression, "if( status = \"A\", rgb(255,0,0), 0 )");
  std::string again = "IF( STATUS = 'A', rgb(255,0,0),   0 )";
  Layout->RegisterExpression(again);
  EXPECT_EQ(again, expression);
  EXPECT_EQ(Texts(), (std::vector<std::string>{expression}));
}

TEST_F(ExpressionTest, RegisteringKeepsLiteralsAsWrittenAndRunsOfBlanksAsOne) {
  Prepare(SmallSource("processing=0"));
  struct {
    const char* Written;
    const char* Normalised;
  } cases[] = {
      {"'A' + 'B'", "a\" + \"b"},  // the enclosing quotes belong to two literals
      {"\"Name\"", "name"},
      {"'", ""},
      {"Describe(\"T_1.Text\")  +  'Two  Blanks'", "describe(\"T_1.Text\") + \"Two Blanks\""},
      {"City = \"New York\"", "city = \"New York\""},
      {"GetRow()\t=  1", "getrow()\t= 1"},
  };
  for (const auto& c : cases) {
    std::string expression = c.Written;
    Layout->RegisterExpression(expression);
    EXPECT_EQ(expression, c.Normalised) << c.Written;
  }
  // The empty result registers nothing; every other text once.
  EXPECT_EQ(Texts().size(), 5u);
  std::string blanks = "   ";
  Layout->RegisterExpression(blanks);
  EXPECT_EQ(blanks, "");
  EXPECT_EQ(Texts().size(), 5u);
}

// A literal may hold the other quote, or one written with the language's
// escape; in double quotes it keeps both as quotes of its own text, so the
// literal ends where it ended before.
TEST_F(ExpressionTest, QuotesInsideALiteralStayInsideIt) {
  Prepare(SmallSource("processing=0"));
  struct {
    const char* Written;
    const char* Normalised;
  } cases[] = {
      {"If(X < 0, 'Due \"CR\"', 'OK')", "if(x < 0, \"Due ~\"CR~\"\", \"OK\")"},
      {"Name + \"'s Desk\"", "name + \"~'s Desk\""},
      {"'It~'s' + \"Say ~\"Hi~\"\" + Id", "\"It~'s\" + \"Say ~\"Hi~\"\" + id"},
      {"'A~~' + B", "\"A~~\" + b"},  // an escaped tilde does not escape the quote after it
      {"If(Id > 1, 'Open \"Now', 'X')", "if(id > 1, \"Open ~\"Now\", \"X\")"},
  };
  for (const auto& c : cases) {
    std::string expression = c.Written;
    Layout->RegisterExpression(expression);
    EXPECT_EQ(expression, c.Normalised) << c.Written;
  }
}

TEST_F(ExpressionTest, ALiteralHoldingQuotesReachesTheDataWindowWhole) {
  Prepare(SmallSource("processing=0", 3));
  const std::string format = "If(id - 2 < 0, '#,##0.00;(#,##0.00) \"CR\"', '#,##0.00')";
  Record();
  EXPECT_EQ(Layout->Evaluate(format, 1), "#,##0.00;(#,##0.00) \"CR\"");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], "Evaluate('If(id - 2 < 0, \"#,##0.00;(#,##0.00) ~\"CR~\"\", \"#,##0.00\")', 1)");
  EXPECT_EQ(Layout->Evaluate("string(id) + \"'s\"", 2), "2's");
  EXPECT_EQ(Layout->Evaluate("'It~'s ' + string(id)", 2), "It's 2");

  std::string registered = format;
  Layout->RegisterExpression(registered);
  Layout->EvaluateExpressionsForRow(1);
  EXPECT_EQ(Layout->GetCachedExpressionValue(registered, 1), "#,##0.00;(#,##0.00) \"CR\"");
  Layout->EvaluateExpressionsForRow(3);
  EXPECT_EQ(Layout->GetCachedExpressionValue(registered, 1), "#,##0.00");
}

TEST_F(ExpressionTest, EvaluateDescribesTheExpressionAtTheRow) {
  Prepare(SmallSource("processing=0", 12));
  Record();
  EXPECT_EQ(Layout->Evaluate(" 'Row ' + String(id) ", 12), "Row 12");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], "Evaluate('\"Row \" + String(id)', 12)");
}

TEST_F(ExpressionTest, EvaluateGivesTheDataWindowsValuesAndEmptyForWhatItRejects) {
  HWND dw = LoadFixture("region_sales_report.srd");
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, nullptr), 1);
  EXPECT_EQ(layout.Evaluate("city", 3), "New York");
  EXPECT_EQ(layout.Evaluate("quantity * 2", 4), "8");
  EXPECT_EQ(layout.Evaluate("If(amount < 0, 'minus', 'plus')", 2), "minus");
  EXPECT_EQ(layout.Evaluate("'Page ' + page() + ' of ' + pageCount()", 1).rfind("Page 1 of ", 0), 0u);
  EXPECT_EQ(layout.Evaluate("no_such_column + 1", 1), "");
  EXPECT_EQ(layout.Evaluate("", 1), "");
}

TEST_F(ExpressionTest, TheCacheHoldsOneValuePerRowOfTheDetailBlock) {
  Prepare(SmallSource("processing=0 rows_per_detail=3", 11));
  ASSERT_EQ(Layout->RowsPerDetail, 3);
  std::string twice = "id * 2";
  std::string label = "'Id ' + String(id)";
  std::string rejected = "no_such_column";
  Layout->RegisterExpression(twice);
  Layout->RegisterExpression(label);
  Layout->RegisterExpression(rejected);
  Layout->EvaluateExpressionsForRow(1);
  EXPECT_EQ(Layout->CachedRow, 1);
  EXPECT_EQ(Layout->GetCachedExpressionValue(twice, 1), "2");
  EXPECT_EQ(Layout->GetCachedExpressionValue(twice, 3), "6");
  EXPECT_EQ(Layout->GetCachedExpressionValue(label, 2), "Id 2");
  EXPECT_EQ(Layout->GetCachedExpressionValue(rejected, 1), "");
  ASSERT_EQ(Layout->Expressions[2].Values.size(), 3u);

  // Rows 10 and 11 of 11: two values; the third position reads as empty.
  Layout->EvaluateExpressionsForRow(10);
  EXPECT_EQ(Layout->Expressions[0].Values, (std::vector<std::string>{"20", "22"}));
  EXPECT_EQ(Layout->GetCachedExpressionValue(twice, 3), "");
  EXPECT_EQ(Layout->GetCachedExpressionValue(twice, 0), "");
  // Only the normalised text finds the entry.
  EXPECT_EQ(Layout->GetCachedExpressionValue("ID * 2", 1), "");
}

TEST_F(ExpressionTest, TheSameRowIsEvaluatedOnce) {
  Prepare(SmallSource("processing=0", 4));
  std::string expression = "id + 100";
  Layout->RegisterExpression(expression);
  Record();
  Layout->EvaluateExpressionsForRow(2);
  EXPECT_EQ(requests, (std::vector<std::string>{"Evaluate('id + 100', 2)"}));
  Layout->EvaluateExpressionsForRow(2);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(Layout->GetCachedExpressionValue(expression, 1), "102");
}

TEST_F(ExpressionTest, HeaderAndSummaryPropertiesAreEvaluatedOnceAndDetailOnesRegistered) {
  HWND dw = LoadFixture("region_sales_report.srd");
  CProgressState progress;
  CDwLayout layout(Context.get());
  ASSERT_EQ(layout.Prepare(nullptr, dw, &progress), 1);
  layout.Expressions.clear();
  std::string value;
  std::string expression;
  layout.GetObjectProperty("amount", "Color", value, expression);
  EXPECT_EQ(value, "0");
  EXPECT_EQ(expression, "if(amount < 0, 255, 0)");
  ASSERT_EQ(layout.Expressions.size(), 1u);
  EXPECT_EQ(layout.Expressions[0].Text, expression);

  // A summary object takes its value at the last row (the amounts sum to
  // 958.50), a header object at the first.
  layout.GetObjectProperty("grand_total", "Color", value, expression);
  EXPECT_EQ(value, "255");
  EXPECT_EQ(expression, "");
  layout.GetObjectProperty("title_t", "Color", value, expression);
  EXPECT_EQ(value, "8388608");
  EXPECT_EQ(expression, "");

  // Visible expressions come back as read, unregistered.
  layout.GetObjectProperty("city", "Visible", value, expression);
  EXPECT_EQ(value, "1");
  EXPECT_EQ(layout.Expressions.size(), 1u);
}

}  // namespace
