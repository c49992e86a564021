// Nested reports: which rows a report object's layout reads (the report's
// child DataWindow or a working DataStore of the report's own rows), the
// placeholder left by a report that cannot be opened, and the reload of a
// report's rows for each parent row that shows it again.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "context/datastore_items.h"
#include "export/progress_state.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"
#include "painted_source.h"
#include "support/child_process.h"
#include "systemlibrary/pb_entry_points.h"

namespace layouttest {
namespace {

// The orders of review_branch_orders.srd: two of branch 10, one of 20,
// three of 30, none of any other.
constexpr const char kOrders[] = "dataobject=\"review_branch_orders\" ";

std::string Report(const std::string& band, const std::string& name, const std::string& branch,
                   const std::string& more = std::string()) {
  return Other("report", band, name, Box(37, 8, 1600, 200),
               kOrders + std::string("nest_arguments=((\"") + branch + "\")) " + more);
}

// A composite's one row, and the band lines with a group on it.
std::string Composite(const std::string& objects, int rows = 1) {
  return Painted("processing=5", "group(level=1 header.height=220 trailer.height=220 by=(\"id\" ) )\r\n" + objects,
                 rows);
}

class NestedReportTest : public CLayoutTest {
 protected:
  void TearDown() override {
    Layout.reset();
    CLayoutTest::TearDown();
    if (!Library.empty()) testsupport::RemoveTree(Library);
  }

  // The layout of a DataStore of source, prepared with its PowerBuilder
  // object as a program hands both over; null (failing) when it is not.
  CDwLayout* Prepared(const std::string& source) {
    std::string error;
    Parent = Session->CreateDataStore(source, &error);
    EXPECT_NE(Parent, nullptr) << error;
    if (Parent == nullptr) return nullptr;
    ParentHandle = Session->Handle(Parent);
    Layout = std::make_unique<CDwLayout>(Context.get());
    if (Layout->Prepare(Parent, ParentHandle, &Progress) != 1) {
      ADD_FAILURE() << "the layout refuses the parent";
      return nullptr;
    }
    return Layout.get();
  }

  CBandObject* Object(const std::string& band, const std::string& name) {
    CBandObject* object = Layout ? FindObject(*Layout, band, name) : nullptr;
    EXPECT_NE(object, nullptr) << band << " has no " << name;
    return object;
  }

  // The nested layout of a report object; null (failing) when it has none.
  CDwLayout* Nested(const std::string& band, const std::string& name) {
    CBandObject* object = Object(band, name);
    if (object == nullptr) return nullptr;
    EXPECT_NE(object->NestedLayout, nullptr) << name << " was not opened";
    return object->NestedLayout;
  }

  // Adds a folder holding review_no_orders.srd, review_branch_orders.srd's
  // table without rows, to the library path.
  void AddEmptyOrdersToLibrary() {
    Library = testsupport::MakeTempDirectory();
    std::string source = ReadFixture("review_branch_orders.srd");
    const size_t data = source.find("data(");
    const size_t end = source.find(")\r\n", data);
    source.erase(data, end + 3 - data);
    std::ofstream(Library + "review_no_orders.srd", std::ios::binary) << source;
    Runtime.SetLibraryPath(std::string(VELMORA_FIXTURES_DIR) + ";" + Library);
  }

