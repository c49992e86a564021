// Aggregates and computed fields in the engine: Evaluate through Describe and
// the item getters on the two-level group fixture, with values worked out by
// hand, and a small nested store whose computed fields take the default
// range of their band and follow every change of the rows.
//
// dept_salary_group.srd (level 1 by dept_id, level 2 by dept_id and status):
//   row  dept  status  salary
//    1   100     A     45700
//    2   100     A     62000
//    3   100     L     57490
//    4   200     A     38500
//    5   200     A     29800.125
//    6   200     T     null
//    7   300     A     51432
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_host.h"
#include "dwengine/dw_window.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;
using dwengine_test::Describe;

// One Evaluate request as Describe takes it, and the exact text it must answer; an empty answer
// stands for null and "!" for a request that fails.
struct CEvaluateCase {
  const char* Request;
  const char* Answer;
};

// gtest uses this to print the request text of a failing case in its messages.
std::ostream& operator<<(std::ostream& out, const CEvaluateCase& c) { return out << c.Request; }

class GroupFixtureEvaluateTest : public testing::TestWithParam<CEvaluateCase> {};

TEST_P(GroupFixtureEvaluateTest, AnswersThroughDescribe) {
  // Each case loads its own store, so no case sees state left by another.
  CStore store = CStore::FromFixture("dept_salary_group.srd");
  EXPECT_EQ(Describe(store.Handle(), GetParam().Request), GetParam().Answer);
}

// Sums worked from the table above: group 1 at rows 1 to 3 is 45700 + 62000 + 57490 = 165190, and
// at rows 4 to 6 it is 38500 + 29800.125 = 68300.125 because the null is skipped. All rows give
// 284922.125. Nulls are also left out of count and avg: row 5 counts 2 salaries, and avg at row 6
// is 68300.125 / 2 = 34150.0625. A group level the fixture lacks, or a sum over text, answers "!".
// The two-argument Max at row 4 compares 38500 with 50000 as plain values.
INSTANTIATE_TEST_SUITE_P(
    All, GroupFixtureEvaluateTest,
    testing::Values(CEvaluateCase{"Evaluate('sum(salary for group 1)', 3)", "165190"},
                    CEvaluateCase{"Evaluate('sum(salary for group 1)', 1)", "165190"},
                    CEvaluateCase{"Evaluate('sum(salary for group 1)',4)", "68300.125"},
                    CEvaluateCase{"Evaluate('sum(salary for group 1)', 7)", "51432"},
                    CEvaluateCase{"Evaluate('sum(salary for group 2)', 2)", "107700"},
                    CEvaluateCase{"Evaluate('sum(salary for group 2)', 3)", "57490"},
                    CEvaluateCase{"Evaluate('sum(salary for group 2)', 6)", ""},  // only a null salary
                    CEvaluateCase{"Evaluate('sum(salary for all)', 5)", "284922.125"},
                    CEvaluateCase{"Evaluate('sum(salary)', 5)", "284922.125"},
                    CEvaluateCase{"Evaluate('sum(salary for page)', 1)", "284922.125"},
                    CEvaluateCase{"Evaluate('count(emp_id for group 1)', 7)", "1"},
                    CEvaluateCase{"Evaluate('count(salary for group 1)', 5)", "2"},
                    CEvaluateCase{"Evaluate('count(status for all distinct)', 1)", "3"},
                    CEvaluateCase{"Evaluate('avg(salary for group 1)', 6)", "34150.0625"},
                    CEvaluateCase{"Evaluate('max(salary for group 1)', 2)", "62000"},
                    CEvaluateCase{"Evaluate('min(salary for group 1)', 2)", "45700"},
                    CEvaluateCase{"Evaluate('max(emp_name for all)', 1)", "Rollin Overbey"},
                    CEvaluateCase{"Evaluate('first(emp_name for group 2)', 5)", "Philip Chin"},
                    CEvaluateCase{"Evaluate('last(emp_name for group 2)', 4)", "Jeannette Bertrand"},
                    CEvaluateCase{"Evaluate('cumulativesum(salary for group 1)', 2)", "107700"},
                    CEvaluateCase{"Evaluate('cumulativesum(salary for all)', 7)", "284922.125"},
                    CEvaluateCase{"Evaluate('salary / sum(salary for group 2) * 100', 4)", "56.3688573044339"},
                    CEvaluateCase{"Evaluate('dept_total', 2)", "165190"},
                    CEvaluateCase{"Evaluate('dept_total - status_total', 1)", "57490"},
                    CEvaluateCase{"Evaluate('grand_total', 3)", "284922.125"},
                    CEvaluateCase{"Evaluate('sum(salary for group 3)', 1)", "!"},
                    CEvaluateCase{"Evaluate('sum(emp_name for all)', 1)", "!"},
                    CEvaluateCase{"Evaluate('Max(salary, 50000)', 4)", "50000"}));

