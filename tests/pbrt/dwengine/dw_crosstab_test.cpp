// Crosstab static mode: the expansion of a crosstab over its source rows,
// checked against values worked out by hand, and what Describe, the item
// getters, dwFind and Evaluate answer on the expanded form.
#include <gtest/gtest.h>

#include <string>

#include "dwengine/dw_crosstab_definition.h"
#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_host.h"
#include "dwengine/dw_modify.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;
using dwengine_test::Describe;

// Source rows of sales_crosstab_source.srd, by region and quarter:
//   Canada   Q1 1000 + 250.75             Q4 null
//   Central  Q1 2500 + 125.5   Q2 800     Q4 1000
//   Eastern  Q1 450   Q2 700.25 + 299.75  Q4 1500
//   Western  Q1 300   Q3 1200.5 + 99.5
const char kSource[] = "sales_crosstab_source.srd";

// Returns "" on success and the error text on failure. A failure with no text becomes "<no text>",
// so a refusal can never compare equal to "".
std::string Modify(HWND h, const std::string& text) {
  std::string error;
  EXPECT_NE(pbrt::dwengine::FindDwDataStore(h), nullptr);
  if (!pbrt::dwengine::ModifyDw(*pbrt::dwengine::FindDwDataStore(h), text, error))
    return error.empty() ? "<no text>" : error;
  return error;
}

// Wraps the expression in Evaluate('…', row) and sends it through Describe; for example,
// "amount_1" at row 1 becomes "Evaluate('amount_1', 1)". The tables expect "" for a null result
// and "!" for an error.
std::string Evaluate(HWND h, const std::string& expression, long row) {
  return Describe(h, "Evaluate('" + expression + "', " + std::to_string(row) + ")");
}

// A computed field read through the item getters; -1 when it cannot be read.
double ComputedItem(HWND h, const char* name, long row) {
  // -1 stands for "not read". An unknown name gives column 0 and the getter returns 1 only on
  // success, so either failure yields -1. A field whose value really is -1 cannot be told from a
  // failure.
  double value = -1;
  short column = dwGetColumnNumber(h, name);
  return column > 0 && dwGetItemDouble(h, row, column, &value, 0, 0) == 1 ? value : -1;
}

// Every test in this fixture starts from the source fixture already switched to static mode. A
// failed switch is a fatal failure in SetUp, so gtest skips the test body.
class CrosstabTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Modify(H(), "DataWindow.Crosstab.StaticMode=Yes"), ""); }
  HWND H() const { return Store.Handle(); }
  // Store is built when the fixture is constructed, before SetUp runs, so H() is valid inside
  // SetUp.
  CStore Store = CStore::FromFixture(kSource);
};

struct CCellCase {
  long Row;
  const char* Expression;
  const char* Value;  // "" for null
};

// Printing the expression and the row, for example "amount_1 @1", names the failing parameter.
std::ostream& operator<<(std::ostream& out, const CCellCase& c) { return out << c.Expression << " @" << c.Row; }

class CrosstabCellTest : public CrosstabTest, public testing::WithParamInterface<CCellCase> {};