  CProgressState Progress;
  PbObjectInstance Parent = nullptr;
  HWND ParentHandle = nullptr;
  std::unique_ptr<CDwLayout> Layout;
  std::string Library;
};

TEST_F(NestedReportTest, ACompositeReportReadsItsChildDataWindow) {
  ASSERT_NE(Prepared(Composite(Report("detail", "dw_orders", "10"))), nullptr);
  CDwLayout* nested = Nested("detail", "dw_orders");
  ASSERT_NE(nested, nullptr);
  HWND child = FNX_DataWindowGetChild(ParentHandle, "dw_orders");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(nested->Handle, child);
  EXPECT_FALSE(nested->UsesTemporaryStore);
  EXPECT_TRUE(nested->IsNested);
  EXPECT_EQ(nested->RowCount, FNX_DataWindowGetRowCount(child));
  EXPECT_EQ(DsDescribe(child, "DataWindow.NoUserPrompt"), "no") << "the caller's child is left as it was";
  ASSERT_EQ(Layout->NestedObjects.size(), 1u);
  EXPECT_EQ(Layout->NestedObjects[0], Object("detail", "dw_orders"));
}

TEST_F(NestedReportTest, AGroupHeaderReportReadsItsOwnRowsEvenWithAChild) {
  ASSERT_NE(Prepared(Composite(Report("header.1", "dw_orders", "30"))), nullptr);
  CDwLayout* nested = Nested("header.1", "dw_orders");
  ASSERT_NE(nested, nullptr);
  ASSERT_NE(FNX_DataWindowGetChild(ParentHandle, "dw_orders"), nullptr);
  EXPECT_NE(nested->Handle, FNX_DataWindowGetChild(ParentHandle, "dw_orders"));
  EXPECT_TRUE(nested->UsesTemporaryStore);
  EXPECT_EQ(nested->RowCount, 3) << "branch 30's orders";
  EXPECT_EQ(DsDescribe(nested->Handle, "DataWindow.NoUserPrompt"), "yes");
}

TEST_F(NestedReportTest, ACompositeChildWithoutRowsGivesWayToTheReportsOwnRows) {
  AddEmptyOrdersToLibrary();
  const std::string empty = Other("report", "detail", "dw_none", Box(37, 8, 1600, 200),
                                  "dataobject=\"review_no_orders\" nest_arguments=((\"10\"))");
  ASSERT_NE(Prepared(Composite(empty)), nullptr);
  CDwLayout* nested = Nested("detail", "dw_none");
  ASSERT_NE(nested, nullptr);
  EXPECT_TRUE(nested->UsesTemporaryStore);
  EXPECT_NE(nested->Handle, FNX_DataWindowGetChild(ParentHandle, "dw_none"));
  // The report has no rows either: its data clause is the empty one, and
  // the store is made from the syntax alone.
  EXPECT_EQ(nested->RowCount, 0);
  EXPECT_EQ(DsDescribe(nested->Handle, "DataWindow.NoUserPrompt"), "yes");
}

// A report nested in a DataWindow that is no composite has no child: it
// reads the report's rows at the row its band shows.
TEST_F(NestedReportTest, ANestedReportWithoutRowsPrintsOneEmptyRowOnlyInSummaryAndFooter) {
  struct {
    const char* Band;
    std::int32_t Rows;
  } cases[] = {{"detail", 0}, {"header", 0}, {"summary", 1}, {"footer", 1}};
  for (const auto& c : cases) {
    ASSERT_NE(Prepared(Painted("processing=0", Report(c.Band, "dw_orders", "99"))), nullptr) << c.Band;
    CDwLayout* nested = Nested(c.Band, "dw_orders");
    ASSERT_NE(nested, nullptr) << c.Band;
    EXPECT_TRUE(nested->UsesTemporaryStore) << c.Band;
    EXPECT_EQ(nested->RowCount, c.Rows) << c.Band;
    EXPECT_EQ(FNX_DataWindowGetRowCount(nested->Handle), c.Rows) << c.Band;
    EXPECT_EQ(DsDescribe(nested->Handle, "DataWindow.NoUserPrompt"), "yes") << c.Band;
  }
}

TEST_F(NestedReportTest, AReportShowsTheRowsOfTheRowItsBandPrints) {
  // The nest argument is the parent's id: the first row (1) for the
  // detail, the last (3) for the summary.
  const std::string objects = Other("report", "detail", "dw_first", Box(37, 8, 1600, 200),
                                    "dataobject=\"review_branch_orders\" nest_arguments=((\" id * 10 \"))") +
                              Other("report", "summary", "dw_last", Box(37, 8, 1600, 90),
                                    "dataobject=\"review_branch_orders\" nest_arguments=((\" id * 10 \"))");
  ASSERT_NE(Prepared(Painted("processing=0", objects)), nullptr);
  CDwLayout* first = Nested("detail", "dw_first");
  CDwLayout* last = Nested("summary", "dw_last");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(first->RowCount, 2) << "branch 10";
  EXPECT_EQ(last->RowCount, 3) << "branch 30";
  EXPECT_EQ(DsGetItemString(last->Handle, 1, "order_no"), "C-3001");
}

TEST_F(NestedReportTest, AParentWithoutRowsOpensAReportOnlyThroughAChild) {
  ASSERT_NE(Prepared(Painted("processing=0", Report("summary", "dw_orders", "10"), 0)), nullptr);
  CBandObject* placeholder = Object("summary", "dw_orders");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->Type, "tempobj");
  EXPECT_EQ(placeholder->NestedLayout, nullptr);
  EXPECT_TRUE(Layout->NestedObjects.empty());

