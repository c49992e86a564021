// The sheet writer's cancel checks: a conversion cancelled before or while a
// sheet is written stops there and reports -1, never a finished sheet, also
// when the cancel comes inside a nested report. And the formats that later
// rows reuse from the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/progress_state.h"
#include "kit/book.h"
#include "layout/band.h"
#include "layout/band_object.h"
#include "layout/column_grid.h"
#include "layout/dw_layout.h"
#include "layout_fixture.h"
#include "painted_source.h"
#include "recording_sheet.h"

namespace {

using layouttest::Box;
using layouttest::CLayoutTest;
using layouttest::Column;
using layouttest::CRecordingSheet;
using layouttest::CSheetCall;
using layouttest::FindObject;
using layouttest::Other;
using layouttest::Painted;
using layouttest::Text;

class SheetWriterTest : public CLayoutTest {
 protected:
  void TearDown() override {
    Layout.reset();
    if (Book != nullptr) Book->Destroy();
    CLayoutTest::TearDown();
  }
  void Prepare(const std::string& fixture) { PrepareHandle(LoadFixture(fixture)); }
  void PrepareHandle(HWND dataWindow, PbObjectInstance object = nullptr) {
    Layout = std::make_unique<CDwLayout>(Context.get());
    ASSERT_EQ(Layout->Prepare(object, dataWindow, &Progress), 1);
    Book = xlCreateXMLBook();
    Sheet = Book->AppendSheet("Sheet", nullptr);
  }
  // A DataStore of source handed over with its PowerBuilder object, as a
  // program does: a report nested outside a composite reads its rows
  // through the object.
  void PrepareDataStore(const std::string& source) {
    std::string error;
    PbObjectInstance store = Session->CreateDataStore(source, &error);
    ASSERT_NE(store, nullptr) << error;
    PrepareHandle(Session->Handle(store), store);
  }
  // What the sheet saw of a WriteSheet cancelled at the how-manyth call
  // that `cancelsAt` picks: the result, the row of that call, and every
  // call after it.
  struct CCancelledRun {
    std::int32_t Next = 0;
    int CancelRow = -1;
    std::vector<CSheetCall> AfterCancel;
  };
  CCancelledRun WriteCancelled(const std::function<bool(const CSheetCall&)>& cancelsAt, int occurrence) {
    CCancelledRun run;
    int seen = 0;
    CRecordingSheet sheet(Sheet, [&](const CSheetCall& call) {
      if (Progress.Cancelled) {
        run.AfterCancel.push_back(call);
      } else if (cancelsAt(call) && ++seen == occurrence) {
        Progress.Cancelled = true;
        run.CancelRow = call.Row;
      }
    });
    run.Next = Layout->WriteSheet(Book, &sheet, 0);
    return run;
  }
  // Cells that hold a value in the kit's model of the sheet.
  int ValueCells() const {
    int count = 0;
    for (const kit::RowCells& row : static_cast<kit::CBook*>(Book)->View().Sheets[0]->Rows) {
      for (const kit::CellRecord& cell : row) count += cell.Kind != kit::CellKind::kBlank ? 1 : 0;
    }
    return count;
  }

