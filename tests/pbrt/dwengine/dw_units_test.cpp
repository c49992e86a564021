// Unit conversion ratios and child DataWindows through the library path.
#include <gtest/gtest.h>

#include <fstream>

#include "dwengine/dw_entry_points.h"
#include "dwengine/dw_host.h"
#include "pbrt/dwengine/dw_engine_test_support.h"
#include "support/child_process.h"

namespace {

using dwengine_test::CStore;
using dwengine_test::Describe;

// Value in, Mode choosing the conversion, and the short result expected.
struct CUnitsCase {
  long Value;
  short Mode;
  short Result;
};

// Lets gtest print a failing case as its value and mode.
std::ostream& operator<<(std::ostream& out, const CUnitsCase& c) { return out << c.Value << " mode " << c.Mode; }

class ConvertUnitsTest : public testing::TestWithParam<CUnitsCase> {};

// Worked cases. Mode 1 multiplies by 32/7: 7→32, 1→4.57→5, 100→457.14→457. Mode 2 multiplies by 4:
// 10→40. Mode 3 multiplies by 7/32: 32→7, 16→3.5→4, away from zero, and -16→-4. Mode 4 divides by
// 4: 2→0.5→1, 1→0.25→0, -6→-1.5→-2. Modes 0 and 5 give 0.
TEST_P(ConvertUnitsTest, UsesTheFixedRatiosRoundedToNearest) {
  EXPECT_EQ(FN_ConvertUnits(GetParam().Value, GetParam().Mode), GetParam().Result);
}

// At 96 DPI a pixel is 32/7 units across and 4 down.
INSTANTIATE_TEST_SUITE_P(All, ConvertUnitsTest,
                         testing::Values(CUnitsCase{7, 1, 32}, CUnitsCase{1, 1, 5},  // 4.57
                                         CUnitsCase{100, 1, 457},                    // 457.14
                                         CUnitsCase{-7, 1, -32}, CUnitsCase{10, 2, 40}, CUnitsCase{-3, 2, -12},
                                         CUnitsCase{32, 3, 7}, CUnitsCase{16, 3, 4},  // 3.5 rounds away from 0
                                         CUnitsCase{457, 3, 100}, CUnitsCase{-16, 3, -4}, CUnitsCase{2, 4, 1},
                                         CUnitsCase{1, 4, 0}, CUnitsCase{-6, 4, -2}, CUnitsCase{80, 4, 20},
                                         CUnitsCase{5, 0, 0}, CUnitsCase{5, 5, 0}));

class ChildTest : public testing::Test {
 protected:
  // Points the library search path at the fixtures folder so dataobjects named by report and
  // dropdown controls are found. TearDown sets it back to empty so one test's path is not seen by
  // the next.
  void SetUp() override { pbrt::dwengine::SetDwHostLibraryPath(dwengine_test::FixturePath("")); }
  void TearDown() override { pbrt::dwengine::SetDwHostLibraryPath(""); }
};

TEST_F(ChildTest, ReportObjectsResolveThroughTheLibraryPath) {
  CStore composite = CStore::FromFixture("composite_orders_report.srd");
  HWND child = FNX_DataWindowGetChild(composite.Handle(), "dw_staff");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(FNX_DataWindowGetRowCount(child), 8);
  EXPECT_EQ(Describe(child, "DataWindow.Processing"), "1");
  // The lookup ignores case and hands back the same handle, not a second store.
  EXPECT_EQ(FNX_DataWindowGetChild(composite.Handle(), "DW_STAFF"), child) << "the same child again";
  HWND customers = FNX_DataWindowGetChild(composite.Handle(), "dw_customers");
  ASSERT_NE(customers, nullptr);
  EXPECT_NE(customers, child);
  // A text control, a name that matches nothing, and a null parent all give null.
  EXPECT_EQ(FNX_DataWindowGetChild(composite.Handle(), "t_title"), nullptr) << "a text has no child";
  EXPECT_EQ(FNX_DataWindowGetChild(composite.Handle(), "nothing"), nullptr);
  EXPECT_EQ(FNX_DataWindowGetChild(nullptr, "dw_staff"), nullptr);
}

TEST_F(ChildTest, DropDownColumnsResolveTheirDataWindow) {
  // The folder is used as a prefix to the file name, so it ends with a path separator.
  std::string folder = testsupport::MakeTempDirectory();
  {
    std::ofstream file(folder + "d_region_list.srd", std::ios::binary);
    file << "release 9;\r\ndatawindow(units=0 processing=0 )\r\ndetail(height=60 )\r\n"
            "table(column=(type=char(10) name=region dbname=\"region\" )\r\n"
            " column=(type=char(30) name=region_name dbname=\"region_name\" ) )\r\n"
            "data(\"E\",\"Eastern\",\"W\",\"Western\",)\r\n";
  }
  // The path is a semicolon-separated list; its first entry does not exist, so the lookup must
  // move on to the folder written above.
  pbrt::dwengine::SetDwHostLibraryPath("Z:\\no\\such\\folder;" + folder);
  CStore order = CStore::FromFixture("order_tabular.srd");
  HWND child = FNX_DataWindowGetChild(order.Handle(), "region");
  ASSERT_NE(child, nullptr);
  // The child holds the file's two rows, E then W, so 'W' is found at row 2 and row 2's
  // region_name is "Western".
  EXPECT_EQ(dwFind(child, "region='W'", 1, FNX_DataWindowGetRowCount(child)), 2);
  EXPECT_EQ(Describe(child, "Evaluate('region_name',2)"), "Western");
  testsupport::RemoveTree(folder);
}

// A script reaches the reports of a composite only, as GetChild does; the
// report store still reaches any report's DataWindow.
TEST_F(ChildTest, OnlyACompositesReportsAreChildren) {
  CStore freeForm = CStore::FromFixture("branch_orders_review.srd");
  EXPECT_EQ(FNX_DataWindowGetChild(freeForm.Handle(), "dw_orders"), nullptr);
  // A report inside a free-form DataWindow is no child, yet a report store can still be built for
  // it. Its handle is released with DestroyDwDataStore at the end.
  HWND store = pbrt::dwengine::CreateDwReportStore(freeForm.Handle(), "dw_orders", 3, nullptr);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(FNX_DataWindowGetRowCount(store), 3) << "branch 30's orders";
  pbrt::dwengine::DestroyDwDataStore(store);

  // A composite's report that nests reports itself is no child either.
  CStore composite = CStore::FromSyntax(
      "release 9;\r\ndatawindow(units=0 processing=5 )\r\ndetail(height=900 )\r\n"
      "table(column=(type=char(10) name=dummy dbname=\"dummy\" ) )\r\ndata(\"x\",)\r\n"
      "report(band=detail dataobject=\"branch_orders_review\" x=\"14\" y=\"8\" height=\"800\" "
      "width=\"2000\" name=dw_review visible=\"1\" )\r\n"
      "report(band=detail dataobject=\"review_region_targets\" x=\"2100\" y=\"8\" height=\"400\" "
      "width=\"800\" nest_arguments=((\"~\"North~\"\")) name=dw_targets visible=\"1\" )\r\n");
  // dw_review's dataobject itself holds a report, so it is refused as a child. dw_targets, with
  // its nest argument, is accepted.
  EXPECT_EQ(FNX_DataWindowGetChild(composite.Handle(), "dw_review"), nullptr);
  EXPECT_NE(FNX_DataWindowGetChild(composite.Handle(), "dw_targets"), nullptr);
}

// A composite retrieves each report with its nest arguments; a painter's
// PBSELECT names the compared column in its WHERE clause.
TEST_F(ChildTest, ACompositesChildHoldsTheRowsItsNestArgumentsSelect) {
  CStore composite = CStore::FromFixture("region_review_composite.srd");
  HWND targets = FNX_DataWindowGetChild(composite.Handle(), "dw_targets");
  ASSERT_NE(targets, nullptr);
  EXPECT_EQ(FNX_DataWindowGetRowCount(targets), 3);
  // All three rows the nest arguments selected have region 'South', so no row differs from it and
  // find reports 0.
  EXPECT_EQ(dwFind(targets, "region <> 'South'", 1, FNX_DataWindowGetRowCount(targets)), 0);
  EXPECT_EQ(Describe(composite.Handle(), "DataWindow.Processing"), "5");
  // A report without nest arguments keeps every row of its DataWindow.
  CStore orders = CStore::FromFixture("composite_orders_report.srd");
  EXPECT_EQ(FNX_DataWindowGetRowCount(FNX_DataWindowGetChild(orders.Handle(), "dw_staff")), 8);
}

TEST_F(ChildTest, MissingLibraryObjectGivesNoChild) {
  // With the path emptied the report's dataobject cannot be found, so the composite still loads
  // but yields no child.
  pbrt::dwengine::SetDwHostLibraryPath("");
  CStore composite = CStore::FromFixture("composite_orders_report.srd");
  EXPECT_EQ(FNX_DataWindowGetChild(composite.Handle(), "dw_staff"), nullptr);
}

}  // namespace
