// Code tables and drop-down DataWindows: LookUpDisplay through Evaluate in
// the shapes the library sends, Describe of the edit style properties, and
// the drop-down lookup the library does itself on the child.
#include <gtest/gtest.h>

#include <string>

#include "dwengine/dw_display_value.h"
#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_host.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;
using dwengine_test::Describe;

const char kCodes[] = "code_tables.srd";
const char kGrid[] = "employee_grid.srd";
const char kTabular[] = "order_tabular.srd";
const char kGroup[] = "dept_salary_group.srd";
const char kFreeForm[] = "customer_freeform.srd";

// Drop-down children are found in the fixtures folder.
class LibraryPathTest : public testing::Test {
 protected:
  void SetUp() override { pbrt::dwengine::SetDwHostLibraryPath(dwengine_test::FixturePath("")); }
  void TearDown() override { pbrt::dwengine::SetDwHostLibraryPath(""); }
};

std::string LookUpByName(HWND dw, const std::string& name, long row) {
  return Describe(dw, "Evaluate('LookUpDisplay(" + name + ") '," + std::to_string(row) + ")");
}

std::string LookUpById(HWND dw, const std::string& name, long row) {
  return Describe(dw, "Evaluate('LookUpDisplay(#" + Describe(dw, name + ".ID") + ") '," + std::to_string(row) + ")");
}

struct CLookUpCase {
  const char* Fixture;
  const char* Column;
  long Row;
  const char* Display;
};

std::ostream& operator<<(std::ostream& out, const CLookUpCase& c) {
  return out << c.Fixture << " " << c.Column << " row " << c.Row;
}

class LookUpDisplayTest : public LibraryPathTest, public testing::WithParamInterface<CLookUpCase> {};

TEST_P(LookUpDisplayTest, ByNameAndByNumber) {
  CStore store = CStore::FromFixture(GetParam().Fixture);
  EXPECT_EQ(LookUpByName(store.Handle(), GetParam().Column, GetParam().Row), GetParam().Display);
  EXPECT_EQ(LookUpById(store.Handle(), GetParam().Column, GetParam().Row), GetParam().Display);
}

// code_tables.srd: rows 1-2 hit entries, row 3 misses them, row 4 is null
// throughout, row 5 holds numbers written with a fraction.
INSTANTIATE_TEST_SUITE_P(EditStyles, LookUpDisplayTest,
                         testing::Values(
                             // radiobuttons on a long column
                             CLookUpCase{kCodes, "priority", 1, "High"}, CLookUpCase{kCodes, "priority", 2, "Low"},
                             CLookUpCase{kCodes, "priority", 3, "7"}, CLookUpCase{kCodes, "priority", 4, ""},
                             CLookUpCase{kCodes, "priority", 5, "Normal"},
                             // checkbox without Values: its text for its on and off values
                             CLookUpCase{kCodes, "active", 1, "Active"}, CLookUpCase{kCodes, "active", 2, "Active"},
                             CLookUpCase{kCodes, "active", 3, "2"}, CLookUpCase{kCodes, "active", 4, ""},
                             CLookUpCase{kCodes, "active", 5, "Active"},
                             // editmask with codetable=yes, Values written with ~t
                             CLookUpCase{kCodes, "grade", 1, "Grade A"}, CLookUpCase{kCodes, "grade", 2, "Grade C"},
                             CLookUpCase{kCodes, "grade", 3, "Z"}, CLookUpCase{kCodes, "grade", 4, ""},
                             // edit with codetable=no: Values are not displayed
                             CLookUpCase{kCodes, "color", 1, "R"}, CLookUpCase{kCodes, "color", 2, "G"},
                             // ddlb on a real column: "0.1" is the column's float 0.1
                             CLookUpCase{kCodes, "rate", 1, "Five percent"},
                             CLookUpCase{kCodes, "rate", 2, "Ten percent"}, CLookUpCase{kCodes, "rate", 3, "0.25"},
                             CLookUpCase{kCodes, "rate", 4, ""},
                             // dddw on a number column, child d_dept_list
                             CLookUpCase{kCodes, "dept_id", 1, "R & D"}, CLookUpCase{kCodes, "dept_id", 2, "Finance"},
                             CLookUpCase{kCodes, "dept_id", 3, "999"}, CLookUpCase{kCodes, "dept_id", 4, ""},
                             CLookUpCase{kCodes, "dept_id", 5, ""},  // the child's display item is null
                             // ddlb on a date column
                             CLookUpCase{kCodes, "due", 1, "New year"}, CLookUpCase{kCodes, "due", 2, "Midsummer"},
                             CLookUpCase{kCodes, "due", 3, "2024-03-15"}, CLookUpCase{kCodes, "due", 4, ""},
                             // a NULL! entry stands for null items
                             CLookUpCase{kCodes, "flag", 1, "Yes"}, CLookUpCase{kCodes, "flag", 3, "X"},
                             CLookUpCase{kCodes, "flag", 4, "(none)"}, CLookUpCase{kCodes, "flag", 5, "(none)"},
                             // edit with codetable=yes; data values match case-sensitively
                             CLookUpCase{kCodes, "size", 1, "small"}, CLookUpCase{kCodes, "size", 2, "Small"},
                             CLookUpCase{kCodes, "size", 3, "m"}, CLookUpCase{kCodes, "size", 5, "Medium"},
                             // no edit style with a code table: the item as Evaluate writes it
                             CLookUpCase{kCodes, "id", 3, "3"}));

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LookUpDisplayTest,
    testing::Values(CLookUpCase{kGrid, "dept_id", 1, "R & D"}, CLookUpCase{kGrid, "dept_id", 3, "Sales"},
                    CLookUpCase{kGrid, "dept_id", 6, "Marketing"}, CLookUpCase{kGrid, "status", 1, "Active"},
                    CLookUpCase{kGrid, "status", 3, "On leave"}, CLookUpCase{kGrid, "status", 6, "Terminated"},
                    CLookUpCase{kGrid, "emp_lname", 8, "O'Brien"}, CLookUpCase{kGrid, "salary", 1, "45700"},
                    CLookUpCase{kGrid, "salary", 8, ""}, CLookUpCase{kGrid, "start_date", 1, "1994-02-26"},
                    CLookUpCase{kGrid, "badge_no", 1, "4294967295"}, CLookUpCase{kGroup, "status", 3, "On leave"},
                    CLookUpCase{kGroup, "status", 6, "Terminated"},
                    CLookUpCase{kTabular, "region", 1, "Eastern Region"},
                    CLookUpCase{kTabular, "shipped", 1, ""},  // its Values give the check box's empty text
                    CLookUpCase{kTabular, "order_date", 1, "2024-01-03 09:15:00"},
                    CLookUpCase{kTabular, "quantity", 4, "100"}, CLookUpCase{kFreeForm, "zip", 1, "07070"}));

