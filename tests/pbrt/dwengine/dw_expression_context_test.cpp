// What expressions read of the DataWindow they stand in, through Describe's
// Evaluate: the row states of a retrieved DataWindow, GetText, retrieval
// arguments, relative rows over computed fields, crosstab functions with
// static mode off, dates joined to texts, and the quote escapes of
// Evaluate's own text.
#include <gtest/gtest.h>

#include <string>

#include "dwengine/dw_host.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;
using dwengine_test::Describe;

// Three rows; name and qty take the focus in that order (id is out of the
// tab order); a computed field reads the next row.
const char kArguments[] =
    "release 9;\n"
    "datawindow(units=0 processing=1)\n"
    "detail(height=60)\n"
    "table(column=(type=long name=id) column=(type=char(10) name=name) column=(type=long name=qty) "
    "column=(type=long name=level) "
    "retrieve=\"select id, name, qty, level from t where region = :report_layout\" "
    "arguments=((\"report_layout\", string) (\"year\", number) (\"since\", date) (\"qty\", number)))\n"
    "column(band=detail id=1 name=id tabsequence=32766 x=0 y=0 width=10 height=10)\n"
    "column(band=detail id=3 name=qty tabsequence=20 x=20 y=0 width=10 height=10)\n"
    "column(band=detail id=2 name=name tabsequence=10 x=10 y=0 width=10 height=10)\n"
    "compute(band=detail name=deeper expression=\"if(level[1] > level, 1, 0)\" x=30 y=0 width=10 height=10)\n"
    "data(1,\"Ann\",5,1, 2,\"Bo\",7,2, 3,\"Cy\",null,1,)";

// Builds Describe's Evaluate property with the expression in single quotes, which is why the cases
// write quotes inside it as ~' or ~". Rows are 1-based: "name[-2]" at row 3 reads row 1.
std::string Evaluate(HWND h, const std::string& expression, long row) {
  return Describe(h, "Evaluate('" + expression + "', " + std::to_string(row) + ")");
}

// One Evaluate call against a fresh kArguments store, and the exact text it must return.
struct CContextCase {
  const char* Expression;
  long Row;
  const char* Answer;  // as Evaluate gives it: "" for null, "!" when it cannot be evaluated
};

// Lets gtest name a failing case by its expression and row instead of by raw bytes.
std::ostream& operator<<(std::ostream& out, const CContextCase& c) { return out << c.Expression << " at " << c.Row; }

class RetrievedRowsTest : public testing::TestWithParam<CContextCase> {};

// Each case builds its own store, so a case cannot see another's changes.
TEST_P(RetrievedRowsTest, Answers) {
  CStore store = CStore::FromSyntax(kArguments);
  EXPECT_EQ(Evaluate(store.Handle(), GetParam().Expression, GetParam().Row), GetParam().Answer);
}

// Freshly retrieved rows are not new, modified or selected. The current row stays 1 whatever row
// is evaluated, so GetText() at row 3 still reads row 1's focus column. That column is name,
// because tabsequence 10 comes before qty's 20.
INSTANTIATE_TEST_SUITE_P(RowStates, RetrievedRowsTest,
                         testing::Values(CContextCase{"IsRowNew()", 2, "false"},
                                         CContextCase{"IsRowModified()", 3, "false"},
                                         CContextCase{"IsSelected()", 1, "false"}, CContextCase{"CurrentRow()", 3, "1"},
                                         CContextCase{"GetText()", 3, "Ann"},  // the focus column of the current row
                                         CContextCase{"if(GetText() = name, 1, 0)", 1, "1"},
                                         CContextCase{"PageAbs()", 2, "1"}));

// deeper compares level[1], the next row's level, with the row's own. Row 1 (1) against row 2 (2)
// gives 1, and row 2 against row 3 (1) gives 0. Row 3 has no next row, and the if still yields 0.
// An offset past the first row answers "" (null), as qty[-1] at row 1 shows.
INSTANTIATE_TEST_SUITE_P(RelativeRows, RetrievedRowsTest,
                         testing::Values(CContextCase{"deeper", 1, "1"}, CContextCase{"deeper", 2, "0"},
                                         CContextCase{"deeper", 3, "0"}, CContextCase{"qty[-1]", 1, ""},
                                         CContextCase{"qty[-1]", 3, "7"}, CContextCase{"deeper[1]", 1, "0"},
                                         CContextCase{"name[-2]", 3, "Ann"}));

