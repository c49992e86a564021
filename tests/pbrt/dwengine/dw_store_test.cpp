// DataWindow objects from syntax: compiling, rows, sort, data text and the
// syntax written back.
#include <gtest/gtest.h>

#include <cstring>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_host.h"
#include "dwsyntax/dw_parser.h"
#include "pbrt/dwengine/dw_engine_test_support.h"

namespace {

using dwengine_test::CStore;
using dwengine_test::Describe;

// Runs once for each fixture name under working_stores, supplied by WorkingStoreNames at
// instantiation.
class WorkingStoreTest : public testing::TestWithParam<std::string> {};

TEST_P(WorkingStoreTest, CompilesVerbatimLeavingTheErrorBufferEmpty) {
  std::string syntax = dwengine_test::FixtureText("working_stores/" + GetParam());
  char errors[1024] = {};
  // A syntax that compiles returns 1 and leaves the first byte of the error buffer at zero. The
  // last two arguments are passed as null and 0.
  EXPECT_EQ(dwCompile(syntax.c_str(), errors, nullptr, 0), 1);
  EXPECT_EQ(errors[0], '\0') << errors;
  CStore store = CStore::FromSyntax(syntax);
  EXPECT_EQ(FNX_DataWindowGetRowCount(store.Handle()), 0);
  // A store built from these fixtures holds no rows and describes its processing as "1".
  EXPECT_EQ(Describe(store.Handle(), "DataWindow.Processing"), "1");
}

INSTANTIATE_TEST_SUITE_P(All, WorkingStoreTest, testing::ValuesIn(dwengine_test::WorkingStoreNames()));

// Pairs a fixture file with the number of rows its data clause holds.
struct CFixtureRows {
  const char* Name;
  long Rows;
};

// Names the case in ctest's test names instead of its raw bytes.
void PrintTo(const CFixtureRows& c, std::ostream* os) { *os << c.Name; }

class FixtureStoreTest : public testing::TestWithParam<CFixtureRows> {};

TEST_P(FixtureStoreTest, CompilesWithItsDataRows) {
  CStore store = CStore::FromFixture(GetParam().Name);
  EXPECT_EQ(FNX_DataWindowGetRowCount(store.Handle()), GetParam().Rows);
}

// The written syntax compiles again to the same model; the rows are not part of it.
TEST_P(FixtureStoreTest, SyntaxRoundTripsThroughDescribe) {
  CStore store = CStore::FromFixture(GetParam().Name);
  std::string syntax = Describe(store.Handle(), "DataWindow.Syntax");
  // The two models are compared only after the original loses what the written syntax does not
  // carry: export header, comments and its data.
  pbrt::dwsyntax::CDwModel original, again;
  pbrt::dwsyntax::CDwSyntaxError error;
  ASSERT_TRUE(pbrt::dwsyntax::ParseDwSyntax(dwengine_test::FixtureText(GetParam().Name), original, error));
  ASSERT_TRUE(pbrt::dwsyntax::ParseDwSyntax(syntax, again, error)) << error.Text() << "\n" << syntax;
  original.ExportHeader.clear();
  original.ExportComments.clear();
  original.HasData = false;
  original.Data = {};
  again.Data = {};
  EXPECT_TRUE(original == again) << syntax;
  // The syntax with its data clause gives the rows back.
  std::string withData = syntax + "\r\n" + Describe(store.Handle(), "DataWindow.Syntax.Data");
  CStore copy = CStore::FromSyntax(withData);
  EXPECT_EQ(FNX_DataWindowGetRowCount(copy.Handle()), GetParam().Rows);
  EXPECT_EQ(Describe(copy.Handle(), "DataWindow.Data"), Describe(store.Handle(), "DataWindow.Data"));
}

INSTANTIATE_TEST_SUITE_P(All, FixtureStoreTest,
                         testing::Values(CFixtureRows{"employee_grid.srd", 8}, CFixtureRows{"order_tabular.srd", 5},
                                         CFixtureRows{"customer_freeform.srd", 2},
                                         CFixtureRows{"dept_salary_group.srd", 7}, CFixtureRows{"product_nup.srd", 8},
                                         CFixtureRows{"sales_crosstab.srd", 5},
                                         CFixtureRows{"composite_orders_report.srd", 1},
                                         CFixtureRows{"sales_graph.srd", 8}, CFixtureRows{"dept_tree.srd", 6},
                                         CFixtureRows{"customer_label.srd", 4}),
                         [](const testing::TestParamInfo<CFixtureRows>& info) {
                           // Test names are the file name up to its first dot, so
                           // "employee_grid.srd" runs as "employee_grid".
                           std::string name = info.param.Name;
                           return name.substr(0, name.find('.'));
                         });

TEST(CompileTest, RefusedSyntaxPutsItsErrorInTheBuffer) {
  char errors[1024] = {};
  EXPECT_EQ(dwCompile("release 9; datawindow(units=0 ", errors, nullptr, 0), -1);
  EXPECT_NE(std::strstr(errors, "line 1"), nullptr) << errors;
  std::memset(errors, 0, sizeof errors);
  // An empty text is refused too, with some message written.
  EXPECT_EQ(dwCompile("", errors, nullptr, 0), -1);
  EXPECT_NE(errors[0], '\0');
  std::string error;
  // The host-side creator reports its error through a std::string instead of a buffer, and returns
  // null on refusal.
  EXPECT_EQ(pbrt::dwengine::CreateDwDataStore("table(", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(CompileTest, ReportSyntaxWithCrLfAndDataClauseCompiles) {
  std::string syntax =
      " release 6;  datawindow(units=0 processing=0 ) detail(height=0 ) table( "
      "column=(type=long name=a dbname='a' ) column=(type=char(5) name=b dbname='b' ) )";
  // With two columns, data(1,"x",2,null,) fills row-major: (1,"x") and (2,null), so two rows.
  CStore store = CStore::FromSyntax(syntax + "\r\ndata(1,\"x\",2,null,)");
  EXPECT_EQ(FNX_DataWindowGetRowCount(store.Handle()), 2);
  // With two columns, data(null ) means no rows at all, and the data clause is written back
  // exactly as it came.
  CStore empty = CStore::FromSyntax(syntax + "\r\ndata(null ) ");
  EXPECT_EQ(FNX_DataWindowGetRowCount(empty.Handle()), 0);
  EXPECT_EQ(Describe(empty.Handle(), "DataWindow.Syntax.Data"), "data(null ) ");
}

TEST(DataTextTest, RoundTripsEveryTypeAndNull) {
  // One column per type, so a single row covers every conversion in both directions.
  CStore store = CStore::FromSyntax(
      "release 9; datawindow(units=0) table(column=(type=char(10) name=c) column=(type=long name=l) "
      "column=(type=ulong name=u) column=(type=number name=n) column=(type=decimal(2) name=d) "
      "column=(type=date name=dt) column=(type=datetime name=ts) column=(type=time name=t) column=(type=real name=r))");
  auto* dw = pbrt::dwengine::FindDwDataStore(store.Handle());
  ASSERT_NE(dw, nullptr);
  // Nine columns are separated by tabs and rows end in CRLF. The second row is eight tabs, every
  // field empty. DataText must reproduce the whole text byte for byte, so empty fields come back
  // empty, not as any default.
  std::string text =
      "abc\t-5\t4294967295\t1.25\t12.50\t2024-02-29\t2024-03-01 13:14:15\t23:59:58\t0.5\r\n"
      "\t\t\t\t\t\t\t\t\r\n";
  std::string error;
  ASSERT_EQ(dw->ImportText(text, error), 2) << error;
  EXPECT_EQ(dw->DataText(), text);
  // "not a number" cannot fill the long column. The import returns -1, sets the error, and the row
  // count stays at 2.
  EXPECT_EQ(dw->ImportText("x\tnot a number\r\n", error), -1);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(dw->RowCount(), 2) << "a refused import adds nothing";
}

}  // namespace