// The tree view's city counts: a text joined with a group count, per tree level.
TEST(TreeFixtureEvaluateTest, CountsPerCityAndDepartment) {
  CStore store = CStore::FromFixture("dept_tree.srd");
  // Expected text at rows 1 to 6, one array per level, compared row by row.
  const char* const kCity[] = {"(2)", "(2)", "(1)", "(1)", "(1)", "(1)"};
  const char* const kDept[] = {"(3)", "(3)", "(3)", "(2)", "(2)", "(1)"};
  for (int row = 1; row <= 6; ++row) {
    // Closes the Evaluate call, so each request reads Evaluate('...', row).
    std::string at = ", " + std::to_string(row) + ")";
    EXPECT_EQ(Describe(store.Handle(), "Evaluate('c_city_count'" + at), kCity[row - 1]) << row;
    // Joining text with a count turns the number into text, so row 1's level-1 count reads "(3)".
    EXPECT_EQ(Describe(store.Handle(), "Evaluate('\"(\" + count(emp_name for group 1) + \")\"'" + at), kDept[row - 1])
        << row;
  }
}

// The fixture's computed fields, read by number through the getters at every
// row; "null" where the getter answers -6.
struct CComputeCase {
  // Column name, looked up through dwGetColumnNumber.
  const char* Name;
  // Expected column number; the computed fields are numbered after the fixture's table columns.
  short Number;
  std::vector<const char*> Values;  // rows 1..7
};

std::ostream& operator<<(std::ostream& out, const CComputeCase& c) { return out << c.Name; }

class GroupFixtureComputeTest : public testing::TestWithParam<CComputeCase> {};

TEST_P(GroupFixtureComputeTest, ReadsTheValueOfTheRowsGroup) {
  CStore store = CStore::FromFixture("dept_salary_group.srd");
  HWND h = store.Handle();
  const CComputeCase& c = GetParam();
  // The lookup is asserted so a wrong number stops the case before any row is read.
  short column = dwGetColumnNumber(h, c.Name);
  ASSERT_EQ(column, c.Number);
  for (long row = 1; row <= 7; ++row) {
    std::string expected = c.Values[static_cast<size_t>(row - 1)];
    char text[64] = {};
    double value = -1;
    // A null value makes every getter answer -6 rather than 1, so no text or value is compared.
    if (expected == "null") {
      EXPECT_EQ(dwGetItemString(h, row, column, text, sizeof text, 0, 0), -6) << "row " << row;
      EXPECT_EQ(dwGetItemDouble(h, row, column, &value, 0, 0), -6) << "row " << row;
      EXPECT_EQ(dwGetItemLength(h, row, column, 0, 0), -6) << "row " << row;
      continue;
    }
    EXPECT_EQ(dwGetItemString(h, row, column, text, sizeof text, 0, 0), 1) << "row " << row;
    EXPECT_EQ(std::string(text), expected) << "row " << row;
    // The length is the character count of the same text the string getter gave.
    EXPECT_EQ(dwGetItemLength(h, row, column, 0, 0), static_cast<long>(expected.size())) << "row " << row;
    EXPECT_EQ(dwGetItemDouble(h, row, column, &value, 0, 0), 1) << "row " << row;
    // Exact double comparison: the text must parse back to the very value the double getter
    // returns, so 68300.125 has to come through without rounding.
    EXPECT_EQ(value, std::stod(expected)) << "row " << row;
  }
}

// status_total is null at row 6 because that row's level-2 group holds only the null salary;
// grand_total is the same at every row.
INSTANTIATE_TEST_SUITE_P(
    All, GroupFixtureComputeTest,
    testing::Values(
        CComputeCase{"status_total", 8, {"107700", "107700", "57490", "68300.125", "68300.125", "null", "51432"}},
        CComputeCase{"dept_total", 9, {"165190", "165190", "165190", "68300.125", "68300.125", "68300.125", "51432"}},
        CComputeCase{"DEPT_COUNT", 10, {"3", "3", "3", "3", "3", "3", "1"}},
        CComputeCase{"grand_total", 11, std::vector<const char*>(7, "284922.125")}));