  CProgressState Progress;
  std::unique_ptr<CDwLayout> Layout;
  libxl::IBookT<char>* Book = nullptr;
  libxl::ISheetT<char>* Sheet = nullptr;
};

TEST_F(SheetWriterTest, AWholeSheetReturnsTheNextFreeRow) {
  Prepare("region_sales_report.srd");
  const std::int32_t next = Layout->WriteSheet(Book, Sheet, 0);
  // Three header rows, six detail rows and more: the report runs on.
  EXPECT_GT(next, 9);
  EXPECT_GT(ValueCells(), 20);
}

TEST_F(SheetWriterTest, ACancelledConversionWritesNoBandAndSaysSo) {
  Prepare("region_sales_report.srd");
  Progress.Cancelled = true;
  EXPECT_EQ(Layout->WriteSheet(Book, Sheet, 0), -1);
  EXPECT_EQ(ValueCells(), 0);
}

TEST_F(SheetWriterTest, ABandInstanceStopsAtTheCancelCheckBeforeItsObjects) {
  Prepare("region_sales_report.srd");
  CBand* detail = Layout->GetBand("detail");
  detail->Book = Book;
  detail->Sheet = Sheet;
  Progress.Cancelled = true;
  EXPECT_EQ(detail->WriteRow(1, 0), -1);
  EXPECT_EQ(ValueCells(), 0);
}

TEST_F(SheetWriterTest, ANestedSheetWithoutRowsTakesNoRows) {
  Prepare("region_sales_report.srd");
  Layout->IsNested = true;
  Layout->Grid->HasNested = true;
  Layout->RowCount = 0;
  EXPECT_EQ(Layout->WriteSheet(Book, Sheet, 7), 7);
  Layout->IsNested = false;  // the layout owns its grid again
}

TEST_F(SheetWriterTest, AColumnWhoseFirstValueIsNullKeepsItsNumberFormatBelow) {
  // The crosstab's first region has no third-quarter figure; the regions
  // below it have, and show them with the column's format like the others.
  Prepare("sales_crosstab.srd");
  ASSERT_GT(Layout->WriteSheet(Book, Sheet, 0), 0);
  const kit::CellRecord* thirdQuarter = nullptr;
  const kit::CellRecord* firstQuarter = nullptr;
  for (const kit::RowCells& row : static_cast<kit::CBook*>(Book)->View().Sheets[0]->Rows) {
    for (const kit::CellRecord& cell : row) {
      if (cell.Kind != kit::CellKind::kNumber) continue;
      if (cell.Number == 11230) thirdQuarter = &cell;  // Central, Q3
      if (cell.Number == 12655) firstQuarter = &cell;  // Central, Q1
    }
  }
  ASSERT_NE(thirdQuarter, nullptr);
  ASSERT_NE(firstQuarter, nullptr);
  ASSERT_NE(firstQuarter->Format, nullptr);
  EXPECT_NE(firstQuarter->Format->NumberFormat, 0);
  ASSERT_NE(thirdQuarter->Format, nullptr);
  EXPECT_EQ(thirdQuarter->Format->NumberFormat, firstQuarter->Format->NumberFormat);
}

TEST_F(SheetWriterTest, AnObjectInTheDataWindowsColourShowsEachRowsBandColour) {
  // The booker's white is the DataWindow's own colour: its cells show the
  // detail's shading, which every second row has, like their neighbours.
  Progress.WriteBkColor = true;
  Prepare("room_bookings_shaded.srd");
  ASSERT_GT(Layout->WriteSheet(Book, Sheet, 0), 0);
  const kit::BookRecord& view = static_cast<kit::CBook*>(Book)->View();
  auto row = [&](const char* text) -> const kit::RowCells* {
    for (const kit::RowCells& cells : view.Sheets[0]->Rows) {
      for (const kit::CellRecord& cell : cells) {
        if (cell.Kind == kit::CellKind::kText && view.Texts[cell.Text] == text) return &cells;
      }
    }
    return nullptr;
  };
  auto fill = [](const kit::CellRecord& cell) {
    return cell.Format != nullptr && cell.Format->FillPattern == libxl::FILLPATTERN_SOLID ? cell.Format->FillColor
                                                                                          : libxl::kColorAutomatic;
  };
  const kit::RowCells* odd = row("M. Okoro");    // room, booker, start, hours, status
  const kit::RowCells* even = row("T. Brandt");  // the fourth booking
  ASSERT_TRUE(odd != nullptr && odd->size() >= 2);
  ASSERT_TRUE(even != nullptr && even->size() >= 2);
  EXPECT_EQ(fill((*odd)[0]), libxl::kColorAutomatic) << "odd rows are not shaded";
  EXPECT_EQ(fill((*odd)[1]), libxl::kColorAutomatic) << "white, the DataWindow's colour, is no fill";
  EXPECT_NE(fill((*even)[0]), libxl::kColorAutomatic);
  EXPECT_EQ(fill((*even)[1]), fill((*even)[0]));
}

// The texts of the sheet's cells, as the kit holds them (UTF-8), that
// contain `part`, sorted.
std::vector<std::string> TextsHolding(libxl::IBookT<char>* book, const std::string& part) {
  const kit::BookRecord& view = static_cast<kit::CBook*>(book)->View();
  std::vector<std::string> texts;
  for (const kit::RowCells& row : view.Sheets[0]->Rows) {
    for (const kit::CellRecord& cell : row) {
      if (cell.Kind != kit::CellKind::kText) continue;
      const std::string text(view.Texts[cell.Text]);
      if (text.find(part) != std::string::npos) texts.push_back(text);
    }
  }
  std::sort(texts.begin(), texts.end());
  return texts;
}

// ctest runs this under code pages 932 and 936 too (layout_tests.cp932,
// layout_tests.cp936): where the code page has no "√" the writer hands
// the kit the text in UTF-16, elsewhere the code page's own bytes.
TEST_F(SheetWriterTest, CheckedBoxesReachTheSheetWithTheirTick) {
  Prepare("delivery_checklist.srd");
  ASSERT_GT(Layout->WriteSheet(Book, Sheet, 0), 0);
  const std::string tick = "\xE2\x88\x9A";  // "√" in UTF-8
  const std::vector<std::string> expected = {
      " " + tick + " ",    " " + tick + " ",    " " + tick + " ", " " + tick + " ",  // signed for, fragile
      "Insured " + tick,   "Insured " + tick,   "Paid  " + tick,  "Paid  " + tick,
      tick + " Gift wrap", tick + " Gift wrap", tick + " Packed", tick + " Packed",
  };
  EXPECT_EQ(TextsHolding(Book, tick), expected);
  EXPECT_EQ(TextsHolding(Book, "\x1A"), std::vector<std::string>()) << "a stand-in reached the sheet";
}

// A report of every band kind that a data row can open or close: a header,
// two group levels with headers and trailers, the detail, a summary and a
// footer, each band one sheet row high with one object that names it.
std::string GroupedSource() {
  auto object = [](const std::string& kind, const std::string& band, const std::string& attributes) {
    return kind + "(band=" + band + " " + attributes +
           " alignment=\"0\" border=\"0\" color=\"33554432\" x=\"9\" y=\"4\" height=\"56\" width=\"400\" "
           "font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" "
           "background.color=\"536870912\" )\r\n";
  };
  auto text = [&](const std::string& band, const std::string& name, const std::string& value) {
    return object("text", band, "text=\"" + value + "\" name=" + name);
  };
  auto column = [&](const std::string& band, const std::string& name, int id) {
    return object("column", band, "id=" + std::to_string(id) + " format=\"[general]\" name=" + name);
  };
  return "$PBExportHeader$cancel_points.srd\r\nrelease 9;\r\n"
         "datawindow(units=0 timer_interval=0 color=1073741824 processing=0 )\r\n"
         "header(height=64 color=\"536870912\" )\r\n"
         "summary(height=64 color=\"536870912\" )\r\n"
         "footer(height=64 color=\"536870912\" )\r\n"
         "detail(height=64 color=\"536870912\" )\r\n"
         "table(column=(type=char(10) updatewhereclause=yes name=region dbname=\"region\" )\r\n"
         " column=(type=char(10) updatewhereclause=yes name=city dbname=\"city\" )\r\n"
         " column=(type=long updatewhereclause=yes name=id dbname=\"id\" )\r\n )\r\n"
         "data(\"North\",\"Oslo\",1,\r\n\"North\",\"Bergen\",2,\r\n\"South\",\"Rome\",3,)\r\n"
         "group(level=1 header.height=64 trailer.height=64 by=(\"region\" ) header.color=\"536870912\" "
         "trailer.color=\"536870912\" )\r\n"
         "group(level=2 header.height=64 trailer.height=64 by=(\"region\" , \"city\" ) header.color=\"536870912\" "
         "trailer.color=\"536870912\" )\r\n" +
         text("header", "t_title", "title") + column("header.1", "region", 1) + column("header.2", "city", 2) +
         column("detail", "id", 3) + text("trailer.2", "t_city_end", "end of city") +
         text("trailer.1", "t_region_end", "end of region") + text("summary", "t_summary", "summary") +
         text("footer", "t_footer", "footer");
}

// A grid whose two detail columns both suppress repeated values: the second
// row's repeat reads the cell above while its first object is written.
std::string SparseSource() {
  auto column = [](const std::string& name, int id, int x) {
    return "column(band=detail id=" + std::to_string(id) + " alignment=\"0\" border=\"0\" color=\"33554432\" x=\"" +
           std::to_string(x) + "\" y=\"4\" height=\"56\" width=\"300\" format=\"[general]\" name=" + name +
           " font.face=\"Arial\" font.height=\"-9\" font.weight=\"400\" background.mode=\"1\" "
           "background.color=\"536870912\" )\r\n";
  };
  return "$PBExportHeader$cancel_sparse.srd\r\nrelease 9;\r\n"
         "datawindow(units=0 timer_interval=0 color=1073741824 processing=1 )\r\n"
         "header(height=0 color=\"536870912\" )\r\n"
         "summary(height=0 color=\"536870912\" )\r\n"
         "footer(height=0 color=\"536870912\" )\r\n"
         "detail(height=64 color=\"536870912\" )\r\n"
         "table(column=(type=char(10) updatewhereclause=yes name=region dbname=\"region\" )\r\n"
         " column=(type=char(10) updatewhereclause=yes name=city dbname=\"city\" )\r\n )\r\n"
         "data(\"North\",\"Oslo\",\r\n\"North\",\"Oslo\",\r\n\"South\",\"Rome\",)\r\n" +
         column("region", 1, 9) + column("city", 2, 320) + "sparse(names=\"region\tcity\")\r\n";
}

// What a cancel that arrives while one band instance is written must lead to.
enum class EStop {
  kBeforeTheNextBand,    // the instance ends; no other band instance starts
  kBeforeTheNextObject,  // the instance drops every cell not yet written
  kNotInThisSheet,       // the sheet has no check left: it is finished
};

struct CancelPoint {
  const char* Checkpoint;  // the check that must see the cancel
  enum { kGrouped, kTree, kSparse } Source;
  // The flag is set on this call on the sheet: the operation, the text it
  // writes (any when empty), the how-manyth such call.
  const char* Operation;
  const char* Text;
  int Occurrence;
  EStop Stop;
};

void PrintTo(const CancelPoint& point, std::ostream* out) { *out << point.Checkpoint; }

class SheetWriterCancelTest : public SheetWriterTest, public ::testing::WithParamInterface<CancelPoint> {};

// Cancel arrives at one point of the writing (as it would in a progress
// step there); the writer must stop at the check that the point comes
// before, and a stopped sheet is never finished as if it were whole.
TEST_P(SheetWriterCancelTest, StopsAtTheNextCheck) {
  const CancelPoint& point = GetParam();
  switch (point.Source) {
    case CancelPoint::kGrouped:
      PrepareHandle(FromSource(GroupedSource()));
      break;
    case CancelPoint::kTree:
      Prepare("dept_tree.srd");
      break;
    case CancelPoint::kSparse:
      PrepareHandle(FromSource(SparseSource()));
      break;
  }
  const CCancelledRun run = WriteCancelled(
      [&](const CSheetCall& call) {
        return call.Operation == point.Operation && (*point.Text == '\0' || call.Text == point.Text);
      },
      point.Occurrence);
  ASSERT_TRUE(Progress.Cancelled) << "the writing never reached the point";
  const std::int32_t next = run.Next;
  const int cancelRow = run.CancelRow;
  const std::vector<CSheetCall>& afterCancel = run.AfterCancel;

  bool bandStarted = false, finished = false;
  for (const CSheetCall& call : afterCancel) {
    bandStarted |= call.Operation == "SetRowHeight";
    finished |= call.Operation == "SetPaperSize" || call.Operation == "SetPrintTitleRows";
  }
  switch (point.Stop) {
    case EStop::kBeforeTheNextBand:
      EXPECT_EQ(next, -1);
      EXPECT_FALSE(bandStarted);
      EXPECT_FALSE(finished);
      // What follows is the rest of the interrupted instance, on its row.
      for (const CSheetCall& call : afterCancel) EXPECT_EQ(call.Row, cancelRow) << call.Operation;
      break;
    case EStop::kBeforeTheNextObject:
      EXPECT_EQ(next, -1);
      EXPECT_TRUE(afterCancel.empty()) << afterCancel.front().Operation << " at row " << afterCancel.front().Row;
      break;
    case EStop::kNotInThisSheet:
      EXPECT_GT(next, cancelRow);
      EXPECT_TRUE(finished);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Checkpoints, SheetWriterCancelTest,
    ::testing::Values(
        // The check after the header is followed by another check whatever
        // comes next (a group level's, a tree level's, the detail block's or
        // the one after the last block), so this case holds with either.
        CancelPoint{"after the header", CancelPoint::kGrouped, "WriteText", "title", 1, EStop::kBeforeTheNextBand},
        CancelPoint{"before the second group level", CancelPoint::kGrouped, "WriteText", "North", 1,
                    EStop::kBeforeTheNextBand},
        CancelPoint{"before the detail block", CancelPoint::kGrouped, "WriteText", "Oslo", 1,
                    EStop::kBeforeTheNextBand},
        // Row 3 opens a new region: unchecked, the trailers of rows 1 and 2
        // would be written first.
        CancelPoint{"before the first group level of the next row", CancelPoint::kGrouped, "WriteNumber", "2", 1,
                    EStop::kBeforeTheNextBand},
        CancelPoint{"before the last trailers", CancelPoint::kGrouped, "WriteNumber", "3", 1,
                    EStop::kBeforeTheNextBand},
        CancelPoint{"before the summary", CancelPoint::kGrouped, "WriteText", "end of region", 2,
                    EStop::kBeforeTheNextBand},
        CancelPoint{"before the footer", CancelPoint::kGrouped, "WriteText", "summary", 1, EStop::kBeforeTheNextBand},
        CancelPoint{"after the footer", CancelPoint::kGrouped, "WriteText", "footer", 1, EStop::kNotInThisSheet},
        CancelPoint{"before the second tree level", CancelPoint::kTree, "WriteText", "Finance", 1,
                    EStop::kBeforeTheNextBand},
        CancelPoint{"before the next object", CancelPoint::kSparse, "ReadCellFormat", "", 1,
                    EStop::kBeforeTheNextObject}));

// Branches (ids 1 to 3) each with a report of its orders (branch id × 10:
// two, one and three orders) and a note below the report, in a detail band
// with room to spare under the note.
std::string BranchesWithOrdersSource() {
  const std::string bands =
      "header(height=0 color=\"536870912\" )\r\n"
      "summary(height=0 color=\"536870912\" )\r\n"
      "footer(height=0 color=\"536870912\" )\r\n"
      "detail(height=420 color=\"536870912\" )\r\n";
  return Painted("processing=0",
                 Column("detail", "name", 2, Box(37, 8, 400, 60)) +
                     Other("report", "detail", "dw_orders", Box(37, 80, 1600, 200),
                           "dataobject=\"review_branch_orders\" nest_arguments=((\" id * 10 \"))") +
                     Text("detail", "t_note", Box(37, 300, 400, 60), "text=\"see the orders above\""),
                 3, bands);
}

// A cancel that arrives while a nested report writes one of its rows.
struct NestedCancelPoint {
  const char* Name;
  enum { kReportThenNote, kBranchReview } Source;
  const char* Band;    // the band of the report object
  const char* Report;  // its name
  // The flag is set when the nested report writes this text, the
  // how-manyth time.
  const char* Text;
  int Occurrence;
  // Never written: the text of an object before the report in its band
  // instance, and the text that would have come next after the report.
  const char* Before;
  const char* After;
};

void PrintTo(const NestedCancelPoint& point, std::ostream* out) { *out << point.Name; }

class NestedReportCancelTest : public SheetWriterTest, public ::testing::WithParamInterface<NestedCancelPoint> {};

// The nested sheet reports the cancel; its band instance then stops and
// drops its cells, whether or not another object follows the report, and
// no band, spacer row or finishing step of the outer sheet comes after.
TEST_P(NestedReportCancelTest, StopsTheInstanceThatHoldsTheReport) {
  const NestedCancelPoint& point = GetParam();
  PrepareDataStore(point.Source == NestedCancelPoint::kReportThenNote ? BranchesWithOrdersSource()
                                                                      : ReadFixture("branch_orders_review.srd"));
  ASSERT_NE(Layout, nullptr);
  CBandObject* report = FindObject(*Layout, point.Band, point.Report);
  ASSERT_NE(report, nullptr);
  ASSERT_NE(report->NestedLayout, nullptr);

  const CCancelledRun run =
      WriteCancelled([&](const CSheetCall& call) { return call.Operation == "WriteText" && call.Text == point.Text; },
                     point.Occurrence);
  ASSERT_TRUE(Progress.Cancelled) << "the report never wrote " << point.Text;

  EXPECT_EQ(run.Next, -1);
  EXPECT_EQ(report->LastWrittenRow, -1);
  for (const CSheetCall& call : run.AfterCancel) {
    // Only the rest of the report's interrupted row: no other band, no
    // spacer row, no page setup.
    EXPECT_EQ(call.Row, run.CancelRow) << call.Operation << " " << call.Text;
    EXPECT_NE(call.Operation, "SetRowHeight") << "at row " << call.Row;
    EXPECT_NE(call.Text, point.Before) << call.Operation;
    EXPECT_NE(call.Text, point.After) << call.Operation;
  }
}

INSTANTIATE_TEST_SUITE_P(
    NestedReports, NestedReportCancelTest,
    ::testing::Values(NestedCancelPoint{"a report with a note below it", NestedCancelPoint::kReportThenNote, "detail",
                                        "dw_orders", "Harbor Cafe", 1, "N1", "see the orders above"},
                      NestedCancelPoint{"in its header", NestedCancelPoint::kReportThenNote, "detail", "dw_orders",
                                        "Customer", 2, "N2", "see the orders above"},
                      // The report is the last object of its band: no check of a later
                      // object sees the cancel.
                      NestedCancelPoint{"the last object of the detail", NestedCancelPoint::kBranchReview, "detail",
                                        "dw_orders", "Quayside Books", 1, "Mill Lane", "Quarterly targets"},
                      NestedCancelPoint{"the last object of a group trailer", NestedCancelPoint::kBranchReview,
                                        "trailer.1", "dw_targets", "Q2", 1, "Quarterly targets", "South"}));

}  // namespace