class LookUpErrorTest : public LibraryPathTest {};

TEST_F(LookUpErrorTest, WhatCannotBeLookedUpAnswersBang) {
  CStore store = CStore::FromFixture(kCodes);
  HWND h = store.Handle();
  EXPECT_EQ(Describe(h, "Evaluate('LookUpDisplay(#99) ',1)"), "!");
  EXPECT_EQ(Describe(h, "Evaluate('LookUpDisplay(nosuchcolumn) ',1)"), "!");
  EXPECT_EQ(Describe(h, "Evaluate('LookUpDisplay(priority) ',0)"), "!");
  EXPECT_EQ(Describe(h, "Evaluate('LookUpDisplay(priority) ',6)"), "!");
  EXPECT_EQ(Describe(h, "Evaluate('LookUpDisplay(\"priority\") ',1)"), "!");
}

TEST_F(LookUpErrorTest, TheDisplayValueIsATextInExpressions) {
  CStore store = CStore::FromFixture(kCodes);
  HWND h = store.Handle();
  EXPECT_EQ(Describe(h, "Evaluate('upper(lookupdisplay(priority)) + \"/\" + LookUpDisplay(dept_id)', 2)"),
            "LOW/Finance");
  EXPECT_EQ(Describe(h, "Evaluate('if(lookupdisplay(grade) = \"Grade A\", 1, 0)', 1)"), "1");
}

// The syntax the engine writes keeps code tables (raw tabs in Values) and
// drop-downs: a DataStore made from it shows the same display values.
class CodeTableSyntaxTest : public LibraryPathTest {};

TEST_F(CodeTableSyntaxTest, CodeTablesSurviveTheWrittenSyntax) {
  CStore original = CStore::FromFixture(kCodes);
  CStore copy = CStore::FromSyntax(Describe(original.Handle(), "DataWindow.Syntax") +
                                   Describe(original.Handle(), "DataWindow.Syntax.Data"));
  for (const char* column : {"priority", "active", "grade", "color", "rate", "dept_id", "due", "flag", "size"}) {
    for (long row = 1; row <= 5; ++row) {
      EXPECT_EQ(LookUpByName(copy.Handle(), column, row), LookUpByName(original.Handle(), column, row))
          << column << " row " << row;
    }
  }
}