// Arguments nobody bound are null; a column of the same name is the column.
INSTANTIATE_TEST_SUITE_P(UnboundArguments, RetrievedRowsTest,
                         testing::Values(CContextCase{"isnull(report_layout)", 1, "true"},
                                         CContextCase{"if(report_layout = ~'L~', 1, 0)", 1, "0"},
                                         CContextCase{"year + 1", 1, ""}, CContextCase{"qty", 2, "7"},
                                         CContextCase{"nosuch", 1, "!"}));

// Argument names match without regard to case, since YEAR binds year. Each text becomes the
// declared type: the number adds, and the date reads back in ISO form and counts days. Joined to a
// string, the date becomes text.
TEST(RetrievalArgumentTest, BoundValuesTakeTheDeclaredType) {
  CStore store = CStore::FromSyntax(kArguments);
  HWND h = store.Handle();
  ASSERT_TRUE(pbrt::dwengine::SetDwRetrievalArgument(h, "report_layout", "L"));
  ASSERT_TRUE(pbrt::dwengine::SetDwRetrievalArgument(h, "YEAR", "2004"));
  // The host entry point answers 1 for success, where SetDwRetrievalArgument answers a bool.
  ASSERT_EQ(DwHostSetRetrievalArgument(h, "since", "Jan 1, 2004"), 1);
  EXPECT_EQ(Evaluate(h, "if(report_layout = ~'L~', 1, 0)", 2), "1");
  EXPECT_EQ(Evaluate(h, "year + 1", 1), "2005");
  EXPECT_EQ(Evaluate(h, "since", 1), "2004-01-01");
  // From 1 Jan to 31 Jan 2004 is 30 days.
  EXPECT_EQ(Evaluate(h, "daysafter(since, 2004-01-31)", 1), "30");
  EXPECT_EQ(Evaluate(h, "~'From ~' + since", 1), "From 1/1/2004");  // the user's short date
  EXPECT_EQ(Evaluate(h, "string(since)", 1), "1/1/2004");
}

// Texts that do not convert to the declared type are refused, and so are unknown names, a null
// name and a null handle. After a refused bind the argument is still null, as the last check
// shows.
TEST(RetrievalArgumentTest, RefusesWhatDoesNotFit) {
  CStore store = CStore::FromSyntax(kArguments);
  HWND h = store.Handle();
  EXPECT_FALSE(pbrt::dwengine::SetDwRetrievalArgument(h, "year", "soon"));
  EXPECT_FALSE(pbrt::dwengine::SetDwRetrievalArgument(h, "since", "31/31/2004"));
  EXPECT_FALSE(pbrt::dwengine::SetDwRetrievalArgument(h, "nosuch", "1"));
  EXPECT_EQ(DwHostSetRetrievalArgument(h, nullptr, "1"), 0);
  EXPECT_EQ(DwHostSetRetrievalArgument(nullptr, "year", "1"), 0);
  EXPECT_EQ(Evaluate(h, "isnull(year)", 1), "true");
}

// A nested report built from the parent's dw_customers object for parent row 1 gets its as_region
// argument from the nest. The host library path points at the fixtures directory while the child
// is made, and is reset to empty afterwards so later tests do not inherit it.
TEST(RetrievalArgumentTest, AReportTakesTheNestArguments) {
  pbrt::dwengine::SetDwHostLibraryPath(dwengine_test::FixturePath(""));
  CStore parent = CStore::FromFixture("composite_orders_report.srd");
  std::string error;
  HWND child = pbrt::dwengine::CreateDwReportStore(parent.Handle(), "dw_customers", 1, nullptr, &error);
  ASSERT_NE(child, nullptr) << error;
  EXPECT_EQ(Evaluate(child, "as_region", 1), "Eastern");
  // The child has no CStore, so it is destroyed here explicitly and must report success.
  EXPECT_TRUE(pbrt::dwengine::DestroyDwDataStore(child));
  pbrt::dwengine::SetDwHostLibraryPath("");
}

// With no column in the tab order there is no focus column, so GetText() is empty while the
// current row is still 1.
TEST(FocusTest, WithoutATabOrderGetTextIsEmpty) {
  CStore store = CStore::FromFixture("sales_crosstab.srd");  // every column at tabsequence 32766
  EXPECT_EQ(Evaluate(store.Handle(), "GetText()", 1), "");
  EXPECT_EQ(Evaluate(store.Handle(), "CurrentRow()", 1), "1");
}