TEST(GroupFixtureComputeTypes, ColTypeNamesTheValuesKind) {
  CStore store = CStore::FromFixture("dept_salary_group.srd");
  EXPECT_EQ(Describe(store.Handle(), "dept_total.ColType"), "number");
  EXPECT_EQ(Describe(store.Handle(), "status_total.coltype"), "number");
  PbDateTime when = {};
  // A date read of a number field fails with -1, unlike the -6 given for a null.
  EXPECT_EQ(dwGetItemDateTime(store.Handle(), 1, dwGetColumnNumber(store.Handle(), "dept_total"), &when, 0, 0), -1);
}

TEST(EmptyComputeTypes, AFieldThatNeedsNoRowHasItsTypeWithoutRows) {
  // The header compute counts all rows and the footer compute builds text from page functions; the
  // store is given no data rows.
  CStore store = CStore::FromSyntax(
      "release 9;\r\ndatawindow(units=0 color=1073741824 processing=0 )\r\n"
      "header(height=80 color=\"536870912\" )\r\ndetail(height=72 color=\"536870912\" )\r\n"
      "footer(height=72 color=\"536870912\" )\r\n"
      "table(column=(type=long updatewhereclause=yes name=id dbname=\"id\" )\r\n )\r\n"
      "compute(band=footer alignment=\"0\" expression=\"'Page ' + page() + ' of ' + pageCount()\" border=\"0\" "
      "color=\"0\" x=\"9\" y=\"4\" height=\"64\" width=\"600\" format=\"[general]\" name=page_c visible=\"1\" )\r\n"
      "compute(band=header alignment=\"0\" expression=\"count(id for all)\" border=\"0\" color=\"0\" x=\"9\" "
      "y=\"4\" height=\"64\" width=\"600\" format=\"[general]\" name=count_c visible=\"1\" )\r\n");
  // Only the "char(" prefix is checked, so the width the engine picks is left open.
  EXPECT_EQ(Describe(store.Handle(), "page_c.ColType").compare(0, 5, "char("), 0);
  EXPECT_EQ(Describe(store.Handle(), "count_c.ColType"), "number");
}

// Two nested groups; computed fields in header.1, trailer.1 and trailer.2
// with no range take their band's group, the others all rows.
//   row  region  city  qty   sold        line_value
//    1     N     Oslo   13   2024-01-05     130      level 1: 1-3, 4-5
//    2     N     Oslo  null  2024-02-01     null     level 2: 1-2, 3, 4-5
//    3     N     Rome    3   2024-01-20      30      (row 4 breaks level 2:
//    4     S     Rome    3   2024-03-03      30       its region changes)
//    5     S     Rome    5   2024-02-10      50
const char kNested[] =
    "release 9; datawindow(units=0) header(height=40) detail(height=60) summary(height=40) "
    "table(column=(type=char(4) name=region) column=(type=char(8) name=city) column=(type=long name=qty) "
    "column=(type=date name=sold) sort=\"region A, city A\") "
    "group(level=1 header.height=10 trailer.height=10 by=(\"region\")) "
    "group(level=2 header.height=10 trailer.height=10 by=(\"city\")) "
    "compute(band=detail name=line_value expression=\"qty * 10\") "
    "compute(band=trailer.2 name=city_qty expression=\"sum(qty)\") "
    "compute(band=header.1 name=region_qty expression=\"sum(qty)\") "
    "compute(band=trailer.1 name=region_value expression=\"sum(line_value for group 1)\") "
    "compute(band=summary name=all_qty expression=\"sum(qty)\") "
    "compute(band=detail name=share expression=\"qty / region_qty\") "
    "compute(band=trailer.1 name=last_sale expression=\"max(sold for group 1)\") "
    "compute(band=detail name=running expression=\"cumulativesum(qty for group 1)\") "
    "compute(band=detail name=loop expression=\"loop + 1\") "
    "data(\"N\",\"Oslo\",13,\"2024-01-05\",\"N\",\"Oslo\",null,\"2024-02-01\",\"N\",\"Rome\",3,\"2024-01-20\","
    "\"S\",\"Rome\",3,\"2024-03-03\",\"S\",\"Rome\",5,\"2024-02-10\",)";

// Every computed field at rows 1..5, as Evaluate gives it ("" for null).
std::vector<std::string> Column(HWND h, const std::string& name) {
  std::vector<std::string> values;
  // The row count is read on every call, so the list grows and shrinks with inserts, deletes,
  // reset and import.
  long rows = FNX_DataWindowGetRowCount(h);
  for (long row = 1; row <= rows; ++row) {
    // Describe's answer for that row; a null comes back as "".
    values.push_back(Describe(h, "Evaluate('" + name + "', " + std::to_string(row) + ")"));
  }
  return values;
}