// A DataStore stands on its first row once it has rows.
TEST(EvalContextTest, TheCurrentRowIsTheFirst) {
  CStore store = CStore::FromFixture(kCodes);
  EXPECT_EQ(Describe(store.Handle(), "Evaluate('currentrow()', 3)"), "1");
}

// Computed fields are numbered after the table's columns; they have no code
// table and show their value.
TEST(LookUpComputeTest, AComputedFieldShowsItsValue) {
  CStore store = CStore::FromSyntax(
      "release 9; datawindow(units=0) detail(height=60) table(column=(type=long name=n values=\"One\t1/\")) "
      "column(band=detail id=1 name=n ddlb.limit=0) "
      "compute(band=detail name=twice expression=\"n * 2\") "
      "compute(band=detail name=broken expression=\"1 / 0\") data(1,)");
  const pbrt::dwengine::CDwDataWindow* dw = pbrt::dwengine::FindDwDataStore(store.Handle());
  ASSERT_NE(dw, nullptr);
  std::string text;
  EXPECT_TRUE(pbrt::dwengine::LookUpDwDisplay(*dw, 1, 1, text));
  EXPECT_EQ(text, "One");
  EXPECT_TRUE(pbrt::dwengine::LookUpDwDisplay(*dw, 2, 1, text));
  EXPECT_EQ(text, "2");
  EXPECT_FALSE(pbrt::dwengine::LookUpDwDisplay(*dw, 3, 1, text)) << "cannot be evaluated";
  EXPECT_FALSE(pbrt::dwengine::LookUpDwDisplay(*dw, 4, 1, text)) << "no such field";
  EXPECT_FALSE(pbrt::dwengine::LookUpDwDisplay(*dw, 0, 1, text));
}

// Matching a data value to an item by the column's type.
struct CMatchCase {
  const char* Type;
  const char* Data;  // the data value of the code table's one entry
  const char* Item;  // as the data block writes it
  bool Matches;
};

std::ostream& operator<<(std::ostream& out, const CMatchCase& c) {
  return out << c.Type << " '" << c.Data << "' vs " << c.Item;
}

class CodeTableMatchTest : public testing::TestWithParam<CMatchCase> {};