// Static mode off. sales_crosstab_source.srd holds source rows (row 1
// Western: Q1 300, Q3 1200.5 + 99.5; row 2 Canada: Q1 1000 + 250.75, Q4
// null; row 3 Eastern: Q1 450, Q2 700.25 + 299.75, Q4 1500); a source row
// reads its region's grid row. sales_crosstab.srd is already expanded.
struct CCrosstabCase {
  const char* Fixture;
  const char* Expression;
  long Row;
  const char* Answer;
};

// Prints the fixture too, so the same expression on the two sources gets distinct failure names.
std::ostream& operator<<(std::ostream& out, const CCrosstabCase& c) {
  return out << c.Fixture << " " << c.Expression << " at " << c.Row;
}

class CrosstabWithoutStaticModeTest : public testing::TestWithParam<CCrosstabCase> {};

// Also checks that StaticMode describes as "no", so each case really runs with static mode off.
TEST_P(CrosstabWithoutStaticModeTest, Answers) {
  CStore store = CStore::FromFixture(GetParam().Fixture);
  EXPECT_EQ(Evaluate(store.Handle(), GetParam().Expression, GetParam().Row), GetParam().Answer);
  EXPECT_EQ(Describe(store.Handle(), "DataWindow.Crosstab.StaticMode"), "no");
}

const char kSource[] = "sales_crosstab_source.srd";
const char kExpanded[] = "sales_crosstab.srd";

// Western is Q1 300 plus Q3 1200.5 + 99.5 = 1300, so 1600. Canada is 1000 + 250.75 = 1250.75, and
// its null Q4 leaves a count of 1. Eastern's quarters are 450, 1000 and 1500, so the max is 1500,
// the min 450 and the avg 2950 / 3 = 983.333333333333. Asking for a second column key or a second
// value answers "!".
INSTANTIATE_TEST_SUITE_P(All, CrosstabWithoutStaticModeTest,
                         testing::Values(CCrosstabCase{kSource, "crosstabsum(1)", 1, "1600"},
                                         CCrosstabCase{kSource, "crosstabsum(1)", 5, "1600"},  // Western again
                                         CCrosstabCase{kSource, "crosstabsum(1)", 2, "1250.75"},
                                         CCrosstabCase{kSource, "crosstabcount(1)", 2, "1"},
                                         CCrosstabCase{kSource, "crosstabmax(1)", 3, "1500"},
                                         CCrosstabCase{kSource, "crosstabmin(1)", 3, "450"},
                                         CCrosstabCase{kSource, "crosstabavg(1)", 3, "983.333333333333"},
                                         CCrosstabCase{kSource, "crosstabsum(1, 1, \"Q1\")", 1, "300"},
                                         CCrosstabCase{kSource, "crosstabcount(1, 1, \"Q2\")", 2, "0"},
                                         CCrosstabCase{kSource, "crosstabsum(1, 1, \"@quarter\")", 1, "1600"},
                                         CCrosstabCase{kSource, "crosstabsum(1, 2, \"Q1\")", 1,
                                                       "!"},                                // one column key only
                                         CCrosstabCase{kSource, "crosstabsum(2)", 1, "!"},  // one value only
                                         CCrosstabCase{kSource, "grand_sum_amount", 1, "1600"},
                                         CCrosstabCase{kExpanded, "crosstabsum(1)", 1, "8495.75"},
                                         CCrosstabCase{kExpanded, "crosstabavg(1)", 4, "6388.3125"},
                                         CCrosstabCase{"employee_grid.srd", "crosstabsum(1)", 1, "!"}));

// Evaluate's own text takes ~' and ~" for its quotes.
INSTANTIATE_TEST_SUITE_P(Escapes, RetrievedRowsTest,
                         testing::Values(CContextCase{"if(qty > 6, ~'big~', \"small\")", 2, "big"},
                                         CContextCase{"~\"a~\" + ~'b~'", 1, "ab"},
                                         CContextCase{"name + \" it~'s\"", 1, "Ann it's"},
                                         CContextCase{"\"caf\xe9\"", 1, "caf\xe9"},
                                         CContextCase{"~'unclosed", 1, "!"}));

}  // namespace