using CValues = std::vector<std::string>;

TEST(NestedComputeTest, DefaultRangesFollowTheBand) {
  CStore store = CStore::FromSyntax(kNested);
  HWND h = store.Handle();
  // Row 2 is null because qty is null there, and null * 10 stays null.
  EXPECT_EQ(Column(h, "line_value"), (CValues{"130", "", "30", "30", "50"}));
  // city_qty sits in trailer.2, so it sums its level-2 group: rows 1 and 2 give 13 with the null
  // skipped, and rows 4 and 5 give 3 + 5 = 8. Row 3 stays apart from rows 4 and 5 although all are
  // Rome, because the region break also starts a new level-2 group.
  EXPECT_EQ(Column(h, "city_qty"), (CValues{"13", "13", "3", "8", "8"}));
  EXPECT_EQ(Column(h, "region_qty"), (CValues{"16", "16", "16", "8", "8"}));
  // region_value sums line_value, itself a computed field: 130 + 30 = 160 for region N.
  EXPECT_EQ(Column(h, "region_value"), (CValues{"160", "160", "160", "80", "80"}));
  EXPECT_EQ(Column(h, "all_qty"), (CValues{"24", "24", "24", "24", "24"}));
  // share divides by the region_qty of the row's own region: row 1 is 13 / 16 = 0.8125 and row 4
  // is 3 / 8 = 0.375.
  EXPECT_EQ(Column(h, "share"), (CValues{"0.8125", "", "0.1875", "0.375", "0.625"}));
  // running restarts at each level-1 group: 13, still 13 over the null, 16, then 3 and 3 + 5 = 8.
  EXPECT_EQ(Column(h, "running"), (CValues{"13", "13", "16", "3", "8"}));
  // last_sale is a max over a date column and keeps the date type.
  EXPECT_EQ(Column(h, "last_sale"), (CValues{"2024-02-01", "2024-02-01", "2024-02-01", "2024-03-03", "2024-03-03"}));
  // Evaluate itself names no band: all rows.
  EXPECT_EQ(Column(h, "sum(qty)"), (CValues{"24", "24", "24", "24", "24"}));
}

TEST(NestedComputeTest, GettersReadEveryKind) {
  CStore store = CStore::FromSyntax(kNested);
  HWND h = store.Handle();
  short share = dwGetColumnNumber(h, "share");
  short lastSale = dwGetColumnNumber(h, "last_sale");
  // Computed fields follow the four table columns in declaration order, so share, the sixth
  // compute, is 10 and last_sale is 11.
  EXPECT_EQ(share, 10);
  EXPECT_EQ(lastSale, 11);
  double value = 0;
  EXPECT_EQ(dwGetItemDouble(h, 5, share, &value, 0, 0), 1);
  EXPECT_EQ(value, 0.625);
  PbDateTime when = {};
  EXPECT_EQ(dwGetItemDateTime(h, 5, lastSale, &when, 0, 0), 1);
  // Year in PbDateTime counts from 1900.
  EXPECT_EQ(when.Year, 124);
  EXPECT_EQ(when.Month, 2);  // March, counted from 0
  EXPECT_EQ(when.Day, 3);
  char text[32] = {};
  EXPECT_EQ(dwGetItemString(h, 1, lastSale, text, sizeof text, 0, 0), 1);
  EXPECT_STREQ(text, "2024-02-01");
  EXPECT_EQ(Describe(h, "last_sale.ColType"), "date");
  EXPECT_EQ(Describe(h, "share.ColType"), "number");
  // Rows 0 and 6 lie outside the five rows and fail with -1.
  EXPECT_EQ(dwGetItemDouble(h, 0, share, &value, 0, 0), -1);
  EXPECT_EQ(dwGetItemDouble(h, 6, share, &value, 0, 0), -1);
}

TEST(NestedComputeTest, AFieldThatReachesItselfCannotBeEvaluated) {
  CStore store = CStore::FromSyntax(kNested);
  HWND h = store.Handle();
  double value = 0;
  // loop refers to itself with no end, so the getter fails with -1 instead of recursing.
  EXPECT_EQ(dwGetItemDouble(h, 1, dwGetColumnNumber(h, "loop"), &value, 0, 0), -1);
  // Any expression that uses loop fails in the same way.
  EXPECT_EQ(Describe(h, "Evaluate('loop * 2', 1)"), "!");
  EXPECT_EQ(Describe(h, "Evaluate('city_qty', 1)"), "13") << "the others still evaluate";
}