TEST_P(CrosstabCellTest, HoldsTheAggregateOfItsSourceRows) {
  EXPECT_EQ(Evaluate(H(), GetParam().Expression, GetParam().Row), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(
    Sales, CrosstabCellTest,
    testing::Values(CCellCase{1, "region", "Canada"}, CCellCase{2, "region", "Central"},
                    CCellCase{3, "region", "Eastern"}, CCellCase{4, "region", "Western"},
                    CCellCase{1, "amount_1", "1250.75"}, CCellCase{1, "amount_2", ""}, CCellCase{1, "amount_3", ""},
                    CCellCase{1, "amount_4", ""},  // a source row, but its amount is null
                    CCellCase{2, "amount_1", "2625.5"}, CCellCase{2, "amount_2", "800"}, CCellCase{2, "amount_3", ""},
                    CCellCase{2, "amount_4", "1000"}, CCellCase{3, "amount_1", "450"}, CCellCase{3, "amount_2", "1000"},
                    CCellCase{3, "amount_4", "1500"}, CCellCase{4, "amount_1", "300"}, CCellCase{4, "amount_3", "1300"},
                    CCellCase{4, "amount_4", ""},
                    // Row totals: the computed field and the function itself.
                    CCellCase{1, "crosstabsum(1)", "1250.75"}, CCellCase{2, "crosstabsum(1)", "4425.5"},
                    CCellCase{3, "CrosstabSum(1)", "2950"}, CCellCase{4, "crosstabsum(1)", "1600"},
                    CCellCase{2, "crosstabcount(1)", "3"}, CCellCase{1, "crosstabcount(1)", "1"},
                    CCellCase{2, "crosstabavg(1)", "1475.16666666667"}, CCellCase{3, "crosstabmax(1)", "1500"},
                    CCellCase{4, "crosstabmin(1)", "300"}, CCellCase{1, "crosstabsum(2)", "!"},
                    CCellCase{1, "crosstabsum(0)", "!"}));

// The table columns are numbered region = 1 and amount_1..amount_4 = 2..5. "AMOUNT_3" shows that
// the lookup ignores case, and the crosstab column quarter is no longer a column at all.
TEST_F(CrosstabTest, ReadsAsAGridOfOneRowPerRegion) {
  EXPECT_EQ(FNX_DataWindowGetRowCount(H()), 4);
  EXPECT_EQ(dwGetColumnNumber(H(), "region"), 1);
  EXPECT_EQ(dwGetColumnNumber(H(), "AMOUNT_3"), 4);
  EXPECT_EQ(dwGetColumnNumber(H(), "quarter"), 0);
  double value = 0;
  EXPECT_EQ(dwGetItemDouble(H(), 4, 4, &value, 0, 0), 1);
  EXPECT_EQ(value, 1300.0);
  // Row 1, column 3 is Canada's Q2, which has no source row. The getter answers -6 for it instead
  // of 1.
  EXPECT_EQ(dwGetItemDouble(H(), 1, 3, &value, 0, 0), -6);
  // Computed fields are numbered after the five table columns.
  EXPECT_GT(dwGetColumnNumber(H(), "grand_sum_amount"), 5);
  EXPECT_EQ(ComputedItem(H(), "grand_sum_amount", 1), 1250.75);
  EXPECT_EQ(ComputedItem(H(), "grand_sum_amount", 2), 4425.5);
  char text[32] = {};
  EXPECT_EQ(dwGetItemString(H(), 3, 1, text, sizeof text, 0, 0), 1);
  EXPECT_STREQ(text, "Eastern");
}

TEST_F(CrosstabTest, FindsAndEvaluatesOnTheExpandedRows) {
  // dwFind takes the expression, then a start row and an end row.
  EXPECT_EQ(dwFind(H(), "region = 'Eastern'", 1, 4), 3);
  EXPECT_EQ(dwFind(H(), "amount_4 = 1000", 1, 4), 2);
  // This search runs backward from row 4 to row 1. Canada (row 1) also lacks Q2, but Western (row
  // 4) is met first.
  EXPECT_EQ(dwFind(H(), "isnull(amount_2)", 4, 1), 4);
  // Central's Q1 and Q2 added: 2625.5 + 800 = 3425.5.
  EXPECT_EQ(Evaluate(H(), "amount_1 + amount_2", 2), "3425.5");
  EXPECT_EQ(Evaluate(H(), "rowcount()", 1), "4");
}

struct CDescribeCase {
  const char* Request;
  const char* Answer;
};

std::ostream& operator<<(std::ostream& out, const CDescribeCase& c) { return out << c.Request; }

class CrosstabDescribeTest : public CrosstabTest, public testing::WithParamInterface<CDescribeCase> {};

TEST_P(CrosstabDescribeTest, AnswersForTheExpandedForm) {
  EXPECT_EQ(Describe(H(), GetParam().Request), GetParam().Answer);
}

// The label and cell positions follow a fixed step. Each quarter block is 375 wide plus a 9 gap, a
// step of 384: 539, 923, 1307, 1691, then the totals at 2075. The title spans 4 × 375 + 3 × 9 =
// 1527, and l_head.x2 moves from 950 to 950 + 4 × 384 = 2486. Property names are matched in any
// case (X and x), and missing objects answer "!".
INSTANTIATE_TEST_SUITE_P(
    Sales, CrosstabDescribeTest,
    testing::Values(CDescribeCase{"DataWindow.Processing", "4"}, CDescribeCase{"DataWindow.Crosstab.StaticMode", "yes"},
                    CDescribeCase{"DataWindow.Crosstab.Columns", "quarter"},
                    CDescribeCase{"DataWindow.Bands", "header[1]\theader[2]\tsummary\tfooter\tdetail"},
                    CDescribeCase{
                        "DataWindow.Objects",
                        "t_1\tquarter_t\tregion_t\tamount_1_t\tamount_2_t\tamount_3_t\tamount_4_t\tgrand_sum_amount_t\t"
                        "region\tamount_1\tamount_2\tamount_3\tamount_4\tgrand_sum_amount\tgrand_total_t\t"
                        "amount_total_1\tamount_total_2\tamount_total_3\tamount_total_4\tgrand_grand_sum_amount\t"
                        "l_head"},
                    // The labels: "@quarter" resolved, one per quarter, beside each other.
                    CDescribeCase{"amount_1_t.Text", "Q1"}, CDescribeCase{"amount_3_t.Text", "Q3"},
                    CDescribeCase{"amount_4_t.Band", "header[2]"}, CDescribeCase{"amount_2_t.X", "923"},
                    CDescribeCase{"amount_4_t.x", "1691"}, CDescribeCase{"amount_4_t.Width", "375"},
                    // The cells: columns of the table, numbered after the row key.
                    CDescribeCase{"amount_3.Type", "column"}, CDescribeCase{"amount_3.ID", "4"},
                    CDescribeCase{"amount_3.Band", "detail"}, CDescribeCase{"amount_3.X", "1307"},
                    CDescribeCase{"amount_3.ColType", "number"}, CDescribeCase{"amount_3.Format", "#,##0.00"},
                    CDescribeCase{"region.ID", "1"}, CDescribeCase{"region.X", "9"},
                    // The title over the quarters widens; the totals move right.
                    CDescribeCase{"quarter_t.Text", "Quarter"}, CDescribeCase{"quarter_t.Width", "1527"},
                    CDescribeCase{"grand_sum_amount_t.X", "2075"}, CDescribeCase{"grand_sum_amount.X", "2075"},
                    CDescribeCase{"grand_sum_amount.Expression", "crosstabsum(1)"},
                    CDescribeCase{"grand_grand_sum_amount.X", "2075"}, CDescribeCase{"l_head.x1", "9"},
                    CDescribeCase{"l_head.x2", "2486"},
                    // The column totals, one per quarter, each over its own column.
                    CDescribeCase{"amount_total_2.Expression", "sum(amount_2 for all )"},
                    CDescribeCase{"amount_total_2.Band", "summary"}, CDescribeCase{"amount_total_4.X", "1691"},
                    // The source's columns are gone.
                    CDescribeCase{"amount.X", "!"}, CDescribeCase{"amount_t.Text", "!"},
                    CDescribeCase{"quarter.ColType", "!"}));

// The expanded syntax keeps its crosstab block but no "@quarter" placeholder. Cells and labels
// appear under their expanded names.
TEST_F(CrosstabTest, SyntaxIsTheExpandedFormAndCompilesAgain) {
  std::string syntax = Describe(H(), "DataWindow.Syntax");
  EXPECT_NE(syntax.find("name=amount_4 "), std::string::npos);
  EXPECT_NE(syntax.find("text=\"Q4\""), std::string::npos);
  EXPECT_EQ(syntax.find("@quarter"), std::string::npos);
  EXPECT_NE(syntax.find("crosstab("), std::string::npos);
  // With its data, it is a crosstab already in static form: switching static
  // mode on keeps it as it is and totals it the same.
  std::string data = Describe(H(), "DataWindow.Syntax.Data");
  // Syntax and data are concatenated, so the copy is created with the same rows it would otherwise
  // retrieve.
  CStore copy = CStore::FromSyntax(syntax + data);
  EXPECT_EQ(Modify(copy.Handle(), "DataWindow.Crosstab.StaticMode=Yes"), "");
  EXPECT_EQ(FNX_DataWindowGetRowCount(copy.Handle()), 4);
  EXPECT_EQ(Describe(copy.Handle(), "DataWindow.Objects"), Describe(H(), "DataWindow.Objects"));
  EXPECT_EQ(Evaluate(copy.Handle(), "crosstabsum(1)", 2), "4425.5");
}

TEST_F(CrosstabTest, LaterAssignmentsSeeTheExpandedObjects) {
  // The second assignment runs after the expansion in the same Modify, which is why amount_2
  // already exists for it.
  EXPECT_EQ(Modify(H(), "DataWindow.Crosstab.StaticMode=Yes amount_2.Width=400"), "");
  EXPECT_EQ(Describe(H(), "amount_2.Width"), "400");
  EXPECT_EQ(FNX_DataWindowGetRowCount(H()), 4);  // switching on again changes nothing
}

TEST_F(CrosstabTest, SwitchingOffBringsTheSourceBack) {
  EXPECT_EQ(Modify(H(), "DataWindow.Crosstab.StaticMode=No"), "");
  // 14 is the count of source rows: Canada 3 (one of them null), Central 4, Eastern 4 and Western
  // 3.
  EXPECT_EQ(FNX_DataWindowGetRowCount(H()), 14);
  EXPECT_EQ(Describe(H(), "DataWindow.Crosstab.StaticMode"), "no");
  EXPECT_EQ(Describe(H(), "amount_t.Text"), "@quarter");
  EXPECT_EQ(Evaluate(H(), "crosstabsum(1)", 1), "1600");  // the source row's region, Western
}

// Until static mode is switched on, the fixture answers as the plain source: 14 rows, amount is
// column 3, and the label still reads "@quarter".
TEST(CrosstabSourceTest, AnswersAsBeforeUntilStaticMode) {
  CStore store = CStore::FromFixture(kSource);
  EXPECT_EQ(FNX_DataWindowGetRowCount(store.Handle()), 14);
  EXPECT_EQ(Describe(store.Handle(), "DataWindow.Crosstab.Columns"), "quarter");
  EXPECT_EQ(Describe(store.Handle(), "amount_t.Text"), "@quarter");
  EXPECT_EQ(Describe(store.Handle(), "amount.ID"), "3");
  EXPECT_EQ(Evaluate(store.Handle(), "amount", 1), "1200.5");
  EXPECT_EQ(Evaluate(store.Handle(), "crosstabsum(1)", 1), "1600");  // the source row's region, Western
}

TEST(CrosstabSourceTest, NoSourceRowsGiveNoRowsAndNoKeyColumns) {
  CStore store = CStore::FromFixture(kSource);
  HWND h = store.Handle();
  // Reset empties the rows before the switch, so no quarter keys exist and no amount_N cells,
  // labels or totals are made.
  pbrt::dwengine::FindDwDataStore(h)->Reset();
  EXPECT_EQ(Modify(h, "DataWindow.Crosstab.StaticMode=Yes"), "");
  EXPECT_EQ(FNX_DataWindowGetRowCount(h), 0);
  EXPECT_EQ(Describe(h, "DataWindow.Objects"),
            "t_1\tquarter_t\tregion_t\tgrand_sum_amount_t\tregion\tgrand_sum_amount\tgrand_total_t\t"
            "grand_grand_sum_amount\tl_head");
  // With no key blocks, the totals and the line end move left, back to where the first block would
  // start.
  EXPECT_EQ(Describe(h, "grand_sum_amount.X"), "539");  // where the template column stood
  EXPECT_EQ(Describe(h, "l_head.x2"), "950");
  EXPECT_EQ(dwGetColumnNumber(h, "amount_1"), 0);
}

// The test renames the template cell and its label away from the table column's own name.
TEST(CrosstabSourceTest, ATemplateNamedApartFromItsColumnRepeatsAlike) {
  std::string syntax = dwengine_test::FixtureText(kSource);
  for (const char* name : {"name=amount visible", "name=amount_t visible"}) {
    size_t at = syntax.find(name);
    ASSERT_NE(at, std::string::npos);
    // "name=amount" is 11 characters, so "_cell" lands right after the name. The result reads
    // "name=amount_cell visible" and "name=amount_cell_t visible", and the repeats become
    // amount_cell_N and amount_cell_N_t.
    syntax.replace(at + 11, 0, "_cell");
  }
  CStore store = CStore::FromSyntax(syntax);
  HWND h = store.Handle();
  EXPECT_EQ(Modify(h, "DataWindow.Crosstab.StaticMode=Yes"), "");
  EXPECT_EQ(Describe(h, "amount_cell_2.X"), "923");
  EXPECT_EQ(Describe(h, "amount_cell_2_t.Text"), "Q2");
  // The column totals keep their amount_total_N names but refer to the renamed cells.
  EXPECT_EQ(Describe(h, "amount_total_2.Expression"), "sum(amount_cell_2 for all )");
  EXPECT_EQ(Evaluate(h, "amount_cell_3", 4), "1300");
}

// On a DataWindow with no crosstab, the switch is accepted and only the flag changes. The syntax
// stays the same, and the crosstab functions answer "!".
TEST(CrosstabSourceTest, ADataWindowWithoutACrosstabOnlyKeepsTheFlag) {
  CStore store = CStore::FromFixture("employee_grid.srd");
  HWND h = store.Handle();
  std::string syntax = Describe(h, "DataWindow.Syntax");
  EXPECT_EQ(Modify(h, "DataWindow.Crosstab.StaticMode=Yes"), "");
  EXPECT_EQ(Describe(h, "DataWindow.Crosstab.StaticMode"), "yes");
  EXPECT_EQ(Describe(h, "DataWindow.Syntax"), syntax);
  EXPECT_EQ(Evaluate(h, "crosstabsum(1)", 1), "!");
}

TEST(CrosstabSourceTest, AnAlreadyExpandedCrosstabStaysAsItIs) {
  // This fixture is already in expanded form. Switching static mode on leaves its 5 rows and its
  // object list as they were.
  CStore store = CStore::FromFixture("sales_crosstab.srd");
  HWND h = store.Handle();
  std::string objects = Describe(h, "DataWindow.Objects");
  EXPECT_EQ(Modify(h, "DataWindow.Crosstab.StaticMode=Yes"), "");
  EXPECT_EQ(FNX_DataWindowGetRowCount(h), 5);
  EXPECT_EQ(Describe(h, "DataWindow.Objects"), objects);
  // Its quarters q1..q4 hold the one value: Canada's null Q3 is skipped.
  EXPECT_EQ(ComputedItem(h, "grand_sum", 1), 8495.75);
  EXPECT_EQ(Evaluate(h, "crosstabcount(1)", 1), "3");
}

// A small crosstab whose values are given per test.
std::string SmallCrosstab(const std::string& columns, const std::string& rows, const std::string& values) {
  // Five rows: A 2024 H2 amount 1 units 10; A 2024 H2 3/20; A 2023 H1 null/30; B 2024 H2 5/null; A
  // 2024 H1 2/40. The amount and units cells are templates repeated per key, and total is
  // crosstabsum(2), so it reads the second value expression.
  return "release 9;\r\n"
         "datawindow(units=0 processing=4 )\r\n"
         "header[1](height=80 )\r\nheader[2](height=80 )\r\nsummary(height=0 )\r\nfooter(height=0 )\r\n"
         "detail(height=76 )\r\n"
         "table(column=(type=char(10) name=team dbname=\"team\" )\r\n"
         " column=(type=long name=year dbname=\"year\" )\r\n"
         " column=(type=char(2) name=half dbname=\"half\" )\r\n"
         " column=(type=number name=amount dbname=\"amount\" )\r\n"
         " column=(type=long name=units dbname=\"units\" ) )\r\n"
         "data(\"A\",2024,\"H2\",1,10,\r\n\"A\",2024,\"H2\",3,20,\r\n\"A\",2023,\"H1\",null,30,\r\n"
         "\"B\",2024,\"H2\",5,null,\r\n\"A\",2024,\"H1\",2,40,)\r\n"
         "text(band=header[2] text=\"Team\" x=\"9\" y=\"8\" height=\"64\" width=\"300\" name=team_t )\r\n"
         "text(band=header[2] text=\"@year @half\" x=\"318\" y=\"8\" height=\"64\" width=\"200\" name=amount_t )\r\n"
         "text(band=header[2] text=\"Units\" x=\"527\" y=\"8\" height=\"64\" width=\"200\" name=units_t )\r\n"
         "column(band=detail id=1 x=\"9\" y=\"4\" height=\"68\" width=\"300\" name=team )\r\n"
         "column(band=detail id=4 x=\"318\" y=\"4\" height=\"68\" width=\"200\" name=amount )\r\n"
         "column(band=detail id=5 x=\"527\" y=\"4\" height=\"68\" width=\"200\" name=units )\r\n"
         "compute(band=detail expression=\"crosstabsum(2)\" x=\"736\" y=\"4\" height=\"68\" width=\"200\" "
         "name=total )\r\n"
         "crosstab(band = foreground crosstabonly = yes columns = \"" +
         columns + "\" rows = \"" + rows + "\" values = \"" + values + "\" )\r\n";
}

// Keys in ascending order: (2023 H1), (2024 H1), (2024 H2). Rows are teams A and B. For A:
// amount_3 = 1 + 3 = 4 and units_3 counts 10 and 20 = 2. B's lone 2024 H2 row has null units, so
// the count is 0.
TEST(CrosstabValuesTest, SeveralValuesGiveSeveralColumnsPerKey) {
  CStore store =
      CStore::FromSyntax(SmallCrosstab("year, half", "team", "sum(amount for crosstab), count(units for crosstab)"));
  HWND h = store.Handle();
  ASSERT_EQ(Modify(h, "DataWindow.Crosstab.StaticMode=Yes"), "");
  // Keys (2023 H1), (2024 H1), (2024 H2); per key an amount and a units column.
  EXPECT_EQ(FNX_DataWindowGetRowCount(h), 2);
  EXPECT_EQ(Describe(h, "DataWindow.Objects"),
            "team_t\tamount_1_t\tamount_2_t\tamount_3_t\tunits_1_t\tunits_2_t\tunits_3_t\tteam\tamount_1\t"
            "amount_2\tamount_3\tunits_1\tunits_2\tunits_3\ttotal");
  EXPECT_EQ(Describe(h, "amount_1_t.Text"), "2023 H1");
  EXPECT_EQ(Describe(h, "amount_3_t.Text"), "2024 H2");
  EXPECT_EQ(Describe(h, "units_2_t.Text"), "Units");
  // A block spans amount at 318 to units ending at 727, which is 409 wide, plus a 9 gap, giving
  // 418. So units_2 sits at 527 + 418 = 945 and total at 736 + 2 × 418 = 1572.
  EXPECT_EQ(Describe(h, "units_2.X"), "945");  // one block is 418 wide and 9 apart
  EXPECT_EQ(Describe(h, "total.X"), "1572");
  EXPECT_EQ(Describe(h, "amount_3.ColType"), "number");
  EXPECT_EQ(Describe(h, "units_3.ColType"), "long");
  EXPECT_EQ(Evaluate(h, "amount_3", 1), "4");
  EXPECT_EQ(Evaluate(h, "units_3", 1), "2");
  EXPECT_EQ(Evaluate(h, "amount_1", 1), "");  // its one row has no amount
  EXPECT_EQ(Evaluate(h, "units_1", 1), "1");
  EXPECT_EQ(Evaluate(h, "units_2", 2), "");   // B has no row in 2024 H1
  EXPECT_EQ(Evaluate(h, "units_3", 2), "0");  // one row, its units null
  // Row 1's total sums A's units counts 1 + 1 + 2 = 4. crosstabsum(1) sums A's amounts null + 2 +
  // 4 = 6, with the null cell skipped.
  EXPECT_EQ(ComputedItem(h, "total", 1), 4.0);
  EXPECT_EQ(Evaluate(h, "crosstabsum(1)", 1), "6");
}

struct CAggregateCase {
  const char* Value;
  const char* Type;
  const char* Cells;  // per team A, B: the H1 and H2 cells, "|"-separated, "" for null
};

std::ostream& operator<<(std::ostream& out, const CAggregateCase& c) { return out << c.Value; }

class CrosstabAggregateTest : public testing::TestWithParam<CAggregateCase> {};

// Only half is a crosstab column here, so amount_1 is H1 and amount_2 is H2. The cells are read in
// the order A H1, A H2, B H1, B H2.
TEST_P(CrosstabAggregateTest, AggregatesEachCell) {
  CStore store = CStore::FromSyntax(SmallCrosstab("half", "team", GetParam().Value));
  HWND h = store.Handle();
  ASSERT_EQ(Modify(h, "DataWindow.Crosstab.StaticMode=Yes"), "");
  EXPECT_EQ(Describe(h, "amount_1.ColType"), GetParam().Type);
  std::string cells = Evaluate(h, "amount_1", 1) + "|" + Evaluate(h, "amount_2", 1) + "|" + Evaluate(h, "amount_1", 2) +
                      "|" + Evaluate(h, "amount_2", 2);
  EXPECT_EQ(cells, GetParam().Cells);
}

// A: H1 {null, 2}, H2 {1, 3}; B: H2 {5}.
INSTANTIATE_TEST_SUITE_P(All, CrosstabAggregateTest,
                         testing::Values(CAggregateCase{"sum(amount for crosstab)", "number", "2|4||5"},
                                         CAggregateCase{"count(amount for crosstab)", "long", "1|2||1"},
                                         CAggregateCase{"avg(amount for crosstab)", "number", "2|2||5"},
                                         CAggregateCase{"max(amount for crosstab)", "number", "2|3||5"},
                                         CAggregateCase{"MIN(amount FOR CROSSTAB)", "number", "2|1||5"},
                                         CAggregateCase{"sum(amount * 2)", "number", "4|8||10"},
                                         CAggregateCase{"max(team + string(year) for crosstab)", "char(5)",
                                                        "A2024|A2024||B2024"}));

struct CRefusedCase {
  const char* Columns;
  const char* Rows;
  const char* Values;
  const char* Error;  // a part of the error text
};

std::ostream& operator<<(std::ostream& out, const CRefusedCase& c) { return out << c.Error; }

class CrosstabRefusedTest : public testing::TestWithParam<CRefusedCase> {};

// The refusal is checked twice: through ModifyDw's error text and through the dwModify entry
// point, which answers -1. Afterwards the flag, the five source rows, the objects and the syntax
// must be as they were.
TEST_P(CrosstabRefusedTest, AnswersAnErrorAndChangesNothing) {
  const CRefusedCase& c = GetParam();
  CStore store = CStore::FromSyntax(SmallCrosstab(c.Columns, c.Rows, c.Values));
  HWND h = store.Handle();
  std::string objects = Describe(h, "DataWindow.Objects");
  std::string syntax = Describe(h, "DataWindow.Syntax");
  std::string error = Modify(h, "DataWindow.Crosstab.StaticMode=Yes");
  EXPECT_NE(error.find(c.Error), std::string::npos) << error;
  EXPECT_EQ(dwModify(h, "DataWindow.Crosstab.StaticMode=Yes"), -1);
  EXPECT_EQ(Describe(h, "DataWindow.Crosstab.StaticMode"), "no");
  EXPECT_EQ(FNX_DataWindowGetRowCount(h), 5);
  EXPECT_EQ(Describe(h, "DataWindow.Objects"), objects);
  EXPECT_EQ(Describe(h, "DataWindow.Syntax"), syntax);
}

INSTANTIATE_TEST_SUITE_P(
    All, CrosstabRefusedTest,
    testing::Values(CRefusedCase{"half", "taem", "sum(amount for crosstab)", "missing column \"taem\""},
                    CRefusedCase{"half", "team", "sum(amuont for crosstab)", "missing column \"amuont\""},
                    CRefusedCase{"year, halves", "team", "sum(amount for crosstab)", "missing column \"halves\""},
                    CRefusedCase{"half", "team", "amount", "is not sum, count, avg, max or min"},
                    CRefusedCase{"half", "team", "sum(amount, units for crosstab)", "is not sum"},
                    CRefusedCase{"half", "team", "sum(team for crosstab)", "is not a number at row 1"},
                    CRefusedCase{"", "team", "sum(amount for crosstab)", "names no columns"},
                    CRefusedCase{"half", "team", "", "names no values"}));

struct CRenameCase {
  const char* Expression;
  const char* Renamed;  // amount written as amount_2
};

std::ostream& operator<<(std::ostream& out, const CRenameCase& c) { return out << c.Expression; }

class CrosstabRenameTest : public testing::TestWithParam<CRenameCase> {};

// RenameInExpression renames whole identifiers only and ignores their case. It leaves quoted text,
// longer names such as amount_total and amounts, and a name followed by '(' unchanged. After an
// unterminated quote, the rest counts as text and is not renamed. Spacing such as "for all)" is
// kept as written.
TEST_P(CrosstabRenameTest, RenamesColumnsOnly) {
  EXPECT_EQ(pbrt::dwengine::RenameInExpression(GetParam().Expression, "amount", "amount_2"), GetParam().Renamed);
}

INSTANTIATE_TEST_SUITE_P(All, CrosstabRenameTest,
                         testing::Values(CRenameCase{"sum(amount for all )", "sum(amount_2 for all )"},
                                         CRenameCase{"sum(AMOUNT for all)", "sum(amount_2 for all)"},
                                         CRenameCase{"if(amount > 0, 'amount', \"amount~\"s\") + amount_total",
                                                     "if(amount_2 > 0, 'amount', \"amount~\"s\") + amount_total"},
                                         CRenameCase{"amount(1) + amounts", "amount(1) + amounts"},
                                         CRenameCase{"'unterminated amount", "'unterminated amount"}));

}  // namespace