  ASSERT_NE(Prepared(Composite(Report("summary", "dw_orders", "10"), 0)), nullptr);
  CDwLayout* nested = Nested("summary", "dw_orders");
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->Handle, FNX_DataWindowGetChild(ParentHandle, "dw_orders"));
}

TEST_F(NestedReportTest, AReportWhoseRowsCannotBeReachedLeavesAPlaceholderAndTheRestStays) {
  Session->HideRoutine("__get_attribute_item");
  Session->HideRoutine("get_attribute_item");
  const std::string objects = Report("detail", "dw_orders", "10") + Column("detail", "name", 2, Box(1700, 8, 400, 60));
  ASSERT_NE(Prepared(Painted("processing=0", objects)), nullptr);
  CBandObject* placeholder = Object("detail", "dw_orders");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->Type, "tempobj");
  EXPECT_EQ(placeholder->NestedLayout, nullptr);
  EXPECT_NE(Object("detail", "name"), nullptr);
}

TEST_F(NestedReportTest, AReloadBringsTheRowsOfEachGroupAndTheirCount) {
  ASSERT_NE(Prepared(ReadFixture("branch_orders_review.srd")), nullptr);
  CDwLayout* targets = Nested("trailer.1", "dw_targets");
  ASSERT_NE(targets, nullptr);
  EXPECT_EQ(targets->RowCount, 3) << "opened at the last row: South's three quarters";

  CBand* trailer = Layout->GetBand("trailer.1");
  targets->EvaluateExpressionsForRow(3);
  Layout->ReloadNestedData(trailer, 2);
  EXPECT_EQ(targets->RowCount, 2) << "North";
  EXPECT_EQ(DsGetItemString(targets->Handle, 2, "quarter"), "Q2");
  EXPECT_EQ(DsGetItemNumber(targets->Handle, 2, "target"), 5500.0);
  EXPECT_EQ(targets->CachedRow, 0) << "no value cached for the old rows is shown again";
  Layout->ReloadNestedData(trailer, 3);
  EXPECT_EQ(targets->RowCount, 3) << "a later group with more rows keeps them all";
  EXPECT_EQ(DsGetItemString(targets->Handle, 3, "quarter"), "Q3");

  CDwLayout* orders = Nested("detail", "dw_orders");
  ASSERT_NE(orders, nullptr);
  Layout->ReloadNestedData(Layout->GetBand("detail"), 2);
  EXPECT_EQ(orders->RowCount, 1);
  EXPECT_EQ(DsGetItemString(orders->Handle, 1, "customer"), "Quayside Books");
}

TEST_F(NestedReportTest, AReloadThatCannotReachTheRowsKeepsTheOnesItHas) {
  ASSERT_NE(Prepared(ReadFixture("branch_orders_review.srd")), nullptr);
  CDwLayout* targets = Nested("trailer.1", "dw_targets");
  ASSERT_NE(targets, nullptr);
  Session->HideRoutine("__get_attribute_item");
  Session->HideRoutine("get_attribute_item");
  Layout->ReloadNestedData(Layout->GetBand("trailer.1"), 2);
  EXPECT_EQ(targets->RowCount, 3);
  EXPECT_EQ(FNX_DataWindowGetRowCount(targets->Handle), 3);
}

TEST_F(NestedReportTest, AReloadNeverTouchesTheCallersChild) {
  ASSERT_NE(Prepared(Composite(Report("detail", "dw_orders", "10"))), nullptr);
  HWND child = FNX_DataWindowGetChild(ParentHandle, "dw_orders");
  const long rows = FNX_DataWindowGetRowCount(child);
  ASSERT_GT(rows, 0);
  Layout->ReloadNestedData(Layout->GetBand("detail"), 1);
  EXPECT_EQ(FNX_DataWindowGetRowCount(child), rows);
}

}  // namespace
}  // namespace layouttest