// Every change of rows or items is seen by the next evaluation and group search.
TEST(NestedComputeTest, ChangesOfTheRowsAreSeen) {
  CStore store = CStore::FromSyntax(kNested);
  HWND h = store.Handle();
  short qty = dwGetColumnNumber(h, "qty");
  ASSERT_EQ(Column(h, "city_qty")[0], "13");
  // From row 2, the next level-1 break is row 4, where the region turns to S. The next level-2
  // break is row 3, where the city turns to Rome.
  EXPECT_EQ(dwFindGroupChange(h, 2, 1), 4);
  EXPECT_EQ(dwFindGroupChange(h, 2, 2), 3);

  long one = 1;
  ASSERT_EQ(dwSetItemLong(h, 1, qty, &one), 1);
  // Only the Oslo group changes: 1 plus the skipped null.
  EXPECT_EQ(Column(h, "city_qty"), (CValues{"1", "1", "3", "8", "8"}));

  long row = static_cast<long>(SendMessageA(h, DwMsgInsertRow, 0, 0));
  // The inserted row lands after the five rows as row 6.
  ASSERT_EQ(row, 6);
  ASSERT_EQ(dwSetItemString(h, row, dwGetColumnNumber(h, "region"), "N"), 1);
  ASSERT_EQ(dwSetItemString(h, row, dwGetColumnNumber(h, "city"), "Oslo"), 1);
  ASSERT_EQ(dwSetItemString(h, row, qty, "2"), 1);
  // Unsorted, the new N row follows the S rows and forms a group of its own. Rows 1 to 3 still sum
  // 1 + 3 = 4, and row 6 alone gives 2.
  EXPECT_EQ(Column(h, "region_qty"), (CValues{"4", "4", "4", "8", "8", "2"}));

  ASSERT_EQ(SendMessageA(h, DwMsgSort, 0, 0), 1);  // the new row joins N Oslo as row 3
  // After the sort the Oslo group is rows 1 to 3 with 1 + 2 = 3, and region N holds 1 + 2 + 3 = 6.
  EXPECT_EQ(Column(h, "city_qty"), (CValues{"3", "3", "3", "3", "8", "8"}));
  EXPECT_EQ(Column(h, "region_qty"), (CValues{"6", "6", "6", "6", "8", "8"}));
  // Both breaks move down by one row.
  EXPECT_EQ(dwFindGroupChange(h, 2, 1), 5);
  EXPECT_EQ(dwFindGroupChange(h, 2, 2), 4);

  ASSERT_EQ(SendMessageA(h, DwMsgDeleteRow, 0, 1), 1);
  // With row 1 gone, Oslo keeps the null and the 2, so it sums 2.
  EXPECT_EQ(Column(h, "city_qty"), (CValues{"2", "2", "3", "8", "8"}));
  EXPECT_EQ(dwFindGroupChange(h, 2, 1), 4);

  ASSERT_EQ(SendMessageA(h, DwMsgReset, 0, 0), 1);
  // With no rows, a count over all rows answers 0, not null or "!".
  EXPECT_EQ(Describe(h, "Evaluate('count(qty for all)', 1)"), "0");

  // Tab-separated fields in table column order, one row per line.
  std::string data = "S\tOslo\t9\t2024-05-01\r\nS\tOslo\t1\t2024-05-02\r\n";
  DwImportTextRequest request = {data.c_str(), kDwImportTextFlags, {}};
  // The import answers the number of rows it added.
  ASSERT_EQ(SendMessageA(h, DwMsgImportText, 0, reinterpret_cast<LPARAM>(&request)), 2);
  // Both rows are one S group: 9 + 1.
  EXPECT_EQ(Column(h, "region_qty"), (CValues{"10", "10"}));

  ASSERT_EQ(dwModify(h, "region_qty.expression=\"sum(qty * 3)\""), 1);
  // The changed expression is seen at once, 3 * 9 + 3 * 1 = 30, and dwGroupCalc leaves it
  // unchanged.
  EXPECT_EQ(Column(h, "region_qty"), (CValues{"30", "30"}));
  EXPECT_EQ(dwGroupCalc(h), 1);
  EXPECT_EQ(Column(h, "region_qty"), (CValues{"30", "30"}));
}

}  // namespace