TEST_P(CodeTableMatchTest, MatchesByColumnType) {
  const CMatchCase& c = GetParam();
  CStore store =
      CStore::FromSyntax(std::string("release 9; datawindow(units=0) detail(height=60) table(column=(type=") + c.Type +
                         " name=c values=\"Hit\t" + c.Data + "/\")) " +
                         "column(band=detail id=1 name=c ddlb.limit=0) data(" + c.Item + ",)");
  std::string display = Describe(store.Handle(), "Evaluate('LookUpDisplay(c) ',1)");
  if (c.Matches) {
    EXPECT_EQ(display, "Hit");
  } else {
    EXPECT_NE(display, "Hit");
    EXPECT_NE(display, "!");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, CodeTableMatchTest,
    testing::Values(CMatchCase{"number", "1", "1.0", true}, CMatchCase{"number", "1.0", "1", true},
                    CMatchCase{"number", "1", "1.5", false}, CMatchCase{"long", "1.0", "1", true},
                    CMatchCase{"long", "01", "1", true}, CMatchCase{"ulong", "4294967295", "4294967295", true},
                    CMatchCase{"real", "0.3", "0.3", true}, CMatchCase{"decimal(2)", "1.1", "1.10", true},
                    CMatchCase{"number", "", "0", false}, CMatchCase{"number", "abc", "0", false},
                    CMatchCase{"char(5)", "1", "\"1.0\"", false}, CMatchCase{"char(5)", "abc", "\"ABC\"", false},
                    CMatchCase{"char(5)", "abc", "\"abc\"", true}, CMatchCase{"char(5)", "", "\"\"", true},
                    CMatchCase{"char(5)", "NULL!", "null", true}, CMatchCase{"char(5)", "", "null", false},
                    CMatchCase{"long", "NULL!", "null", true}, CMatchCase{"date", "2024-02-29", "\"2024-02-29\"", true},
                    CMatchCase{"datetime", "2024-01-03 09:15:00", "\"2024-01-03 09:15:00\"", true},
                    CMatchCase{"datetime", "2024-01-03", "\"2024-01-03 09:15:00\"", false},
                    CMatchCase{"time", "10:30:00", "\"10:30:00\"", true}));

TEST(CodeTableMatchTest, TheFirstMatchingEntryWins) {
  CStore store = CStore::FromSyntax(
      "release 9; datawindow(units=0) detail(height=60) table(column=(type=char(2) name=c "
      "values=\"Massachusetts\tMA/Mass\tMA/Rhode Island\tRI\")) "
      "column(band=detail id=1 name=c radiobuttons.columns=1) data(\"MA\",\"RI\",\"Ma\",)");
  EXPECT_EQ(Describe(store.Handle(), "Evaluate('LookUpDisplay(c) ',1)"), "Massachusetts");
  EXPECT_EQ(Describe(store.Handle(), "Evaluate('LookUpDisplay(c) ',2)"), "Rhode Island") << "no slash after the last";
  EXPECT_EQ(Describe(store.Handle(), "Evaluate('LookUpDisplay(c) ',3)"), "Ma");
}

// Values set by Modify replace the written ones.
TEST(CodeTableModifyTest, ModifiedValuesAreLookedUp) {
  CStore store = CStore::FromFixture(kCodes);
  HWND h = store.Handle();
  ASSERT_EQ(dwModify(h, "grade.Values='Top~tA/Bottom~tC/'"), 1);
  EXPECT_EQ(Describe(h, "grade.Values"), "Top\tA/Bottom\tC/");
  EXPECT_EQ(LookUpByName(h, "grade", 1), "Top");
  EXPECT_EQ(LookUpByName(h, "grade", 2), "Bottom");
}

// The child of a drop-down column is the one FNX_DataWindowGetChild gives:
// rows the host changes in it are what the lookup finds.
class DropDownChildTest : public LibraryPathTest {};

TEST_F(DropDownChildTest, TheLookupReadsTheChildTheHostSees) {
  CStore store = CStore::FromFixture(kTabular);
  HWND h = store.Handle();
  HWND child = FNX_DataWindowGetChild(h, "region");
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(dwFind(child, "region='Eastern'", 1, FNX_DataWindowGetRowCount(child)), 2);
  ASSERT_EQ(dwSetItemString(child, 2, 2, "East Coast"), 1);
  EXPECT_EQ(LookUpByName(h, "region", 1), "East Coast");
}

TEST_F(DropDownChildTest, AValueWithoutAChildRowShowsItself) {
  CStore store = CStore::FromFixture(kTabular);
  HWND h = store.Handle();
  ASSERT_EQ(dwSetItemString(h, 2, 4, "Canada"), 1);
  ASSERT_EQ(dwSetItemString(h, 3, 4, "South"), 1);
  EXPECT_EQ(LookUpByName(h, "region", 2), "Canada");
  EXPECT_EQ(LookUpByName(h, "region", 3), "Southern \"Sun\" Belt");
  EXPECT_EQ(LookUpByName(h, "region", 1), "Eastern Region");
}

TEST(DropDownNoChildTest, WithoutItsChildTheItemShowsItself) {
  pbrt::dwengine::SetDwHostLibraryPath("");
  CStore store = CStore::FromFixture(kTabular);
  EXPECT_EQ(LookUpByName(store.Handle(), "region", 1), "Eastern") << "not the table's Values either";
}

// The library looks a drop-down's display up itself when the object's name
// differs from its column's: dwFind on the child with "<datacolumn>='<V>'"
// (char and date kinds) or "<datacolumn>=<V>", then a raw Evaluate of the
// display column there. The engine's own lookup must agree with it.
std::string LibraryLookup(HWND parent, const std::string& name, long row, bool quoted) {
  std::string value = Describe(parent, "Evaluate('" + name + "'," + std::to_string(row) + ")");
  std::string dataColumn = Describe(parent, name + ".DDDW.DataColumn");
  std::string displayColumn = Describe(parent, name + ".DDDW.DisplayColumn");
  if (value.empty()) return value;
  HWND child = FNX_DataWindowGetChild(parent, name.c_str());
  if (child == nullptr) return value;
  std::string filter = quoted ? dataColumn + "='" + value + "'" : dataColumn + "=" + value;
  long found = dwFind(child, filter.c_str(), 1, FNX_DataWindowGetRowCount(child));
  if (found <= 0) return value;
  return Describe(child, "Evaluate('" + displayColumn + "'," + std::to_string(found) + ")");
}

TEST_F(DropDownChildTest, AgreesWithTheLibrarysOwnLookup) {
  struct {
    const char* Fixture;
    const char* Column;
    bool Quoted;
  } const kColumns[] = {{kTabular, "region", true}, {kCodes, "dept_id", false}};
  for (const auto& c : kColumns) {
    CStore store = CStore::FromFixture(c.Fixture);
    HWND h = store.Handle();
    long rows = FNX_DataWindowGetRowCount(h);
    ASSERT_GT(rows, 0);
    for (long row = 1; row <= rows; ++row) {
      EXPECT_EQ(LookUpByName(h, c.Column, row), LibraryLookup(h, c.Column, row, c.Quoted))
          << c.Fixture << " row " << row;
    }
  }
}

}  // namespace
